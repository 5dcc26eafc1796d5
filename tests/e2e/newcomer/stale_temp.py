#!/usr/bin/env python3
"""A save interrupted by the end of its process leaves "<name>.tmp-<pid>-<n>" beside the project. The
next start that opens the project removes it, and only it: a file of the pattern whose process still
runs, and other files, stay."""

import os
import subprocess

from newcomer import check, run, wait_until
import steps


def journey(program):
    program.start()
    steps.new_project(program)
    steps.save_as(program, "song")
    project = os.path.join(program.home, "song.opr")
    wait_until(lambda: os.path.exists(project), 10, "Save As did not write song.opr")
    steps.check_exit(steps.close_frame(program))

    ended = subprocess.Popen(["true"])
    ended.wait()
    stale = project + ".tmp-%d-1" % ended.pid
    running = project + ".tmp-%d-1" % os.getpid()
    other = os.path.join(program.home, "notes.txt.tmp-%d-1" % ended.pid)
    for path in (stale, running, other):
        with open(path, "w") as half:
            half.write("half a project")

    program.start(project)
    wait_until(lambda: program.shoot("reopened").pixel(300, 600) != steps.BACKGROUND, 20,
               "the project given on the command line did not open")
    check(not os.path.exists(stale), "the interrupted save's temporary file is still there")
    check(os.path.exists(running), "a temporary file whose process runs was removed")
    check(os.path.exists(other), "another file's temporary file was removed")
    check(os.path.getsize(project) > 0, "the project file is gone")
    steps.check_exit(steps.close_frame(program))


if __name__ == "__main__":
    run("stale_temp", journey)
