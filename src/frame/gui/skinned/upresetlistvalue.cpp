// Choosing, applying, storing, renaming and removing presets through the preset list value.
#include "frame/gui/skinned/upresetlistvalue.h"

#include <cstdio>
#include <deque>
#include <string>

#include "collect/cmarray.h"
#include "frame/base/fcast.h"
#include "frame/base/fclass.h"
#include "frame/base/fmessage.h"
#include "frame/base/fmessageids.h"
#include "frame/base/utranslator.h"
#include "frame/gui/controls/ualert.h"
#include "frame/gui/core/umenu.h"
#include "frame/gui/core/unewlayoutdialog.h"
#include "frame/gui/skinned/upresetmenubuilder.h"
#include "frame/storage/fattributes.h"
#include "frame/storage/fpresetlist.h"

OX_REGISTER_CLASS(UPresetListValue, 0)

namespace {
UTranslatableString gPresetNumberText("Preset %d");
UTranslatableString gPromptTitleText("Type In Preset Name");
UTranslatableString gPromptLabelText("Name");
UTranslatableString gOverwriteQuestionText("There already is a preset named\n\"%s\"!\nDo you want to overwrite it?");
UTranslatableString gReadOnlyText("There already is a preset named\n\"%s\"!\nIt is read only. You can not overwrite it!");
UTranslatableString gOverwriteText("Overwrite");
UTranslatableString gPresetListValueInvalidText("Preset is invalid!");
UTranslatableString gPresetListValueOkText("OK");
UTranslatableString gPresetListValueCancelText("Cancel");

// Until the common text question exists, the name dialog of the window layouts asks.
bool askWithNameDialog(const char* title, const char*, CmCString& text)
{
    std::string name = text.getText();
    if (!UNewLayoutDialog::ask(title, name))
        return false;
    text = name.c_str();
    return true;
}

UPresetListValue::TextPrompt gPrompt = askWithNameDialog;

std::string formatName(UTranslatableString& format, const char* name)
{
    const char* pattern = format.getText();
    const int size = std::snprintf(nullptr, 0, pattern, name);
    std::string text(static_cast<size_t>(size > 0 ? size : 0), '\0');
    std::snprintf(text.data(), text.size() + 1, pattern, name);
    return text;
}
} // namespace

std::vector<FPresetList*> presetListsInOrder(FPresetList* top)
{
    std::vector<FPresetList*> lists;
    if (!top)
        return lists;
    lists.push_back(top);
    for (size_t i = 0; i < lists.size(); ++i)
        for (int32_t s = 0; s < lists[i]->getSubListCount(); ++s)
            if (FPresetList* sub = lists[i]->getSubList(s))
                lists.push_back(sub);
    return lists;
}

UPresetListValue::TextPrompt UPresetListValue::setTextPrompt(TextPrompt prompt)
{
    TextPrompt previous = gPrompt;
    gPrompt = prompt ? prompt : askWithNameDialog;
    return previous;
}

UPresetListValue::UPresetListValue() { pointer_.setOwner(this); }

UPresetListValue::UPresetListValue(CmObject* preset, FPresetList* list, int16_t mode) : mode_(mode), list_(list)
{
    if (list_)
        list_->retainList();
    pointer_.setOwner(this);
    if (preset) {
        pointer_.set(preset, this);
        silently([&] { update(preset, 1); });
    }
}

UPresetListValue::UPresetListValue(CmObject* target, FPresetList* list, UPresetHandler* handler)
    : mode_(kHandler), target_(target), list_(list), handler_(handler)
{
    if (list_)
        list_->retainList();
    pointer_.setOwner(this);
}

UPresetListValue::UPresetListValue(const UPresetListValue& other)
    : UValue(other), index_(other.index_), mode_(other.mode_), target_(other.target_), list_(other.list_),
      handler_(other.handler_), nameProvider_(other.nameProvider_)
{
    if (list_)
        list_->retainList();
    pointer_.setOwner(this);
    if (other.pointer_.getPreset())
        pointer_.set(other.pointer_.getPreset(), this);
}

UPresetListValue::~UPresetListValue()
{
    pointer_.set(nullptr, nullptr);
    if (list_)
        list_->releaseList();
}

int32_t UPresetListValue::getMin() const { return isNotifying() ? -1 : 0; }

