// The program application's commands: its default key commands, the commands no window answers
// (new, import, templates, cleanup, devices, history, help items), the rule that finds the project
// commands act on, and the periodic backup of modified projects.
#include <cstring>
#include <string>

#include "engine/mevent.h"
#include "engine/mproject.h"
#include "engine/mroot.h"
#include "frame/base/fcast.h"
#include "frame/base/finitializer.h"
#include "frame/base/fmessage.h"
#include "frame/base/fmessageids.h"
#include "frame/base/fref.h"
#include "frame/base/utranslator.h"
#include "frame/graphed/actions/gaction.h"
#include "frame/graphed/actions/gactionprocessor.h"
#include "frame/graphed/commands/gcommandmanager.h"
#include "frame/gui/controls/ualert.h"
#include "frame/gui/core/udesktop.h"
#include "frame/gui/core/ukeycode.h"
#include "frame/gui/core/uwindow.h"
#include "frame/gui/skinned/ucommondialogs.h"
#include "frame/storage/fnpath.h"
#include "program/papp.h"
#include "program/pappimports.h"
#include "project/mbeatcalc.h"
#include "project/parrange.h"
#include "project/parrsetupdialog.h"
#include "project/pprojectfile.h"
#include "timeedit/editors/mtimeeditcontroller.h"
#include "transport/tgtransport.h"

