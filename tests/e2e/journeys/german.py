"""Under LANG=de_DE.UTF-8 the menus are German: every title of the bar, and the Audio menu's
"Hitpoints" submenu."""
import re

from desk import GERMAN_TITLES, check, wait_until


def run(trip):
    program = trip.launch(lang="de_DE.UTF-8")
    for index, title in enumerate(GERMAN_TITLES):
        if title == "Transport":
            continue  # the same word in German; opening it is the transport journey's
        program.open_menu(title, index=index)
        program.key("Escape")
        wait_until("Escape to close %s" % title, lambda: not program.menu_open(title))
    program.open_menu("Audio", index=3)
    program.key("Down", "Right")
    names = wait_until("the Audio menu's first submenu", lambda: [
        name for name in (trip.screen.window_name(w) for w in trip.screen.windows("."))
        if name not in ("Audio", "Transport") and not name.startswith("Oxbeam")])
    program.shot("hitpoints-german")
    check(names[0] == "Schlagpunkte", "the Hitpoints submenu reads %r in German" % names[0])
    program.key("Escape", "Escape")
    check(re.match("^Oxbeam ZQ", program.frame_title()), "the frame's title changed")
    program.choose_at(0, -1, settle=False)  # Datei > Beenden, the last item
    check(program.wait_exit() == 0, "the program did not end with code 0")
