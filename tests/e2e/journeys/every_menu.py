"""Every menu of the bar opens on a click on its title, and so do the submenus a new project offers;
Escape closes them. Every window the menus offer shows: the Window menu lists the open windows and
its commands are not grey; Devices > Performance shows every thread's load in a window of its own and
closes it again, Show Panel shows the strip of the studio's panels, Device Setup opens and Return
closes it; File >
Key Commands opens its window, whose lists take clicks and drags that end with the release; Help >
HTML Help opens the help's contents with the desktop's opener, and a document that is not installed
is said to be so."""
import os
import stat

from desk import MENUS, check, wait_until

SUBMENUS = [("Project", "Add Track"), ("Audio", "Hitpoints"), ("Help", "Documentation (Acrobat PDF format)")]
IDLE_LIMIT = 0.10  # share of one core once the drags are over
# The Key Commands window's lists, from its caption's left end and top: the categories and the commands.
KEY_COMMAND_LISTS = (140, 360)


def opener(trip):
    """The desktop's opener, as the help finds it on the PATH: a stand-in that notes what it opens."""
    tools = os.path.join(trip.output, "bin")
    os.makedirs(tools, exist_ok=True)
    opened = os.path.join(trip.output, "opened.txt")
    path = os.path.join(tools, "xdg-open")
    with open(path, "w") as out:
        out.write("#!/bin/sh\necho \"$1\" >> '%s'\n" % opened)
    os.chmod(path, os.stat(path).st_mode | stat.S_IEXEC)
    return {"PATH": tools + os.pathsep + os.environ["PATH"]}, opened


def menus_and_submenus(program):
    for title, _ in MENUS:
        program.open_menu(title)
        program.shot("menu-" + title)
        program.key("Escape")
        wait_until("Escape to close the %s menu" % title, lambda: not program.menu_open(title))
    for menu, submenu in SUBMENUS:
        program.open_menu(menu)
        program.key("Down")
        items = [item[0] if isinstance(item, tuple) else item for item in dict(MENUS)[menu]]
        if items.index(submenu):
            program.key(*(["Down"] * items.index(submenu)))
        program.key("Right")
        wait_until("the %s submenu to open" % submenu, lambda: program.menu_open(submenu))
        program.shot("submenu-" + submenu.split()[0])
        program.key("Escape", "Escape")
        wait_until("Escape to close the %s menu" % menu, lambda: not program.menu_open(menu))


def devices(trip, program):
    program.choose("Devices", "Performance", settle=False)  # its loads move on while it shows
    panel = wait_until("the Performance panel", lambda: trip.screen.windows("^Performance$"))
    # Its window is mapped before it draws: what it shows is awaited.
    wait_until("the Performance panel to show its loads",
               lambda: trip.screen.screenshot(panel[0]).count_distinct() > 3)
    program.shot("performance", window=panel[0])
    # Out of the way of the menu bar, where a window manager may have put it.
    trip.screen.xdotool("windowmove", str(panel[0]), "700", "600")
    program.choose("Devices", "Performance")
    wait_until("the Performance command to close its panel again", lambda: not trip.screen.windows("^Performance$"))
    program.choose("Devices", "Show Panel")
    strip = wait_until("Show Panel to show the panel strip", lambda: trip.screen.windows("^Devices$"))
    program.shot("panel-strip", window=strip[0])
    trip.screen.xdotool("windowmove", str(strip[0]), "700", "600")
    program.settle()  # the strip drawn in its new place before the frame is taken to compare
    program.message_closes(lambda: program.choose("Devices", "Device Setup..."), "Return", "device-setup")


def key_commands(program):
    before = program.frame_shot()
    program.choose("File", "Key Commands...")
    left, top, _ = program.wait_dialog("the Key Commands window")
    program.shot("key-commands")
    for x in KEY_COMMAND_LISTS:
        program.click(*program.frame_point(left + x, top + 120))
        program.drag(program.frame_point(left + x, top + 100), program.frame_point(left + x, top + 220))
    program.settle()
    program.move_pointer_away()
    share = program.processor_share(2)
    check(share < IDLE_LIMIT, "after drags in the Key Commands lists the program uses %.0f %% of a core"
          % (share * 100))
    program.key("Escape")
    program.wait_dialog("the Key Commands window to close", gone=True)
    program.left_as_it_was(before, "the Key Commands window")


def run(trip):
    env, opened = opener(trip)
    program = trip.launch(env=env)
    program.choose("Help", "HTML Help")
    wait_until("the opener to be asked for the help", lambda: os.path.exists(opened))
    with open(opened) as text:
        check("index.html" in text.read(), "Help > HTML Help opened something else than the contents")
    program.message_closes(lambda: program.choose("Help", "Documentation (Acrobat PDF format)", "Getting Started"),
                           "Escape", "no-document")
    devices(trip, program)
    key_commands(program)

    program.new_project()
    menus_and_submenus(program)
    # With a second window open, Window > Cascade is not grey: choosing it closes the menu.
    program.choose("Project", "Notepad")
    program.choose("Window", "Cascade")
    program.shot("cascaded")
    program.choose("Window", "Close All", settle=False)
    program.answer_save_question("Don't Save")  # the new project was never saved
    program.wait_dialog("the question to close", gone=True)
    check(not program.project_caption(), "Window > Close All left the project window open")
    program.quit_discarding()