int32_t UPresetListValue::getMax() const
{
    if (!list_)
        return -1;
    if (list_->getSubListCount() == 0)
        return list_->getPresetCount() - 1;
    int32_t total = 0;
    for (FPresetList* list : presetListsInOrder(list_))
        total += list->getPresetCount();
    return total - 1;
}

void UPresetListValue::setValue(int32_t value)
{
    if (!isNotifying()) {
        index_ = value;
        return;
    }
    value = clamp(value);
    if (value == index_) {
        apply(); // choosing the selected preset again resets the owner to it
        return;
    }
    index_ = value;
    apply();
    changed(1);
}

bool UPresetListValue::locate(int32_t index, FPresetList*& list, int32_t& local) const
{
    if (index < 0 || !list_)
        return false;
    if (list_->getSubListCount() == 0 || index < list_->getPresetCount()) {
        if (index >= list_->getPresetCount())
            return false;
        list = list_;
        local = index;
        return true;
    }
    int32_t before = 0;
    for (FPresetList* each : presetListsInOrder(list_)) {
        const int32_t count = each->getPresetCount();
        if (index < before + count) {
            list = each;
            local = index - before;
            return true;
        }
        before += count;
    }
    return false;
}

int32_t UPresetListValue::offsetOf(FPresetList* list) const
{
    int32_t before = 0;
    for (FPresetList* each : presetListsInOrder(list_)) {
        if (each == list)
            return before;
        before += each->getPresetCount();
    }
    return -1;
}

void UPresetListValue::apply()
{
    FPresetList* list = nullptr;
    int32_t local = 0;
    if (!locate(index_, list, local))
        return;
    CmObject* object = list->getPresetObject(local);
    if (!object) {
        UAlert::show(gPresetListValueInvalidText.getText(), gPresetListValueOkText.getText());
        index_ = -1;
        changed(1);
        return;
    }
    const bool fileList = list->isFileList();
    if (handler_) {
        handler_->applyPresetObject(target_, object);
        if (fileList)
            object->release();
        return;
    }
    CmObject* current = pointer_.getPreset();
    if (!current) {
        if (fileList)
            object->release();
        return;
    }
    if (mode_ == kSnapshots) {
        if (FAttributes* snapshot = fCast<FAttributes>(object)) {
            // A snapshot the target cannot take in full still changes what it could take.
            (void)current->restore(*snapshot);
            current->changed(1);
        }
        if (fileList)
            object->release();
        return;
    }
    // The memory list keeps its own object; owners get a copy of it.
    CmObject* replacement = fileList ? object : object->clone();
    if (!replacement)
        return;
    pointer_.replacePreset(replacement, this);
    replacement->release();
}

void UPresetListValue::getText(CmCString& out) const
{
    if (index_ < 0) {
        out = "-";
        return;
    }
    FPresetList* list = nullptr;
    int32_t local = 0;
    std::string text;
    if (locate(index_, list, local)) {
        const char* name = list->getPresetName(local);
        text = name ? name : "";
    }
    if (text.empty()) {
        char number[64];
        std::snprintf(number, sizeof number, gPresetNumberText.getText(), index_ + 1);
        text = number;
    }
    if (list && list != list_)
        text = std::string(list->getName().getText()) + " - " + text;
    out = text.c_str();
}

void UPresetListValue::setText(const char* text)
{
    FPresetList* list = nullptr;
    int32_t local = 0;
    if (locate(index_, list, local) && list->renamePreset(local, text))
        changed(1);
}

int32_t UPresetListValue::handleMessage(FMessage& message)
{
    if (message.getId() == FMessageId::kMenuItem)
        setValue(message.getInt("Tag"));
    return 1;
}

void UPresetListValue::update(CmObject* sender, int32_t code)
{
    UValue::update(sender, code);
    if (!sender || sender != pointer_.getPreset() || !list_ || list_->isFileList() || mode_ == kSnapshots)
        return;
    CmArray objects;
    if (!list_->collectPresetObjects(objects))
        return;
    int32_t found = -1;
    for (int32_t i = 0; i < objects.getCount(); ++i)
        if (CmObject* each = objects.at(i); each && each->isEqual(sender)) {
            found = i;
            break;
        }
    if (found != index_) {
        index_ = found;
        changed(1);
    }
}

bool UPresetListValue::canModifySelected()
{
    FPresetList* list = nullptr;
    int32_t local = 0;
    return locate(index_, list, local) && list->isPresetModifiable(local);
}

