// The program's menu bar: the framework's File menu with the program's items, then the Edit,
// Project, Audio, MIDI, Pool, Transport, Devices, Window and Help menus.
#include <initializer_list>
#include <string>
#include <vector>

#include "devices/pstudio.h"
#include "frame/base/fcomponentregistry.h"
#include "frame/base/utranslator.h"
#include "frame/graphed/commands/gcommandmanager.h"
#include "frame/gui/core/umenu.h"
#include "frame/gui/core/umenubar.h"
#include "frame/gui/core/uwindowmenu.h"
#include "program/papp.h"
#include "program/pmenutexts.h"

namespace {
UTranslatableString gEditTitle("Edit");
UTranslatableString gAudioTitle("Audio");
UTranslatableString gPoolTitle("Pool");
UTranslatableString gTransportTitle("Transport");
UTranslatableString gSelectTitle("Select");
UTranslatableString gZoomTitle("Zoom");
UTranslatableString gProcessTitle("Process");

constexpr const char* kSeparator = "~-~";
constexpr int32_t kUndoTag = 8, kRedoTag = 9, kCutTag = 10, kCopyTag = 11, kPasteTag = 12, kDeleteTag = 13,
                  kSelectAllTag = 14, kAboutTag = 16;

// One command item: its title (a translatable record or a plain title), its command, and what the
// menu classes and the transport device read from it.
struct Item {
    const char* category; // null: a separator
    const char* name;
    UTranslatableString* title = nullptr; // null: the command's name
    int32_t tag = 0;
    intptr_t data = 0;
};

void add(GApplication& application, UMenu& menu, const Item& item)
{
    if (!item.category) {
        menu.addItem(kSeparator);
        return;
    }
    const char* title = item.title ? item.title->getText() : UTranslator::get().translate(item.name);
    (void)application.addCommandItem(&menu, item.category, item.name, title, -1, item.tag, item.data, 0);
}

UMenu* menuOf(GApplication& application, const char* title, std::initializer_list<Item> items, int32_t flags = 0)
{
    auto* menu = new UMenu(title, flags);
    for (const Item& item : items)
        add(application, *menu, item);
    return menu;
}

const Item kSep{nullptr, nullptr};

// The components of a category, by name.
std::vector<std::string> componentsOf(const char* category)
{
    std::vector<std::string> names;
    if (FComponentRegistry* registry = FComponentRegistry::get())
        for (int32_t i = 0; i < registry->countComponents(category); ++i)
            if (const char* name = registry->getComponentName(category, i))
                names.emplace_back(name);
    return names;
}
} // namespace

UMenuBar* PApplication::createMenuBar()
{
    GCommandManager& commands = GCommandManager::get();
    for (const std::string& track : componentsOf("Track Class"))
        if (!commands.findCommand("AddTrack", track.c_str()))
            (void)commands.newCommand("AddTrack", track.c_str(), nullptr);
    if (!commands.findCommand("AddTrack", "Multiple"))
        (void)commands.newCommand("AddTrack", "Multiple", nullptr);

    UMenuBar* bar = GApplication::createMenuBar();
    if (!bar)
        return nullptr;
    addProgramMenus(*bar);
    commands.updateMenuShortcuts();
    return bar;
}

