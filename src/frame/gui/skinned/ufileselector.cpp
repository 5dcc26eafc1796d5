// The file selector: its runs with the remembered folder per file type, its own dialog that lists a
// folder through the framework's file system, the filters built from file types, and the added window.
#include "frame/gui/skinned/ufileselector.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <strings.h>

#include "frame/base/cmstring.h"
#include "frame/base/fcast.h"
#include "frame/base/fclass.h"
#include "frame/base/fmessage.h"
#include "frame/base/utranslator.h"
#include "frame/gui/controls/ualert.h"
#include "frame/gui/controls/udecor.h"
#include "frame/gui/controls/utextedit.h"
#include "frame/gui/core/ucontrol.h"
#include "frame/gui/core/umenu.h"
#include "frame/gui/core/unestedloop.h"
#include "frame/gui/core/uscheme.h"
#include "frame/gui/core/uview.h"
#include "frame/gui/core/uwindow.h"
#include "frame/gui/skinned/ucommondialogs.h"
#include "frame/gui/skinned/uoptionmenu.h"
#include "frame/gui/skinned/ustringlist.h"
#include "frame/storage/ffileiterator.h"
#include "frame/storage/ffileselection.h"
#include "frame/storage/ffiletype.h"
#include "frame/storage/fnfilesystem.h"
#include "frame/storage/fnpath.h"
#include "frame/values/uvalue.h"
#include "frame/values/uvalue.h"

OX_REGISTER_CLASS(UAddedWindow, 0)
OX_REGISTER_CLASS(UFileSelector, 0)
OX_REGISTER_CLASS(UFileSelectorDialog, 0)

namespace {
UTranslatableString gSelectText("Select");
UTranslatableString gSaveText("Save");
UTranslatableString gSelectFolderText("Select directory");
UTranslatableString gCreateFolderTitleText("Select/Create new directory");
UTranslatableString gAllTypesText("All Types: (");
UTranslatableString gAnyTypeText("Any Type (*.*)");
UTranslatableString gFilesOfTypeText("Files of type:");
UTranslatableString gFileNameText("File name:");
UTranslatableString gLookInText("Look in:");
UTranslatableString gOpenText("Open");
UTranslatableString gCreateText("Create");
UTranslatableString gUpText("Up");
UTranslatableString gInFolderText("In directory:");
UTranslatableString gReplaceText("Do you want to replace ");
UTranslatableString gExistsText("The directory:\n%s\nalready exists!");
UTranslatableString gInvalidText("The selected path:\n%s\nis not valid.");
UTranslatableString gTooLongText("The path is longer than the system allows:\n%s");
UTranslatableString gYesText("Yes");
UTranslatableString gNoText("No");

constexpr int32_t kMaxExtensions = 100;

UFileSelectorDialog* gFileSelectorRunning = nullptr;

FNPath*& rememberedFolder()
{
    static FNPath* folder = new FNPath(FPath::kFolder);
    return folder;
}

std::string withDetail(const char* text, const std::string& detail)
{
    std::string out(text);
    if (const size_t at = out.find("%s"); at != std::string::npos)
        out.replace(at, 2, detail);
    return out;
}

std::string fullPathOf(const FPath& path)
{
    CmCString text;
    path.getFullPath(text);
    return text.getText() ? text.getText() : "";
}

bool isEmptyPath(const FNPath* path) { return !path || fullPathOf(*path).empty(); }

std::string fileSelectorExtensionOf(const std::string& name)
{
    const size_t dot = name.rfind('.');
    return dot == std::string::npos || dot == 0 ? std::string() : name.substr(dot + 1);
}

// The name with the type's extension in place of its own.
std::string withTypeExtension(const std::string& name, const FFileType& type)
{
    std::string base = name;
    if (const size_t dot = base.rfind('.'); dot != std::string::npos && dot > 0)
        base.erase(dot);
    const char* extension = type.getExtension().getText();
    if (extension && *extension)
        base.append(".").append(extension);
    return base;
}

// "a.wav" or several quoted names: "a.wav" "b.wav".
std::vector<std::string> splitNames(const std::string& text)
{
    std::vector<std::string> names;
    if (text.find('"') == std::string::npos) {
        if (!text.empty())
            names.push_back(text);
        return names;
    }
    size_t at = 0;
    while ((at = text.find('"', at)) != std::string::npos) {
        const size_t end = text.find('"', at + 1);
        if (end == std::string::npos)
            break;
        if (end > at + 1)
            names.push_back(text.substr(at + 1, end - at - 1));
        at = end + 1;
    }
    return names;
}

int32_t runForFileSystem(const FFileSelectionRequest& request, std::vector<FRef<FNPath>>& chosen)
{
    UFileSelector selector(request.mode, request.title, request.types, request.typeIndex, request.start);
    if (request.owner && request.owner->isKindOf<UWindow>())
        selector.setOwnerWindow(static_cast<UWindow*>(request.owner));
    if (request.accessory && request.accessory->isKindOf<UView>())
        selector.setAddedView(static_cast<UView*>(request.accessory));
    const int32_t count = selector.run();
    for (int32_t i = 0; i < count; ++i)
        chosen.push_back(FRef<FNPath>::retain(selector.getPath(i)));
    return count;
}

// The file system asks through the selector from static initialisation on.
struct RunnerInstaller {
    RunnerInstaller() { setFileSelectorRunner(runForFileSystem); }
} gRunnerInstaller;
} // namespace

