"""A project with a MIDI part opens from its file. With nothing selected the MIDI functions are
grey; a click selects the part and Over Quantize, Iterative Quantize and, under Functions, Legato,
Fixed Lengths, Delete Doubles and Velocity answer. MIDI > Functions > Legato lengthens the part's
notes as one step: the Edit menu's first item then offers to undo "Legato", Edit > Undo takes it
back. MIDI > Transpose... asks in its dialog: +12 semitones typed, OK, and the part's notes move up
an octave as one step "Transpose" in the Edit menu, which Edit > Undo takes back. The project, as it was opened, quits without a
question to save; started again, the Transpose dialog opens with the +12 it was left with, and Escape
closes it without a change."""
import os
import subprocess

from desk import check, find_captions, menu_items, menu_path, name_pattern, wait_until

SELECT_TOOL = "1"
ROW_HEIGHT = 18  # one menu item
EMPTY_TRACK_COLUMN = (100, 400)  # in the frame, below the one track
# The Transpose dialog, from its caption's left end and top: the Semitones box and the OK button.
SEMITONES_BOX = (16, 36, 84, 50)
DIALOG_BELOW = 200  # a dialog's caption lies this far down the frame, below the project window's
OK_BUTTON = (137, 201)


def box_middle(rect):
    return (rect[0] + rect[2]) // 2, (rect[1] + rect[3]) // 2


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
    for label in ("Legato", "Fixed Lengths", "Delete Doubles", "Velocity..."):
        check(function_row(functions, label).differs_from(function_row(grey_functions, label)),
              "Functions > %s stays grey with the MIDI part selected" % label)

    before = first_row(items(program, "Edit"))
    program.choose("MIDI", "Functions", "Legato")
    program.shot("legato")
    check(first_row(items(program, "Edit")).differs_from(before), "Legato left no step to undo in the Edit menu")

    program.choose("Edit", "Undo")
    program.shot("undone")
    check(not first_row(items(program, "Edit")).differs_from(before), "after Undo the Edit menu still offers to undo")

    first_shown = transpose_up_an_octave(program, lane, before)
    # Back as it was opened: nothing to save.
    program.quit()

    # The dialog keeps what it was left with across a restart.
    again = trip.launch(write_project(trip), home=program.home)
    again.settle()
    again.focus()
    again.click(*again.frame_point(EMPTY_TRACK_COLUMN[0], EMPTY_TRACK_COLUMN[1]))
    lane = again.first_lane_row()
    again.key(SELECT_TOOL)
    again.click(*again.frame_point(lane[0] + 30, lane[1]))
    again.settle()
    caption = open_transpose(again)
    again.shot("transpose-dialog-again")
    check(again.dialog_area(caption, SEMITONES_BOX).differs_from(first_shown),
          "after a restart the Transpose dialog shows the 0 it first showed, not the +12 it was left with")
    again.key("Escape")
    transpose_closed(again, caption)
    again.quit()


def dialog_caption(program):
    """The caption of the dialog centred over the project window: the lowest caption in the frame
    (the project window's own lies at its top and may be found in pieces)."""
    captions = [c for c in find_captions(program.frame_shot()) if c[1] > DIALOG_BELOW]
    return max(captions, key=lambda c: c[1]) if captions else None


def open_transpose(program):
    """MIDI > Transpose...: the dialog's caption."""
    program.choose("MIDI", "Transpose...", settle=False)
    caption = wait_until("the Transpose dialog", lambda: dialog_caption(program))
    program.settle()
    return caption


def transpose_closed(program, caption):
    wait_until("the Transpose dialog to close", lambda: dialog_caption(program) != caption)
    program.settle()


def transpose_up_an_octave(program, lane, clean_edit_row):
    """MIDI > Transpose..., +12 typed into Semitones, OK: the notes move; Edit > Undo brings them back.
    Answers the Semitones box as it first showed (0)."""
    caption = open_transpose(program)
    program.shot("transpose-dialog")
    shown = program.dialog_area(caption, SEMITONES_BOX)
    program.click_dialog(caption, box_middle(SEMITONES_BOX))
    program.type("12")
    program.key("Return")
    program.settle()
    typed = program.dialog_area(caption, SEMITONES_BOX)
    check(typed.differs_from(shown), "typing 12 into Semitones changed nothing in the box")
    program.shot("transpose-typed")
    program.click_dialog(caption, OK_BUTTON)
    transpose_closed(program, caption)
    program.shot("transposed")
    # A step is left only when notes changed: the part's notes are too small at this zoom to compare.
    check(first_row(items(program, "Edit")).differs_from(clean_edit_row), "Transpose left no step to undo")
    program.choose("Edit", "Undo")
    program.shot("transpose-undone")
    check(not first_row(items(program, "Edit")).differs_from(clean_edit_row),
          "after undoing Transpose the Edit menu still offers to undo")
    return shown
