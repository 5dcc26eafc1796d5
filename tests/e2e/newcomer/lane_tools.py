#!/usr/bin/env python3
"""A press or a drag in a track's lane with the Draw and the Object Selection tool, and in the Key
Commands window's lists, ends with the release: afterwards the program still takes input at once
and waits without using the processor, and closing the frame still asks to save."""

from newcomer import check, run
import steps


def still_answers(program, what):
    steps.answers(program, timeout=5)
    share = program.cpu_share(2.0)
    check(share < 0.3, "after %s the program used %.0f%% of a core" % (what, share * 100))


def journey(program):
    program.start()
    steps.new_project(program)
    steps.add_track(program, "MIDI")
    for tool, name in ((steps.TOOL_DRAW, "draw"), (steps.TOOL_OBJECT, "object")):
        program.click(*tool)
        program.click(700, steps.LANE_Y)
        still_answers(program, "a click with the %s tool" % name)
        program.drag((400, steps.LANE_Y), (600, steps.LANE_Y + 4))
        still_answers(program, "a drag with the %s tool" % name)
        program.shoot("lane-after-%s" % name)

    # The Key Commands window: a click and a drag in its category list and its command list.
    program.click(steps.FILE, 8, pause=0.6)
    program.click(60, steps.FILE_KEY_COMMANDS, pause=2.0)
    shot = program.shoot("key-commands")
    check(shot.pixel(640, 512) != steps.BACKGROUND, "the Key Commands window did not open")
    for x in (420, 640):
        program.click(x, 420)
        program.drag((x, 400), (x, 520))
    program.key("Escape", pause=1.0)
    program.shoot("key-commands-closed")
    still_answers(program, "the Key Commands window")

    steps.check_exit(steps.quit_without_saving(program))


if __name__ == "__main__":
    run("lane_tools", journey)
