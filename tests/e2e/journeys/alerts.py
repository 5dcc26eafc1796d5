"""Every alert closes by its button, by Return and by Escape, and waits without using the processor:
File > Cleanup's and Device Setup's messages; "not valid" after Save As with a name holding a folder;
"Invalid project file" for a file that is no project, handed over by a second start of the program on
the same screen. Closing the frame while an alert waits ends the alert and asks to save. The crash
report, a program of its own, closes by its button, Return, Escape and its close box, and ends on
SIGTERM."""
import os
import signal

from desk import EXIT_BOUND, check, wait_until

IDLE_LIMIT = 0.10  # share of one core while an alert waits (a spinning loop takes all of it)
WAYS = ("Return", "Escape", "button")
# The crash report's one button, from its caption's right end and top: drawn in the plain look, its
# face has the dialog's own colour, so it is not found by its colour.
CRASH_REPORT_OK = (-48, 94)


def waits_quietly(program, what):
    program.move_pointer_away()
    share = program.processor_share(2)
    check(share < IDLE_LIMIT, "%s uses %.0f %% of a core while it waits" % (what, share * 100))


def hand_over(trip, program, path):
    """A second start on the same screen hands its file to the running program and ends at once."""
    second = trip.launch(path, home=program.home, wait_frame=False)
    code = second.wait_exit()
    check(code == 0, "the second start ended with code %d" % code)


def crash_report(trip, how):
    report = trip.launch("--crash-message", "Oxbeam ZQ ended unexpectedly.", skip=None)
    caption = report.wait_dialog("the crash report")
    report.shot("crash-report-%s" % how.lower())
    if how == "button":
        _, top, right = caption
        report.press_alert_button(caption, (right + CRASH_REPORT_OK[0], top + CRASH_REPORT_OK[1]), "the crash report")
    elif how == "close box":
        report.close_frame()
    elif how == "SIGTERM":
        waits_quietly(report, "the crash report")
        report.process.send_signal(signal.SIGTERM)
    else:
        report.key(how)
    try:
        code = report.wait_exit(EXIT_BOUND)
    except Exception:
        raise AssertionError("the crash report did not end by %s" % how)
    check(code in (0, -signal.SIGTERM), "the crash report ended by %s with code %d" % (how, code))


def run(trip):
    program = trip.launch()
    for how in WAYS:
        program.message_closes(lambda: program.choose("File", "Cleanup..."), how, "cleanup")
    program.choose("File", "Cleanup...")
    program.wait_dialog("the cleanup alert")
    waits_quietly(program, "an alert")
    program.key("Return")
    program.wait_dialog("the alert to close", gone=True)

    # A file that is no project.
    junk = os.path.join(program.home, "junk.opr")
    with open(junk, "wb") as out:
        out.write(b"this is no project" * 20)
    for how in WAYS:
        program.message_closes(lambda: hand_over(trip, program, junk), how, "invalid-project")

    program.new_project()
    for how in WAYS:
        program.message_closes(lambda: program.save_as("Song2/demo", expect_saved=False), how, "not-valid")
        program.key("Escape")  # the Save As dialog
        program.wait_dialog("the Save As dialog to close", gone=True)
    program.choose("Project", "Add Track", "MIDI")
    save_as = program.save_as("Song2/demo", expect_saved=False)
    alert = program.wait_dialog("the not-valid alert again", other_than=save_as)
    program.close_frame()
    # The Save As dialog beneath the alert may show in front for a moment before the question does.
    program.answer_save_question("Don't Save", other_than=[alert, save_as])
    code = program.wait_exit()
    check(code == 0, "the program ended with code %d" % code)

    for how in ("button", "Return", "Escape", "close box", "SIGTERM"):
        crash_report(trip, how)
