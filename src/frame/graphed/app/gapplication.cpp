// GApplication: documents, commands, menus and the edit-menu texts of the editing application.
#include "frame/graphed/app/gapplication.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "collect/cmlinkedlist.h"
#include "frame/storage/fnpath.h"

#include "frame/base/fclass.h"
#include "frame/base/fdefaultpool.h"
#include "frame/base/fdefaults.h"
#include "frame/base/finitializer.h"
#include "frame/base/fmessage.h"
#include "frame/base/fmessageids.h"
#include "frame/base/fmessenger.h"
#include "frame/base/utranslator.h"
#include "frame/graphed/actions/gaction.h"
#include "frame/graphed/actions/gactionprocessor.h"
#include "frame/base/fref.h"
#include "frame/base/gdocument.h"
#include "frame/base/udocumentlist.h"
#include "frame/graphed/app/gpreference.h"
#include "frame/graphed/app/grecentdocuments.h"
#include "frame/graphed/app/uonlinehelp.h"
#include "frame/graphed/commands/gcommand.h"
#include "frame/graphed/commands/gcommandmanager.h"
#include "frame/graphed/commands/gkeycommand.h"
#include "frame/graphed/edit/geditctrler.h"
#include "frame/gui/controls/ualert.h"
#include "frame/gui/controls/upathchooser.h"
#include "frame/gui/core/uctrler.h"
#include "frame/gui/core/ucontextmenu.h"
#include "frame/gui/core/udesktop.h"
#include "frame/gui/core/udesktopsite.h"
#include "frame/gui/core/umenu.h"
#include "frame/gui/core/umenubar.h"
#include "frame/gui/core/umenuitem.h"
#include "frame/gui/core/uwindow.h"
#include "frame/gui/core/uwindowplane.h"
#include "frame/storage/ffiletype.h"
#include "frame/storage/fmemorystream.h"
#include "frame/storage/fnfilesystem.h"
#include "frame/storage/fobjectarchive.h"
#include "frame/storage/fstream.h"

OX_REGISTER_CLASS(GApplication, 0) // made by the program, never by name

