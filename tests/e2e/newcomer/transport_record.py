#!/usr/bin/env python3
"""The Transport menu opens, and Record on the transport panel with a new project with one MIDI track
records and stops: the program neither crashes nor stops answering."""

import re
import time

from newcomer import check, run, wait_until
import steps

RECORD, STOP = (705, 47), (597, 47)  # on the transport panel, from its top left corner


def panel(program):
    for window in program.windows():
        if program.title(window) != "Oxbeam ZQ":
            geometry = program.xdotool("getwindowgeometry", window)
            where = re.search(r"Position: (\d+),(\d+)", geometry)
            size = re.search(r"Geometry: (\d+)x(\d+)", geometry)
            if where and size and int(size.group(2)) < 100:
                return window, int(where.group(1)), int(where.group(2))
    return None


def journey(program):
    program.start()
    steps.activate(program)
    program.click(steps.TRANSPORT, 8, pause=1.5)
    check(program.alive(), "opening the Transport menu ended the program")
    check(program.shoot("transport-menu").pixel(steps.TRANSPORT + 60, 70)[0] > 200, "the Transport menu did not open")
    program.key("Escape")

    steps.new_project(program)
    steps.add_track(program, "MIDI")
    found = wait_until(lambda: panel(program), 10, "the transport panel is not on the screen")
    window, x, y = found
    program.xdotool("windowraise", window)
    time.sleep(0.5)
    program.click(x + RECORD[0], y + RECORD[1], pause=3.0)
    program.shoot("recording")
    check(program.alive(), "Record ended the program")
    program.click(x + STOP[0], y + STOP[1], pause=2.0)
    check(program.alive(), "Stop after Record ended the program")
    steps.answers(program)
    steps.check_exit(steps.close_frame(program))


if __name__ == "__main__":
    run("transport_record", journey)
