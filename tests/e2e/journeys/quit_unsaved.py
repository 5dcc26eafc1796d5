"""Quitting with an unsaved change asks to save: Cancel keeps the program, Don't Save quits with
code 0. Without a change, File > Quit ends at once."""
from desk import check


def run(trip):
    program = trip.launch()
    program.new_project()
    program.choose("Project", "Add Track", "MIDI")
    program.choose("File", "Quit", settle=False)
    program.answer_save_question("Cancel")
    program.wait_dialog("the question to close", gone=True)
    check(program.process.poll() is None, "Cancel did not keep the program")
    check(program.project_caption(), "the project window is gone after Cancel")
    program.quit_discarding()

    # Nothing to save: quit at once.
    plain = trip.launch()
    plain.quit()
