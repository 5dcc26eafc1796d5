// The user-interface preferences of the editing application: control modes, tips, drag delay,
// maximum undo, auto save and the start-up action, and the callback that moves their values.
#include <vector>

#include "frame/base/fclass.h"
#include "frame/base/utranslator.h"
#include "frame/graphed/actions/gactionprocessor.h"
#include "frame/graphed/app/gapplication.h"
#include "frame/graphed/app/gmaxundovalue.h"
#include "frame/graphed/app/gpreferencevalue.h"
#include "frame/gui/core/uctrler.h"
#include "frame/gui/skinned/ucontrolmodes.h"
#include "frame/values/ustringvalue.h"

OX_REGISTER_CLASS(GMaxUndoValue, 0)

bool GUserInterfaceSettings::showTips = true;
int32_t GUserInterfaceSettings::dragDelay = 0;

namespace {
UTranslatableString gKnobMode("Knob Mode");
UTranslatableString gCircular("Circular");
UTranslatableString gRelativeCircular("Relative Circular");
UTranslatableString gLinear("Linear");
UTranslatableString gSliderMode("Slider Mode");
UTranslatableString gJump("Jump");
UTranslatableString gTouch("Touch");
UTranslatableString gRamp("Ramp");
UTranslatableString gShowTips("Show Tips");
UTranslatableString gDragDelay("Drag Delay");
UTranslatableString gMaximumUndo("Maximum Undo");
UTranslatableString gAutoSave("Auto Save");
UTranslatableString gAutoSaveInterval("Auto Save Interval");
UTranslatableString gOnStartup("On Startup");
UTranslatableString gGuiPreferencesUserInterface("User Interface");
UTranslatableString gControls("Controls");
UTranslatableString gEditing("Editing");
UTranslatableString gMs("ms");
UTranslatableString gMinutes("min");
UTranslatableString gDoNothing("Do Nothing");
UTranslatableString gOpenLast("Open Last Project");
UTranslatableString gOpenDefault("Open Default Project");
UTranslatableString gShowOpen("Show Open Dialog");
UTranslatableString gShowTemplate("Show Template Dialog");
UTranslatableString gShowOptions("Show Open Options Dialog");

UStringListValue* choices(std::initializer_list<UTranslatableString*> texts)
{
    auto* value = new UStringListValue;
    for (UTranslatableString* text : texts)
        value->addString(text->getText());
    return value;
}
} // namespace

void GMaxUndoValue::getText(CmCString& out) const
{
    if (getValue() == getMax())
        out.assign("oo");
    else
        UIntValue::getText(out);
}

void GMaxUndoValue::setText(const char* text)
{
    if (text && *text >= '0' && *text <= '9')
        UIntValue::setText(text);
    else
        setValue(getMax());
}