namespace {
UTranslatableString gOpenTitle("Open");
UTranslatableString gSaveAsTitle("Save As");
UTranslatableString gRevertButton("Revert");
UTranslatableString gRevertQuestion("Revert to the previously saved version?");
UTranslatableString gPreferencesItem("Preferences...");
UTranslatableString gKeyCommandsItem("Key Commands...");
UTranslatableString gUndoText("Undo");
UTranslatableString gRedoText("Redo");
UTranslatableString gCancelButton("Cancel");

constexpr const char* kSeparator = "~-~";
constexpr uint8_t kCtrl = UKeyCode::kCtrl;
constexpr uint8_t kShift = UKeyCode::kShift;
constexpr uint8_t kAlt = UKeyCode::kAlt;

const GCommandTableRow kDefaultKeys[] = {
    {"File", "New", {'n', 0, kCtrl}},
    {"File", "Open", {'o', 0, kCtrl}},
    {"File", "Close", {'w', 0, kCtrl}},
    {"File", "Save", {'s', 0, kCtrl}},
    {"File", "Save New Version", {'s', 0, kCtrl | kAlt}},
    {"File", "Save As", {'s', 0, kCtrl | kShift}},
    {"File", "Revert", {0, 0, 0}},
    {"File", "Quit", {'q', 0, kCtrl}},
    {"File", "Preferences", {0, 0, 0}},
    {"File", "Key Commands", {0, 0, 0}},
    {"Edit", "Undo", {'z', 0, kCtrl}},
    {"Edit", "Redo", {'z', 0, kCtrl | kShift}},
    {"Edit", "History", {0, 0, 0}},
    {"Edit", "Cut", {'x', 0, kCtrl}},
    {"Edit", "Copy", {'c', 0, kCtrl}},
    {"Edit", "Paste", {'v', 0, kCtrl}},
    {"Edit", "Delete", {0, 22, 0}},
    {"Edit", "Delete", {0, 1, 0}},
    {"Edit", "Select All", {'a', 0, kCtrl}},
    {"Edit", "Select None", {'a', 0, kCtrl | kShift}},
    {"Navigate", "Left", {0, 11, 0}},
    {"Navigate", "Right", {0, 13, 0}},
    {"Navigate", "Up", {0, 12, 0}},
    {"Navigate", "Down", {0, 14, 0}},
    {"Navigate", "Add Left", {0, 11, kShift}},
    {"Navigate", "Add Right", {0, 13, kShift}},
    {"Navigate", "Add Up", {0, 12, kShift}},
    {"Navigate", "Add Down", {0, 14, kShift}},
};

// The commands of the standard tags 1-15, in tag order.
const char* const kTagCommands[][2] = {
    {"File", "New"}, {"File", "Open"}, {"File", "Close"}, {"File", "Save"}, {"File", "Save As"},
    {"File", "Revert"}, {"File", "Quit"}, {"Edit", "Undo"}, {"Edit", "Redo"}, {"Edit", "Cut"},
    {"Edit", "Copy"}, {"Edit", "Paste"}, {"Edit", "Delete"}, {"Edit", "Select All"}, {"Edit", "Select None"},
};

UKeyCode applicationShownKey(UKeyCode key)
{
    if (key.character >= 'a' && key.character <= 'z')
        key.character = uint8_t(key.character - 'a' + 'A');
    return key;
}

void showFirstKey(UMenuItem* item, const char* category, const char* name)
{
    std::vector<GKeyCommand*> keys;
    if (item && GCommandManager::get().findKeyCommands(category, name, keys) && !keys.empty())
        item->setKey(applicationShownKey(keys.front()->getKey()));
}

UMenuItem* findDeep(UMenu* menu, int32_t tag)
{
    if (!menu)
        return nullptr;
    for (int32_t i = 0; i < menu->countItems(); ++i) {
        UMenuItem* item = menu->getItem(i);
        if (!item)
            continue;
        if (item->getTag() == tag && !item->isSeparator())
            return item;
        if (UMenuItem* inner = findDeep(item->getSubMenu(), tag))
            return inner;
    }
    return nullptr;
}

std::string applicationMenuText(UTranslatableString& verb, GAction* action)
{
    return GAction::stepMenuText(verb.getText(), action);
}

UMenuItem* makeContextCommand(UMenu* menu, const char* category, const char* name, const char* title, int32_t tag,
                              UBitmap*, intptr_t data)
{
    GApplication* application = GApplication::get();
    return application ? application->addCommandItem(menu, category, name, title, -1, tag, data, 0) : nullptr;
}

bool initialize()
{
    GApplication::registerDefaultKeyCommands();
    FDefaultPool::get()->addAutoSaver(&GRecentDocumentPaths::get(), 0, false, "GRecentDocumentPaths");
    GApplication* application = GApplication::get();
    GApplication::setSettingsDefaults(application ? application->getWindowMode() : 0);
    // The help is optional: without a map, help requests answer false.
    (void)UOnlineHelp::loadHelpMap();
    return true;
}
FInitializer gInitializer(initialize, "GApplication");

struct SaveHook {
    SaveHook() { FDefaultPool::addSaveHook(GApplication::writeSettings); }
} gSaveHook;

GApplication* gEditingApplication = nullptr;

// A dying menu is forgotten by the application (recent menus), the command manager (its macro
// menus) and the framework's base; a key no window took runs the command bound to it.
void forwardMenuDestroyed(UMenu* menu)
{
    if (UApplication* application = UApplication::get())
        application->menuDestroyed(menu);
}
bool forwardKey(const UKeyCode& key)
{
    UApplication* application = UApplication::get();
    return application && application->handleMenuKey(key);
}
} // namespace

GApplication::GApplication(int32_t windowMode, const char* name, bool showFrameWindow)
    : UApplication(windowMode, name, showFrameWindow)
{
    gEditingApplication = this;
    ownProcessor_ = new GActionProcessor;
    GPreferenceManager::create();
    GRecentDocumentPaths::get().setOwner(this);
    GActionProcessorBase::applicationProcessor = ownProcessor_;
    UContextMenu::setCommandItemMaker(makeContextCommand);
    UMenu::setDestroyListener(forwardMenuDestroyed);
    UDesktopSite::setApplicationKeyHandler(forwardKey);
}

GApplication::~GApplication()
{
    if (FMainLoop* loop = FMainLoop::get())
        loop->removeIdleListener(this);
    FMessenger::cancelMessages(this);
    UContextMenu::setCommandItemMaker(nullptr);
    UMenu::setDestroyListener(nullptr);
    UDesktopSite::setApplicationKeyHandler(nullptr);
    if (GActionProcessorBase::applicationProcessor == ownProcessor_)
        GActionProcessorBase::applicationProcessor = nullptr;
    ownProcessor_->release();
    GPreferenceManager::destroy();
    GRecentDocumentPaths::get().setOwner(nullptr);
    if (gEditingApplication == this)
        gEditingApplication = nullptr;
}

