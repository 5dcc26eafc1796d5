"""The splash gives way at once to a click on it, and to Shift held while the program starts."""
from desk import check, SPLASH_TIME


def run(trip):
    for skip in ("click", "shift"):
        program = trip.launch(skip=skip)
        check(program.splash_seen is not None, "no splash was shown (%s)" % skip)
        check(program.splash_seen < SPLASH_TIME - 3,
              "the splash stayed %.1f s after a %s (it waits %d s unskipped)" % (program.splash_seen, skip, SPLASH_TIME))
        program.quit()
