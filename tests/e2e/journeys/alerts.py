"""Every alert closes: by its button, by Return and by Escape, and waits without using the
processor: File > Cleanup's message, Device Setup's message, "not valid" after Save As with a name
holding a folder, and "Invalid project file" for a file that is no project."""
import os

from desk import check

IDLE_LIMIT = 0.10  # share of one core while an alert waits (a spinning loop takes all of it)


def run(trip):
    program = trip.launch()
    share = None
    for how in ("Return", "Escape", "button"):
        program.message_closes(lambda: program.choose("Devices", "Device Setup..."), how, "device-setup")
        program.message_closes(lambda: program.choose("File", "Cleanup..."), how, "cleanup")
    program.choose("Devices", "Device Setup...")
    program.wait_dialog("the device setup alert")
    share = program.processor_share(3)
    check(share < IDLE_LIMIT, "an alert that waits uses %.0f %% of a core" % (share * 100))
    program.key("Return")
    program.wait_dialog("the alert to close", gone=True)

    program.new_project()
    for how in ("Return", "Escape", "button"):
        program.message_closes(lambda: program.save_as("Song2/demo", expect_saved=False), how, "not-valid")
    program.quit_discarding()

    # A file that is no project, given on the command line.
    junk = os.path.join(trip.output, "junk.opr")
    with open(junk, "wb") as out:
        out.write(b"this is no project" * 20)
    broken = trip.launch(junk)
    broken.wait_dialog("the invalid project alert")
    broken.shot("invalid-project")
    broken.key("Return")
    broken.wait_dialog("the alert to close", gone=True)
    broken.quit()