GApplication* GApplication::get() { return gEditingApplication; }

void GApplication::registerDefaultKeyCommands()
{
    GCommandManager::get().registerCommands(kDefaultKeys, int32_t(sizeof kDefaultKeys / sizeof kDefaultKeys[0]));
}

// --- Documents ---

std::vector<GDocument*> GApplication::getDocuments() const
{
    std::vector<GDocument*> documents;
    if (UDocumentList* list = UDocumentList::getInstance())
        for (int32_t i = 0; i < list->countDocuments(); ++i)
            documents.push_back(list->getDocument(i));
    return documents;
}

bool GApplication::getDocumentFileTypes(bool, std::vector<const FFileType*>& types)
{
    types.push_back(&getDocumentFileType());
    return true;
}

const FFileType& GApplication::getDocumentFileType()
{
    static FFileType* empty = new FFileType; // lives to the end of the process
    return *empty;
}

bool GApplication::hasDocumentType(const FNPath& path)
{
    std::vector<const FFileType*> types;
    getDocumentFileTypes(true, types);
    CmCString extension;
    path.getExtension(extension);
    for (const FFileType* type : types)
        if (type && type->getExtension().getLength() > 0 && extension.compare(type->getExtension().getText()) == 0)
            return true;
    return false;
}

bool GApplication::openDocument(const FNPath& path)
{
    return hasDocumentType(path) && openDocument(&path, false) != nullptr;
}

bool GApplication::canOpenDocument(const FNPath& path) { return hasDocumentType(path); }

GDocument* GApplication::openDocument(const FNPath* path, bool reopen)
{
    FRef<FNPath> chosen;
    if (path) {
        chosen = FRef<FNPath>::adopt(new FNPath(*path));
    } else {
        FRef<FNPath> start = FRef<FNPath>::adopt(new FNPath(FNPath::kFolder));
        if (!start->loadDefault("Project"))
            start = FRef<FNPath>();
        std::vector<const FFileType*> types;
        getDocumentFileTypes(true, types);
        chosen = FRef<FNPath>::adopt(UPathChooser::chooseFile(false, gOpenTitle.getText(),
                                                              types.empty() ? nullptr : types.front(), start.get()));
        if (!chosen)
            return nullptr;
        CmCString folderText;
        if (chosen->getFolder(folderText))
            FNPath(folderText.getText(), FNPath::kFolder).storeDefault("Project");
        if (!reopen)
            for (GDocument* open : getDocuments())
                if (open->getPath() && *open->getPath() == *chosen)
                    return open;
    }

    GDocument* document = nullptr;
    FNFileSystem files;
    if (FStream* stream = files.openStream(chosen.get(), 1)) {
        {
            FObjectArchive archive(stream, false);
            CmObject* object = archive.readObject("GDocument", false);
            if (object && object->isKindOf<GDocument>())
                document = static_cast<GDocument*>(object);
            else if (object)
                object->release();
        }
        files.closeStream(stream);
    }
    if (!document)
        return nullptr;
    document->setPath(chosen.get());
    if (!document->isValid()) {
        document->release();
        return nullptr;
    }
    document->clearModified();
    if (CmObject* editor = document->createEditor(0))
        (void)editor; // the editor belongs to the window system from here on
    addRecentDocument(document->getPath());
    return document;
}

bool GApplication::saveDocument(GDocument* document, const FNPath* path)
{
    const FNPath* target = path ? path : (document ? document->getPath() : nullptr);
    if (!document || !target)
        return false;
    // The whole document is archived in memory first: a document that cannot be written leaves
    // nothing behind, and the file is replaced only by a complete copy.
    FMemoryStream bytes;
    {
        FObjectArchive archive(&bytes, true);
        if (!archive.writeObject(document, false) || archive.error != 0)
            return false;
    }
    const int64_t size = bytes.seek(0, FSeekMode::kEnd);
    std::vector<char> data(size_t(size > 0 ? size : 0));
    bytes.seek(0, FSeekMode::kSet);
    if (size > 0 && bytes.read(data.data(), int32_t(size)) != int32_t(size))
        return false;
    if (!FSafeSave::write(target->nativePath().getText(), data.data(), size, getSaveStreamMaker()))
        return false;
    if (!path && document->getPath())
        addRecentDocument(document->getPath());
    document->clearModified();
    return true;
}

