"""Start the program in an empty home folder. The splash gives way at once to a click on it, and to
Shift held while the program starts. The frame shows the program's own icon, and the transport panel
is a window titled "Transport" clear of the menu bar; File > Quit ends it with nothing to save."""
from desk import SPLASH_TIME, check


def run(trip):
    for skip in ("click", "shift"):
        program = trip.launch(skip=skip)
        check(program.splash_seen is not None, "no splash was shown (%s)" % skip)
        # The start-up's work runs under the splash, so even a skipped one stays until it is done,
        # several seconds on a busy machine; one that is not skipped stays its whole time from before
        # it was seen. Only a splash that stays nearly that long shows a skip that was not taken.
        check(program.splash_seen < SPLASH_TIME - 1,
              "the splash stayed %.1f s after a %s (it waits %d s unskipped)" % (program.splash_seen, skip, SPLASH_TIME))
        if skip == "click":
            picture = program.shot("frame")
            check(picture.count_distinct() > 20, "the frame shows nothing")
            check(trip.screen.windows("^Transport$"), "no window titled Transport (the transport panel)")
            check(not program.panel_over_menus, "the transport panel showed over the frame's menu bar")
            # Window managers and task bars show the program's own icon.
            icon = trip.screen.xprop("-id", str(program.frame), "_NET_WM_ICON")
            check("_NET_WM_ICON(CARDINAL)" in icon, "the frame has no _NET_WM_ICON: %s" % icon.strip()[:80])
        program.quit()
