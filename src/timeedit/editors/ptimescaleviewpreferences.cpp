// The ruler's preference "Zoom while Locating in Time Scale", registered with the preference
// manager at start-up on the page "Transport".
#include "frame/base/finitializer.h"
#include "frame/base/utranslator.h"
#include "frame/graphed/app/gprefboolvalue.h"
#include "frame/graphed/app/gpreference.h"
#include "timeedit/editors/ptimescaleview.h"

namespace {

UTranslatableString zoomTitle("Zoom while Locating in Time Scale");
UTranslatableString timeScaleViewPreferencesTransportPage("Transport");

constexpr const char* kTimeScaleViewPreferencesSection = "PTimeScaleView";
constexpr const char* kKey = "Zoom while Locating in Time Scale";

bool gZoomWhileLocating = true;

bool registerRulerPreferences()
{
    GPreferenceManager* manager = GPreferenceManager::get();
    if (!manager || manager->find(kTimeScaleViewPreferencesSection, kKey))
        return true;
    auto* preference = new GPrefBoolValue(&zoomTitle, &gZoomWhileLocating);
    preference->setStorageKey(kTimeScaleViewPreferencesSection, kKey);
    manager->addPreference(preference, timeScaleViewPreferencesTransportPage.getText(), 0);
    return true;
}

FInitializer rulerPreferences(registerRulerPreferences, "PTimeScaleView");

} // namespace

bool PTimeScaleView::isZoomWhileLocating() { return gZoomWhileLocating; }
void PTimeScaleView::setZoomWhileLocating(bool on) { gZoomWhileLocating = on; }
