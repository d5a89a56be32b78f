#!/usr/bin/python3
# Reads the file chooser and the print dialog of a running program through the accessibility bus
# (AT-SPI), the way a screen reader sees them, and presses their buttons.
#   atspi-choosers.py read TITLE          prints as JSON every top-level window titled TITLE: its
#                                         role, modality, place on screen, the folder buttons that
#                                         are pressed (the chosen folder), the names in its file
#                                         list, each choice list (items and chosen item), buttons
#   atspi-choosers.py press TITLE BUTTON  activates the button BUTTON of the window TITLE
# Runs with Debian's python3-gi and gir1.2-atspi-2.0; DBUS_SESSION_BUS_ADDRESS names the bus.
import json
import sys

from atspi_tree import Atspi, descendants, press_button, showing, windows


def choice_list(combo):
    # The items are those of its menu, shown or not; the chosen one is its selection.
    items = [n.get_name() for n in descendants(combo) if n.get_role() == Atspi.Role.MENU_ITEM]
    chosen = combo.get_selected_child(0).get_name() if combo.get_n_selected_children() > 0 else None
    return {'items': items, 'chosen': chosen}


def describe(window):
    box = window.get_extents(Atspi.CoordType.SCREEN)
    folders, files, choices, buttons = [], [], [], []
    for node in descendants(window):
        role = node.get_role()
        if role == Atspi.Role.TOGGLE_BUTTON and showing(node):
            if node.get_state_set().contains(Atspi.StateType.CHECKED):
                folders.append(node.get_name())
        elif role == Atspi.Role.TABLE and node.get_name() == 'Files':
            files = sorted({c.get_name() for c in descendants(node)
                            if c.get_role() == Atspi.Role.TABLE_CELL and c.get_name()})
        elif role == Atspi.Role.COMBO_BOX:
            choices.append(choice_list(node))
        elif role == Atspi.Role.PUSH_BUTTON and showing(node) and node.get_name():
            buttons.append(node.get_name())
    return {
        'title': window.get_name(),
        'role': window.get_role_name(),
        'modal': window.get_state_set().contains(Atspi.StateType.MODAL),
        'box': [box.x, box.y, box.width, box.height],
        'folders': folders,
        'files': files,
        'choices': choices,
        'buttons': buttons,
    }


def press(title, name):
    return any(press_button(window, name) for window in windows(title))


def main():
    if sys.argv[1] == 'read':
        print(json.dumps([describe(w) for w in windows(sys.argv[2])]))
    elif sys.argv[1] == 'press':
        print(json.dumps(press(sys.argv[2], sys.argv[3])))


if __name__ == '__main__':
    main()
