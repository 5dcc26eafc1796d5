"""File > New Project shows the project window; the tool bar's tooltips come while the pointer rests
on a button and go when it leaves, leaving nothing over the tool bar. Project > Add Track with each
kind of track adds a row; Edit > Undo and Edit > Redo from the menu take back and bring back the
last one."""
from desk import check, check_soon, menu_items, wait_until

TOOL_BUTTONS = (165, 195, 225)  # x of tool buttons in the project window's tool bar, from its left
TIP_COLOUR = (255, 255, 225)  # a tooltip's note, drawn below the pointer


def tip_shown(program, bar):
    """Whether a tooltip's note shows in the frame: a run of its colour below the tool bar."""
    left, top, right, _ = bar
    return bool(program.frame_shot().crop(left, top, right, top + 80).runs(TIP_COLOUR, 8, 20))


def tooltips_come_and_go(trip, program):
    left, top, right = program.project_caption()
    bar = (left, top + 18, right, top + 60)
    program.move_pointer_away()
    calm = program.settle().crop(*bar)
    for x in TOOL_BUTTONS:
        program.screen.xdotool("mousemove", *map(str, program.frame_point(left + x, top + 34)))
        wait_until("the tooltip of the button at %d" % x, lambda: tip_shown(program, bar))
        program.shot("tooltip-%d" % x)
        program.move_pointer_away()
        wait_until("the tooltip of the button at %d to go" % x, lambda: not tip_shown(program, bar))
        wait_until("the tool bar as it was after the tooltip of the button at %d" % x,
                   lambda: not program.frame_shot().crop(*bar).differs_from(calm))


ROW_HEIGHT = 36  # of a track's row in the track list


def row(track_list, index):
    """A row of the track list (from the first), as a picture."""
    return track_list.crop(0, index * ROW_HEIGHT + 4, track_list.width, (index + 1) * ROW_HEIGHT - 4)


def run(trip):
    program = trip.launch()
    program.new_project()
    picture = program.shot("project-window")
    check(program.project_caption(picture), "no project window in the frame")
    check(not program.dialog(picture), "a dialog is still up after the new project")
    tooltips_come_and_go(trip, program)

    rows = [program.track_list()]
    for kind in menu_items("Project", "Add Track"):
        if kind == "Multiple...":
            continue
        program.choose("Project", "Add Track", kind)
        rows.append(program.track_list())
        check(rows[-1].differs_from(rows[-2]), "Project > Add Track > %s added no row" % kind)
    program.shot("every-kind")

    # The rows as such, not which of them is selected: the last row is empty again after Undo, and
    # shows its track again after Redo.
    last = len(rows) - 2
    empty = row(rows[0], last)
    program.choose("Edit", "Undo")
    check_soon(lambda: not row(program.track_list(), last).differs_from(empty),
               "Edit > Undo left the last track in the list")
    program.shot("undone")
    program.choose("Edit", "Redo")
    check_soon(lambda: row(program.track_list(), last).differs_from(empty),
               "Edit > Redo did not bring the track back")
    program.shot("redone")
    program.quit_discarding()
