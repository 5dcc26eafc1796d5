"""Devices > Mixer (F3) as a new user tries it: the track mixer window opens with its control strip;
a click on "MIDI" under "Show" clears the switch and a second click sets it again; with "Groups"
cleared the project is saved and the program quits. Started again and the project opened from File >
Recent Projects, F3 shows the window with "Groups" still cleared: the project kept the mixer's view."""
from desk import START_BOUND, check, check_soon, wait_until

# The switches under "Show" in the control strip, from the window's caption's left end and top.
GROUPS_SWITCH = (13, 139)
MIDI_SWITCH = (13, 199)
HALF_BOX = 5  # half the switch's box


def open_mixer(program, name):
    program.key("F3")
    caption = program.wait_dialog("the Mixer window")
    picture = program.shot(name)
    window = picture.crop(caption[0], caption[1], caption[2], caption[1] + 330)
    check(window.count_distinct() > 6, "the Mixer window shows next to nothing")
    return caption


def switch_box(program, caption, place):
    x, y = place
    return program.dialog_area(caption, (x - HALF_BOX, y - HALF_BOX, x + HALF_BOX, y + HALF_BOX))


def click_switch(program, caption, place, what):
    before = switch_box(program, caption, place)
    program.click_dialog(caption, place)
    check_soon(lambda: switch_box(program, caption, place).differs_from(before), "%s did not change" % what)


def run(trip):
    program = trip.launch()
    program.new_project()
    caption = open_mixer(program, "mixer")
    checked = switch_box(program, caption, MIDI_SWITCH)
    click_switch(program, caption, MIDI_SWITCH, "the MIDI switch")
    program.shot("midi-cleared")
    click_switch(program, caption, MIDI_SWITCH, "the MIDI switch, clicked again")
    check(not switch_box(program, caption, MIDI_SWITCH).differs_from(checked), "the MIDI switch is not set again")
    click_switch(program, caption, GROUPS_SWITCH, "the Groups switch")
    cleared = switch_box(program, caption, GROUPS_SWITCH)
    check(cleared.differs_from(checked), "the Groups switch looks set")
    program.shot("groups-cleared")
    program.choose("Window", "Close")
    program.wait_dialog("the Mixer window to close", gone=True)
    program.save_as("mixing")
    program.quit()

    again = trip.launch(home=program.home)
    again.choose("File", "Recent Projects", 0)
    wait_until("the recent project to open", again.project_caption, bound=START_BOUND)
    again.settle()
    caption = open_mixer(again, "mixer-reopened")
    check(not switch_box(again, caption, GROUPS_SWITCH).differs_from(cleared),
          "the reopened project's mixer shows Groups again")
    check(not switch_box(again, caption, MIDI_SWITCH).differs_from(checked), "the reopened mixer hides MIDI")
    again.quit()