void GApplication::registerPreferences(int32_t flags)
{
    GPreferenceManager* manager = GPreferenceManager::get();
    if (!manager)
        return;
    const std::vector<std::string> userInterface{gGuiPreferencesUserInterface.getText()};
    const std::vector<std::string> controls{gGuiPreferencesUserInterface.getText(), gControls.getText()};
    const std::vector<std::string> editing{gEditing.getText()};
    auto add = [&](int32_t flag, UTranslatableString& title, int32_t kind, UValue* value, int32_t id,
                   const char* key, bool stateName, const std::vector<std::string>& path, const char* sortKey,
                   UTranslatableString* unit) {
        if (!(flags & flag)) {
            if (value)
                value->release();
            return;
        }
        auto* preference = new GPreferenceValue(title.getText(), kind, value, nullptr, id);
        if (unit)
            preference->setUnitText(unit->getText());
        preference->setCallback(preferenceChanged, id);
        if (stateName)
            preference->setStateName(key);
        else
            preference->setDefaultsKey("GApplication", key);
        if (sortKey)
            preference->setSortKey(sortKey);
        manager->addPreference(preference, path, nullptr);
    };
    add(kKnobModePreference, gKnobMode, GPreferenceValue::kChoice, choices({&gCircular, &gRelativeCircular, &gLinear}),
        1005, "Knob Mode", false, controls, "z Controls", nullptr);
    add(kSliderModePreference, gSliderMode, GPreferenceValue::kChoice, choices({&gJump, &gTouch, &gRamp}), 1007,
        "Slider Mode", false, controls, "z Controls", nullptr);
    add(kShowTipsPreference, gShowTips, GPreferenceValue::kOnOff, nullptr, 1000, "Show Tips", false, userInterface,
        nullptr, nullptr);
    if (flags & kDragDelayPreference) {
        GUserInterfaceSettings::dragDelay = 200;
        if (UController* controller = UController::get())
            controller->setDragDelay(200);
    }
    add(kDragDelayPreference, gDragDelay, GPreferenceValue::kNumber, new UIntValue(0, 500), 1006, "Drag Delay", false,
        editing, nullptr, &gMs);
    add(kMaxUndoPreference, gMaximumUndo, GPreferenceValue::kNumber, new GMaxUndoValue, 1001, "Maximum Undo", false,
        userInterface, nullptr, nullptr);
    add(kAutoSavePreference, gAutoSave, GPreferenceValue::kOnOff, nullptr, 1002, "GApplication - AutosaveOnOff", true,
        userInterface, "autoSave", nullptr);
    add(kAutoSavePreference, gAutoSaveInterval, GPreferenceValue::kNumber, new UIntValue(1, 60), 1003,
        "GApplication - AutosaveInterval", true, userInterface, "autoSave", &gMinutes);
    GApplication* application = get();
    UStringListValue* startup = (application && application->getWindowMode() == 1)
                                    ? choices({&gOpenLast, &gOpenDefault, &gShowOpen, &gShowTemplate, &gShowOptions})
                                    : choices({&gDoNothing, &gOpenLast, &gOpenDefault, &gShowOpen, &gShowTemplate,
                                               &gShowOptions});
    add(kStartupPreference, gOnStartup, GPreferenceValue::kChoice, startup, 1004, "GApplication - StartupAction", true,
        userInterface, nullptr, nullptr);
}

void GApplication::preferenceChanged(GPreferenceValue*, UValue* value, int32_t apply)
{
    if (!value)
        return;
    GApplication* application = get();
    const int32_t v = value->getValue();
    switch (value->getTag()) {
    case 1000:
        if (apply)
            GUserInterfaceSettings::showTips = v != 0;
        else
            value->setValue(GUserInterfaceSettings::showTips ? 1 : 0);
        break;
    case 1001:
        if (apply)
            GActionProcessor::maxUndo = v == value->getMax() ? -1 : v;
        else
            value->setValue(GActionProcessor::maxUndo == -1 ? value->getMax() : GActionProcessor::maxUndo);
        break;
    case 1002:
        if (application) {
            if (apply)
                application->setAutoSave(v != 0);
            else
                value->setValue(application->isAutoSave() ? 1 : 0);
        }
        break;
    case 1003:
        if (application) {
            if (apply)
                application->setAutoSaveInterval(v * 60000);
            else
                value->setValue(application->getAutoSaveInterval() / 60000);
        }
        break;
    case 1004:
        if (application) {
            if (apply)
                application->setStartupAction(v);
            else
                value->setValue(application->getStartupAction());
        }
        break;
    case 1005:
        if (apply) {
            UControlModes::setKnobMode(int16_t(v));
            if (application)
                application->setKnobMode(v);
        } else {
            value->setValue(UControlModes::getKnobMode());
        }
        break;
    case 1006:
        if (apply) {
            GUserInterfaceSettings::dragDelay = v;
            if (UController* controller = UController::get())
                controller->setDragDelay(v);
        } else {
            value->setValue(GUserInterfaceSettings::dragDelay);
        }
        break;
    case 1007:
        if (apply)
            UControlModes::setSliderMode(int16_t(v));
        else
            value->setValue(UControlModes::getSliderMode());
        break;
    default:
        break;
    }
}
