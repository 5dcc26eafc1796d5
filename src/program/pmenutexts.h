// The texts of the program's menu bar, one record per menu title and item, grouped by menu; the
// menus read them when they are built, so they show in the active language.
#pragma once

#include "frame/base/utranslator.h"

namespace menutext {
namespace file {
extern UTranslatableString newProject, saveProjectToNewFolder, saveAsTemplate, cleanup, importMenu, audioFile,
    audioCd, videofile, oxbeamSong, oxbeamArrangement, oxbeamPart, midiFile, exportMenu, audioMixdown, pageSetup,
    print, recentProjects;
} // namespace file
namespace edit {
extern UTranslatableString history, pasteAtOrigin, range, cutTime, deleteTime, pasteTime, pasteTimeAtOrigin, split,
    crop, insertSilence, none, inLoop, fromStartToCursor, fromCursorToEnd, allOnSelectedTracks, selectEvent,
    leftSelectionSideToCursor, rightSelectionSideToCursor, repeat, fillLoop, moveTo, moveToCursor, moveToOrigin,
    moveToFront, moveToBack, convertToRealCopy, lock, unlock, unmute, zoomInVertical, zoomOutVertical,
    zoomInTracks, zoomOutTracks, zoomTracksExclusive;
} // namespace edit
namespace project {
extern UTranslatableString title, addTrack, multiple, removeSelectedTracks, showUsedAutomation, hideAllAutomation,
    pool, markers, tempoTrack, beatCalculator, notepad, projectSetup;
} // namespace project
namespace transport {
extern UTranslatableString transportPanel, locatorsToSelection, locateSelection, locateNextMarker,
    locatePreviousMarker, locateNextEvent, locatePreviousEvent, playFromSelectionStart, playFromSelectionEnd,
    playToSelectionStart, playToSelectionEnd, playToNextMarker, playSelectionRange, loopSelection, usePrePostRoll,
    startRecordAtLeftLocator, metronomeSetup, metronomeOn, syncSetup, syncOnline;
} // namespace transport
namespace audio {
extern UTranslatableString analyze, hitpoints, calculate, createAudioSlices, createGrooveQuantize,
    divideAudioEvents, eventsToPart, closeGaps, dissolvePart, syncPointToCursor, bounceSelection, crossfade,
    removeFades, openFadeEditorS, findSelectedInPool, adjustFadesToRange, freezeEdits;
} // namespace audio
namespace midi {
extern UTranslatableString title, openKeyEditor, scores, openScores, openListEditor, overQuantize,
    iterativeQuantize, quantizeSetup, advancedQuantize, quantizeLengths, quantizeEnds, undoQuantize,
    freezeQuantize, transpose, mergeMidiInLoop, oNoteConversion, functions, legato, fixedLengths, deleteDoubles,
    deleteControllers, deleteNotes, restrictPolyphony, pedalsToNoteLength, deleteOverlapsMono, deleteOverlapsPoly,
    velocity, fixedVelocity, reverse, logicalPresets, drummapSetup, reset;
} // namespace midi
namespace pool {
extern UTranslatableString importMedium, importAudioCd, findMissingFiles, removeMissingFiles, reconstruct,
    convertFiles, conformFiles, createFolder, emptyTrash, removeUnusedMedia, prepareArchive, setPoolRecordFolder,
    minimizeFile, updateOrigin, newVersion, insertIntoProject, atCursor, atOrigin, selectInProject, findInPool;
} // namespace pool
namespace devices {
extern UTranslatableString title, showPanels, deviceSetup, noTitle;
} // namespace devices
namespace help {
extern UTranslatableString title, htmlHelp, documentationAcrobatPdfFormat, gettingStarted, operationManual,
    aboutOxbeamZq;
} // namespace help
} // namespace menutext
