"""Edit > Undo and Edit > Redo from the menu take back and bring back a track that was added."""
from desk import check


def run(trip):
    program = trip.launch()
    program.new_project()
    empty = program.track_list()
    program.choose("Project", "Add Track", "MIDI")
    added = program.track_list()
    check(added.differs_from(empty), "adding a MIDI track changed nothing in the track list")

    program.choose("Edit", "Undo")
    check(not program.track_list().differs_from(empty), "Edit > Undo left the track in the list")
    program.shot("undone")
    program.choose("Edit", "Redo")
    check(not program.track_list().differs_from(added), "Edit > Redo did not bring the track back")
    program.shot("redone")
    program.quit_discarding()
