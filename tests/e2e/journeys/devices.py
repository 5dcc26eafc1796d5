"""Devices > Device Setup... as a new user tries it: on "Add/Remove" the class "Time Display" is added
and OK closes the dialog; after quitting and starting again the time display is still a device (its
panel is in the Devices menu and opens); started with Shift held it is gone, and after quitting the
stored setup no longer names it. Devices > Show Panel shows the panel strip with the panels."""
import os
import subprocess

from desk import MENU_BAR_HEIGHT, SCREEN_SIZE, check, check_soon, wait_until

# Places in Device Setup, from its caption's left end and top.
ADD_REMOVE_TAB = (366, 30)
ADD_BUTTON = (455, 313)
OK_BUTTON = (377, 351)
DEVICE_LIST = (12, 40, 210, 320)


def stored_classes(program):
    """The device classes named by the setup in the settings file ("Studio"/"DeviceList"), read with
    jq and base64 -d as another program would."""
    files = [os.path.join(folder, name) for folder, _, names in os.walk(program.home) for name in names
             if name.endswith(".json")]
    found = set()
    for path in files:
        blocks = subprocess.run(["jq", "-r", '.. | objects | select(.name? == "Studio") | .. | objects '
                                 '| select(.name? == "DeviceList") | .base64'], stdin=open(path, "rb"),
                                capture_output=True, check=True).stdout.split()
        for block in blocks:
            raw = subprocess.run(["base64", "-d"], input=block, capture_output=True, check=True).stdout
            check(b"PStudioSetup" in raw, "the stored \"DeviceList\" is no studio setup")
            found.update(name.decode() for name in (b"Time Display",) if name in raw)
    return found


def open_setup(program, item="Device Setup..."):
    program.choose("Devices", item)
    caption = program.wait_dialog("the Device Setup dialog")
    program.shot("device-setup")
    return caption


def run(trip):
    program = trip.launch()
    caption = open_setup(program)
    devices_before = program.dialog_area(caption, DEVICE_LIST)
    program.click_dialog(caption, ADD_REMOVE_TAB)
    program.shot("add-remove")
    program.click_dialog(caption, ADD_BUTTON)
    check_soon(lambda: program.dialog_area(caption, DEVICE_LIST).differs_from(devices_before),
               "\"Add\" did not list a new device")
    program.shot("time-display-added")
    devices_added = program.dialog_area(caption, DEVICE_LIST)
    program.click_dialog(caption, OK_BUTTON)
    program.wait_dialog("Device Setup to close", gone=True)

    # The panel strip lists the panels, the new one's among them. The Devices menu now holds a panel
    # more: "Show Panel" is its fifth item.
    program.choose("Devices", 4)
    strip = wait_until("the panel strip", lambda: trip.screen.windows("^Devices$"))
    # At the screen's right edge below the menu bar, where it was put (a window manager's report of
    # an earlier place once sent it back to the top left corner, over the menus).
    x, y, width, _ = program.steady_geometry(strip[0])
    _, frame_top, _, _ = trip.screen.geometry(program.frame)
    check(x + width > SCREEN_SIZE[0] - 40 and y > frame_top + MENU_BAR_HEIGHT,
          "the panel strip shows at %d, %d, not at the screen's right edge below the menus" % (x, y))
    picture = program.shot("panel-strip", window=strip[0])
    check(picture.count_distinct() > 3, "the panel strip shows nothing")
    check(picture.height > 80, "the panel strip has no button for each of four panels")
    program.quit()
    check("Time Display" in stored_classes(program), "the stored setup does not name the time display")

    # Started again, the time display is there: its panel is the third of the Devices menu.
    again = trip.launch(home=program.home)
    caption = open_setup(again, 5)  # below the four panels and "Show Panel"
    check(not again.dialog_area(caption, DEVICE_LIST).differs_from(devices_added), "the added device is not listed after a restart")
    again.key("Escape")
    again.wait_dialog("Device Setup to close", gone=True)
    again.choose("Devices", 2, settle=False)
    wait_until("the Time Display panel", lambda: trip.screen.windows("^Time Display$"))
    again.shot("time-display")
    again.quit()

    # Started with Shift held, the stored setup is passed over; quitting stores the setup without it.
    bare = trip.launch(home=program.home, skip="shift")
    caption = open_setup(bare)
    check(not bare.dialog_area(caption, DEVICE_LIST).differs_from(devices_before), "with Shift held the setup was still applied")
    bare.key("Escape")
    bare.wait_dialog("Device Setup to close", gone=True)
    bare.quit()
    check("Time Display" not in stored_classes(bare), "the setup still names the time display after a start with Shift")
