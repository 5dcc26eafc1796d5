"""A preference changed in File > Preferences (the auto save interval, one minute up) is kept over a
restart: the page shows the same after the program starts again."""
from desk import check

# Places in the Preferences dialog, from its caption's left end and top.
INTERVAL_UP = (283, 156)
OK_BUTTON = (417, 351)
PAGE = (200, 140, 540, 330)


def page(program, caption):
    left, top, _ = caption
    return program.frame_shot().crop(left + PAGE[0], top + PAGE[1], left + PAGE[2], top + PAGE[3])


def run(trip):
    program = trip.launch()
    program.choose("File", "Preferences...")
    caption = program.wait_dialog("the Preferences dialog")
    before = page(program, caption)
    program.click(*program.frame_point(caption[0] + INTERVAL_UP[0], caption[1] + INTERVAL_UP[1]))
    program.settle()
    changed = page(program, caption)
    check(changed.differs_from(before), "the interval's up arrow changed nothing")
    program.shot("changed")
    program.click(*program.frame_point(caption[0] + OK_BUTTON[0], caption[1] + OK_BUTTON[1]))
    program.wait_dialog("the Preferences dialog to close", gone=True)
    program.quit()

    again = trip.launch(home=program.home)
    again.choose("File", "Preferences...")
    caption = again.wait_dialog("the Preferences dialog")
    again.shot("after-restart")
    check(not page(again, caption).differs_from(changed), "the changed preference is not kept over a restart")
    again.key("Escape")
    again.wait_dialog("the Preferences dialog to close", gone=True)
    again.quit()
