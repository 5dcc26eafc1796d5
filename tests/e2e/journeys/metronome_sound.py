"""Transport > Metronome Setup...: "Browse..." beside "High Sound" opens a file chooser that lists the
audio files ("Wave File") of the folder and not the others; the chosen file shows in the dialog, is
kept by OK (the dialog shows it when it opens again) and lands in the settings."""
import glob
import os
import wave

from desk import check, check_soon

# Places in the Metronome Setup dialog, from its caption's left end and top, and its OK button from
# the caption's right end.
HIGH_SOUND_FIELD = (150, 392, 415, 414)
HIGH_SOUND_BROWSE = (467, 403)
OK_BUTTON = (-133, 530)
# Places in the file chooser: its list, the first row, the Open button from the caption's right end.
CHOOSER_LIST = (6, 56, 473, 275)
CHOOSER_ROW_HEIGHT = 17
FIRST_ROW = (60, 64)
OPEN_BUTTON = (-135, 352)


def text_rows(area):
    """The rows of the chooser's list that show text (light pixels), by their index."""
    rows = set()
    for y in range(area.height):
        if any(sum(area.pixel(x, y)) > 450 for x in range(area.width)):
            rows.add(y // CHOOSER_ROW_HEIGHT)
    return rows


def open_setup(program):
    program.choose("Transport", "Metronome Setup...")
    return program.wait_dialog("the Metronome Setup dialog")


def run(trip):
    program = trip.launch()
    click = program.home_path("click.wav")
    with wave.open(click, "wb") as out:
        out.setnchannels(1)
        out.setsampwidth(2)
        out.setframerate(44100)
        out.writeframes(b"\x00\x40\x00\xc0" * 220)
    with open(program.home_path("notes.txt"), "w") as out:
        out.write("not a sound\n")

    caption = open_setup(program)
    empty = program.dialog_area(caption, HIGH_SOUND_FIELD)
    program.click_dialog(caption, HIGH_SOUND_BROWSE)
    chooser = program.wait_dialog("the sound chooser", other_than=caption)
    program.shot("sound-chooser")
    rows = text_rows(program.dialog_area(chooser, CHOOSER_LIST))
    check(rows == {0}, "the sound chooser lists rows %s, not the one wave file alone" % sorted(rows))
    program.click_dialog(chooser, FIRST_ROW)
    program.click_dialog(chooser, (chooser[2] - chooser[0] + OPEN_BUTTON[0], OPEN_BUTTON[1]))
    program.wait_dialog("the sound chooser to close", other_than=chooser)
    check_soon(lambda: program.dialog_area(caption, HIGH_SOUND_FIELD).differs_from(empty),
               "the chosen sound does not show beside \"High Sound\"")
    program.settle()
    chosen = program.dialog_area(caption, HIGH_SOUND_FIELD)
    program.shot("sound-chosen")
    program.click_dialog(caption, (caption[2] - caption[0] + OK_BUTTON[0], OK_BUTTON[1]))
    program.wait_dialog("the Metronome Setup dialog to close", gone=True)

    caption = open_setup(program)
    check(not program.dialog_area(caption, HIGH_SOUND_FIELD).differs_from(chosen),
          "the chosen sound is not shown when the dialog opens again")
    program.key("Escape")
    program.wait_dialog("the Metronome Setup dialog to close", gone=True)
    program.quit()

    stored = [path for path in glob.glob(os.path.join(program.home, ".config", "**", "*"), recursive=True)
              if os.path.isfile(path) and click.encode() in open(path, "rb").read()]
    check(stored, "the chosen sound is not in the settings after the quit")