// --- Commands ---

int32_t GApplication::handleMessage(FMessage& message)
{
    if (message.isName("UpdateEditMenus")) {
        updateEditMenus();
        return 1;
    }
    if (message.isName("StartupAction")) {
        const int32_t type = message.getInt("Type");
        if (type == 0) {
            if (GDocument* document = newDocument(nullptr))
                (void)document;
        } else if (type == 1) {
            CmObject* object = message.getObject("Path");
            std::unique_ptr<FNPath> copy;
            if (object && object->isKindOf<FNPath>())
                copy = std::make_unique<FNPath>(*static_cast<FNPath*>(object));
            openDocument(copy.get(), false);
            auto* closed = new FMessage("StartupAction");
            closed->setInt("Type", 2);
            FMessenger::postMessage(this, closed);
            FMessenger::skipNextDispatch();
        } else if (getWindowMode() == 1 && getDocuments().empty()) {
            showOpenOptions();
        }
        return 1;
    }
    if (message.isId(FMessageId::kActionExecute) || message.isId(FMessageId::kActionQueryState)) {
        CmObject* object = message.getObject("Action");
        if (object && object->isKindOf<GAction>()) {
            auto* action = static_cast<GAction*>(object);
            const int32_t answer = executeCommand(action->getCategory().getText(), action->getName().getText(),
                                                  message.isId(FMessageId::kActionExecute));
            if (answer != 0)
                return answer;
        }
    }
    return UApplication::handleMessage(message);
}

int32_t GApplication::executeCommand(const char* category, const char* name, bool execute)
{
    auto is = [&](const char* c, const char* n) { return std::strcmp(category, c) == 0 && std::strcmp(name, n) == 0; };
    GDocument* active = nullptr;
    bool enabled = true;
    enum Command { kNone, kNewDoc, kOpenDoc, kCloseWindow, kSaveDoc, kSaveVersion, kSaveAsDoc, kRevertDoc,
                   kPreferences, kKeyCommands, kQuitProgram, kUndoAction, kRedoAction } command = kNone;
    if (is("File", "New")) command = kNewDoc;
    else if (is("File", "Open")) command = kOpenDoc;
    else if (is("File", "Close")) command = kCloseWindow;
    else if (is("File", "Save")) command = kSaveDoc;
    else if (is("File", "Save New Version")) command = kSaveVersion;
    else if (is("File", "Save As")) command = kSaveAsDoc;
    else if (is("File", "Revert")) command = kRevertDoc;
    else if (is("File", "Preferences")) command = kPreferences;
    else if (is("File", "Key Commands")) command = kKeyCommands;
    else if (is("File", "Quit")) command = kQuitProgram;
    else if (is("Edit", "Undo")) command = kUndoAction;
    else if (is("Edit", "Redo")) command = kRedoAction;
    else
        return 0;

    CmObject* front = nullptr;
    switch (command) {
    case kCloseWindow:
        front = UDesktop::getFrontWindow();
        enabled = front != nullptr;
        break;
    case kSaveDoc:
    case kSaveVersion:
        active = getActiveDocument();
        enabled = active && active->isModified();
        break;
    case kSaveAsDoc:
        active = getActiveDocument();
        enabled = active != nullptr;
        break;
    case kRevertDoc:
        active = getActiveDocument();
        enabled = active && active->getPath();
        break;
    default:
        break;
    }
    if (!execute)
        return enabled ? 1 : -1;
    if (!enabled)
        return 1;

    switch (command) {
    case kNewDoc:
        newDocument(nullptr);
        break;
    case kOpenDoc:
        openDocument(nullptr, false);
        break;
    case kCloseWindow:
        if (front && front->isKindOf<UWindow>())
            static_cast<UWindow*>(front)->onCloseRequest();
        break;
    case kSaveDoc:
    case kSaveVersion:
        saveCommand(active, command == kSaveVersion);
        break;
    case kSaveAsDoc:
        saveAsCommand(active);
        break;
    case kRevertDoc:
        revertCommand(active);
        break;
    case kPreferences:
        GPreferenceManager::showEditor(nullptr);
        break;
    case kKeyCommands:
        GCommandManager::get().openEditor(0);
        break;
    case kQuitProgram:
        requestQuit();
        break;
    case kUndoAction:
        if (GActionProcessorBase* processor = getActionProcessor())
            processor->undo();
        break;
    case kRedoAction:
        if (GActionProcessorBase* processor = getActionProcessor())
            processor->redo();
        break;
    default:
        break;
    }
    return 1;
}

