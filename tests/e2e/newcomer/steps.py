"""The steps the newcomer's journeys share, on the program's 1280 x 1024 screen without a window
manager: where the menus, dialogs and buttons are, and how to tell that an alert is up."""

import time

from newcomer import check, wait_until

# Menu bar titles (x) and items (y) of the frame.
FILE, EDIT, PROJECT, TRANSPORT = 16, 54, 100, 290
FILE_CLOSE, FILE_SAVE, FILE_QUIT = 67, 95, 388
FILE_PREFERENCES, FILE_KEY_COMMANDS = 313, 332
PROJECT_ADD_TRACK = 29
ADD_TRACK_ITEMS = {"Folder": 29, "MIDI": 48, "Marker": 67}
EDIT_UNDO, EDIT_REDO = 29, 48

# Dialogs, centred on the screen.
FOLDER_SELECT = (748, 687)          # "Set Project Folder": Select
SAVE_AS_NAME = (695, 628)           # Save As: the file name field
SAVE_AS_SAVE = (748, 687)
# Alert buttons, from the centre of the alert's icon.
NOT_VALID_OK = (107, 52)            # the alert saying a path is not valid
QUESTION_SAVE, QUESTION_DONT_SAVE, QUESTION_CANCEL = (57, 41), (145, 41), (233, 41)

# The project window inside the frame.
TOOL_OBJECT, TOOL_DRAW = (165, 81), (376, 81)
LANE_Y = 138                        # the first track's lane
TRACK_COLUMN_X = (14, 190)

ALERT_ICON = (0xE0, 0xA0, 0x00)     # the exclamation mark's disc
BACKGROUND = (128, 128, 128)        # the frame's empty client area


def alert_icon(shot):
    """The centre of an alert's exclamation mark on the screen, or None when no alert shows."""
    xs, ys = [], []
    for y in range(300, 724, 2):
        for x in range(300, 980, 2):
            if shot.pixel(x, y) == ALERT_ICON:
                xs.append(x)
                ys.append(y)
    if len(xs) < 50:
        return None
    return (min(xs) + max(xs)) // 2, (min(ys) + max(ys)) // 2


def alert_shown(shot):
    return alert_icon(shot) is not None


def alert_button(program, offset, name="alert"):
    """Clicks the alert's button at the offset from its icon."""
    icon = wait_until(lambda: alert_icon(program.shoot(name)), 10, "no alert shows")
    program.click(icon[0] + offset[0], icon[1] + offset[1])


def activate(program):
    # Without a window manager the frame takes keys once it was clicked.
    program.click(1100, 900)


def new_project(program):
    """File > New Project with the template "Empty" in the home folder; the project window opens."""
    activate(program)
    program.key("ctrl+n", pause=2.0)
    program.key("Return", pause=2.0)                 # the template list's "Empty"
    program.click(*FOLDER_SELECT, pause=3.0)         # the home folder as the project folder
    wait_until(lambda: program.shoot("project-window").pixel(300, 600) != BACKGROUND, 15,
               "the project window did not open")


def add_track(program, kind):
    program.click(PROJECT, 8, pause=0.6)
    program.click(124, PROJECT_ADD_TRACK, pause=0.8)
    program.click(349, ADD_TRACK_ITEMS[kind], pause=1.5)


def save_as(program, name):
    program.key("ctrl+shift+s", pause=2.0)
    program.click(*SAVE_AS_NAME, pause=0.3)
    program.key("ctrl+a", pause=0.2)
    program.type(name)
    program.click(*SAVE_AS_SAVE, pause=2.0)


def answers(program, timeout=5):
    """The program takes input within the time: the File menu opens (and is closed again)."""
    is_open = lambda: program.shoot("file-menu-open").pixel(150, 70)[0] > 200
    program.click(FILE, 8, pause=0.3)
    try:
        opened = wait_until(is_open, timeout, "")
    except Exception:
        # A second click, in case the menu bar took the first one for closing an open menu.
        program.click(FILE, 8, pause=0.3)
        opened = wait_until(is_open, timeout,
                            "the File menu did not open within %d s: the program does not answer" % (2 * timeout))
    program.key("Escape")
    time.sleep(0.3)
    return opened


def quit_without_saving(program, timeout=60):
    """Closes the frame and answers "Don't Save"; the exit code."""
    program.delete_window(program.window("^Oxbeam ZQ$"))
    wait_until(lambda: alert_shown(program.shoot("quit-question")), 10, "quitting did not ask to save")
    alert_button(program, QUESTION_DONT_SAVE)
    return program.wait_exit(timeout)


def close_frame(program, timeout=60):
    """Closes the frame; a save question, should one come, is answered "Don't Save". The exit code."""
    program.delete_window(program.window("^Oxbeam ZQ$"))
    wait_until(lambda: not program.alive() or alert_shown(program.shoot("closing")), 20,
               "closing the frame did nothing")
    if program.alive():
        alert_button(program, QUESTION_DONT_SAVE)
    return program.wait_exit(timeout)


def check_exit(code):
    check(code == 0, "the program ended with code %d" % code)
