"""The Devices menu: the Performance panel shows every thread's load in a window of its own; Show
Panel opens (here: toggles) the studio's panels; Device Setup says plainly that this version has
none instead of doing nothing."""
from desk import check, wait_until


def run(trip):
    program = trip.launch()
    program.choose("Devices", "Performance")
    panel = wait_until("the Performance panel", lambda: trip.screen.windows("^Performance$"))
    picture = program.shot("performance", window=panel[0])
    check(picture.count_distinct() > 3, "the Performance panel shows nothing")
    # Out of the way of the menu bar, where a window manager may have put it.
    trip.screen.xdotool("windowmove", str(panel[0]), "700", "600")
    program.choose("Devices", "Show Panel")
    wait_until("Show Panel to toggle the Performance panel", lambda: not trip.screen.windows("^Performance$"))

    program.message_closes(lambda: program.choose("Devices", "Device Setup..."), "Return", "device-setup")
    program.quit()