namespace {
UTranslatableString gSaveAsTemplateTitle("Save as Template");
UTranslatableString gName("Name");
UTranslatableString gCleanupNotSupported("Cleaning up the pool is not supported yet.");

// The default key commands: category, command and key (in the key commands' text form; empty:
// the command only). A command listed twice gets a second key.
struct KeyRow {
    const char* category;
    const char* name;
    const char* key;
};
const KeyRow kKeyCommands[] = {
    {"File", "Import Audiofile", ""}, {"File", "Save Project to New Folder", ""}, {"File", "Import Videofile", ""},
    {"File", "Import Audio from Video", ""}, {"File", "Import Oxbeam Song", ""},
    {"File", "Import Oxbeam Arrangement", ""}, {"File", "Import Oxbeam Part", ""}, {"File", "Import MIDI File", ""},
    {"File", "Export MIDI File", ""}, {"File", "Import from Audio CD", ""}, {"File", "Export Audio Mixdown", ""},
    {"File", "Save As Template", ""}, {"File", "Cleanup", ""}, {"File", "Print", ""},
    {"Edit", "Duplicate", "Ctrl+D"}, {"Edit", "Open", "Ctrl+E"}, {"Edit", "Repeat", "Ctrl+K"},
    {"Edit", "Move to Front", ""}, {"Edit", "Move to Back", ""}, {"Edit", "To Real Copy", ""},
    {"Edit", "Lock", "Ctrl+Shift+L"}, {"Edit", "Unlock", "Ctrl+Shift+U"}, {"Edit", "Cut Time", "Ctrl+Shift+X"},
    {"Edit", "Delete Time", "Shift+Back"}, {"Edit", "Paste Time", "Ctrl+Shift+V"},
    {"Edit", "Paste at Origin", "Alt+V"}, {"Edit", "Split Range", "Shift+X"}, {"Edit", "Crop Range", ""},
    {"Edit", "Insert Silence", "Ctrl+Shift+E"}, {"Edit", "Fill Loop", ""}, {"Edit", "Select Event", ""},
    {"Edit", "Select in Loop", ""}, {"Edit", "Select All on Tracks", ""}, {"Edit", "Split At Cursor", "Alt+X"},
    {"Edit", "Move to Cursor", "Ctrl+L"}, {"Edit", "Split Loop", ""}, {"Edit", "Solo", "S"},
    {"Edit", "Mute", "M"}, {"Edit", "Record Enable", "R"}, {"Edit", "Mute Objects", "Shift+M"},
    {"Edit", "Unmute Objects", "Shift+U"}, {"Edit", "Mute/Unmute Objects", "Alt+M"},
    {"Zoom", "Zoom to Selection", "Alt+S"}, {"Zoom", "Zoom to Event", "Shift+E"}, {"Zoom", "Zoom Full", "Shift+F"},
    {"Zoom", "Zoom to Locators", ""}, {"Zoom", "Zoom In Vertical", ""}, {"Zoom", "Zoom Out Vertical", ""},
    {"Zoom", "Zoom In Tracks", "Alt+Down Arrow"}, {"Zoom", "Zoom Out Tracks", "Alt+Up Arrow"},
    {"Zoom", "Zoom Out Tracks", "Ctrl+Up Arrow"}, {"Zoom", "Zoom Tracks Exclusive", "Z"},
    {"Zoom", "Zoom Tracks Exclusive", "Ctrl+Down Arrow"}, {"Zoom", "Zoom Tracks 1 Row", ""},
    {"Zoom", "Zoom Tracks 2 Rows", ""}, {"Zoom", "Zoom Tracks 3 Rows", ""}, {"Zoom", "Zoom Tracks N Rows", ""},
    {"Zoom", "Zoom Tracks Minimal", ""}, {"Zoom", "Zoom Tracks Full", ""}, {"Zoom", "Zoom 4 Tracks", ""},
    {"Zoom", "Zoom 8 Tracks", ""}, {"Zoom", "Zoom N Tracks", ""}, {"Zoom", "Zoom Tracks Minimal", ""},
    {"Zoom", "Zoom Preset 1", ""}, {"Zoom", "Zoom Preset 2", ""}, {"Zoom", "Zoom Preset 3", ""},
    {"Zoom", "Zoom Preset 4", ""}, {"Zoom", "Zoom Preset 5", ""},
    {"Project", "Remove Track", ""}, {"Project", "Show Used Automation", ""}, {"Project", "Hide All Automation", ""},
    {"Project", "Open Pool", "Ctrl+P"}, {"Project", "Open Markers", "Ctrl+M"},
    {"Project", "Open MasterTrack", "Ctrl+T"}, {"Project", "Setup", "Shift+S"}, {"Project", "Beat Calculator", ""},
    {"Project", "Notepad", ""}, {"Project", "Bring to front", ""},
    {"Editors", "Show/Hide Inspector", "Alt+I"}, {"Editors", "Show/Hide Infoview", "Ctrl+I"},
    {"Editors", "Show/Hide Overview", "Alt+O"},
    {"Audio", "Crossfade", "X"}, {"Audio", "Remove Fades", ""}, {"Audio", "Open Fade Editors", ""},
    {"Audio", "Freeze Edits", ""}, {"Audio", "Bounce", ""}, {"Audio", "Minimize File", ""},
    {"Audio", "Find Selected in Pool", "Ctrl+F"}, {"Audio", "Close Gaps", ""}, {"Audio", "Events to Part", ""},
    {"Audio", "Dissolve Part", ""}, {"Audio", "To Origin", ""}, {"Audio", "Sync Point To Cursor", ""},
    {"Audio", "Adjust Fades to Range", "A"},
    {"Hitpoints", "Calculate", ""}, {"Hitpoints", "Create Audio Slices", ""},
    {"Hitpoints", "Create Groove Quantize", ""}, {"Hitpoints", "Divide Audio Events", ""},
    {"Transport", "Panel", "F2"}, {"Transport", "Play from Selection Start", ""},
    {"Transport", "Play from Selection End", ""}, {"Transport", "Play to Selection Start", ""},
    {"Transport", "Play to Selection End", ""}, {"Transport", "Play Selection Range", "Alt+Space"},
    {"Transport", "Locate Next Event", "N"}, {"Transport", "Locate Previous Event", "B"},
    {"Devices", "Mixer", "F3"}, {"Devices", "ZRT Outputs", "F4"}, {"Devices", "ZRT Inputs", "F5"},
    {"Devices", "ZRT Send Effects", "F6"}, {"Devices", "ZRT Master Effects", "F7"},
    {"Devices", "ZRT Instruments", "F11"}, {"Devices", "ZRT Performance", "F12"}, {"Devices", "Video", "F8"},
    {"MIDI", "Quantize", "Q"}, {"MIDI", "Iterative Quantize", ""}, {"MIDI", "Quantize Setup", ""},
    {"MIDI", "Quantize Lengths", ""}, {"MIDI", "Quantize Ends", ""}, {"MIDI", "Undo Quantize", ""},
    {"MIDI", "Freeze Quantize", ""}, {"MIDI", "Fixed Lengths", ""}, {"MIDI", "Legato", ""},
    {"MIDI", "Delete Doubles", ""}, {"MIDI", "Delete Controllers", ""}, {"MIDI", "Transpose", ""},
    {"MIDI", "Velocity", ""}, {"MIDI", "Fixed Velocity", ""}, {"MIDI", "Delete Notes", ""},
    {"MIDI", "Restrict Polyphony", ""}, {"MIDI", "Pedals To Note Length", ""}, {"MIDI", "Reverse", ""},
    {"MIDI", "Delete Overlaps (mono)", ""}, {"MIDI", "Delete Overlaps (poly)", ""}, {"MIDI", "Dissolve Part", ""},
    {"MIDI", "Reset", ""},
    {"Edit", "Open Scores", "Ctrl+R"}, {"Edit", "Open Key Editor", ""}, {"Edit", "Open List Editor", "Ctrl+G"},
    {"MIDI", "Toggle MIDI Input", ""}, {"Edit", "Move Insert Cursor To Part Start", ""},
    {"Tool", "Next Tool", "F10"}, {"Tool", "Previous Tool", "F9"}, {"Tool", "Select Tool", "1"},
    {"Tool", "Range Tool", "2"}, {"Tool", "Split Tool", "3"}, {"Tool", "Glue Tool", "4"},
    {"Tool", "Delete Tool", "5"}, {"Tool", "Zoom Tool", "6"}, {"Tool", "Mute Tool", "7"},
    {"Tool", "Draw Tool", "8"}, {"Tool", "Play Tool", "9"}, {"Tool", "Stroke Tool", "0"},
    {"Tool", "Hitpoint Tool", ""}, {"Tool", "Scrub Tool", ""}, {"Tool", "Tool 1", ""}, {"Tool", "Tool 2", ""},
    {"Tool", "Tool 3", ""}, {"Tool", "Tool 4", ""}, {"Tool", "Tool 5", ""}, {"Tool", "Tool 6", ""},
    {"Tool", "Tool 7", ""}, {"Tool", "Tool 8", ""}, {"Tool", "Tool 9", ""}, {"Tool", "Tool 10", ""},
    {"Devices", "Setup", ""}, {"Devices", "Show Panels", ""},
};

FInitializer gKeyCommandsInit([] { PApplication::registerDefaultKeyCommands(); return true; }, "PApplication");

bool is(const char* a, const char* b) { return std::strcmp(a, b) == 0; }

MRoot* activeRoot()
{
    MProject* projects = MProject::getInstance();
    return projects ? projects->getActiveRoot() : nullptr;
}

PArrangement* documentOf(MRoot* root) { return root ? fCast<PArrangement>(root->getDocument()) : nullptr; }

// The project window of a document: the window the document names, else none.
UWindow* projectWindowOf(PArrangement* document)
{
    return document ? fCast<UWindow>(document->getWindow()) : nullptr;
}
} // namespace

