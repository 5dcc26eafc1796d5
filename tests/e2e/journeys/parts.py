"""A part in a MIDI track's lane: drawn with the Draw tool, selected, moved and resized with the
Object Selection tool, deleted with Delete. Each drag ends when the button is released: afterwards the
program waits without using the processor and its menus answer."""
from desk import check, check_soon

IDLE_LIMIT = 0.10  # share of one core once the drags are over (a tracking loop left running takes all)

DRAW_TOOL, SELECT_TOOL = "8", "1"  # the tools' default keys


def lanes_after(program, before, failure):
    """The lanes once they show a change from before; a busy program may draw it a moment later."""
    check_soon(lambda: program.lanes().differs_from(before), failure)
    program.settle()
    return program.lanes()


def run(trip):
    program = trip.launch()
    program.new_project()
    program.choose("Project", "Add Track", "MIDI")
    row = program.first_lane_row()
    empty = program.lanes()

    program.key(DRAW_TOOL)
    program.drag(program.frame_point(row[0] + 100, row[1]), program.frame_point(row[0] + 300, row[1]))
    lanes_after(program, empty, "drawing in the lane made no part")
    program.shot("drawn")

    program.key(SELECT_TOOL)
    program.click(*program.frame_point(row[0] + 200, row[1]))
    program.settle()
    selected = program.lanes()
    program.drag(program.frame_point(row[0] + 200, row[1]), program.frame_point(row[0] + 350, row[1]))
    moved = lanes_after(program, selected, "dragging the part did not move it")
    program.shot("moved")
    # The part now ends near 450: its right edge sized further right.
    program.drag(program.frame_point(row[0] + 448, row[1]), program.frame_point(row[0] + 550, row[1]))
    lanes_after(program, moved, "dragging the part's end did not size it")
    program.shot("sized")
    program.key("Delete")
    check_soon(lambda: not program.lanes().differs_from(empty), "Delete left the part in the lane")
    program.move_pointer_away()
    share = program.processor_share(2)
    check(share < IDLE_LIMIT, "after the drags the program uses %.0f %% of a core" % (share * 100))
    program.quit_discarding()