bool UPresetListValue::askName(CmCString& name, const char* defaultText)
{
    name = defaultText ? defaultText : "";
    return gPrompt(gPromptTitleText.getText(), gPromptLabelText.getText(), name);
}

int32_t UPresetListValue::checkName(FPresetList* list, const char* name, bool overwriteAllowed)
{
    if (!name || !*name)
        return -3;
    int32_t match = -1;
    const CmCString wanted(name);
    for (int32_t i = 0; i < list->getPresetCount(); ++i) {
        const char* existing = list->getPresetName(i);
        if (existing && wanted.compare(existing) == 0) {
            match = i;
            break;
        }
    }
    if (match < 0)
        return -1;
    if (nameProvider_ || wanted.getLength() >= 256)
        return -2;
    if (overwriteAllowed && list->isPresetModifiable(match)) {
        const std::string question = formatName(gOverwriteQuestionText, name);
        return UAlert::show(question.c_str(), gOverwriteText.getText(), gPresetListValueCancelText.getText()) == 1 ? match : -2;
    }
    const std::string refusal = formatName(gReadOnlyText, name);
    return UAlert::show(refusal.c_str(), gPresetListValueOkText.getText(), gPresetListValueCancelText.getText()) == 1 ? -3 : -2;
}

bool UPresetListValue::storePreset()
{
    CmObject* current = pointer_.getPreset();
    FPresetList* list = nullptr;
    int32_t local = 0;
    const bool located = locate(index_, list, local);
    std::string defaultText;
    if (located && list->isPresetModifiable(local))
        if (const char* name = list->getPresetName(local))
            defaultText = name;
    if (!located)
        list = list_;
    if (!list)
        return false;

    CmCString name;
    int32_t overwrite = -1;
    for (;;) {
        if (nameProvider_) {
            if (!nameProvider_->getPresetName(current, name))
                return false;
        } else if (!askName(name, defaultText.c_str())) {
            return false;
        }
        const int32_t checked = checkName(list, name.getText(), true);
        if (checked == -2)
            return false;
        if (checked == -3) {
            if (nameProvider_)
                return false;
            continue;
        }
        overwrite = checked;
        break;
    }

    CmObject* object = nullptr;
    if (handler_) {
        object = handler_->createPresetObject(target_);
    } else if (current && mode_ == kSnapshots) {
        auto* snapshot = new FAttributes;
        if (current->store(*snapshot)) {
            object = snapshot;
        } else {
            snapshot->release();
            return false;
        }
    } else if (current) {
        object = list->isFileList() ? current : current->clone();
        if (object == current)
            current->retain();
    }
    if (!object)
        return false;

    // An overwrite replaces the settings in one step, so that a failed write keeps the old preset.
    const bool fileList = list->isFileList();
    int32_t added = -1;
    if (overwrite >= 0) {
        added = list->overwritePreset(overwrite, object) ? overwrite : -1;
        if (fileList || added < 0)
            object->release(); // a file list wrote it; a refusing memory list did not take it
    } else {
        added = list->addPreset(object, name.getText(), true, -1);
        if (fileList)
            object->release(); // the list wrote it (a memory list takes or drops it itself)
    }
    if (added < 0)
        return false;
    index_ = offsetOf(list) + added;
    changed(1);
    return true;
}

bool UPresetListValue::renamePreset()
{
    FPresetList* list = nullptr;
    int32_t local = 0;
    if (!locate(index_, list, local) || !list->isPresetModifiable(local))
        return false;
    const CmCString currentName(list->getPresetName(local));
    for (;;) {
        CmCString name;
        if (!askName(name, currentName.getText()))
            return false;
        if (name.compare(currentName) == 0)
            return true;
        const int32_t checked = checkName(list, name.getText(), false);
        if (checked == -2)
            return false;
        if (checked == -3)
            continue;
        if (!list->renamePreset(local, name.getText()))
            return false;
        changed(1);
        return true;
    }
}

bool UPresetListValue::removePreset()
{
    FPresetList* list = nullptr;
    int32_t local = 0;
    if (index_ < 0)
        return false;
    if (locate(index_, list, local))
        list->removePreset(local);
    setValue(-1);
    return true;
}

UMenu* UPresetListValue::buildMenu()
{
    UPresetMenuBuilder builder(list_, index_);
    return builder.buildMenu(nullptr, this);
}
