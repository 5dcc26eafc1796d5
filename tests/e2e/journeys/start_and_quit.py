"""Start the program in an empty home folder, skip the splash with a click, look at the frame and the
transport panel, and quit from the File menu with nothing to save."""
from desk import check


def run(trip):
    program = trip.launch()
    picture = program.shot("frame")
    check(picture.count_distinct() > 20, "the frame shows nothing")
    # The transport panel is a window of its own, titled as the menu item that opens it.
    check(trip.screen.windows("^Transport$"), "no window titled Transport (the transport panel)")
    check(not program.panel_over_menus, "the transport panel showed over the frame's menu bar")
    # Window managers and task bars show the program's own icon.
    icon = trip.screen.xprop("-id", str(program.frame), "_NET_WM_ICON")
    check("_NET_WM_ICON(CARDINAL)" in icon, "the frame has no _NET_WM_ICON: %s" % icon.strip()[:80])
    program.quit()