int32_t PApplication::countDefaultKeyCommands() { return int32_t(sizeof kKeyCommands / sizeof kKeyCommands[0]); }

void PApplication::registerDefaultKeyCommands()
{
    GCommandManager& manager = GCommandManager::get();
    for (const KeyRow& row : kKeyCommands) {
        if (*row.key)
            (void)manager.registerCommand(row.category, row.name, UKeyCode::fromText(row.key));
        else if (!manager.findCommand(row.category, row.name))
            (void)manager.newCommand(row.category, row.name, nullptr);
    }
}

GDocument* PApplication::getActiveDocument()
{
    // A window that edits a project's events names its project: the front window and its owners
    // first, then the window the desktop remembers as active and its owners.
    UDesktop* desktop = UDesktop::get();
    UWindow* starts[] = {fCast<UWindow>(UDesktop::getFrontWindow()), desktop ? desktop->getActiveWindow() : nullptr};
    for (UWindow* start : starts)
        for (UWindow* window = start; window; window = window->getOwnerWindow()) {
            // The controller is a delegate mix-in, not a registered class: a language cast finds its kind.
            auto* editor = dynamic_cast<MTimeEditController*>(window->getController());
            MEvent* event = editor ? editor->getEvent() : nullptr;
            if (PArrangement* document = event ? documentOf(event->getRoot()) : nullptr)
                return document;
        }
    return documentOf(activeRoot());
}

