#!/usr/bin/python3
# Drives the toolkit's print dialog of a running program through the accessibility bus (AT-SPI),
# as a user does with the mouse:
#   atspi-print.py state TITLE            prints as JSON the dialog titled TITLE: its printers, the
#                                         chosen one, the output file when that printer writes one,
#                                         the chosen paper and orientation, its buttons; null when
#                                         no such dialog is shown
#   atspi-print.py choose TITLE PRINTER   chooses the printer named PRINTER in the printer list
#   atspi-print.py turn TITLE ORIENTATION chooses ORIENTATION (Portrait, Landscape…) on the page
#                                         setup tab
#   atspi-print.py press TITLE BUTTON     activates the button BUTTON of the window TITLE
# Runs with Debian's python3-gi and gir1.2-atspi-2.0; DBUS_SESSION_BUS_ADDRESS names the bus.
import json
import sys

from atspi_tree import Atspi, descendants, press_button, showing, windows


def dialog(title):
    return next(windows(title, Atspi.Role.DIALOG), None)


def printer_table(window):
    # The printer list is the table with a "Printer" column.
    for node in descendants(window):
        if node.get_role() == Atspi.Role.TABLE:
            names = [node.get_column_description(c) for c in range(node.get_n_columns())]
            if 'Printer' in names:
                return node, names.index('Printer')
    return None, None


def chosen_item(combo):
    return combo.get_selected_child(0).get_name() if combo.get_n_selected_children() > 0 else None


def describe(window):
    table, column = printer_table(window)
    printers, chosen = [], None
    if table is not None:
        selected = set(table.get_selected_rows())
        for row in range(table.get_n_rows()):
            cell = table.get_accessible_at(row, column)
            name = cell.get_name() if cell is not None else ''
            printers.append(name)
            if row in selected:
                chosen = name
    output, paper, orientation, buttons = None, None, None, []
    nodes = list(descendants(window))
    for i, node in enumerate(nodes):
        role = node.get_role()
        if role == Atspi.Role.COMBO_BOX:
            items = {n.get_name() for n in descendants(node) if n.get_role() == Atspi.Role.MENU_ITEM}
            if 'A4' in items:
                paper = chosen_item(node)
            elif 'Landscape' in items:
                orientation = chosen_item(node)
        elif role == Atspi.Role.PUSH_BUTTON and showing(node) and node.get_name():
            buttons.append(node.get_name())
        elif role == Atspi.Role.LABEL and showing(node) and node.get_name() == 'File:':
            # The output file is the name of the button that follows its label.
            following = [n for n in nodes[i + 1:] if n.get_role() == Atspi.Role.PUSH_BUTTON and showing(n)]
            if following:
                output = following[0].get_name()
    return {
        'printers': printers,
        'chosen': chosen,
        'output': output,
        'paper': paper,
        'orientation': orientation,
        'buttons': buttons,
    }


def choose(title, printer):
    window = dialog(title)
    table, column = printer_table(window) if window is not None else (None, None)
    if table is None:
        return False
    for row in range(table.get_n_rows()):
        cell = table.get_accessible_at(row, column)
        if cell is not None and cell.get_name() == printer:
            return table.add_row_selection(row)
    return False


def turn(title, orientation):
    window = dialog(title)
    if window is None:
        return False
    for node in descendants(window):
        if node.get_role() != Atspi.Role.COMBO_BOX:
            continue
        items = [n.get_name() for n in descendants(node) if n.get_role() == Atspi.Role.MENU_ITEM]
        if 'Landscape' in items and orientation in items:
            return node.select_child(items.index(orientation))
    return False


def press(title, name):
    window = dialog(title)
    # The dialog goes away with this press: nothing more is read from it.
    return window is not None and press_button(window, name)


def main():
    command, title = sys.argv[1], sys.argv[2]
    if command == 'state':
        window = dialog(title)
        print(json.dumps(describe(window) if window is not None else None))
    elif command == 'choose':
        print(json.dumps(choose(title, sys.argv[3])))
    elif command == 'turn':
        print(json.dumps(turn(title, sys.argv[3])))
    elif command == 'press':
        print(json.dumps(press(title, sys.argv[3])))


if __name__ == '__main__':
    main()
