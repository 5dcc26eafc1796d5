#!/usr/bin/env python3
"""Runs the journeys of a newcomer through the real program on a private X server.

    run.py --program build/test/src/oxbeam-zq --mode bare|wm --output DIR [--only NAME ...]

Each journey is one file in journeys/, with a function `run(trip)`; it starts the
program in an empty home folder as often as it needs (trip.launch), drives it with xdotool and
checks what it shows. Screenshots and logs go to DIR/<mode>/<journey>/. The exit code is 0 when every
journey passed, or failed while it stands in EXPECTED_FAILURES.
"""
import argparse
import concurrent.futures
import glob
import importlib.util
import os
import shutil
import signal
import sys
import time
import traceback

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.dont_write_bytecode = True  # nothing generated lands in the source tree

import desk  # noqa: E402

# Journeys that fail until a mend on another branch reaches main, with what they wait for; an entry
# "name@wm" or "name@bare" holds for that mode only. The lead removes an entry when the mend lands:
# a journey listed here that passes is reported as such.
EXPECTED_FAILURES = {
    "play_stop": "the project window's position line moving during playback (the line is inverted in the "
                 "window's pixels between paints and never shown; painting it instead starves the screen in "
                 "the sanitized build, where showing the frame takes about 0.5 s)",
    "every_menu": "on a loaded machine the place of a menu just closed can stay unpainted (white) longer than "
                  "the harness's 0.3 s of calm, so the picture taken before a message holds it and the frame "
                  "never shows it again; past that, the harness may take the Notepad's caption for the "
                  "question to save after Window > Close All (dialogs are found by their captions' width)",
    "idle": "the transport timer ticks 50 times a second while stopped, and the audio engine opened at "
            "start-up wakes for each block of the device (about 170 times a second on the dummy device): "
            "together 5 to 8 % of a core in the sanitized build and 3.5 % in the optimised one on a loaded "
            "machine",
}


class Trip:
    """One journey's run: its screen, its output folder and the programs it started."""

    def __init__(self, binary, screen, output, name):
        self.binary = binary
        self.screen = screen
        self.output = output
        self.name = name
        self.programs = []
        self.mode = screen.mode

    def launch(self, *args, lang="C.UTF-8", home=None, skip="click", env=None, wait_frame=True):
        """Starts the program (in a new empty home folder unless one is given) and waits for its frame."""
        program = desk.Program(self.binary, self.screen, self.output, home=home, lang=lang)
        self.programs.append(program)
        program.start(*args, skip=skip, env=env, wait_frame=wait_frame)
        return program

    def close(self):
        for program in self.programs:
            program.kill()


def discover(only):
    journeys = []
    for path in sorted(glob.glob(os.path.join(HERE, "journeys", "*.py"))):
        name = os.path.splitext(os.path.basename(path))[0]
        if name.startswith("_") or (only and name not in only):
            continue
        journeys.append((name, path))
    return journeys


def load(name, path):
    found = importlib.util.spec_from_file_location("journey_" + name, path)
    module = importlib.util.module_from_spec(found)
    found.loader.exec_module(module)
    return module


def expected_failure(name, mode):
    return EXPECTED_FAILURES.get(name + "@" + mode) or EXPECTED_FAILURES.get(name)


def stop_on_signal(number, frame):
    """A runner told to stop (a time-out, ^C) ends its journey the way a failure does, so that the
    programs and servers it started are ended too."""
    raise KeyboardInterrupt("stopped by signal %d" % number)


def run_journey(options, root, name, path):
    """Runs one journey on a screen of its own: (outcome, detail, seconds, output folder)."""
    # Journeys type paths below this folder: no letter that needs Shift.
    output = os.path.join(root, name.replace("_", "-"))
    shutil.rmtree(output, ignore_errors=True)
    os.makedirs(output)
    started = time.monotonic()
    with desk.Screen(options.mode, output) as screen:
        trip = Trip(options.program, screen, output, name)
        try:
            load(name, path).run(trip)
            outcome, detail = "passed", ""
        except Exception as failure:  # a journey's fault is reported, the next one runs
            outcome = "failed"
            detail = "".join(traceback.format_exception_only(type(failure), failure)).strip()
            with open(os.path.join(output, "failure.txt"), "w") as out:
                out.write(traceback.format_exc())
            try:  # what the screen showed when the journey failed
                screen.screenshot().write_png(os.path.join(output, "failure.png"))
            except Exception:
                pass
        finally:
            trip.close()
    return outcome, detail, time.monotonic() - started, output


def main():
    signal.signal(signal.SIGTERM, stop_on_signal)
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--program", required=True)
    parser.add_argument("--mode", choices=["bare", "wm"], default="bare")
    parser.add_argument("--output", required=True)
    parser.add_argument("--only", nargs="*", default=[])
    parser.add_argument("--jobs", type=int, default=3, help="journeys run at once, each on its own screen")
    options = parser.parse_args()
    options.program = os.path.abspath(options.program)
    options.output = os.path.abspath(options.output)

    for tool in ["Xvfb", "xdotool", "xprop", "xwd"] + (["openbox"] if options.mode == "wm" else []):
        if not any(os.access(os.path.join(p, tool), os.X_OK) for p in os.environ.get("PATH", "").split(":")):
            print("%s is not installed (scripts/deps installs it)" % tool)
            return 1 if os.environ.get("CI") == "true" else 77
    journeys = discover(options.only)
    if not journeys:
        print("no journey found")
        return 1

    root = os.path.join(options.output, options.mode)
    os.makedirs(root, exist_ok=True)
    passed, failed, expected = [], [], []
    began = time.monotonic()
    # Each journey has a screen of its own, so several run at once.
    with concurrent.futures.ThreadPoolExecutor(max_workers=max(1, options.jobs)) as pool:
        runs = [pool.submit(run_journey, options, root, name, path) for name, path in journeys]
        for (name, _), future in zip(journeys, runs):
            outcome, detail, seconds, output = future.result()
            reason = expected_failure(name, options.mode)
            if outcome == "passed" and reason:
                print("PASS  %-28s %5.1f s  (listed as expected to fail: the mend has landed; remove it from "
                      "EXPECTED_FAILURES)" % (name, seconds))
                passed.append(name)
            elif outcome == "passed":
                print("PASS  %-28s %5.1f s" % (name, seconds))
                passed.append(name)
            elif reason:
                print("XFAIL %-28s %5.1f s  %s\n      waits for: %s" % (name, seconds, detail, reason))
                expected.append(name)
            else:
                print("FAIL  %-28s %5.1f s  %s\n      see %s" % (name, seconds, detail, output))
                failed.append(name)
            sys.stdout.flush()
    print("%s: %d journeys in %.0f s under the %s screen" % (
        "e2e", len(journeys), time.monotonic() - began, options.mode))
    print("%d passed, %d failed, %d skipped" % (len(passed), len(failed), len(expected)))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