void PApplication::addProgramMenus(UMenuBar& bar)
{
    using namespace menutext;
    GApplication& app = *this;
    // File: the program's items around the framework's standard ones.
    if (UMenu* fileMenu = getFileMenu()) {
        if (UMenuItem* item = getStandardMenuItem(1))
            item->setText(file::newProject.getText());
        if (UMenuItem* saveAs = getStandardMenuItem(5)) {
            const int32_t at = saveAs->getIndex() + 1;
            addCommandItem(fileMenu, "File", "Save As Template", file::saveAsTemplate.getText(), at, 0, 0, 0);
            addCommandItem(fileMenu, "File", "Save Project to New Folder", file::saveProjectToNewFolder.getText(), at,
                           0, 0, 0);
        }
        if (UMenuItem* revert = getStandardMenuItem(6)) {
            const int32_t at = revert->getIndex() + 1;
            addCommandItem(fileMenu, "File", "Cleanup", file::cleanup.getText(), at, 0, 0, 0);
            UMenu* exports = menuOf(app, file::exportMenu.getText(),
                                    {{"File", "Export MIDI File", &file::midiFile},
                                     {"File", "Export Audio Mixdown", &file::audioMixdown}});
            UMenu* imports = menuOf(app, file::importMenu.getText(),
                                    {{"File", "Import Audiofile", &file::audioFile},
                                     {"File", "Import Videofile", &file::videofile},
                                     {"File", "Import Oxbeam Song", &file::oxbeamSong},
                                     {"File", "Import Oxbeam Arrangement", &file::oxbeamArrangement},
                                     {"File", "Import Oxbeam Part", &file::oxbeamPart},
                                     {"File", "Import MIDI File", &file::midiFile}});
            fileMenu->insertSubMenu(exports, at);
            fileMenu->insertSubMenu(imports, at);
            fileMenu->insertItem(at, kSeparator);
            addCommandItem(fileMenu, "File", "Print", file::print.getText(), at, 0, 0, 0);
            addCommandItem(fileMenu, "File", "PageSetup", file::pageSetup.getText(), at, 0, 0, 0);
            fileMenu->insertItem(at, kSeparator);
        }
        (void)createRecentMenu(file::recentProjects.getText());
    }

    // The framework's Edit menu gives way to the program's.
    if (UMenu* frameworkEdit = getEditMenu()) {
        if (bar.removeMenu(frameworkEdit))
            frameworkEdit->release();
    }
    UMenu* range = menuOf(app, edit::range.getText(),
                          {{"Edit", "Cut Time", &edit::cutTime}, {"Edit", "Delete Time", &edit::deleteTime},
                           {"Edit", "Paste Time", &edit::pasteTime},
                           {"Edit", "Paste Time at Origin", &edit::pasteTimeAtOrigin},
                           {"Edit", "Split Range", &edit::split}, {"Edit", "Crop Range", &edit::crop},
                           {"Edit", "Insert Silence", &edit::insertSilence}});
    UMenu* select = menuOf(app, gSelectTitle.getText(),
                           {{"Edit", "Select All", nullptr, kSelectAllTag},
                            {"Edit", "Select None", &edit::none, kSelectAllTag},
                            {"Edit", "Select in Loop", &edit::inLoop},
                            {"Edit", "Select from Start to Cursor", &edit::fromStartToCursor},
                            {"Edit", "Select from Cursor to End", &edit::fromCursorToEnd},
                            {"Edit", "Select All on Tracks", &edit::allOnSelectedTracks},
                            {"Edit", "Select Event", &edit::selectEvent},
                            {"Edit", "Left Selection Side to Cursor", &edit::leftSelectionSideToCursor},
                            {"Edit", "Right Selection Side to Cursor", &edit::rightSelectionSideToCursor}});
    UMenu* moveTo = menuOf(app, edit::moveTo.getText(),
                           {{"Edit", "Move to Cursor", &edit::moveToCursor},
                            {"Audio", "To Origin", &edit::moveToOrigin},
                            {"Edit", "Move to Front", &edit::moveToFront},
                            {"Edit", "Move to Back", &edit::moveToBack}});
    UMenu* zoom = menuOf(app, gZoomTitle.getText(),
                         {{"Zoom", "Zoom In"}, {"Zoom", "Zoom Out"}, {"Zoom", "Zoom Full"},
                          {"Zoom", "Zoom to Selection"}, {"Zoom", "Zoom to Event"}, kSep,
                          {"Zoom", "Zoom In Vertical", &edit::zoomInVertical},
                          {"Zoom", "Zoom Out Vertical", &edit::zoomOutVertical},
                          {"Zoom", "Zoom In Tracks", &edit::zoomInTracks},
                          {"Zoom", "Zoom Out Tracks", &edit::zoomOutTracks},
                          {"Zoom", "Zoom Tracks Exclusive", &edit::zoomTracksExclusive}});
    UMenu* editMenu = menuOf(app, gEditTitle.getText(),
                             {{"Edit", "Undo", nullptr, kUndoTag}, {"Edit", "Redo", nullptr, kRedoTag},
                              {"Edit", "History", &edit::history}, kSep, {"Edit", "Cut", nullptr, kCutTag},
                              {"Edit", "Copy", nullptr, kCopyTag}, {"Edit", "Paste", nullptr, kPasteTag},
                              {"Edit", "Paste at Origin", &edit::pasteAtOrigin},
                              {"Edit", "Delete", nullptr, kDeleteTag}, {"Edit", "Split At Cursor"},
                              {"Edit", "Split Loop"}},
                             UMenu::kAlwaysEnabled);
    for (int32_t tag : {kUndoTag, kRedoTag})
        if (UMenuItem* item = editMenu->findItemByTag(tag)) {
            item->setEnabled(false); // until there is something to undo or redo
            item->setFixedState(true);
        }
    editMenu->addSubMenu(range);
    editMenu->addItem(kSeparator);
    editMenu->addSubMenu(select);
    editMenu->addItem(kSeparator);
    for (const Item& item : {Item{"Edit", "Duplicate"}, Item{"Edit", "Repeat", &edit::repeat},
                             Item{"Edit", "Fill Loop", &edit::fillLoop}})
        add(app, *editMenu, item);
    editMenu->addSubMenu(moveTo);
    for (const Item& item : {Item{"Edit", "To Real Copy", &edit::convertToRealCopy}, Item{"Edit", "Lock", &edit::lock},
                             Item{"Edit", "Unlock", &edit::unlock}, Item{"Edit", "Mute Objects"},
                             Item{"Edit", "Unmute Objects", &edit::unmute}, kSep})
        add(app, *editMenu, item);
    editMenu->addSubMenu(zoom);
    bar.addMenu(editMenu);
    setEditMenu(editMenu);

    // Project: one "Add Track" item per track class.
    auto* addTrack = new UMenu(project::addTrack.getText(), 0);
    for (const std::string& track : componentsOf("Track Class"))
        addCommandItem(addTrack, "AddTrack", track.c_str(), UTranslator::get().translate(track.c_str()), -1, 0, 0, 0);
    addTrack->addItem(kSeparator);
    addCommandItem(addTrack, "AddTrack", "Multiple", project::multiple.getText(), -1, 0, 0, 0);
    auto* projectMenu = new UMenu(project::title.getText(), 0);
    projectMenu->addSubMenu(addTrack);
    for (const Item& item :
         {Item{"Project", "Remove Track", &project::removeSelectedTracks},
          Item{"Project", "Show Used Automation", &project::showUsedAutomation},
          Item{"Project", "Hide All Automation", &project::hideAllAutomation}, kSep,
          Item{"Project", "Open Pool", &project::pool}, Item{"Project", "Open Markers", &project::markers},
          Item{"Project", "Open MasterTrack", &project::tempoTrack},
          Item{"Project", "Beat Calculator", &project::beatCalculator}, Item{"Project", "Notepad", &project::notepad},
          kSep, Item{"Project", "Setup", &project::projectSetup}})
        add(app, *projectMenu, item);
    bar.addMenu(projectMenu);

    // Audio: the process and analysis components, hitpoints, then the audio commands.
    auto* audioMenu = new UMenu(gAudioTitle.getText(), 0);
    const std::vector<std::string> processes = componentsOf("Audio Process");
    if (!processes.empty()) {
        auto* process = new UMenu(gProcessTitle.getText(), 0);
        for (const std::string& name : processes)
            addCommandItem(process, "Process", name.c_str(), UTranslator::get().translate(name.c_str()), -1, 0, 0, 0);
        audioMenu->addSubMenu(process);
    }
    const std::vector<std::string> analyses = componentsOf("Audio Analyze");
    UMenu* analyzeInto = audioMenu;
    if (analyses.size() >= 3)
        analyzeInto = new UMenu(audio::analyze.getText(), 0);
    for (const std::string& name : analyses)
        addCommandItem(analyzeInto, "Analyze", name.c_str(), UTranslator::get().translate(name.c_str()), -1, 0, 0, 0);
    if (analyzeInto != audioMenu)
        audioMenu->addSubMenu(analyzeInto);
    audioMenu->addSubMenu(menuOf(app, audio::hitpoints.getText(),
                                 {{"Hitpoints", "Calculate", &audio::calculate},
                                  {"Hitpoints", "Create Audio Slices", &audio::createAudioSlices},
                                  {"Hitpoints", "Create Groove Quantize", &audio::createGrooveQuantize},
                                  {"Hitpoints", "Divide Audio Events", &audio::divideAudioEvents}}));
    for (const Item& item :
         {Item{"Audio", "Events to Part", &audio::eventsToPart}, Item{"Audio", "Close Gaps", &audio::closeGaps},
          Item{"Audio", "Dissolve Part", &audio::dissolvePart},
          Item{"Audio", "Sync Point To Cursor", &audio::syncPointToCursor},
          Item{"Audio", "Bounce", &audio::bounceSelection}, kSep, Item{"Audio", "Crossfade", &audio::crossfade},
          Item{"Audio", "Remove Fades", &audio::removeFades},
          Item{"Audio", "Open Fade Editors", &audio::openFadeEditorS},
          Item{"Audio", "Find Selected in Pool", &audio::findSelectedInPool},
          Item{"Audio", "Adjust Fades to Range", &audio::adjustFadesToRange}, kSep,
          Item{"Audio", "Freeze Edits", &audio::freezeEdits}})
        add(app, *audioMenu, item);
    bar.addMenu(audioMenu);

    // MIDI.
    auto* midiMenu = new UMenu(midi::title.getText(), 0);
    add(app, *midiMenu, {"Edit", "Open Key Editor", &midi::openKeyEditor});
    midiMenu->addItem(kSeparator);
    midiMenu->addSubMenu(menuOf(app, midi::scores.getText(), {{"Edit", "Open Scores", &midi::openScores}}));
    add(app, *midiMenu, {"Edit", "Open List Editor", &midi::openListEditor});
    midiMenu->addItem(kSeparator);
    for (const Item& item : {Item{"MIDI", "Quantize", &midi::overQuantize},
                             Item{"MIDI", "Iterative Quantize", &midi::iterativeQuantize},
                             Item{"MIDI", "Quantize Setup", &midi::quantizeSetup}})
        add(app, *midiMenu, item);
    midiMenu->addSubMenu(menuOf(app, midi::advancedQuantize.getText(),
                                {{"MIDI", "Quantize Lengths", &midi::quantizeLengths},
                                 {"MIDI", "Quantize Ends", &midi::quantizeEnds},
                                 {"MIDI", "Undo Quantize", &midi::undoQuantize},
                                 {"MIDI", "Freeze Quantize", &midi::freezeQuantize}}));
    midiMenu->addItem(kSeparator);
    for (const Item& item : {Item{"MIDI", "Transpose", &midi::transpose},
                             Item{"MIDI", "Merge Midi", &midi::mergeMidiInLoop},
                             Item{"MIDI", "Dissolve Part", &audio::dissolvePart},
                             Item{"MIDI", "ONote Conversion", &midi::oNoteConversion}})
        add(app, *midiMenu, item);
    midiMenu->addSubMenu(menuOf(app, midi::functions.getText(),
                                {{"MIDI", "Legato", &midi::legato}, {"MIDI", "Fixed Lengths", &midi::fixedLengths},
                                 {"MIDI", "Delete Doubles", &midi::deleteDoubles},
                                 {"MIDI", "Delete Controllers", &midi::deleteControllers},
                                 {"MIDI", "Delete Notes", &midi::deleteNotes},
                                 {"MIDI", "Restrict Polyphony", &midi::restrictPolyphony},
                                 {"MIDI", "Pedals To Note Length", &midi::pedalsToNoteLength},
                                 {"MIDI", "Delete Overlaps (mono)", &midi::deleteOverlapsMono},
                                 {"MIDI", "Delete Overlaps (poly)", &midi::deleteOverlapsPoly},
                                 {"MIDI", "Velocity", &midi::velocity},
                                 {"MIDI", "Fixed Velocity", &midi::fixedVelocity},
                                 {"MIDI", "Reverse", &midi::reverse}}));
    midiMenu->addItem(kSeparator);
    midiMenu->addSubMenu(new UMenu(midi::logicalPresets.getText(), 0));
    add(app, *midiMenu, {"MIDI", "Drummap Setup", &midi::drummapSetup});
    midiMenu->addItem(kSeparator);
    add(app, *midiMenu, {"MIDI", "Reset", &midi::reset});
    bar.addMenu(midiMenu);

    // Pool.
    UMenu* insert = menuOf(app, pool::insertIntoProject.getText(),
                           {{"Media", "Insert into Project at Cursor", &pool::atCursor},
                            {"Media", "Insert into Project at Origin", &pool::atOrigin}});
    UMenu* poolMenu = menuOf(
        app, gPoolTitle.getText(),
        {{"Media", "Import Medium", &pool::importMedium}, kSep, {"Media", "Check Files", &pool::findMissingFiles},
         {"Media", "Remove Missing Files", &pool::removeMissingFiles}, {"Media", "Reconstruct", &pool::reconstruct},
         {"Media", "Converter", &pool::convertFiles}, {"Media", "Conform Files", &pool::conformFiles}, kSep,
         {"Media", "Create Folder", &pool::createFolder}, {"Media", "Empty Trash", &pool::emptyTrash},
         {"Media", "Remove Unused Media", &pool::removeUnusedMedia},
         {"Media", "Prepare Archive", &pool::prepareArchive},
         {"Media", "Set Record Folder", &pool::setPoolRecordFolder}, kSep,
         {"Audio", "Minimize File", &pool::minimizeFile}, {"Media", "Update Origin", &pool::updateOrigin},
         {"Media", "New Version", &pool::newVersion}});
    poolMenu->addSubMenu(insert);
    add(app, *poolMenu, {"Media", "Select In Project", &pool::selectInProject});
    add(app, *poolMenu, {"Media", "Find", &pool::findInPool});
    bar.addMenu(poolMenu);

    // Transport: the items the transport device shows as switches carry its numbers.
    bar.addMenu(menuOf(
        app, gTransportTitle.getText(),
        {{"Transport", "Panel", &transport::transportPanel, 5017, 1}, kSep,
         {"Transport", "Locators to Selection", &transport::locatorsToSelection},
         {"Transport", "Locate Selection", &transport::locateSelection},
         {"Transport", "Locate Next Marker", &transport::locateNextMarker},
         {"Transport", "Locate Previous Marker", &transport::locatePreviousMarker},
         {"Transport", "Locate Next Event", &transport::locateNextEvent},
         {"Transport", "Locate Previous Event", &transport::locatePreviousEvent}, kSep,
         {"Transport", "Play from Selection Start", &transport::playFromSelectionStart},
         {"Transport", "Play from Selection End", &transport::playFromSelectionEnd},
         {"Transport", "Play to Selection Start", &transport::playToSelectionStart},
         {"Transport", "Play to Selection End", &transport::playToSelectionEnd},
         {"Transport", "Play to Next Marker", &transport::playToNextMarker},
         {"Transport", "Play Selection Range", &transport::playSelectionRange},
         {"Transport", "Loop Selection", &transport::loopSelection}, kSep,
         {"Transport", "Use Pre/Post-Roll", &transport::usePrePostRoll, 4039, 1},
         {"Transport", "Start Record at Left Locator", &transport::startRecordAtLeftLocator, 4103, 1}, kSep,
         {"Transport", "Metronome Setup", &transport::metronomeSetup},
         {"Transport", "Metronome On", &transport::metronomeOn, 4099, 1}, kSep,
         {"Transport", "Sync Setup", &transport::syncSetup},
         {"Transport", "Sync Online", &transport::syncOnline, 4036, 1}}));

    // Devices: the studio's panels by name, built again when they change.
    devicesMenu_ = new UMenu(devices::title.getText(), UMenu::kFixed);
    fillDevicesMenu(*devicesMenu_);
    bar.addMenu(devicesMenu_);

    UWindowMenu::createWindowMenu(&bar, false);

    // Help: numbered items the application answers.
    auto* helpMenu = new UMenu(help::title.getText(), 0);
    helpMenu->addItem(help::htmlHelp.getText(), kHelpContents, this);
    helpMenu->addItem(kSeparator);
    auto* documents = new UMenu(help::documentationAcrobatPdfFormat.getText(), 0);
    documents->addItem(help::gettingStarted.getText(), kHelpGettingStarted, this);
    documents->addItem(help::operationManual.getText(), kHelpManual, this);
    helpMenu->addSubMenu(documents);
    helpMenu->addItem(kSeparator);
    helpMenu->addItem(help::aboutOxbeamZq.getText(), kAboutTag, this);
    bar.addFixedMenu(helpMenu);
}

void PApplication::fillDevicesMenu(UMenu& menu)
{
    using namespace menutext;
    PStudio& studio = PStudio::getInstance();
    CmCString panel;
    for (int32_t i = 0; i < studio.countPanels(); ++i)
        if (studio.getPanelName(i, panel))
            addCommandItem(&menu, "Devices", panel.getText(), UTranslator::get().translate(panel.getText()), -1, 0, 0, 0);
    menu.addItem(kSeparator);
    add(*this, menu, {"Devices", "Show Panels", &devices::showPanels});
    menu.addItem(kSeparator);
    add(*this, menu, {"Devices", "Setup", &devices::deviceSetup});
}

void PApplication::rebuildDevicesMenu()
{
    if (!devicesMenu_)
        return;
    (void)devicesMenu_->removeAllItems();
    fillDevicesMenu(*devicesMenu_);
}
