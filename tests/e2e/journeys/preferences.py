"""File > Preferences: a click on a page in the tree shows that page; "Auto Save" switched on shows its
box on at once, and with the auto save interval one minute up both are kept over a restart: the
"User Interface" page shows the same after the program starts again."""
from desk import check, check_soon

# Places in the Preferences dialog, from its caption's left end and top.
USER_INTERFACE_ROW = (35, 39)
EDITING_ROW = (35, 175)
AUTO_SAVE_BOX = (370, 132)
INTERVAL_UP = (283, 156)
OK_BUTTON = (417, 351)
PAGE = (200, 140, 540, 330)        # the page's settings
PAGE_TITLE = (200, 31, 535, 55)    # the shown page's name above it


def changed_from(program, caption, rect, earlier, failure):
    check_soon(lambda: program.dialog_area(caption, rect).differs_from(earlier), failure)


def run(trip):
    program = trip.launch()
    program.choose("File", "Preferences...")
    caption = program.wait_dialog("the Preferences dialog")
    before = program.dialog_area(caption, PAGE)
    title = program.dialog_area(caption, PAGE_TITLE)
    program.click_dialog(caption, AUTO_SAVE_BOX)
    changed_from(program, caption, PAGE, before, "the Auto Save box did not show its change")
    program.settle()
    switched = program.dialog_area(caption, PAGE)
    program.click_dialog(caption, INTERVAL_UP)
    changed_from(program, caption, PAGE, switched, "the interval's up arrow changed nothing")
    program.settle()
    program.shot("changed")
    program.click_dialog(caption, EDITING_ROW)
    changed_from(program, caption, PAGE_TITLE, title, "a click on \"Editing\" did not change the page")
    program.settle()
    program.shot("editing")
    program.click_dialog(caption, OK_BUTTON)
    program.wait_dialog("the Preferences dialog to close", gone=True)
    # As the page shows the changed settings when it opens afresh (no field in the middle of an edit).
    kept = page_as_opened(program)
    check(kept.differs_from(before), "the changed preferences were not kept when the dialog closed")
    program.quit()

    again = trip.launch(home=program.home)
    check(not page_as_opened(again).differs_from(kept), "the changed preferences are not kept over a restart")
    again.quit()


def page_as_opened(program):
    """The "User Interface" page as File > Preferences... opens it, closed again with Escape."""
    program.choose("File", "Preferences...")
    caption = program.wait_dialog("the Preferences dialog")
    program.click_dialog(caption, USER_INTERFACE_ROW)
    program.shot("preferences-opened")
    page = program.dialog_area(caption, PAGE)
    program.key("Escape")
    program.wait_dialog("the Preferences dialog to close", gone=True)
    return page
