// The control strip's "View Options" menu.
#include "trackmixer/ui/ptrackmixerwindowmenuvalue.h"

#include "frame/base/fclass.h"
#include "frame/gui/core/umenu.h"
#include "trackmixer/ui/ptrackmixeredit.h"
#include "frame/gui/core/umenuitem.h"

OX_UNREGISTERED_CLASS(PTrackMixerWindowMenuValue)

namespace {

void retainEach(std::initializer_list<UValue*> values)
{
    for (UValue* value : values)
        if (value)
            value->retain();
}

void releaseEach(std::initializer_list<UValue*> values)
{
    for (UValue* value : values)
        if (value)
            value->release();
}

using trackmixeredit::tr;

} // namespace

PTrackMixerWindowMenuValue::PTrackMixerWindowMenuValue(UMenu* menu, UValue* extended, UValue* viewType, UValue* filter)
    : UMenuValue(menu, true), extended_(extended), viewType_(viewType), filter_(filter)
{
    retainEach({extended_, viewType_, filter_});
}

PTrackMixerWindowMenuValue::PTrackMixerWindowMenuValue(const PTrackMixerWindowMenuValue& other)
    : UMenuValue(other), extended_(other.extended_), viewType_(other.viewType_), filter_(other.filter_)
{
    retainEach({extended_, viewType_, filter_});
}

PTrackMixerWindowMenuValue::~PTrackMixerWindowMenuValue() { releaseEach({extended_, viewType_, filter_}); }

void PTrackMixerWindowMenuValue::menuChanged()
{
    UMenu* menu = getMenu();
    if (!menu)
        return;
    (void)menu->removeAllItems();
    (void)menu->addItem(tr("Narrow"), kFirstViewType);
    (void)menu->addItem(tr("Wide"), kFirstViewType + 1);
    (void)menu->addItem("~-~");
    const char* const filters[kFilterCount] = {"Disk", "Groups", "ZRTi", "ReWire", "MIDI", "Hideable"};
    for (int32_t i = 0; i < kFilterCount; ++i)
        (void)menu->addItem(tr(filters[i]), kFirstFilter + i);
    // The view types are chosen, never shown as checked.
    for (int32_t tag = kFirstViewType; UMenuItem* item = menu->findItemByTag(tag); ++tag)
        item->setChecked(false);
    const int32_t flags = filter_ ? filter_->getValue() : 0;
    for (int32_t i = 0; i < 32; ++i) {
        UMenuItem* item = menu->findItemByTag(kFirstFilter + i);
        if (!item)
            break;
        item->setChecked((flags >> i) & 1);
    }
    silently([this] { setValue(0); });
    updateRange();
}
