"""The display goes away under the running program (its X server ends, as when a remote session
drops) with a project open: the program ends by itself, and its teardown at exit runs without a
fault (a sanitized build reports one in the log)."""
import os
import re

from desk import check

# What the sanitizers print for a fault; the leak report at exit is left to the unit tests.
FAULT = re.compile(rb"ERROR: AddressSanitizer|runtime error:")


def run(trip):
    program = trip.launch()
    program.new_project()
    program.choose("Project", "Add Track", "MIDI")
    trip.screen.server.terminate()
    code = program.wait_exit()
    program.log.flush()
    with open(os.path.join(trip.output, "program.log"), "rb") as log:
        fault = FAULT.search(log.read())
    check(not fault, "the program's teardown after the display went faulted (see program.log)")
    check(code == 1, "the program ended with code %s once the display went (Xlib's exit code is 1)" % code)
