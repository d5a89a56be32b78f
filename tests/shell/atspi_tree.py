# What the accessibility-bus scripts of the shell tests share: the walk over a window's tree, the
# SHOWING state, the top-level windows of every program on the bus by title, and a button press.
# Runs with Debian's python3-gi and gir1.2-atspi-2.0; DBUS_SESSION_BUS_ADDRESS names the bus.
import gi

gi.require_version('Atspi', '2.0')
from gi.repository import Atspi  # noqa: E402,F401  (the scripts take Atspi from here)


def descendants(node):
    for i in range(node.get_child_count()):
        child = node.get_child_at_index(i)
        if child is None:
            continue
        yield child
        yield from descendants(child)


def showing(node):
    return node.get_state_set().contains(Atspi.StateType.SHOWING)


def windows(title, role=None):
    """Every top-level window titled `title` (of the given role, when one is given)."""
    desktop = Atspi.get_desktop(0)
    for i in range(desktop.get_child_count()):
        app = desktop.get_child_at_index(i)
        if app is None:
            continue
        for j in range(app.get_child_count()):
            window = app.get_child_at_index(j)
            if window is not None and window.get_name() == title and (role is None or window.get_role() == role):
                yield window


def press_button(window, name):
    """Activates the shown button `name` of `window`; False when there is none."""
    for node in descendants(window):
        if node.get_role() == Atspi.Role.PUSH_BUTTON and node.get_name() == name and showing(node):
            node.do_action(0)
            return True
    return False