void GApplication::saveCommand(GDocument* document, bool newVersion)
{
    FRef<FNPath> path;
    if (document->getPath()) {
        path = FRef<FNPath>::adopt(new FNPath(*document->getPath()));
        if (newVersion)
            path->makeUnique();
    } else {
        FRef<FNPath> start = FRef<FNPath>::adopt(new FNPath(FNPath::kFolder));
        document->getFolder(*start);
        if (document->getName().getLength() > 0)
            start->descend(document->getName().getText(), FNPath::kFile);
        std::vector<const FFileType*> types;
        getDocumentFileTypes(false, types);
        path = FRef<FNPath>::adopt(UPathChooser::chooseFile(true, gSaveAsTitle.getText(),
                                                            types.empty() ? nullptr : types.front(), start.get()));
        if (!path)
            return;
    }
    document->setPath(path.get());
    saveDocument(document, nullptr);
}

void GApplication::saveAsCommand(GDocument* document)
{
    FRef<FNPath> old = FRef<FNPath>::retain(document->getPath());
    FRef<FNPath> start = FRef<FNPath>::adopt(new FNPath(FNPath::kFolder));
    document->getFolder(*start);
    std::vector<const FFileType*> types;
    getDocumentFileTypes(false, types);
    FRef<FNPath> chosen = FRef<FNPath>::adopt(
        UPathChooser::chooseFile(true, gSaveAsTitle.getText(), types.empty() ? nullptr : types.front(), start.get()));
    if (!chosen)
        return;
    document->setPath(chosen.get());
    if (!saveDocument(document, nullptr))
        document->setPath(old.get());
}

void GApplication::revertCommand(GDocument* document)
{
    if (UAlert::show(gRevertQuestion.getText(), gRevertButton.getText(), gCancelButton.getText()) != 1)
        return;
    UController* controller = UController::get();
    if (controller)
        controller->setWaitCursor(true);
    FNPath path(*document->getPath());
    if (openDocument(&path, true))
        document->closeDocumentWindow();
    if (controller)
        controller->setWaitCursor(false);
}

// --- Menus ---

UMenuBar* GApplication::createMenuBar()
{
    UMenuBar* bar = UApplication::createMenuBar();
    for (int32_t tag = kNew; tag <= kSelectNone; ++tag)
        updateCommandItem(tag <= kQuit ? getFileMenu() : getEditMenu(), tag, kTagCommands[tag - 1][0],
                          kTagCommands[tag - 1][1]);
    UMenu* file = getFileMenu();
    UMenuItem* revert = getStandardMenuItem(kRevert);
    if (file && revert) {
        const int32_t after = revert->getIndex() + 1;
        addCommandItem(file, "File", "Key Commands", gKeyCommandsItem.getText(), after, 0, 0, 0);
        addCommandItem(file, "File", "Preferences", gPreferencesItem.getText(), after, 0, 0, 0);
        file->insertItem(after, kSeparator);
    }
    return bar;
}

void GApplication::bindCommandItem(UMenuItem* item, const char* category, const char* name, const char* title)
{
    if (!item)
        return;
    GCommandManager& manager = GCommandManager::get();
    GCommand* command = manager.findCommand(category, name);
    if (!command)
        command = manager.newCommand(category, name, title);
    item->setReceiver(command);
    showFirstKey(item, category, name);
}

UMenuItem* GApplication::updateCommandItem(UMenu* menu, int32_t tag, const char* category, const char* name)
{
    UMenuItem* item = findDeep(menu, tag);
    bindCommandItem(item, category, name, nullptr);
    return item;
}

UMenuItem* GApplication::addCommandItem(UMenu* menu, const char* category, const char* name, const char* title,
                                        int32_t index, int32_t tag, intptr_t data, int32_t flags)
{
    if (!menu)
        return nullptr;
    GCommandManager& manager = GCommandManager::get();
    GCommand* command = manager.findCommand(category, name);
    if (!command)
        command = manager.newCommand(category, name, title);
    const char* text = title ? title : (command ? command->getTitle().getText() : name);
    UMenuItem* item = index < 0 ? menu->addItem(text, tag, command, nullptr, data)
                                : menu->insertItem(index, text, tag, command, nullptr, data);
    if (item && flags)
        item->setEnabled((flags & 1) == 0); // flag 1: greyed
    showFirstKey(item, category, name);
    return item;
}

