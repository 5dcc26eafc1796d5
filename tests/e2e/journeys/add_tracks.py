"""Project > Add Track with each kind of track: every one adds a row to the track list."""
from desk import check, menu_items


def run(trip):
    program = trip.launch()
    program.new_project()
    for kind in menu_items("Project", "Add Track"):
        if kind == "Multiple...":
            continue
        before = program.track_list()
        program.choose("Project", "Add Track", kind)
        check(program.track_list().differs_from(before), "Project > Add Track > %s added no row" % kind)
    program.shot("every-kind")
    program.quit_discarding()