// ---- added window

UAddedWindow::UAddedWindow(const URect& rect, UView* view) : UView(rect, nullptr), view_(view)
{
    if (view_) {
        view_->retain(); // for the child list: the selector keeps its own reference
        view_->setAttachment(kAttachLeft | kAttachTop | kAttachRight | kAttachBottom);
        addView(view_);
    }
}

UAddedWindow::~UAddedWindow() = default;

int32_t UAddedWindow::handleMessage(FMessage& message)
{
    if (message.isName("FileSelector"))
        return view_ ? view_->handleMessage(message) : -1;
    return UView::handleMessage(message);
}

// ---- selector

UFileSelector::UFileSelector() = default;

UFileSelector::UFileSelector(int32_t mode, const char* title, FNPath* startPath)
    : UFileSelector(mode, title, nullptr, 0, startPath)
{
}

UFileSelector::UFileSelector(int32_t mode, const char* title, const FFileType& fileType, FNPath* startPath)
    : UFileSelector(mode, title, nullptr, 0, startPath)
{
    types_->add(new FFileType(fileType));
}

UFileSelector::UFileSelector(int32_t mode, const char* title, CmLinkedList* fileTypes, int16_t typeIndex,
                             FNPath* startPath)
    : mode_(mode), title_(title), start_(startPath), types_(FRef<CmLinkedList>::retain(fileTypes)),
      typeIndex_(typeIndex)
{
    if (!types_) {
        types_ = FRef<CmLinkedList>::adopt(new CmLinkedList);
        types_->ownership = CmOwnership::kOwns;
    }
}

UFileSelector::UFileSelector(const UFileSelector& other)
    : CmObject(other), mode_(other.mode_), title_(other.title_), start_(other.start_), types_(other.types_),
      typeIndex_(other.typeIndex_), currentType_(other.currentType_), owner_(other.owner_),
      addedView_(other.addedView_)
{
    for (FNPath* path : other.selected_) {
        path->retain();
        selected_.push_back(path);
    }
}

UFileSelector::~UFileSelector()
{
    for (FNPath* path : selected_)
        path->release();
}

void UFileSelector::setAddedView(UView* view)
{
    addedView_ = FRef<UView>::retain(view);
}

FNPath* UFileSelector::getPath(int32_t index) const
{
    return index >= 0 && index < countPaths() ? selected_[static_cast<size_t>(index)] : nullptr;
}

FFileType* UFileSelector::getFileType(int32_t index) const
{
    if (!types_ || index < 0 || index >= types_->getCount())
        return nullptr;
    CmObject* entry = types_->at(index);
    return fCast<FFileType>(entry);
}

