#!/usr/bin/env python3
"""Every alert closes: by its button, Return, Escape and the window manager's close request, and it
waits without using the processor. The newcomer makes a project, types "Song2/demo" into Save As
(the program says the path is not valid), closes that alert each way, then quits with the project
unsaved: the save question is cancelled, escaped, and finally answered "Don't Save"."""

import time

from newcomer import check, run, wait_until
import steps


def alert_up(program, name):
    return steps.alert_shown(program.shoot(name))


def not_valid_alert(program, name):
    steps.save_as(program, "Song2/demo")
    wait_until(lambda: alert_up(program, name), 10, "no alert after Save As with Song2/demo")


def gone(program, name, how):
    wait_until(lambda: not alert_up(program, name), 5, "the alert did not close by %s" % how)


def journey(program):
    program.start()
    steps.new_project(program)

    not_valid_alert(program, "not-valid-alert")
    share = program.cpu_share(3.0)
    check(share < 0.3, "the program used %.0f%% of a core while the alert waited" % (share * 100))
    steps.alert_button(program, steps.NOT_VALID_OK)
    gone(program, "not-valid-closed-by-ok", "its OK button")

    for key in ("Return", "Escape"):
        program.click(*steps.SAVE_AS_SAVE)
        wait_until(lambda: alert_up(program, "not-valid-again"), 10, "the alert did not come back")
        program.key(key)
        gone(program, "not-valid-closed-by-" + key.lower(), key)
    program.key("Escape")  # the Save As dialog

    # Closing the frame while an alert waits ends the alert; the project is unsaved, so quitting
    # asks to save it. Cancel and Escape keep the program; "Don't Save" ends it.
    not_valid_alert(program, "not-valid-before-close")
    frame = program.window("^Oxbeam ZQ$")
    program.delete_window(frame)
    wait_until(lambda: alert_up(program, "save-question"), 10, "closing the frame did not ask to save")
    steps.alert_button(program, steps.QUESTION_CANCEL)
    gone(program, "save-question-cancelled", "Cancel")
    time.sleep(1.0)
    check(program.alive(), "Cancel ended the program")

    program.delete_window(frame)
    wait_until(lambda: alert_up(program, "save-question-again"), 10, "closing the frame again did not ask")
    share = program.cpu_share(3.0)
    check(share < 0.3, "the program used %.0f%% of a core while the save question waited" % (share * 100))
    program.key("Escape")
    gone(program, "save-question-escaped", "Escape")
    check(program.alive(), "Escape ended the program")

    program.delete_window(frame)
    wait_until(lambda: alert_up(program, "save-question-last"), 10, "closing the frame did not ask a third time")
    steps.alert_button(program, steps.QUESTION_DONT_SAVE)
    code = program.wait_exit(60)
    check(code == 0, "the program ended with code %d" % code)


if __name__ == "__main__":
    run("alerts", journey)
