"""No work is lost silently. With a track added and not saved, the title marks the project as
changed, and File > Quit, File > Close and the frame's close box ask to save (Save, Don't Save,
Cancel): Cancel and Escape keep everything; Save asks where (the project has no file yet), writes it
and the program ends with code 0. A new project closed with "Don't Save" goes; with nothing left to
save, the close box ends the program without a question."""
import glob
import re

from desk import SAVE_AS_NAME_FIELD, SAVE_AS_SAVE_BUTTON, check, wait_until


def kept(program, after):
    program.wait_dialog("the question to close after %s" % after, gone=True)
    check(program.process.poll() is None, "%s ended the program" % after)
    check(program.project_caption(), "the project window is gone after %s" % after)


def run(trip):
    program = trip.launch()
    program.new_project()
    clean_title = program.frame_title()
    program.choose("Project", "Add Track", "MIDI")
    # (A new project has never been saved: it counts as changed from the start.)
    wait_until("the title to mark the changed project (%r before)" % clean_title,
               lambda: re.search(r" \*$", program.frame_title()))

    program.choose("File", "Quit", settle=False)
    program.answer_save_question("Cancel")
    kept(program, "Cancel on quitting")
    program.choose("File", "Close", settle=False)
    program.answer_save_question("Cancel")
    kept(program, "Cancel on closing")
    program.close_frame()
    program.wait_dialog("the question to save after the close box")
    program.key("Escape")
    kept(program, "Escape on the close box's question")

    # Save: the project has no file yet, so the file dialog comes first; then the program ends.
    program.choose("File", "Quit", settle=False)
    program.answer_save_question("Save")
    left, top, right = program.wait_dialog("the Save As dialog")
    program.click(*program.frame_point((left + right) // 2 + 60, top + SAVE_AS_NAME_FIELD))
    program.type("kept")
    program.click(*program.frame_point(right + SAVE_AS_SAVE_BUTTON[0], top + SAVE_AS_SAVE_BUTTON[1]))
    code = program.wait_exit()
    check(code == 0, "the program ended with code %d after saving" % code)
    saved = glob.glob(program.home_path("**", "kept.*"), recursive=True)
    check(saved, "Save did not write the project")

    plain = trip.launch()
    plain.new_project()
    plain.key("ctrl+w")
    plain.answer_save_question("Don't Save")
    wait_until("Don't Save to close the project window", lambda: not plain.project_caption())
    plain.close_frame()
    code = plain.wait_exit()
    check(code == 0, "with nothing to save the close box ended the program with code %d" % code)