int32_t PApplication::forwardToProjectWindow(FMessage& message)
{
    UWindow* window = projectWindowOf(documentOf(activeRoot()));
    if (!window || window == UDesktop::getFrontWindow())
        return 0; // the front window was asked already
    return window->handleMessage(message);
}

int32_t PApplication::handleMessage(FMessage& message)
{
    if (message.isId(FMessageId::kIdle)) {
        // The framework has its own work in the idle step; the backup comes first.
        const int32_t backup = isAutoSave() ? autoSaveStep() : 0;
        const int32_t framework = GApplication::handleMessage(message);
        return backup != 0 ? backup : framework;
    }
    if (message.isId(FMessageId::kMenuItem)) {
        const int32_t tag = message.getInt("Tag");
        if (tag >= kHelpContents && tag <= kHelpManual) {
            showHelpItem(tag);
            return 1;
        }
        return GApplication::handleMessage(message);
    }
    if (message.isId(FMessageId::kActionExecute) || message.isId(FMessageId::kActionQueryState)) {
        auto* action = fCast<GAction>(message.getObject("Action"));
        if (!action)
            return GApplication::handleMessage(message);
        return dispatchCommand(action->getCategory().getText(), action->getName().getText(),
                               message.isId(FMessageId::kActionExecute), message);
    }
    if (message.isName("CreateAutomation")) {
        if (GDocument* document = documentOf(activeRoot()))
            (void)document->handleMessage(message);
        return GApplication::handleMessage(message);
    }
    if (message.isName("Record Snap")) {
        auto* root = fCast<MRoot>(message.getObject("Root"));
        UWindow* window = projectWindowOf(documentOf(root));
        return window ? window->handleMessage(message) : -1;
    }
    if (message.isName("MouseUp")) {
        closeAbout();
        return GApplication::handleMessage(message);
    }
    return GApplication::handleMessage(message);
}

