"""Project > Project Setup, Display Format "Bars+Beats": the transport panel and the project
window's ruler both change to bars and beats."""
from desk import check, wait_until

# Places in the Project Setup dialog, from its caption's left end and top.
FORMAT_MENU = (170, 154)
OK_BUTTON = (133, 309)


def run(trip):
    program = trip.launch()
    program.new_project()
    left, top, right = program.project_caption()
    ruler_area = (left + 205, top + 50, right - 40, top + 66)
    ruler = program.frame_shot().crop(*ruler_area)
    panel = wait_until("the transport panel", lambda: trip.screen.windows("^Transport$"))[0]
    panel_before = trip.screen.screenshot(panel)

    program.choose("Project", "Project Setup...")
    caption = program.wait_dialog("the Project Setup dialog")
    dialog = program.frame_shot()
    program.click(*program.frame_point(caption[0] + FORMAT_MENU[0], caption[1] + FORMAT_MENU[1]))
    # The menu opens under the pointer with the first format, Bars+Beats, there: the click's release
    # may choose it at once; otherwise Home and Return do.
    wait_until("the Display Format menu", lambda: trip.screen.windows("^Menu$") or program.frame_shot().differs_from(dialog))
    if trip.screen.windows("^Menu$"):
        program.key("Home", "Return")
        wait_until("the menu to close", lambda: not trip.screen.windows("^Menu$"))
    program.settle()
    program.click(*program.frame_point(caption[0] + OK_BUTTON[0], caption[1] + OK_BUTTON[1]))
    program.wait_dialog("the Project Setup dialog to close", gone=True)
    program.shot("bars-and-beats")

    check(trip.screen.screenshot(panel).differs_from(panel_before), "the transport panel kept its format")
    check(program.frame_shot().crop(*ruler_area).differs_from(ruler), "the ruler kept its format")
    program.quit_discarding()
