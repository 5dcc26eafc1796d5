#!/usr/bin/env python3
"""No work is lost silently. With a track added and not saved, File > Quit and File > Close ask to
save (Save, Don't Save, Cancel); Cancel keeps everything; Save writes the project before the program
ends with code 0. A project closed without changes, and a program with nothing to save, end at once."""

import glob
import os
import time

from newcomer import check, run, wait_until
import steps


def asks(program, name):
    wait_until(lambda: steps.alert_shown(program.shoot(name)), 10, "%s did not ask to save" % name)


def project_open(program, name):
    return program.shoot(name).pixel(300, 600) != steps.BACKGROUND


def journey(program):
    program.start()
    steps.new_project(program)
    steps.add_track(program, "MIDI")

    program.key("ctrl+q")
    asks(program, "quit-asks")
    steps.alert_button(program, steps.QUESTION_CANCEL)
    time.sleep(1.0)
    check(program.alive(), "Cancel ended the program")

    program.click(steps.FILE, 8, pause=0.6)
    program.click(40, steps.FILE_CLOSE, pause=1.0)
    asks(program, "close-asks")
    steps.alert_button(program, steps.QUESTION_CANCEL)
    time.sleep(1.0)
    check(project_open(program, "close-cancelled"), "Cancel closed the project window")

    # Save: the project has no file yet, so Save As comes first; then the program ends.
    program.key("ctrl+q")
    asks(program, "quit-asks-again")
    steps.alert_button(program, steps.QUESTION_SAVE)
    time.sleep(2.0)
    program.click(*steps.SAVE_AS_NAME, pause=0.3)
    program.type("kept")
    program.click(*steps.SAVE_AS_SAVE)
    steps.check_exit(program.wait_exit(60))
    saved = glob.glob(os.path.join(program.home, "**", "kept.opr"), recursive=True)
    check(saved and os.path.getsize(saved[0]) > 0, "Save did not write kept.opr")

    # A second run: a new project closed with "Don't Save" goes; with nothing left to save the
    # frame's close box ends the program without a question.
    program.start()
    steps.new_project(program)
    program.key("ctrl+w")
    asks(program, "close-new-project-asks")
    steps.alert_button(program, steps.QUESTION_DONT_SAVE)
    wait_until(lambda: not project_open(program, "closed"), 10, "Don't Save did not close the project window")
    program.delete_window(program.window("^Oxbeam ZQ$"))
    steps.check_exit(program.wait_exit(60))  # no question: nothing to save


if __name__ == "__main__":
    run("unsaved_work", journey)