FNPath* UFileSelector::getRememberedFolder() { return rememberedFolder(); }
UFileSelectorDialog* UFileSelector::getRunningDialog() { return gFileSelectorRunning; }

void UFileSelector::addSelected(FNPath* path) { selected_.push_back(path); }

int32_t UFileSelector::notify(const char* type, const char* attribute, CmObject* object)
{
    if (!addedWindow_)
        return -1;
    FMessage message("FileSelector");
    message.setObject("Type", new CmString(type), true);
    if (attribute && object)
        message.setObject(attribute, object, false);
    return addedWindow_->handleMessage(message);
}

int32_t UFileSelector::run()
{
    if (mode_ < kOpen || mode_ > kFolderOrNew)
        return 0;
    // The folder last used for the type, when the caller names no place.
    CmCString key;
    FNPath* start = start_;
    if (!start && mode_ <= kSave) {
        if (const FFileType* type = getFileType(typeIndex_)) {
            key.assign(type->getExtension().getText());
            rememberedFolder()->loadDefault(key.getText());
            start = rememberedFolder();
        }
    }
    if (isEmptyPath(start))
        start = nullptr;

    FRef<FNPath> folder;
    std::string name;
    if (start && start->isFile() && mode_ <= kSave) {
        CmCString text, bare;
        start->getFolder(text);
        folder = FRef<FNPath>::adopt(new FNPath(text.getText(), FPath::kFolder));
        start->getNameWithoutExtension(bare);
        name = bare.getText() ? bare.getText() : "";
    } else if (start) {
        folder = FRef<FNPath>::adopt(new FNPath(fullPathOf(*start).c_str(), FPath::kFolder));
    } else if (gNativeFileSystem && !isEmptyPath(gNativeFileSystem->getDefaultFolder())) {
        folder = FRef<FNPath>::adopt(new FNPath(fullPathOf(*gNativeFileSystem->getDefaultFolder()).c_str(), FPath::kFolder));
    } else {
        const char* home = std::getenv("HOME");
        folder = FRef<FNPath>::adopt(new FNPath(home && *home ? home : "/", FPath::kFolder));
    }

    const size_t before = selected_.size();
    auto* dialog = new UFileSelectorDialog(*this, folder.get(), name.c_str());
    UFileSelectorDialog* outer = gFileSelectorRunning;
    gFileSelectorRunning = dialog;
    dialog->runModal();
    gFileSelectorRunning = outer;
    if (addedWindow_) {
        addedWindow_->release();
        addedWindow_ = nullptr;
    }
    dialog->release();

    const int32_t added = static_cast<int32_t>(selected_.size() - before);
    if ((mode_ == kOpen || mode_ == kOpenSeveral) && key.getLength() > 0 && added > 0) {
        FNPath copy(*selected_[before]);
        copy.ascend();
        copy.setKind(FPath::kFolder);
        copy.storeDefault(key.getText());
    }
    return added;
}

// ---- dialog

