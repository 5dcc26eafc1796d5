// The marker window's settings section and its defaults.
#include "marker/ui/pmarkersettings.h"

#include "frame/base/fcast.h"
#include "frame/base/fdefaultpool.h"
#include "frame/base/fdefaults.h"
#include "frame/base/finitializer.h"
#include "frame/base/utranslator.h"
#include "frame/gui/controls/ucolumnlist.h"
#include "frame/gui/core/upoint.h"

namespace {

UTranslatableString gMarkerSettingsId("ID");
UTranslatableString gPosition("Position");
UTranslatableString gMarkerSettingsEnd("End");
UTranslatableString gMarkerSettingsLength("Length");
UTranslatableString gDescription("Description");

constexpr int16_t kListFlags = 3;

FInitializer gMarkerSettingsStartup(&PMarkerSettings::initDefaults, "PMarkerWindow");

} // namespace

FDefaults* PMarkerSettings::getSection()
{
    FDefaultPool* pool = FDefaultPool::get();
    return pool ? pool->getSection(kSection, kVersion, true) : nullptr;
}

UColumnList* PMarkerSettings::createDefaultColumns()
{
    auto* columns = new UColumnList(kListFlags);
    columns->addColumn(15, "", 15, 1);
    columns->addColumn(30, gMarkerSettingsId.getText(), -1, 0);
    columns->addColumn(90, gPosition.getText(), -1, 0);
    columns->addColumn(90, gMarkerSettingsEnd.getText(), 50, 0);
    columns->addColumn(60, gMarkerSettingsLength.getText(), 50, 0);
    columns->addColumn(200, gDescription.getText(), 50, 0);
    return columns;
}

bool PMarkerSettings::initDefaults()
{
    FDefaults* section = getSection();
    if (!section)
        return true;
    if (!section->getObject("Location", "UPoint"))
        section->setObject("Location", new UPoint(600, 400));
    if (!section->getObject("Size", "UPoint"))
        section->setObject("Size", new UPoint(275, 205));
    if (!fCast<UColumnList>(section->getObject(kColumnsKey, "UColumnList")))
        section->setObject(kColumnsKey, createDefaultColumns());
    return true;
}

UColumnList* PMarkerSettings::copyColumns()
{
    FDefaults* section = getSection();
    auto* stored = section ? fCast<UColumnList>(section->getObject(kColumnsKey, "UColumnList")) : nullptr;
    return stored ? fCast<UColumnList>(stored->clone()) : nullptr;
}
