#!/usr/bin/env python3
"""Preferences: a click on a page in the tree shows that page, a click on "Auto Save" shows the box
switched on at once, and it is still on after the program was quit and started again."""

import time

from newcomer import check, run, wait_until
import steps

PAGE_TITLE = (565, 368, 900, 392)     # the shown page's name above the page
AUTO_SAVE = (692, 464, 768, 475)      # the "Auto Save" check box's text on "User Interface"
EDITING_ROW, USER_INTERFACE_ROW = (400, 477), (400, 376)
AUTO_SAVE_BOX, OK = (735, 469), (782, 688)


def crop(shot, rect):
    left, top, right, bottom = rect
    return [shot.pixel(x, y) for y in range(top, bottom) for x in range(left, right)]


def open_preferences(program, name):
    program.click(steps.FILE, 8, pause=0.6)
    program.click(60, steps.FILE_PREFERENCES, pause=2.0)
    shot = wait_until(lambda: (lambda s: s if s.pixel(640, 420) != steps.BACKGROUND else None)(program.shoot(name)),
                      10, "the Preferences dialog did not open")
    time.sleep(1.0)
    return shot


def journey(program):
    program.start()
    steps.activate(program)
    first = open_preferences(program, "preferences")
    program.click(*AUTO_SAVE_BOX, pause=1.0)
    switched = program.shoot("auto-save-on")
    check(crop(switched, AUTO_SAVE) != crop(first, AUTO_SAVE), "the Auto Save box did not show its change")
    program.click(*EDITING_ROW, pause=1.5)
    editing = program.shoot("preferences-editing")
    check(crop(editing, PAGE_TITLE) != crop(first, PAGE_TITLE), "a click on \"Editing\" did not change the page")
    program.click(*OK, pause=1.5)
    steps.check_exit(steps.close_frame(program))

    # The dialog opens on the page it showed last; a click on "User Interface" shows the box.
    program.start()
    steps.activate(program)
    open_preferences(program, "preferences-after-restart")
    program.click(*USER_INTERFACE_ROW, pause=1.5)
    again = program.shoot("user-interface-after-restart")
    check(crop(again, AUTO_SAVE) == crop(switched, AUTO_SAVE), "Auto Save shows off after the restart")
    program.key("Escape")
    steps.check_exit(steps.close_frame(program))


if __name__ == "__main__":
    run("preferences", journey)