int32_t PApplication::dispatchCommand(const char* category, const char* name, bool execute, FMessage& message)
{
    if (is(category, "File")) {
        if (is(name, "Import MIDI File") || is(name, "Import Oxbeam Song") || is(name, "Import Oxbeam Arrangement")) {
            if (execute)
                importCommand(name);
            return 1;
        }
        if (is(name, "Import Oxbeam Part")) {
            if (execute)
                importCommand(name);
            return 1;
        }
        if (is(name, "Save As Template")) {
            auto* document = fCast<PArrangement>(getActiveDocument());
            if (!document)
                return -1;
            if (!execute)
                return 1;
            CmCString text;
            if (!UCommonDialog::askText(gSaveAsTemplateTitle.getText(), gName.getText(), "", text, false))
                return -1;
            return saveAsTemplate(*document, text.getText(), std::strlen(text.getText()));
        }
        if (is(name, "New")) {
            if (execute)
                (void)newDocument(nullptr);
            return 1;
        }
        if (is(name, "Cleanup")) {
            if (execute)
                cleanup();
            return 1;
        }
        const int32_t answer = GApplication::handleMessage(message);
        return answer != 0 ? answer : forwardToProjectWindow(message);
    }
    if (is(category, "Import")) {
        if (execute)
            (void)pappimports::runProjectFilterImport(name, nullptr);
        return 1;
    }
    if (is(category, "Project")) {
        if (is(name, "Beat Calculator")) {
            if (!activeRoot())
                return -1;
            return execute ? showBeatCalculator() : 1;
        }
        if (is(name, "Bring to front")) {
            if (UWindow* window = projectWindowOf(documentOf(activeRoot())))
                (void)window->bringToFront();
            return GApplication::handleMessage(message);
        }
        const int32_t answer = forwardToProjectWindow(message);
        // Until a project window takes the setup command, the application opens the dialog itself.
        if (answer == 0 && is(name, "Setup"))
            if (auto* document = fCast<PArrangement>(getActiveDocument())) {
                if (execute)
                    (void)PArrangeSetupDialog::runFor(*document);
                return 1;
            }
        return answer;
    }
    if (is(category, "AddTrack") || is(category, "Transport"))
        return forwardToProjectWindow(message);
    if (is(category, "Devices"))
        return devicesCommand(name, execute);
    if (is(category, "Edit") && is(name, "History")) {
        MRoot* root = activeRoot();
        GActionProcessor* processor = root ? root->getActionProcessor() : nullptr;
        if (!processor)
            return 0;
        if (!execute)
            return processor->getUndoAction() || processor->getRedoAction() ? 1 : 0;
        processor->showHistory();
        return 1;
    }
    return GApplication::handleMessage(message);
}

int32_t PApplication::showBeatCalculator()
{
    UDesktop* desktop = UDesktop::get();
    if (UWindow* open = desktop ? desktop->findWindow<MBeatCalculator>(nullptr) : nullptr) {
        (void)open->bringToFront();
        return 1;
    }
    auto* calculator = new MBeatCalculator(nullptr);
    (void)calculator->show();
    return 1;
}

void PApplication::cleanup()
{
    // The pool's cleanup comes with the pool's own user interface. Until then the answer comes at
    // once: no project and no window is closed for a cleanup that cannot run.
    UAlert::show(gCleanupNotSupported.getText());
}

int32_t PApplication::autoSaveStep()
{
    if (TGTransport* transport = TGTransport::get(); transport && transport->isRecording())
        return 0; // never while recording; the first idle step afterwards makes up for it
    if (!isAutoSave()) {
        setAutoSave(false);
        return 1;
    }
    if (!takeAutoSaveTurn())
        return 0;
    backupModifiedProjects();
    return 1;
}

int32_t PApplication::backupModifiedProjects()
{
    int32_t written = 0;
    PArrangement::setBackupInProgress(true);
    int32_t position = 0;
    for (GDocument* open : getDocuments()) {
        ++position;
        auto* document = fCast<PArrangement>(open);
        if (!document || !document->needsSaving())
            continue;
        std::string backup;
        if (document->getPath()) {
            backup = projectfile::backupPathOf(document->getPath()->nativePath().getText());
        } else {
            FNPath folder(FPath::kFolder);
            document->getFolder(folder);
            std::string base = folder.nativePath().getText();
            if (!base.empty() && base.back() != '/')
                base += '/';
            backup = base + "Untitled" + std::to_string(position) + "." + projectfile::kBackupExtension;
        }
        if (!projectfile::rotateBackup(backup))
            continue;
        FRef<FNPath> target = FRef<FNPath>::adopt(new FNPath(backup.c_str(), FPath::kFile));
        if (saveDocument(document, target.get()))
            ++written;
    }
    PArrangement::setBackupInProgress(false);
    return written;
}
