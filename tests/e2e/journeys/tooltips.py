"""A tool bar button's tooltip shows while the pointer rests on it and goes when the pointer leaves;
nothing is left over the tool bar."""
import time

from desk import check


def run(trip):
    program = trip.launch()
    program.new_project()
    left, top, right = program.project_caption()
    bar = (left, top + 18, right, top + 60)
    program.move_pointer_away()
    calm = program.settle().crop(*bar)
    for x in (165, 195, 225):  # tool buttons of the project window's tool bar
        program.screen.xdotool("mousemove", *map(str, program.frame_point(left + x, top + 34)))
        time.sleep(2.0)
        program.shot("tooltip-%d" % x)
        program.move_pointer_away()
        time.sleep(1.0)
        after = program.settle().crop(*bar)
        check(not after.differs_from(calm), "something stays over the tool bar after its tooltip (button at %d)" % x)
    tips = [w for w in trip.screen.windows(".") if trip.screen.window_name(w) not in
            ("Transport",) and not trip.screen.window_name(w).startswith("Oxbeam")]
    check(not tips, "a tooltip window stays on the screen: %s" % [trip.screen.window_name(w) for w in tips])
    program.quit_discarding()
