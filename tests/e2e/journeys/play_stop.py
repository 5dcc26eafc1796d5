"""Start on the transport panel plays: the panel's time counts and the project window's position
line moves; Stop ends both."""
import time

from desk import check, wait_until

# Places of the transport panel's buttons in its window (the panel's layout is fixed).
START = (651, 47)
STOP = (597, 47)


def run(trip):
    program = trip.launch()
    program.new_project()
    program.choose("Project", "Add Track", "MIDI")
    panel = wait_until("the transport panel", lambda: trip.screen.windows("^Transport$"))[0]
    x, y, _, _ = trip.screen.geometry(panel)
    lanes_before = program.lanes()
    program.click(x + START[0], y + START[1])
    first = trip.screen.screenshot(panel)
    time.sleep(1.5)
    second = trip.screen.screenshot(panel)
    program.shot("playing")
    check(second.differs_from(first), "the transport panel's time does not count while playing")
    lanes_playing = program.lanes()
    check(lanes_playing.differs_from(lanes_before), "the position line did not move in the project window")
    program.click(x + STOP[0], y + STOP[1])
    time.sleep(0.5)
    stopped = trip.screen.screenshot(panel)
    time.sleep(1.0)
    check(not trip.screen.screenshot(panel).differs_from(stopped), "the panel's time goes on after Stop")
    program.quit_discarding()
