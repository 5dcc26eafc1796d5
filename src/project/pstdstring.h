// The program's shared standard texts (words and short phrases many editors and dialogs show) and the
// note-name styles with the names of the twelve pitch classes in each.
#pragma once

#include <cstdint>

#include "frame/base/utranslator.h"

// The standard texts, each named after its English wording.
namespace stdtext {
extern UTranslatableString file, edit, close, undo, redo, cut, copy, paste, duplicate, all, select,
    selectInLoop, zoom, zoomIn, zoomOut, zoomFull, zoomToSelection, zoomToEvent, splitAtCursor, splitLoop,
    add, subtract, sizeEvents, moveEvents, mute, lock, process;
extern UTranslatableString name, id, description, info, type, image, path, mode, position, start,
    startPosition, end, length, offset, snap, snapPosition, fadeIn, fadeOut, muted, marker, note, velocity,
    channel, channels, sampleRate, volume;
extern UTranslatableString play, stop, loop;
extern UTranslatableString mono, stereo, left, right;
extern UTranslatableString audio, video, midi, trash;
extern UTranslatableString keep, modify, dontSave, proceed;
extern UTranslatableString minus, percent, colon;
extern UTranslatableString midiAndValue, doReMi, classic, classicGerman, eventDisplay, noteNameStyle;
extern UTranslatableString directoryReadOnly;
} // namespace stdtext

// The note-name styles; any other value reads the letter names and counts as classic from 3 up.
enum NoteNameStyle : int16_t {
    kNoteNamesMidi = 0,
    kNoteNamesMidiAndValue = 1,
    kNoteNamesDoReMi = 2,
    kNoteNamesClassic = 3,
    kNoteNamesClassicGerman = 4,
};

// The name of pitch class 0 (C) to 11 in the current style, sharp or flat; null outside 0 to 11.
const char* noteNameOfPitchClass(int pitchClass, int flat);
// True for the styles that write octaves in the Helmholtz fashion.
bool isClassicNoteNameStyle();
int16_t getNoteNameStyle();
// Sets the style for every later name request and answers the previous one, so a caller can restore it.
int16_t setNoteNameStyle(int16_t style);
