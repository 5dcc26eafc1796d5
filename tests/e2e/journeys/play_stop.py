"""The transport panel with a new project and a MIDI track. Start plays: the panel's time counts and
the project window's position line moves; Stop ends both. Record records and Stop ends it, the
program answering throughout. Project > Project Setup, Display Format "Bars+Beats": the panel and
the project window's ruler both change to bars and beats."""
import time

from desk import check, wait_until

# Places of the transport panel's buttons in its window (the panel's layout is fixed).
START = (651, 47)
STOP = (597, 47)
RECORD = (705, 47)
# Places in the Project Setup dialog, from its caption's left end and top.
FORMAT_MENU = (170, 154)
OK_BUTTON = (133, 309)
COUNTING = 0.5  # seconds of playback in which the time must move on


def panel_shot(trip, panel):
    return trip.screen.screenshot(panel)


def plays_and_stops(trip, program, panel, x, y):
    lanes_before = program.lanes()
    program.click(x + START[0], y + START[1])
    first = panel_shot(trip, panel)
    wait_until("the panel's time to count while playing", lambda: panel_shot(trip, panel).differs_from(first))
    wait_until("the position line to move in the project window", lambda: program.lanes().differs_from(lanes_before))
    program.shot("playing")
    program.click(x + STOP[0], y + STOP[1])
    # Stopped: the panel shows the same time for a while.
    wait_until("the panel's time to stand after Stop", lambda: still(trip, panel))


def still(trip, panel):
    before = panel_shot(trip, panel)
    time.sleep(COUNTING)
    return not panel_shot(trip, panel).differs_from(before)


def records_and_stops(trip, program, panel, x, y):
    program.click(x + RECORD[0], y + RECORD[1])
    first = panel_shot(trip, panel)
    wait_until("the panel's time to count while recording", lambda: program.alive_check() and
               panel_shot(trip, panel).differs_from(first))
    program.shot("recording")
    program.click(x + STOP[0], y + STOP[1])
    wait_until("the panel's time to stand after Stop", lambda: program.alive_check() and still(trip, panel))


def bars_and_beats(trip, program, panel):
    left, top, right = program.project_window()
    ruler_area = (left + 205, top + 50, right - 40, top + 66)
    ruler = program.frame_shot().crop(*ruler_area)
    panel_before = panel_shot(trip, panel)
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
    check(panel_shot(trip, panel).differs_from(panel_before), "the transport panel kept its format")
    check(program.frame_shot().crop(*ruler_area).differs_from(ruler), "the ruler kept its format")


def run(trip):
    program = trip.launch()
    program.new_project()
    program.choose("Project", "Add Track", "MIDI")
    panel = wait_until("the transport panel", lambda: trip.screen.windows("^Transport$"))[0]
    x, y, _, _ = trip.screen.geometry(panel)
    plays_and_stops(trip, program, panel, x, y)
    records_and_stops(trip, program, panel, x, y)
    bars_and_beats(trip, program, panel)
    program.quit_discarding()
