"""A part in a MIDI track's lane: drawn with the Draw tool, selected, moved and resized with the
Object Selection tool, deleted with Delete; each drag ends when the button is released."""
from desk import check

DRAW_TOOL, SELECT_TOOL = "8", "1"  # the tools' default keys


def run(trip):
    program = trip.launch()
    program.new_project()
    program.choose("Project", "Add Track", "MIDI")
    row = program.first_lane_row()
    empty = program.lanes()

    program.key(DRAW_TOOL)
    program.drag(program.frame_point(row[0] + 100, row[1]), program.frame_point(row[0] + 300, row[1]))
    drawn = program.settle()
    drawn_lanes = program.lanes()
    check(drawn_lanes.differs_from(empty), "drawing in the lane made no part")
    program.shot("drawn")

    program.key(SELECT_TOOL)
    program.click(*program.frame_point(row[0] + 200, row[1]))
    program.settle()
    selected = program.lanes()
    program.drag(program.frame_point(row[0] + 200, row[1]), program.frame_point(row[0] + 350, row[1]))
    program.settle()
    moved = program.lanes()
    check(moved.differs_from(selected), "dragging the part did not move it")
    program.shot("moved")
    # The part now ends near 450: its right edge sized further right.
    program.drag(program.frame_point(row[0] + 448, row[1]), program.frame_point(row[0] + 550, row[1]))
    program.settle()
    sized = program.lanes()
    check(sized.differs_from(moved), "dragging the part's end did not size it")
    program.shot("sized")
    program.key("Delete")
    program.settle()
    check(not program.lanes().differs_from(empty), "Delete left the part in the lane")
    program.quit_discarding()
    del drawn
