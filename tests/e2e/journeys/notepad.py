"""Project > Notepad keeps what is typed, capitals included, in the saved project."""
import glob

from desk import check, wait_until


def run(trip):
    program = trip.launch()
    program.new_project()
    before = program.frame_shot()
    program.choose("Project", "Notepad")
    program.wait_change(before, "the notepad to open")
    left, top, _ = program.wait_dialog("the notepad's window")
    program.click(*program.frame_point(left + 50, top + 60))
    program.type("Chorus Y")
    program.settle()
    program.shot("notepad")
    program.choose("Window", "Close")
    program.save_as("notes")
    saved = wait_until("the project file", lambda: glob.glob(program.home_path("**", "notes.*"), recursive=True))
    with open(saved[0], "rb") as project:
        data = project.read()
    check(b"Chorus Y" in data, "the notepad's text is not in the project as typed (%s)"
          % ("in lower case" if b"chorus y" in data else "missing"))
    program.quit()
