"""File > New Project: the template dialog (OK), the project folder (Select), and the project window
in the frame."""
from desk import check


def run(trip):
    program = trip.launch()
    program.new_project()
    picture = program.shot("project-window")
    check(program.project_caption(picture), "no project window in the frame")
    check(not program.dialog(picture), "a dialog is still up after the new project")
    program.quit_discarding()
