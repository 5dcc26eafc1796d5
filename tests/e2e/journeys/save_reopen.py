"""File > Save As with a folder, a MIDI and a marker track, quit, and start again with the project:
every track is back with its name (the track list shows what it showed before)."""
import glob
import os

from desk import START_BOUND, check, wait_until


def run(trip):
    program = trip.launch()
    program.new_project()
    for kind in ("Folder", "MIDI", "Marker"):
        program.choose("Project", "Add Track", kind)
    program.save_as("song1")
    saved = wait_until("the project file", lambda: glob.glob(program.home_path("**", "song1.*"), recursive=True))
    tracks = program.track_list()
    program.shot("saved")
    program.quit()

    again = trip.launch(saved[0], home=program.home)
    wait_until("the project window", again.project_caption, bound=START_BOUND)
    again.settle()
    reopened = again.track_list()
    again.shot("reopened")
    check(not reopened.differs_from(tracks), "the reopened project's track list differs from the saved one "
                                             "(a name missing?)")
    check(os.path.getsize(saved[0]) > 0, "the project file is empty")
    again.quit()