void GApplication::menuDestroyed(UMenu* menu)
{
    auto found = std::find(recentMenus_.begin(), recentMenus_.end(), menu);
    if (found != recentMenus_.end()) {
        recentMenus_.erase(found);
        return;
    }
    GCommandManager::get().removeMacroMenu(menu);
    UApplication::menuDestroyed(menu);
}

bool GApplication::handleMenuKey(const UKeyCode& key) { return GCommandManager::get().handleKey(key); }

bool GApplication::canQuit()
{
    if (!UApplication::canQuit())
        return false;
    UDesktop* desktop = UDesktop::get();
    if (!desktop)
        return true;
    // Held while they are asked: one window's answer may close another.
    UWindowPlane* documents = desktop->getNormalPlane();
    std::vector<FRef<UWindow>> windows;
    for (UWindow* window : documents->getWindows())
        windows.push_back(FRef<UWindow>::retain(window));
    for (const FRef<UWindow>& window : windows)
        if (documents->hasWindow(window.get()) && !window->queryClose())
            return false;
    return true;
}

// --- Edit menus ---

void GApplication::setActionProcessor(GActionProcessorBase* processor)
{
    if (!processor)
        processor = ownProcessor_;
    if (processor == GActionProcessorBase::applicationProcessor)
        return;
    GActionProcessorBase::applicationProcessor = processor;
    ::updateEditMenus(processor);
}

GActionProcessorBase* GApplication::getActionProcessor() const
{
    return GActionProcessorBase::applicationProcessor ? GActionProcessorBase::applicationProcessor : ownProcessor_;
}

void GApplication::updateMenuBar(UMenuBar* bar, GActionProcessorBase* processor)
{
    if (!bar)
        return;
    const std::string undoPrefix = gUndoText.getText();
    const std::string redoPrefix = gRedoText.getText();
    int32_t found = 0;
    for (int32_t i = 0; i < bar->countMenus() && found < 2; ++i) {
        UMenu* menu = bar->getMenu(i);
        for (int32_t tag : {int32_t(kUndo), int32_t(kRedo)}) {
            UMenuItem* item = findDeep(menu, tag);
            const std::string& prefix = tag == kUndo ? undoPrefix : redoPrefix;
            if (!item || std::strncmp(item->getText().getText(), prefix.c_str(), prefix.size()) != 0)
                continue;
            ++found;
            GAction* action = nullptr;
            if (processor && !processor->isLocked())
                action = tag == kUndo ? processor->getUndoAction() : processor->getRedoAction();
            item->setText(applicationMenuText(tag == kUndo ? gUndoText : gRedoText, action).c_str());
            item->setFixedState(false);
            item->setEnabled(action != nullptr);
            item->setFixedState(true);
        }
    }
}

void GApplication::updateEditMenus()
{
    UController* controller = UController::get();
    if (!controller)
        return;
    UDesktop* desktop = UDesktop::get();
    if (getWindowMode() == 0) {
        // Undo and Redo act on the history of the editor in front (the project window's is the
        // project's); the application's own only while no editor is.
        GActionProcessorBase* processor = getActionProcessor();
        if (UWindow* front = desktop ? desktop->getFrontNormalWindow() : nullptr)
            if (auto* editor = dynamic_cast<GEditController*>(front->getController()))
                if (GActionProcessorBase* own = editor->getActionProcessor())
                    processor = own;
        updateMenuBar(controller->getMenuBar(), processor);
        return;
    }
    if (!desktop)
        return;
    CmLinkedList windows;
    desktop->collectWindows("UWindow", windows);
    for (int32_t i = 0; i < windows.getCount(); ++i) {
        auto* window = static_cast<UWindow*>(windows.at(i));
        auto* owner = window ? dynamic_cast<GEditController*>(window->getController()) : nullptr;
        if (!owner || !window->getMenuBar())
            continue;
        if (GActionProcessorBase* processor = owner->getActionProcessor())
            updateMenuBar(window->getMenuBar(), processor);
    }
}
