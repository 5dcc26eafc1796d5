"""A project with a folder, a MIDI and a marker track and a note typed into Project > Notepad (capitals
kept) is saved with File > Save As in its folder; the program quits. A save that was cut off left a
"<name>.tmp-<pid>-<n>" file beside it. The program starts again and offers the project under File >
Recent Projects; opened from there, every track is back with its name (the track list shows what it
showed before), and the cut-off save's file is gone, while a temporary file whose process still runs,
and another file's, stay."""
import glob
import os
import subprocess

from desk import START_BOUND, check, wait_until


def notepad(program):
    before = program.frame_shot()
    program.choose("Project", "Notepad")
    program.wait_change(before, "the notepad to open")
    left, top, _ = program.wait_dialog("the notepad's window")
    program.click(*program.frame_point(left + 50, top + 60))
    program.type("Chorus Y")
    program.settle()
    program.shot("notepad")
    program.choose("Window", "Close")


def cut_off_saves(project, home):
    """Temporary files as saves leave them: one of a process that ended, one of a process that runs
    (this one), and one of another file."""
    ended = subprocess.Popen(["true"])
    ended.wait()
    paths = {"stale": project + ".tmp-%d-1" % ended.pid, "running": project + ".tmp-%d-1" % os.getpid(),
             "other": os.path.join(home, "notes.txt.tmp-%d-1" % ended.pid)}
    for path in paths.values():
        with open(path, "w") as half:
            half.write("half a project")
    return paths


def run(trip):
    program = trip.launch()
    program.new_project()
    for kind in ("Folder", "MIDI", "Marker"):
        program.choose("Project", "Add Track", kind)
    notepad(program)
    program.save_as("song1")
    saved = wait_until("the project file", lambda: glob.glob(program.home_path("**", "song1.*"), recursive=True))
    tracks = program.track_list()
    program.shot("saved")
    program.quit()
    with open(saved[0], "rb") as project:
        data = project.read()
    check(b"Chorus Y" in data, "the notepad's text is not in the project as typed (%s)"
          % ("in lower case" if b"chorus y" in data else "missing"))
    temporary = cut_off_saves(saved[0], os.path.dirname(saved[0]))

    again = trip.launch(home=program.home)
    check(not again.project_caption(), "a project opened by itself")
    again.choose("File", "Recent Projects", 0)
    wait_until("the recent project to open", again.project_caption, bound=START_BOUND)
    again.settle()
    again.shot("reopened")
    check(not again.track_list().differs_from(tracks), "the reopened project's track list differs from the saved "
                                                       "one (a name missing?)")
    check(not os.path.exists(temporary["stale"]), "the cut-off save's temporary file is still there")
    check(os.path.exists(temporary["running"]), "a temporary file whose process runs was removed")
    check(os.path.exists(temporary["other"]), "another file's temporary file was removed")
    again.quit()
