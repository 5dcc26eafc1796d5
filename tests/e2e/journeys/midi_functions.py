"""A project with a MIDI part opens from its file. With nothing selected the MIDI functions are
grey; a click selects the part and Over Quantize, Iterative Quantize and, under Functions, Legato and
Fixed Lengths answer, while the functions that come later (Transpose, Delete Doubles) stay grey.
MIDI > Functions > Legato lengthens the part's notes as one step: the Edit menu's first item then
offers to undo "Legato", Edit > Undo takes it back, and the project, as it was opened again, quits
without a question to save."""
import os
import subprocess

from desk import check, menu_items, menu_path, name_pattern, wait_until

SELECT_TOOL = "1"
ROW_HEIGHT = 18  # one menu item
EMPTY_TRACK_COLUMN = (100, 400)  # in the frame, below the one track


def write_project(trip):
    """The project file, written by the tool built beside the program with our own writers."""
    tool = os.path.join(os.path.dirname(os.path.abspath(trip.binary)), "oxbeam-e2e-midisong")
    path = os.path.join(trip.output, "song", "song.opr")
    os.makedirs(os.path.dirname(path), exist_ok=True)
    subprocess.run([tool, path], check=True, timeout=60,
                   env=dict(os.environ, OXBEAM_HOME=os.path.join(trip.output, "tool-home")))
    return path


def items(program, *names):
    """The items of a menu (or of its submenu) as they show, one picture a row; closed with Escape."""
    window = program.open_menu(names[0])
    if len(names) > 1:
        program.walk_to(menu_path(list(names))[1:], names[1:])
        program.key("Right")
        window = wait_until("the %s submenu" % names[-1], lambda: program.screen.menus(name_pattern(names[-1])))[0]
    program.settle()
    picture = program.shot("menu-" + "-".join(names))
    x, y, width, height = program.screen.geometry(window)
    menu = picture.crop(x, y, x + width, y + height)
    for _ in names:
        program.key("Escape")
    wait_until("the %s menu to close" % names[0], lambda: not program.menu_open(names[0]))
    return menu


def function_row(menu, label):
    """One item of the Functions submenu, which has no separators: its rows share the height."""
    labels = menu_items("MIDI", "Functions")
    top = menu.height * labels.index(label) // len(labels)
    return menu.crop(0, top + 2, menu.width, top + ROW_HEIGHT - 2)


def first_row(menu):
    return menu.crop(0, 0, menu.width, ROW_HEIGHT)


def run(trip):
    program = trip.launch(write_project(trip))
    # Under a window manager the project opened from the command line may wait inactive, and so may the
    # frame: the frame is brought forward and a click into the empty track column activates the project.
    program.settle()
    program.focus()
    program.click(*program.frame_point(EMPTY_TRACK_COLUMN[0], EMPTY_TRACK_COLUMN[1]))
    lane = program.first_lane_row()
    program.settle()
    program.key(SELECT_TOOL)
    grey = items(program, "MIDI")
    grey_functions = items(program, "MIDI", "Functions")

    program.click(*program.frame_point(lane[0] + 30, lane[1]))
    program.settle()
    program.shot("selected")
    check(items(program, "MIDI").differs_from(grey), "selecting the MIDI part changed nothing in the MIDI menu")
    functions = items(program, "MIDI", "Functions")
    for label in ("Legato", "Fixed Lengths"):
        check(function_row(functions, label).differs_from(function_row(grey_functions, label)),
              "Functions > %s stays grey with the MIDI part selected" % label)
    for label in ("Delete Doubles", "Velocity..."):
        check(not function_row(functions, label).differs_from(function_row(grey_functions, label)),
              "Functions > %s, which comes later, is not grey" % label)

    before = first_row(items(program, "Edit"))
    program.choose("MIDI", "Functions", "Legato")
    program.shot("legato")
    check(first_row(items(program, "Edit")).differs_from(before), "Legato left no step to undo in the Edit menu")

    program.choose("Edit", "Undo")
    program.shot("undone")
    check(not first_row(items(program, "Edit")).differs_from(before), "after Undo the Edit menu still offers to undo")
    # Back as it was opened: nothing to save.
    program.quit()
