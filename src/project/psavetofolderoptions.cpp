// The options dialog of saving into a new folder: its values, their stored choices and its buttons.
#include "project/psavetofolderoptions.h"

#include <cstring>

#include "frame/base/fcast.h"
#include "frame/base/fdefaultpool.h"
#include "frame/base/fdefaults.h"
#include "frame/values/ustringvalue.h"
#include "frame/values/uvalue.h"

namespace {

constexpr const char* kMinimize = "minimize";
constexpr const char* kFreeze = "freeze";
constexpr const char* kRemoveUnused = "removeUnused";
constexpr const char* kName = "name";

FDefaults* saveToFolderOptionsSettings()
{
    FDefaultPool* pool = FDefaultPool::get();
    return pool ? pool->getSection(PSaveToFolderOptions::kSection, 0, true) : nullptr;
}

FRef<UValue> makeSwitch(FDefaults* stored, const char* key)
{
    FRef<UValue> value = FRef<UValue>::adopt(new UIntValue(0, 1));
    int32_t on = 0;
    if (stored && stored->findInt(key, &on))
        value->setValue(on ? 1 : 0);
    return value;
}

} // namespace

PSaveToFolderOptions::PSaveToFolderOptions() : UDialogController(kTemplate)
{
    FDefaults* stored = saveToFolderOptionsSettings();
    minimizeValue_ = makeSwitch(stored, kMinimize);
    freezeValue_ = makeSwitch(stored, kFreeze);
    pruneValue_ = makeSwitch(stored, kRemoveUnused);
    nameValue_ = FRef<UStringValue>::adopt(new UStringValue(""));
}

PSaveToFolderOptions::~PSaveToFolderOptions()
{
    if (cancelled_)
        return;
    if (FDefaults* stored = saveToFolderOptionsSettings()) {
        (void)stored->setInt(kMinimize, minimizeValue_->getValue());
        (void)stored->setInt(kFreeze, freezeValue_->getValue());
        (void)stored->setInt(kRemoveUnused, pruneValue_->getValue());
    }
}

UValue* PSaveToFolderOptions::getValue(const char* name)
{
    if (!name)
        return nullptr;
    if (std::strcmp(name, kMinimize) == 0)
        return minimizeValue_.get();
    if (std::strcmp(name, kFreeze) == 0)
        return freezeValue_.get();
    if (std::strcmp(name, kRemoveUnused) == 0)
        return pruneValue_.get();
    if (std::strcmp(name, kName) == 0)
        return nameValue_.get();
    return nullptr;
}

bool PSaveToFolderOptions::hasFlag(const char* name)
{
    return !(name && std::strcmp(name, "nameNeeded") == 0);
}

void PSaveToFolderOptions::update(CmObject* sender, int32_t code)
{
    auto* value = sender ? fCast<UValue>(sender) : nullptr;
    if (!value) {
        UDialogController::update(sender, code);
        return;
    }
    switch (value->getTag()) {
    case -1:
        closeDialog();
        break;
    case 1:
        if (*getName() == 0)
            break; // the dialog stays open until a name is typed
        cancelled_ = false;
        closeDialog();
        break;
    default:
        break;
    }
}

bool PSaveToFolderOptions::isMinimize() const { return minimizeValue_->getValue() != 0; }
bool PSaveToFolderOptions::isFreeze() const { return freezeValue_->getValue() != 0; }
bool PSaveToFolderOptions::isRemoveUnused() const { return pruneValue_->getValue() != 0; }

const char* PSaveToFolderOptions::getName() const
{
    const char* text = nameValue_->getString().getText();
    return text ? text : "";
}

void PSaveToFolderOptions::setName(const char* name) { nameValue_->setString(name ? name : ""); }
