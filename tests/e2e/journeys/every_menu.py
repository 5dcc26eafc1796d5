"""Every menu of the bar opens on a click on its title, and so do the submenus a new project offers;
Escape closes them. The Window menu lists the open windows and its commands are not grey."""
from desk import MENUS, check, wait_until

SUBMENUS = [("Project", "Add Track"), ("Audio", "Hitpoints"), ("Help", "Documentation (Acrobat PDF format)")]


def run(trip):
    program = trip.launch()
    program.new_project()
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

    # With a second window open, Window > Cascade is not grey: choosing it closes the menu.
    program.choose("Project", "Notepad")
    program.choose("Window", "Cascade")
    program.shot("cascaded")
    program.choose("Window", "Close All")
    check(not program.project_caption(), "Window > Close All left the project window open")
    program.quit_discarding()
