"""Start the program and let its splash run its time: the audio engine opens under it, the splash's
status line moving on through the start-up (the audio engine's texts among them), and no alert
about the audio engine shows. In a new project Space plays: the transport panel's time counts while
the audio deck follows the transport; Space again stops it, and the program answers throughout."""
import os
import time

from desk import ANSWER_BOUND, SPLASH_TITLE, START_BOUND, check, wait_until

STATUS_BAND = 36  # the splash's status line: its bottom rows
COUNTING = 0.5  # seconds of playback in which the time must move on


def watch_splash(trip, program):
    """The distinct pictures of the splash's status line from its showing to its going."""
    splash = wait_until("the splash", lambda: program.alive_check() and trip.screen.windows(SPLASH_TITLE),
                        bound=START_BOUND)[0]
    seen = []
    deadline = time.monotonic() + START_BOUND
    while trip.screen.windows(SPLASH_TITLE) and time.monotonic() < deadline:
        try:
            picture = trip.screen.screenshot(splash)
        except Exception:  # the splash went between the look and the shot
            break
        band = picture.crop(0, picture.height - STATUS_BAND, picture.width, picture.height)
        if not seen or band.differs_from(seen[-1]):
            seen.append(band)
            picture.write_png(os.path.join(program.output, "splash-%02d.png" % len(seen)))
    return seen


def panel_time(trip, panel):
    return trip.screen.screenshot(panel)


def stands(trip, panel):
    before = panel_time(trip, panel)
    time.sleep(COUNTING)
    return not panel_time(trip, panel).differs_from(before)


def run(trip):
    program = trip.launch(skip=None, wait_frame=False)
    statuses = watch_splash(trip, program)
    check(len(statuses) >= 3, "the splash's status line showed %d texts, not the start-up's steps" % len(statuses))
    program.frame = wait_until("the frame window", lambda: program.alive_check() and program.frame_window(),
                               bound=START_BOUND)
    program.panel_over_menus = program.clear_menu_bar()
    program.focus()
    program.settle()
    check(program.dialog() is None, "an alert shows after the start (the audio engine did not open?)")

    program.new_project()
    panel = wait_until("the transport panel", lambda: trip.screen.windows("^Transport$"))[0]
    program.focus()
    first = panel_time(trip, panel)
    program.key("space")
    wait_until("the panel's Start to light after Space", lambda: program.alive_check() and
               panel_time(trip, panel).differs_from(first))
    started = panel_time(trip, panel)
    wait_until("the panel's time to count", lambda: program.alive_check() and
               panel_time(trip, panel).differs_from(started))
    program.shot("playing")
    check(program.dialog() is None, "an alert shows while playing")
    program.key("space")
    wait_until("the panel's time to stand after Space again", lambda: program.alive_check() and stands(trip, panel),
               bound=ANSWER_BOUND)
    program.shot("stopped")
    program.quit_discarding()