UFileSelectorDialog::UFileSelectorDialog(UFileSelector& selector, FNPath* startFolder, const char* startName)
    : UModalDialog(URect(200, 150, 680, 500), 0x2000, nullptr), selector_(&selector)
{
    const int32_t mode = selector.mode_;
    const bool files = mode <= UFileSelector::kSave;
    const char* title = selector.title_.getText();
    if (!title || !*title) {
        if (mode == UFileSelector::kSave)
            title = gSaveText.getText();
        else if (mode == UFileSelector::kFolder)
            title = gSelectFolderText.getText();
        else if (mode == UFileSelector::kFolderOrNew)
            title = gCreateFolderTitleText.getText();
        else
            title = gSelectText.getText();
    }
    setName(title);

    UScheme* scheme = getScheme();
    const int32_t m = scheme->getMetric(0), bh = scheme->getMetric(1), lh = scheme->getMetric(3);
    const int32_t w = getWidth();
    int32_t addedHeight = 0;
    if (files && selector.addedView_) {
        addedHeight = selector.addedView_->getSize().getHeight() + m;
        setClientSize(UPoint(w, getHeight() + addedHeight));
    }
    const int32_t h = getHeight();

    addView(new ULabel(URect(m, m + 2, m + 90, m + 2 + lh), gLookInText.getText(), 1, 0));
    folderLabel_ = new ULabel(URect(m + 94, m + 2, w - 2 * m - 60, m + 2 + lh), "", 1, 0);
    folderLabel_->setAttachment(kAttachLeft | kAttachTop | kAttachRight);
    addView(folderLabel_);
    UControl* up = scheme->createControl(UScheme::kPushButton, URect(w - m - 60, m, w - m, m + bh), 1, nullptr, gUpText.getText());
    up->setAttachment(kAttachTop | kAttachRight);
    up->setTarget(this, kUpTag);
    addView(up);

    const int32_t fieldsTop = h - m - bh - m - addedHeight - (files ? 2 * (lh + m) : 0);
    // A click picks a row (its name goes to the name field), a double click also answers the dialog.
    list_ = new UStringList(URect(m, 2 * m + bh, w - m, fieldsTop - m),
                            UMatrixView::kDialogList | UMatrixView::kRowSelection | UMatrixView::kNoDragSelection,
                            nullptr);
    list_->setAttachment(kAttachLeft | kAttachTop | kAttachRight | kAttachBottom);
    list_->setTarget(this, kListTag);
    addView(list_);

    if (files) {
        int32_t y = fieldsTop;
        addView(new ULabel(URect(m, y, m + 110, y + lh), gFileNameText.getText(), 1, 0));
        nameField_ = new UTextEdit(URect(m + 114, y, w - m, y + lh), 0, startName, nullptr, 0);
        nameField_->setAlignment(1);
        nameField_->setAttachment(kAttachLeft | kAttachRight | kAttachBottom);
        addView(nameField_);
        y += lh + m;
        addView(new ULabel(URect(m, y, m + 110, y + lh), gFilesOfTypeText.getText(), 1, 0));
        buildFilters();
        auto* menu = new UMenu(nullptr, 0);
        for (const Filter& filter : filters_)
            menu->addItem(filter.label.c_str());
        filterMenu_ = new UOptionMenu(URect(m + 114, y, w - m, y + lh), UOptionMenu::kNoAutoWidth, menu, nullptr, 0, false);
        menu->release();
        filterMenu_->setAttachment(kAttachLeft | kAttachRight | kAttachBottom);
        filling_ = true;
        filterMenu_->setValue(filterIndex_);
        filling_ = false;
        filterMenu_->setTarget(this, kFilterTag);
        addView(filterMenu_);
        if (selector.addedView_) {
            selector.addedWindow_ = new UAddedWindow(URect(m, h - m - bh - addedHeight, w - m, h - 2 * m - bh),
                                                       selector.addedView_.get());
            selector.addedWindow_->setAttachment(kAttachLeft | kAttachRight | kAttachBottom);
            selector.addedWindow_->retain(); // the selector's own reference, given up after the run
            addView(selector.addedWindow_);
        }
    }

    addOkCancelButtons(kOkTag, kCancelTag);
    if (UControl* ok = getDefaultButton())
        ok->setName(mode == UFileSelector::kSave ? gSaveText.getText() : files ? gOpenText.getText() : gSelectText.getText());
    if (!files) {
        UControl* create = scheme->createControl(UScheme::kPushButton, URect(m, h - m - bh, m + scheme->getMetric(2), h - m), 1, nullptr, gCreateText.getText());
        create->setAttachment(kAttachLeft | kAttachBottom);
        create->setTarget(this, kCreateTag);
        addView(create);
    }

    if (!startFolder || !showFolder(*startFolder)) {
        const char* home = std::getenv("HOME");
        if (!showFolder(FNPath(home && *home ? home : "/", FPath::kFolder)))
            showFolder(FNPath("/", FPath::kFolder));
    }
    setFocusView(nameField_ ? static_cast<UView*>(nameField_) : list_);
}

UFileSelectorDialog::~UFileSelectorDialog() = default;

