// The menu texts of the program, one record each, translated on first use.
#include "program/pmenutexts.h"

namespace menutext {
namespace file {
UTranslatableString newProject("New Project");
UTranslatableString saveProjectToNewFolder("Save Project to New Folder...");
UTranslatableString saveAsTemplate("Save as Template...");
UTranslatableString cleanup("Cleanup...");
UTranslatableString importMenu("Import");
UTranslatableString audioFile("Audio File...");
UTranslatableString audioCd("Audio CD...");
UTranslatableString videofile("Videofile...");
UTranslatableString oxbeamSong("Oxbeam Song...");
UTranslatableString oxbeamArrangement("Oxbeam Arrangement...");
UTranslatableString oxbeamPart("Oxbeam Part...");
UTranslatableString midiFile("MIDI File...");
UTranslatableString exportMenu("Export");
UTranslatableString audioMixdown("Audio Mixdown...");
UTranslatableString pageSetup("Page Setup...");
UTranslatableString print("Print...");
UTranslatableString recentProjects("Recent Projects");
} // namespace file
namespace edit {
UTranslatableString history("History...");
UTranslatableString pasteAtOrigin("Paste at Origin");
UTranslatableString range("Range");
UTranslatableString cutTime("Cut Time");
UTranslatableString deleteTime("Delete Time");
UTranslatableString pasteTime("Paste Time");
UTranslatableString pasteTimeAtOrigin("Paste Time at Origin");
UTranslatableString split("Split");
UTranslatableString crop("Crop");
UTranslatableString insertSilence("Insert Silence");
UTranslatableString none("None");
UTranslatableString inLoop("In Loop");
UTranslatableString fromStartToCursor("From Start to Cursor");
UTranslatableString fromCursorToEnd("From Cursor to End");
UTranslatableString allOnSelectedTracks("All on Selected Tracks");
UTranslatableString selectEvent("Select Event");
UTranslatableString leftSelectionSideToCursor("Left Selection Side to Cursor");
UTranslatableString rightSelectionSideToCursor("Right Selection Side to Cursor");
UTranslatableString repeat("Repeat...");
UTranslatableString fillLoop("Fill Loop");
UTranslatableString moveTo("Move To");
UTranslatableString moveToCursor("Move to Cursor");
UTranslatableString moveToOrigin("Move to Origin");
UTranslatableString moveToFront("Move to Front");
UTranslatableString moveToBack("Move to Back");
UTranslatableString convertToRealCopy("Convert to Real Copy");
UTranslatableString lock("Lock...");
UTranslatableString unlock("Unlock");
UTranslatableString unmute("Unmute");
UTranslatableString zoomInVertical("Zoom In Vertical");
UTranslatableString zoomOutVertical("Zoom Out Vertical");
UTranslatableString zoomInTracks("Zoom In Tracks");
UTranslatableString zoomOutTracks("Zoom Out Tracks");
UTranslatableString zoomTracksExclusive("Zoom Tracks Exclusive");
} // namespace edit
namespace project {
UTranslatableString title("Project");
UTranslatableString addTrack("Add Track");
UTranslatableString multiple("Multiple...");
UTranslatableString removeSelectedTracks("Remove Selected Tracks");
UTranslatableString showUsedAutomation("Show Used Automation");
UTranslatableString hideAllAutomation("Hide All Automation");
UTranslatableString pool("Pool");
UTranslatableString markers("Markers");
UTranslatableString tempoTrack("Tempo Track");
UTranslatableString beatCalculator("Beat Calculator");
UTranslatableString notepad("Notepad");
UTranslatableString projectSetup("Project Setup...");
} // namespace project
namespace transport {
UTranslatableString transportPanel("Transport Panel");
UTranslatableString locatorsToSelection("Locators to Selection");
UTranslatableString locateSelection("Locate Selection");
UTranslatableString locateNextMarker("Locate Next Marker");
UTranslatableString locatePreviousMarker("Locate Previous Marker");
UTranslatableString locateNextEvent("Locate Next Event");
UTranslatableString locatePreviousEvent("Locate Previous Event");
UTranslatableString playFromSelectionStart("Play from Selection Start");
UTranslatableString playFromSelectionEnd("Play from Selection End");
UTranslatableString playToSelectionStart("Play to Selection Start");
UTranslatableString playToSelectionEnd("Play to Selection End");
UTranslatableString playToNextMarker("Play to Next Marker");
UTranslatableString playSelectionRange("Play Selection Range");
UTranslatableString loopSelection("Loop Selection");
UTranslatableString usePrePostRoll("Use Pre/Post-Roll");
UTranslatableString startRecordAtLeftLocator("Start Record at Left Locator");
UTranslatableString metronomeSetup("Metronome Setup...");
UTranslatableString metronomeOn("Metronome On");
UTranslatableString syncSetup("Sync Setup...");
UTranslatableString syncOnline("Sync Online");
} // namespace transport
namespace audio {
UTranslatableString analyze("Analyze");
UTranslatableString hitpoints("Hitpoints");
UTranslatableString calculate("Calculate");
UTranslatableString createAudioSlices("Create Audio Slices");
UTranslatableString createGrooveQuantize("Create Groove Quantize");
UTranslatableString divideAudioEvents("Divide Audio Events");
UTranslatableString eventsToPart("Events to Part");
UTranslatableString closeGaps("Close Gaps");
UTranslatableString dissolvePart("Dissolve Part");
UTranslatableString syncPointToCursor("Sync Point To Cursor");
UTranslatableString bounceSelection("Bounce Selection");
UTranslatableString crossfade("Crossfade");
UTranslatableString removeFades("Remove Fades");
UTranslatableString openFadeEditorS("Open Fade Editor(s)");
UTranslatableString findSelectedInPool("Find Selected in Pool");
UTranslatableString adjustFadesToRange("Adjust Fades to Range");
UTranslatableString freezeEdits("Freeze Edits...");
} // namespace audio
namespace midi {
UTranslatableString title("MIDI");
UTranslatableString openKeyEditor("Open Key Editor");
UTranslatableString scores("Scores");
UTranslatableString openScores("Open Scores");
UTranslatableString openListEditor("Open List Editor");
UTranslatableString overQuantize("Over Quantize");
UTranslatableString iterativeQuantize("Iterative Quantize");
UTranslatableString quantizeSetup("Quantize Setup...");
UTranslatableString advancedQuantize("Advanced Quantize");
UTranslatableString quantizeLengths("Quantize Lengths");
UTranslatableString quantizeEnds("Quantize Ends");
UTranslatableString undoQuantize("Undo Quantize");
UTranslatableString freezeQuantize("Freeze Quantize");
UTranslatableString transpose("Transpose...");
UTranslatableString mergeMidiInLoop("Merge Midi in Loop");
UTranslatableString oNoteConversion("O-Note Conversion");
UTranslatableString functions("Functions");
UTranslatableString legato("Legato");
UTranslatableString fixedLengths("Fixed Lengths");
UTranslatableString deleteDoubles("Delete Doubles");
UTranslatableString deleteControllers("Delete Controllers");
UTranslatableString deleteNotes("Delete Notes...");
UTranslatableString restrictPolyphony("Restrict Polyphony");
UTranslatableString pedalsToNoteLength("Pedals To Note Length");
UTranslatableString deleteOverlapsMono("Delete Overlaps (mono)");
UTranslatableString deleteOverlapsPoly("Delete Overlaps (poly)");
UTranslatableString velocity("Velocity...");
UTranslatableString fixedVelocity("Fixed Velocity");
UTranslatableString reverse("Reverse");
UTranslatableString logicalPresets("Logical Presets");
UTranslatableString drummapSetup("Drummap Setup...");
UTranslatableString reset("Reset");
} // namespace midi
namespace pool {
UTranslatableString importMedium("Import Medium...");
UTranslatableString importAudioCd("Import Audio CD...");
UTranslatableString findMissingFiles("Find Missing Files...");
UTranslatableString removeMissingFiles("Remove Missing Files");
UTranslatableString reconstruct("Reconstruct");
UTranslatableString convertFiles("Convert Files...");
UTranslatableString conformFiles("Conform Files...");
UTranslatableString createFolder("Create Folder");
UTranslatableString emptyTrash("Empty Trash");
UTranslatableString removeUnusedMedia("Remove Unused Media");
UTranslatableString prepareArchive("Prepare Archive...");
UTranslatableString setPoolRecordFolder("Set Pool Record Folder");
UTranslatableString minimizeFile("Minimize File");
UTranslatableString updateOrigin("Update Origin");
UTranslatableString newVersion("New Version");
UTranslatableString insertIntoProject("Insert into Project");
UTranslatableString atCursor("At Cursor");
UTranslatableString atOrigin("At Origin");
UTranslatableString selectInProject("Select in Project");
UTranslatableString findInPool("Find in Pool...");
} // namespace pool
namespace devices {
UTranslatableString title("Devices");
UTranslatableString showPanels("Show Panels");
UTranslatableString deviceSetup("Device Setup...");
UTranslatableString noTitle("No Title");
} // namespace devices
namespace help {
UTranslatableString title("Help");
UTranslatableString htmlHelp("HTML Help");
UTranslatableString documentationAcrobatPdfFormat("Documentation (Acrobat PDF format)");
UTranslatableString gettingStarted("Getting Started");
UTranslatableString operationManual("Operation Manual");
UTranslatableString aboutOxbeamZq("About Oxbeam ZQ");
} // namespace help
} // namespace menutext
