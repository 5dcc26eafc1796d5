"""Transport > Metronome Setup with a MIDI device the program finds (the ALSA MIDI driver's loopback
pair, switched on as a device would be plugged in): the dialog's MIDI output menu offers its port,
one entry more than the same menu without the device. Without any device the program starts and
the dialog opens all the same."""
from desk import check, wait_until

# The MIDI output menu in the Metronome Setup dialog, from its caption's left end and top.
PORT_MENU = (190, 72)


def port_menu(trip, env, name):
    """Opens the dialog and its MIDI output menu; the menu's height, and the program."""
    program = trip.launch(env=env)
    program.choose("Transport", "Metronome Setup...")
    caption = program.wait_dialog("the Metronome Setup dialog")
    program.shot("%s-metronome-setup" % name)
    program.click(*program.frame_point(caption[0] + PORT_MENU[0], caption[1] + PORT_MENU[1]))
    menu = wait_until("the MIDI output menu", lambda: trip.screen.windows("^Menu$"))[0]
    program.settle()
    program.shot("%s-port-menu" % name)
    height = trip.screen.geometry(menu)[3]
    program.key("Escape")
    wait_until("the menu to close", lambda: not trip.screen.windows("^Menu$"))
    program.key("Escape")
    program.wait_dialog("the Metronome Setup dialog to close", gone=True)
    program.quit()
    return height


def run(trip):
    with_device = port_menu(trip, {"OXBEAM_MIDI_LOOPBACK": "1"}, "loopback")
    without = port_menu(trip, {}, "bare")
    check(with_device > without, "the MIDI output menu does not offer the loopback port (%d against %d pixels)"
          % (with_device, without))