void UFileSelectorDialog::buildFilters()
{
    filters_.clear();
    UFileSelector& s = *selector_;
    const int32_t count = s.types_ ? s.types_->getCount() : 0;
    std::vector<std::string> distinct;
    for (int32_t i = 0; i < count; ++i) {
        const FFileType* type = s.getFileType(i);
        if (!type)
            continue;
        Filter filter;
        filter.type = type;
        const std::string first = type->getExtension().getText() ? type->getExtension().getText() : "";
        const char* unix = type->getUnixExtension().getText();
        const std::string second = unix && *unix && first != unix ? unix : "";
        filter.label = std::string(type->getDescription().getText() ? type->getDescription().getText() : "") + " (." + first;
        if (!second.empty())
            filter.label += ",." + second;
        filter.label += ")";
        filter.extensions.push_back(first);
        if (!second.empty())
            filter.extensions.push_back(second);
        for (const std::string& e : filter.extensions)
            if (std::find(distinct.begin(), distinct.end(), e) == distinct.end() &&
                static_cast<int32_t>(distinct.size()) < kMaxExtensions)
                distinct.push_back(e);
        filters_.push_back(std::move(filter));
    }
    if (s.mode_ != UFileSelector::kSave) {
        const int32_t typeCount = static_cast<int32_t>(filters_.size());
        if (distinct.size() > 1) {
            Filter all;
            all.label = gAllTypesText.getText();
            for (size_t i = 0; i < distinct.size(); ++i)
                all.label += (i ? ";*." : "*.") + distinct[i];
            all.label += ")";
            all.extensions = distinct;
            filters_.push_back(std::move(all));
            if (s.typeIndex_ == -1)
                s.typeIndex_ = typeCount;
        }
        Filter any;
        any.label = gAnyTypeText.getText();
        filters_.push_back(std::move(any));
    }
    if (filters_.empty()) { // saving without types: any name goes
        Filter any;
        any.label = gAnyTypeText.getText();
        filters_.push_back(std::move(any));
    }
    filterIndex_ = s.typeIndex_ >= 0 && s.typeIndex_ < static_cast<int32_t>(filters_.size()) ? s.typeIndex_ : 0;
    s.currentType_ = filters_[static_cast<size_t>(filterIndex_)].type;
}

bool UFileSelectorDialog::passes(const std::string& name) const
{
    if (filters_.empty() || selector_->mode_ > UFileSelector::kSave)
        return true;
    const Filter& filter = filters_[static_cast<size_t>(filterIndex_)];
    if (filter.extensions.empty())
        return true;
    const std::string extension = fileSelectorExtensionOf(name);
    for (const std::string& e : filter.extensions)
        if (strcasecmp(e.c_str(), extension.c_str()) == 0) // "X.WAV" is a wav file too
            return true;
    return false;
}

bool UFileSelectorDialog::showFolder(const FNPath& folder)
{
    if (!gNativeFileSystem)
        return false;
    auto path = FRef<FNPath>::adopt(new FNPath(fullPathOf(folder).c_str(), FPath::kFolder));
    if (!gNativeFileSystem->folderExists(path.get()))
        return false;
    FRef<FFileIterator> iterator = FRef<FFileIterator>::adopt(gNativeFileSystem->createIterator(path.get()));
    if (!iterator)
        return false;
    std::vector<Entry> folders, files;
    while (FPath* entry = iterator->next()) {
        const char* text = entry->getName().getText();
        const std::string name = text ? text : "";
        if (name.empty() || name == "." || name == ".." || (!showHidden_ && name[0] == '.'))
            continue;
        if (entry->isFolder() || gNativeFileSystem->folderExists(entry))
            folders.push_back({name, true});
        else if (selector_->mode_ <= UFileSelector::kSave && passes(name))
            files.push_back({name, false});
    }
    auto byName = [](const Entry& a, const Entry& b) {
        const int c = strcasecmp(a.name.c_str(), b.name.c_str());
        return c != 0 ? c < 0 : a.name < b.name;
    };
    std::sort(folders.begin(), folders.end(), byName);
    std::sort(files.begin(), files.end(), byName);
    folder_ = path;
    entries_ = std::move(folders);
    entries_.insert(entries_.end(), files.begin(), files.end());
    refresh();
    return true;
}

