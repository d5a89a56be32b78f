#!/usr/bin/python3
# Reads the dialogs a running program shows, through the accessibility bus (AT-SPI), the way a
# screen reader sees them: prints as JSON every top-level window titled argv[1] that has the
# dialog role, with its texts, its text fields and its buttons (name, focus, place on screen).
# Runs with Debian's python3-gi and gir1.2-atspi-2.0; DBUS_SESSION_BUS_ADDRESS names the bus.
import json
import sys

from atspi_tree import Atspi, descendants, windows


def text_of(node):
    if 'Text' not in node.get_interfaces():
        return node.get_name()
    return node.get_text(0, node.get_character_count())


def describe(window):
    texts, entries, buttons = [], [], []
    for node in descendants(window):
        role = node.get_role()
        states = node.get_state_set()
        if not states.contains(Atspi.StateType.SHOWING):
            continue
        if role == Atspi.Role.LABEL:
            texts.append(text_of(node))
        elif role in (Atspi.Role.TEXT, Atspi.Role.ENTRY):
            entries.append({'text': text_of(node), 'focused': states.contains(Atspi.StateType.FOCUSED)})
        elif role == Atspi.Role.PUSH_BUTTON:
            box = node.get_extents(Atspi.CoordType.SCREEN)
            buttons.append({
                'name': node.get_name(),
                'focused': states.contains(Atspi.StateType.FOCUSED),
                'center': [box.x + box.width // 2, box.y + box.height // 2],
            })
    states = window.get_state_set()
    return {
        'title': window.get_name(),
        'modal': states.contains(Atspi.StateType.MODAL),
        'active': states.contains(Atspi.StateType.ACTIVE),
        'texts': texts,
        'entries': entries,
        'buttons': buttons,
    }


def main():
    print(json.dumps([describe(w) for w in windows(sys.argv[1], Atspi.Role.DIALOG)]))


if __name__ == '__main__':
    main()
