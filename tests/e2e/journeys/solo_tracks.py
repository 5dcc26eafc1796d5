"""Three MIDI tracks in a new project, the third muted with its mute switch in the track column. The
first track's solo switch mutes the second, whose mute switch shows it, while the third shows its own
mute; the solo switch again gives each its own mute back. With Ctrl held, soloing the second track
ends the first one's solo. While a track is soloed, the solo follows the track the user selects by
its name. Saved with File > Save As while the second is soloed and the third muted by hand, the
project reopens from File > Recent Projects with the same switches."""
import glob

from desk import START_BOUND, check, check_soon, wait_until

ROW_HEIGHT = 36  # of a track's row in the track list
ROW_TOP = 1      # of the first row, from the track list's top
MUTE_X = 115     # the middle of a row's mute switch, from the track list's left
SOLO_X = 145     # the middle of its solo switch
SWITCH_Y = 18    # the middle of both, from the row's top
NAME_X = 50      # a point of a row's name


def switch(track_list, index, x):
    """A row's switch as a picture."""
    y = ROW_TOP + index * ROW_HEIGHT + SWITCH_Y
    return track_list.crop(x - 12, y - 6, x + 12, y + 6)


def switches(program):
    """Each row's mute and solo switch, as pictures."""
    tracks = program.track_list()
    return [(switch(tracks, i, MUTE_X), switch(tracks, i, SOLO_X)) for i in range(3)]


def press(program, index, x, modifiers=()):
    """A click on a row's switch."""
    left, top, _ = program.project_window()
    program.click(*program.frame_point(left + x, top + 70 + ROW_TOP + index * ROW_HEIGHT + SWITCH_Y),
                  modifiers=modifiers)
    program.move_pointer_away()
    program.settle()


def shows(program, off, on, expected, what):
    """Waits until each row's switches show as expected: a string per row of "m" (muted), "s"
    (soloed) or "-" for each, such as ["--", "m-", "ms"]."""
    def matches():
        now = switches(program)
        for row, (mute, solo) in enumerate(now):
            wanted_mute = "m" in expected[row]
            wanted_solo = "s" in expected[row]
            if mute.differs_from(on[0] if wanted_mute else off[0]):
                return False
            if solo.differs_from(on[1] if wanted_solo else off[1]):
                return False
        return True
    check_soon(matches, what)


def run(trip):
    program = trip.launch()
    program.new_project()
    for _ in range(3):
        program.choose("Project", "Add Track", "MIDI")
    program.move_pointer_away()
    program.settle()
    first = switches(program)
    off = first[0]
    check(not first[1][0].differs_from(off[0]) and not first[2][1].differs_from(off[1]),
          "the new tracks' switches do not look alike")

    # The third track muted by hand: its mute switch is the picture of a switch that is on.
    press(program, 2, MUTE_X)
    muted = switches(program)[2][0]
    check(muted.differs_from(off[0]), "the mute switch shows no change when pressed")
    press(program, 0, SOLO_X)
    soloed = switches(program)[0][1]
    check(soloed.differs_from(off[1]), "the solo switch shows no change when pressed")
    on = (muted, soloed)
    program.shot("first-soloed")
    shows(program, off, on, ["s", "m", "m"], "the other tracks do not show muted while the first is soloed")

    press(program, 0, SOLO_X)
    shows(program, off, on, ["-", "-", "m"], "un-soloing did not give each track its own mute back")
    program.shot("solo-ended")

    # Ctrl makes a solo exclusive.
    press(program, 0, SOLO_X)
    press(program, 1, SOLO_X, modifiers=("ctrl",))
    shows(program, off, on, ["m", "s", "m"], "a solo with Ctrl held did not end the first track's solo")
    program.shot("exclusive-solo")

    # The solo follows the selected track.
    press(program, 0, NAME_X)
    shows(program, off, on, ["s", "m", "m"], "selecting the first track did not move the solo to it")
    program.shot("solo-follows-selection")
    press(program, 1, NAME_X)
    shows(program, off, on, ["m", "s", "m"], "selecting the second track did not move the solo back")

    program.save_as("soloed")
    wait_until("the project file", lambda: glob.glob(program.home_path("**", "soloed.*"), recursive=True))
    program.quit()

    again = trip.launch(home=program.home)
    again.choose("File", "Recent Projects", 0)
    wait_until("the recent project to open", again.project_caption, bound=START_BOUND)
    again.move_pointer_away()
    again.settle()
    again.shot("reopened")
    shows(again, off, on, ["m", "s", "m"], "the reopened project's tracks lost their solo or mute")
    press(again, 1, SOLO_X)
    shows(again, off, on, ["-", "-", "m"], "after the reopen the solo did not end as before")
    again.quit()