void UFileSelectorDialog::refresh()
{
    filling_ = true;
    folderLabel_->setName(fullPathOf(*folder_).c_str());
    list_->removeAll();
    for (const Entry& entry : entries_)
        list_->addString(entry.folder ? (entry.name + "/").c_str() : entry.name.c_str());
    list_->invalidate();
    filling_ = false;
    if (selector_->mode_ == UFileSelector::kSave)
        selector_->notify("NewSelectedFolder");
    else if (selector_->mode_ <= UFileSelector::kOpenSeveral)
        selector_->notify("NewSelectedPath", "SelectedPath", folder_.get());
}

std::vector<std::string> UFileSelectorDialog::getEntries() const
{
    std::vector<std::string> out;
    for (const Entry& entry : entries_)
        out.push_back(entry.folder ? entry.name + "/" : entry.name);
    return out;
}

std::vector<std::string> UFileSelectorDialog::getFilterLabels() const
{
    std::vector<std::string> out;
    for (const Filter& filter : filters_)
        out.push_back(filter.label);
    return out;
}

bool UFileSelectorDialog::enterFolder(const char* name)
{
    if (!name || !*name || std::strchr(name, '/'))
        return false;
    FRef<FNPath> inner = FRef<FNPath>::adopt(pathFor(name, FPath::kFolder));
    return inner && showFolder(*inner);
}

bool UFileSelectorDialog::goUp()
{
    if (folder_->isRoot() || fullPathOf(*folder_) == "/")
        return false;
    FNPath parent(*folder_);
    parent.ascend();
    parent.setKind(FPath::kFolder);
    return showFolder(parent);
}

void UFileSelectorDialog::setFileName(const char* text)
{
    if (nameField_)
        nameField_->setText(text ? text : "");
}

std::string UFileSelectorDialog::getFileName() const
{
    if (!nameField_)
        return {};
    CmCString text;
    nameField_->getText(text);
    return text.getText() ? text.getText() : "";
}

bool UFileSelectorDialog::selectEntry(const char* name, bool add)
{
    for (size_t i = 0; i < entries_.size(); ++i) {
        if (entries_[i].name != name)
            continue;
        if (add && !entries_[i].folder && selector_->mode_ == UFileSelector::kOpenSeveral) {
            std::vector<std::string> names = typedNames();
            if (std::find(names.begin(), names.end(), entries_[i].name) == names.end())
                names.push_back(entries_[i].name);
            std::string text;
            for (const std::string& n : names)
                text += (text.empty() ? "\"" : " \"") + n + "\"";
            filling_ = true;
            list_->selectRow(static_cast<int32_t>(i));
            filling_ = false;
            setFileName(text.c_str());
            return true;
        }
        list_->selectRow(static_cast<int32_t>(i));
        return true;
    }
    return false;
}

void UFileSelectorDialog::chooseFilter(int32_t index)
{
    if (index < 0 || index >= static_cast<int32_t>(filters_.size()))
        return;
    filterIndex_ = index;
    selector_->currentType_ = filters_[static_cast<size_t>(index)].type;
    if (filterMenu_ && filterMenu_->getValue() != index) {
        filling_ = true;
        filterMenu_->setValue(index);
        filling_ = false;
    }
    if (selector_->mode_ == UFileSelector::kSave && selector_->currentType_) {
        const std::string name = getFileName();
        if (!name.empty() && name.find('"') == std::string::npos)
            setFileName(withTypeExtension(name, *selector_->currentType_).c_str());
    }
    const FFileType* type = selector_->currentType_;
    selector_->notify("NewFileType", type ? "FileType" : nullptr, const_cast<FFileType*>(type));
    showFolder(*folder_);
}

