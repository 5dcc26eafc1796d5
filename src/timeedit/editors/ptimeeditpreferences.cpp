// PTimeEditController's preferences shared by all editors ("Stationary Cursors", "Colorize Event
// Background", "Quick Zoom"), registered with the preference manager at start-up with the default keys.
#include "frame/base/fcast.h"
#include "frame/base/finitializer.h"
#include "frame/base/utranslator.h"
#include "frame/graphed/app/gprefboolvalue.h"
#include "frame/graphed/app/gpreference.h"
#include "frame/gui/core/udesktop.h"
#include "frame/gui/core/uview.h"
#include "frame/gui/core/uwindow.h"
#include "frame/values/uvalue.h"
#include "timeedit/editors/ptimeeditcontroller.h"

namespace {

bool stationaryCursors = false;
bool colorizeEventBackground = true;
bool quickZoom = false;

UTranslatableString stationaryTitle("Stationary Cursors");
UTranslatableString colorizeTitle("Colorize Event Background");
UTranslatableString quickZoomTitle("Quick Zoom");
UTranslatableString transportPage("Transport");
UTranslatableString eventDisplayPage("Event Display");

constexpr const char* kTimeEditPreferencesSection = "PTimeEditor";

// Groups of the pages: "Edit" on "Transport"; "General" and "Zoom" on "Event Display".
constexpr int32_t kEditGroup = 0;
constexpr int32_t kTimeEditPreferencesGeneralGroup = 0;
constexpr int32_t kZoomGroup = 1;

// Redraws a window whose controller is a time editor; goes on to the next window.
bool invalidateWindow(UWindow* window, const void*)
{
    USkinDelegate* controller = window ? window->getController() : nullptr;
    if (controller && fCast<PTimeEditController>(controller->getOwner()))
        window->invalidate();
    return false;
}

// Load (0): the preference shows the flag. A change: the flag follows, and event views draw anew
// when it really changed.
void colorizeChanged(GPreferenceValue* preference, UValue* value, int32_t direction)
{
    (void)preference;
    if (!value)
        return;
    if (direction == 0) {
        value->setValue(colorizeEventBackground ? 1 : 0);
        return;
    }
    const bool before = colorizeEventBackground;
    colorizeEventBackground = value->getValue() != 0;
    if (before != colorizeEventBackground)
        PTimeEditController::invalidateAllEditors();
}

bool startTimeEditPreferences() { return PTimeEditController::registerPreferences(); }

FInitializer timeEditPreferences(startTimeEditPreferences, "PTimeEditController");

} // namespace

bool PTimeEditController::isStationaryCursors() { return stationaryCursors; }
void PTimeEditController::setStationaryCursors(bool on) { stationaryCursors = on; }
bool PTimeEditController::isColorizeEventBackground() { return colorizeEventBackground; }
void PTimeEditController::setColorizeEventBackground(bool on) { colorizeEventBackground = on; }
bool PTimeEditController::isQuickZoom() { return quickZoom; }

void PTimeEditController::invalidateAllEditors()
{
    if (UDesktop* desktop = UDesktop::get())
        (void)desktop->findWindowBy(invalidateWindow, nullptr);
}

bool PTimeEditController::registerPreferences()
{
    registerDefaultKeyCommands();
    GPreferenceManager* manager = GPreferenceManager::get();
    if (!manager)
        return true;
    struct Entry {
        UTranslatableString* title;
        const char* key;
        bool* flag;
        UTranslatableString* page;
        int32_t group;
        bool colorize;
    };
    const Entry entries[] = {
        {&stationaryTitle, "Stationary Cursors", &stationaryCursors, &transportPage, kEditGroup, false},
        {&colorizeTitle, "Colorize Event Background", &colorizeEventBackground, &eventDisplayPage, kTimeEditPreferencesGeneralGroup, true},
        {&quickZoomTitle, "Quick Zoom", &quickZoom, &eventDisplayPage, kZoomGroup, false},
    };
    for (const Entry& entry : entries) {
        if (manager->find(kTimeEditPreferencesSection, entry.key))
            continue;
        auto* preference = new GPrefBoolValue(entry.title, entry.flag);
        preference->setGroup(entry.group);
        if (entry.colorize)
            preference->setCallback(colorizeChanged, 0);
        preference->setStorageKey(kTimeEditPreferencesSection, entry.key);
        manager->addPreference(preference, entry.page->getText(), 0);
    }
    return true;
}
