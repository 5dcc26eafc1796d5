// A track mixer strip's "View Options" menu.
#include "trackmixer/ui/ptrackmixerviewmenuvalue.h"

#include "frame/base/fclass.h"
#include "frame/base/utranslator.h"
#include "frame/gui/core/umenu.h"
#include "frame/gui/core/umenuitem.h"
#include "trackmixer/ptrackmixerattributesset.h"

OX_UNREGISTERED_CLASS(PTrackMixerViewMenuValue)

PTrackMixerViewMenuValue::PTrackMixerViewMenuValue(UMenu* menu, UValue* viewTypes, UValue* hide)
    : UMenuValue(menu, true), viewTypes_(viewTypes), hide_(hide)
{
    viewTypes_->retain();
    hide_->retain();
}

PTrackMixerViewMenuValue::PTrackMixerViewMenuValue(const PTrackMixerViewMenuValue& other)
    : UMenuValue(other), viewTypes_(other.viewTypes_), hide_(other.hide_)
{
    if (viewTypes_)
        viewTypes_->retain();
    if (hide_)
        hide_->retain();
}

PTrackMixerViewMenuValue::~PTrackMixerViewMenuValue()
{
    if (viewTypes_)
        viewTypes_->release();
    if (hide_)
        hide_->release();
}

void PTrackMixerViewMenuValue::setText(const char* text)
{
    if (viewTypes_)
        viewTypes_->setText(text);
}

void PTrackMixerViewMenuValue::menuChanged()
{
    UMenu* menu = getMenu();
    if (!menu || !viewTypes_ || !hide_)
        return;
    (void)menu->removeAllItems();
    for (int32_t i = 0; i <= viewTypes_->getMax(); ++i) {
        CmCString text;
        viewTypes_->getTextForValue(i, text);
        if (UMenuItem* item = menu->addItem(text.getText(), i))
            item->setChecked(i == viewTypes_->getValue());
    }
    (void)menu->addItem("~-~");
    if (UMenuItem* item = menu->addItem(UTranslator::get().translate("Hideable"), int32_t(trackmixerkeys::kHide)))
        item->setChecked(hide_->getValue() != 0);
    updateRange();
    silently([this] { setValue(kNoItem); });
}