void UFileSelectorDialog::update(CmObject* sender, int32_t code)
{
    (void)code;
    if (!sender || !sender->isKindOf<UValue>())
        return;
    auto* value = static_cast<UValue*>(sender);
    switch (value->getTag()) {
    case kOkTag:
        if (value->getValue() != 0)
            accept();
        break;
    case kCancelTag:
        if (value->getValue() != 0) {
            if (selector_->mode_ >= UFileSelector::kSave)
                selector_->notify("CancelClicked");
            close();
        }
        break;
    case kUpTag:
        if (value->getValue() != 0)
            goUp();
        break;
    case kCreateTag:
        if (value->getValue() != 0)
            askCreateFolder();
        break;
    case kFilterTag:
        if (!filling_)
            chooseFilter(value->getValue());
        break;
    case kListTag: {
        const int32_t row = value->getValue();
        if (filling_ || row < 0 || row >= static_cast<int32_t>(entries_.size()) || !nameField_)
            break;
        const Entry& entry = entries_[static_cast<size_t>(row)];
        if (entry.folder)
            break;
        const bool add = (UNestedLoop::get().getModifiers() & 4) != 0;
        if (add)
            selectEntry(entry.name.c_str(), true);
        else
            setFileName(entry.name.c_str());
        if (selector_->mode_ <= UFileSelector::kOpenSeveral) {
            FRef<FNPath> path = FRef<FNPath>::adopt(pathFor(entry.name, FPath::kFile));
            if (path)
                selector_->notify("NewSelectedPath", "SelectedPath", path.get());
        }
        break;
    }
    default:
        break;
    }
}

void UFileSelectorDialog::refuse(const char* text, const std::string& detail)
{
    UAlert::show(withDetail(text, detail).c_str());
}

FNPath* UFileSelectorDialog::pathFor(const std::string& name, int16_t kind) const
{
    std::string full = fullPathOf(*folder_);
    if (full.empty() || full.back() != '/')
        full += '/';
    full += name;
    if (static_cast<int32_t>(full.size()) > FNPath::kMaxPathLength) {
        UAlert::show(withDetail(gTooLongText.getText(), full).c_str());
        return nullptr;
    }
    return new FNPath(full.c_str(), kind);
}

std::vector<std::string> UFileSelectorDialog::typedNames() const { return splitNames(getFileName()); }

bool UFileSelectorDialog::accept()
{
    const int32_t mode = selector_->mode_;
    if (mode >= UFileSelector::kFolder)
        return acceptFolder();
    // A selected or typed folder is entered rather than chosen.
    const int32_t row = list_->getSelection();
    const std::vector<std::string> names = typedNames();
    if (names.empty()) {
        if (row >= 0 && row < static_cast<int32_t>(entries_.size()) && entries_[static_cast<size_t>(row)].folder)
            enterFolder(entries_[static_cast<size_t>(row)].name.c_str());
        return false;
    }
    const size_t room = static_cast<size_t>(FNPath::kMaxPathLength) - fullPathOf(*folder_).size() - 1;
    if (names.size() == 1 && names[0] != ".." && names[0].find('/') == std::string::npos && names[0].size() <= room) {
        FRef<FNPath> inner = FRef<FNPath>::adopt(pathFor(names[0], FPath::kFolder));
        if (inner && gNativeFileSystem->folderExists(inner.get())) {
            showFolder(*inner);
            setFileName("");
            return false;
        }
    }
    return mode == UFileSelector::kSave ? acceptSave() : acceptFiles();
}

