"""A saved project is offered again after a restart under File > Recent Projects, and opens from
there."""
from desk import START_BOUND, check, wait_until


def run(trip):
    program = trip.launch()
    program.new_project()
    program.save_as("recent1")
    program.quit()

    again = trip.launch(home=program.home)
    check(not again.project_caption(), "a project opened by itself")
    again.choose("File", "Recent Projects", 0)
    wait_until("the recent project to open", again.project_caption, bound=START_BOUND)
    again.shot("recent-opened")
    again.quit()
