"""A part in a MIDI track's lane: drawn with the Draw tool, selected, moved and resized with the
Object Selection tool, deleted with Delete. Each drag ends when the button is released: afterwards the
program waits without using the processor and its menus answer."""
from desk import check, check_soon

IDLE_LIMIT = 0.10  # share of one core once the drags are over (a tracking loop left running takes all)

DRAW_TOOL, SELECT_TOOL = "8", "1"  # the tools' default keys
HANDLE = 7  # a selected part's sizing handles: squares at its bottom corners
ROW_HEIGHT = 40
# The lanes' picture (desk.Program.lanes) from the track row's point (first_lane_row).
LANES_FROM_ROW = (-5, -18)


def lanes_after(program, before, failure):
    """The lanes once they show a change from before; a busy program may draw it a moment later."""
    check_soon(lambda: program.lanes().differs_from(before), failure)
    program.settle()
    return program.lanes()


def part_span(lanes, empty, y):
    """Where the part lies on a row of the lanes: its first and last columns, those that differ from
    the empty lanes (drawing and moving snap to the grid, so it does not end where the pointer let go)."""
    changed = [x for x in range(lanes.width) if lanes.pixel(x, y) != empty.pixel(x, y)]
    check(changed, "the lanes show no part on the track's row")
    return changed[0], changed[-1]


def sizing_handle(lanes, empty, y):
    """The middle of the selected part's handle at its bottom right corner, in the lanes' coordinates:
    the light square below the row at the part's right end."""
    _, right = part_span(lanes, empty, y)
    x = right - HANDLE // 2
    light = [row for row in range(y, min(lanes.height, y + ROW_HEIGHT)) if min(lanes.pixel(x, row)) > 200]
    check(light, "the selected part shows no sizing handle at its right end")
    return x, (light[0] + light[-1]) // 2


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
    # Its handle at the bottom right corner, dragged to the right.
    x, y = sizing_handle(moved, empty, -LANES_FROM_ROW[1])
    handle = (row[0] + LANES_FROM_ROW[0] + x, row[1] + LANES_FROM_ROW[1] + y)
    program.drag(program.frame_point(*handle), program.frame_point(handle[0] + 100, handle[1]))
    sized = lanes_after(program, moved, "dragging the part's end did not size it")
    before, after = part_span(moved, empty, -LANES_FROM_ROW[1]), part_span(sized, empty, -LANES_FROM_ROW[1])
    check(after[0] == before[0] and after[1] > before[1],
          "dragging the part's end moved it from %s to %s instead of sizing it" % (before, after))
    program.shot("sized")
    program.key("Delete")
    check_soon(lambda: not program.lanes().differs_from(empty), "Delete left the part in the lane")
    program.move_pointer_away()
    share = program.processor_share(2)
    check(share < IDLE_LIMIT, "after the drags the program uses %.0f %% of a core" % (share * 100))
    program.quit_discarding()