bool UFileSelectorDialog::acceptFiles()
{
    const std::vector<std::string> names = typedNames();
    if (selector_->mode_ == UFileSelector::kOpen && names.size() > 1) {
        refuse(gInvalidText.getText(), getFileName());
        return false;
    }
    std::vector<FRef<FNPath>> paths;
    for (const std::string& name : names) {
        if (name.find('/') != std::string::npos || name == "." || name == "..") {
            refuse(gInvalidText.getText(), name);
            return false;
        }
        FRef<FNPath> path = FRef<FNPath>::adopt(pathFor(name, FPath::kFile));
        if (!path)
            return false;
        if (!gNativeFileSystem->exists(path.get()) || gNativeFileSystem->folderExists(path.get())) {
            refuse(gInvalidText.getText(), fullPathOf(*path));
            return false;
        }
        path->setKind(FPath::kFile);
        paths.push_back(path);
    }
    // The file the user picked is returned as it is named: giving it the type's extension would
    // name another file (on this file system "X.WAV" and "X.wav" differ).
    const FFileType* type = selector_->currentType_;
    for (FRef<FNPath>& path : paths) {
        if (type && selector_->mode_ == UFileSelector::kOpen)
            path->setFileType(*type);
        path->retain();
        selector_->addSelected(path.get());
    }
    selector_->notify("OkClicked", paths.size() == 1 ? "SelectedPath" : nullptr, paths.size() == 1 ? paths[0].get() : nullptr);
    finish();
    return true;
}

bool UFileSelectorDialog::acceptSave()
{
    std::string name = getFileName();
    if (name.find('/') != std::string::npos || name.find('"') != std::string::npos || name == "." || name == "..") {
        refuse(gInvalidText.getText(), name);
        return false;
    }
    const FFileType* type = selector_->currentType_;
    if (type && type->getExtension().getLength() > 0)
        name = withTypeExtension(name, *type);
    FRef<FNPath> path = FRef<FNPath>::adopt(pathFor(name, FPath::kFile));
    if (!path)
        return false;
    if (type)
        path->setFileType(*type);
    if (gNativeFileSystem->folderExists(path.get())) {
        refuse(gInvalidText.getText(), fullPathOf(*path));
        return false;
    }
    path->setKind(FPath::kFile);
    if (gNativeFileSystem->exists(path.get())) {
        const std::string question = std::string(gReplaceText.getText()) + name + "?";
        if (UAlert::show(question.c_str(), gYesText.getText(), gNoText.getText()) != 1) {
            selector_->notify("OkClicked", "SelectedPath", path.get());
            return false;
        }
    }
    path->retain();
    selector_->addSelected(path.get());
    selector_->notify("OkClicked", "SelectedPath", path.get());
    finish();
    return true;
}

bool UFileSelectorDialog::acceptFolder()
{
    FRef<FNPath> chosen = folder_;
    const int32_t row = list_->getSelection();
    if (row >= 0 && row < static_cast<int32_t>(entries_.size()) && entries_[static_cast<size_t>(row)].folder) {
        chosen = FRef<FNPath>::adopt(pathFor(entries_[static_cast<size_t>(row)].name, FPath::kFolder));
        if (!chosen)
            return false;
    }
    auto* path = new FNPath(fullPathOf(*chosen).c_str(), FPath::kFolder);
    selector_->addSelected(path);
    selector_->notify("OkClicked", "SelectedPath", path);
    finish();
    return true;
}

bool UFileSelectorDialog::createFolder(const char* name)
{
    const std::string text = name ? name : "";
    if (text.empty())
        return false;
    if (text.find('/') != std::string::npos || text == "." || text == "..") {
        refuse(gInvalidText.getText(), text);
        return false;
    }
    FRef<FNPath> path = FRef<FNPath>::adopt(pathFor(text, FPath::kFolder));
    if (!path)
        return false;
    if (gNativeFileSystem->exists(path.get())) {
        refuse(gExistsText.getText(), fullPathOf(*path));
        return false;
    }
    if (!gNativeFileSystem->createFolder(path.get()) || !gNativeFileSystem->folderExists(path.get())) {
        refuse(gInvalidText.getText(), fullPathOf(*path));
        return false;
    }
    justCreated_ = true;
    return showFolder(*path);
}

void UFileSelectorDialog::askCreateFolder()
{
    CmCString name;
    const std::string prompt = std::string(gInFolderText.getText()) + " " + fullPathOf(*folder_);
    if (UCommonDialog::askText(gCreateText.getText(), prompt.c_str(), nullptr, name, false))
        createFolder(name.getText());
}

void UFileSelectorDialog::finish()
{
    accepted_ = true;
    close();
}
