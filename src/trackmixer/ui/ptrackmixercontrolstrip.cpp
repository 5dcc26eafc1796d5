// The track mixer's control strip: its values, the skin's names for them and what their changes do.
#include "trackmixer/ui/ptrackmixercontrolstrip.h"

#include <climits>
#include <cstring>

#include "frame/base/fcast.h"
#include "frame/base/fclass.h"
#include "frame/base/fmessage.h"
#include "frame/base/fmessageids.h"
#include "frame/base/fmessenger.h"
#include "frame/gui/core/umenu.h"
#include "trackmixer/ui/ptrackmixeredit.h"
#include "frame/gui/skinned/upresetlistvalue.h"
#include "frame/gui/skins/uiwizard.h"
#include "frame/values/ustringvalue.h"
#include "trackmixer/ptrackmixerattributesset.h"
#include "trackmixer/ptrackmixerdevice.h"
#include "trackmixer/ui/ptrackmixerwindowmenuvalue.h"

OX_REGISTER_CLASS(PTrackMixerControlStrip, 0)

namespace {

constexpr const char* kTemplate = "TrackMixerControlStrip";
constexpr int32_t kWindowMenuTag = int32_t(trackmixerkeys::fourCC("vwmn"));
constexpr int32_t kFilterTag = int32_t(trackmixerkeys::kDisplayFilter);
constexpr int32_t kViewSetsTag = int32_t(trackmixerkeys::fourCC("vSet"));

using trackmixeredit::tr;

UStringListValue* makeList(const char* first, const char* second)
{
    auto* list = new UStringListValue;
    list->addString(tr(first));
    list->addString(tr(second));
    return list;
}

// The skin's names of the view-type buttons and the filter switches, by index.
constexpr const char* kViewTypeButtonNames[] = {"windowExtViewNarrowType", "windowExtViewWideType",
                                                "windowExtViewInsertType", "windowExtViewEQType",
                                                "windowExtViewEQ2Type",    "windowExtViewSendType",
                                                "windowExtViewSend2Type"};
constexpr const char* kFilterButtonNames[] = {"displayFilterDisk",   "displayFilterGroup", "displayFilterZRTi",
                                              "displayFilterReWire", "displayFilterMIDI"};

} // namespace

PTrackMixerControlStrip::PTrackMixerControlStrip() : UBaseView(URect(0, 0, kWidth, kHeight), 0, nullptr) {}

PTrackMixerControlStrip::PTrackMixerControlStrip(PTrackMixerDevice* device, UValue* extended, UPresetListValue* viewSets)
    : UBaseView(URect(0, 0, kWidth, kHeight), 0, nullptr), device_(device), viewSets_(viewSets)
{
    viewType_ = makeList("Narrow", "Wide");
    viewType_->setValue(4); // the range keeps it at "Wide"
    viewType_->setTarget(this, kViewTypeTag);
    filter_ = new UIntValue(0, INT_MAX);
    filter_->setValue(INT_MAX);
    filter_->setTarget(this, kFilterTag);
    if (extended) {
        extended_ = extended;
        extended_->retain();
        extended_->addDependent(this);
    } else {
        extended_ = makeList("Normal", "Extended");
        extended_->setTarget(this, kExtendedTag);
        ownExtended_ = true;
    }
    auto* menu = new UMenu(tr("View Options"));
    windowMenu_ = new PTrackMixerWindowMenuValue(menu, extended_, viewType_, filter_);
    menu->release(); // the value holds it
    windowMenu_->setTarget(this, kWindowMenuTag);
    for (int32_t i = 0; i < kViewTypeButtons; ++i) {
        viewTypeButtons_[i] = new UValue;
        viewTypeButtons_[i]->setTarget(this, kFirstViewTypeButton + i);
    }
    for (int32_t i = 0; i < kFilterButtons; ++i) {
        filterButtons_[i] = new UValue;
        filterButtons_[i]->setValue(1);
        filterButtons_[i]->setTarget(this, kFirstFilterButton + i);
    }
    viewSetsButton_ = new UValue;
    viewSetsButton_->setTarget(this, kViewSetsTag);
    if (viewSets_)
        viewSets_->retain();
    rebuild();
}

PTrackMixerControlStrip::~PTrackMixerControlStrip()
{
    if (extended_ && !ownExtended_)
        extended_->removeDependent(this);
    auto drop = [](UValue* value) {
        if (!value)
            return;
        value->setTarget(nullptr, 0);
        value->release();
    };
    drop(windowMenu_);
    drop(viewType_);
    if (ownExtended_)
        drop(extended_);
    else if (extended_)
        extended_->release();
    drop(filter_);
    for (UValue* value : viewTypeButtons_)
        drop(value);
    for (UValue* value : filterButtons_)
        drop(value);
    drop(viewSetsButton_);
    if (viewSets_)
        viewSets_->release();
}

UValue* PTrackMixerControlStrip::getFilterButton(int32_t bit) const
{
    return bit >= 0 && bit < kFilterButtons ? filterButtons_[bit] : nullptr;
}

UValue* PTrackMixerControlStrip::getViewTypeButton(int32_t index) const
{
    return index >= 0 && index < kViewTypeButtons ? viewTypeButtons_[index] : nullptr;
}

void PTrackMixerControlStrip::rebuild()
{
    for (UView* child : listChildren()) {
        removeView(child);
        child->release();
    }
    UIWizard* wizard = UIWizard::getInstance();
    if (UView* content = wizard ? wizard->createView(kTemplate, this, nullptr) : nullptr) {
        content->autoSize(0, 0);
        addView(content);
        autoSize(0, 0);
    }
}

UValue* PTrackMixerControlStrip::getValue(const char* name)
{
    if (!name || !filter_)
        return nullptr;
    if (std::strcmp(name, "viewSets") == 0)
        return viewSetsButton_;
    if (std::strcmp(name, "windowViewMenu") == 0)
        return windowMenu_;
    if (std::strcmp(name, "windowExtViewType") == 0)
        return viewType_;
    for (int32_t i = 0; i < int32_t(std::size(kViewTypeButtonNames)); ++i)
        if (std::strcmp(name, kViewTypeButtonNames[i]) == 0)
            return viewTypeButtons_[i];
    if (std::strcmp(name, "displayFilter") == 0)
        return filter_;
    for (int32_t i = 0; i < int32_t(std::size(kFilterButtonNames)); ++i)
        if (std::strcmp(name, kFilterButtonNames[i]) == 0)
            return filterButtons_[i];
    return device_ ? device_->getValue(name) : nullptr;
}

bool PTrackMixerControlStrip::hasFlag(const char* name)
{
    if (name && std::strcmp(name, "extended") == 0)
        return false;
    return device_ && device_->hasFlag(name);
}

UView* PTrackMixerControlStrip::createView(UIViewTemplate* description, void* context)
{
    return device_ ? device_->createView(description, context) : nullptr;
}

void PTrackMixerControlStrip::flipFilterBit(int32_t bit)
{
    filter_->setUserValue(filter_->getValue() ^ (1 << bit));
}

void PTrackMixerControlStrip::showViewSetMenu()
{
    if (!viewSets_)
        return;
    UMenu* menu = viewSets_->buildMenu();
    if (!menu)
        return;
    (void)menu->addItem("~-~");
    (void)menu->addItem(tr("Add"), kAddViewSet, this);
    (void)menu->addItem(tr("Remove"), kRemoveViewSet, this);
    UPoint corner(0, getHeight());
    (void)menu->popup(localToScreen(corner));
    menu->release();
}

void PTrackMixerControlStrip::update(CmObject* sender, int32_t code)
{
    auto* value = fCast<UValue>(sender);
    if (!value || code != 1)
        return;
    const int32_t tag = value->getTag();
    if (value == viewType_) {
        if (UView* window = getWindow())
            FMessenger::postMessage(window, new FMessage("Change Channel Style"));
    } else if (value == filter_) {
        for (int32_t i = 0; i < kFilterButtons; ++i)
            filterButtons_[i]->setValue((filter_->getValue() >> i) & 1);
    } else if (value == viewSetsButton_) {
        if (value->getValue() != 0)
            showViewSetMenu();
    } else if (value == windowMenu_) {
        const int32_t chosen = value->getValue();
        if (chosen >= kFirstViewTypeButton && chosen < kFirstViewTypeButton + 100)
            viewType_->setUserValue(chosen - kFirstViewTypeButton);
        else if (chosen >= kFirstFilterButton && chosen < kFirstFilterButton + kFilterButtons)
            flipFilterBit(chosen - kFirstFilterButton);
    } else if (tag >= kFirstFilterButton && tag < kFirstFilterButton + kFilterButtons && value->getTarget() == this) {
        // The switch shows the bit again once the filter has flipped it.
        flipFilterBit(tag - kFirstFilterButton);
    } else if (tag >= kFirstViewTypeButton && tag < kFirstViewTypeButton + kViewTypeButtons &&
               value->getTarget() == this) {
        viewType_->setUserValue(tag - kFirstViewTypeButton);
        value->setValue(0);
    }
}

int32_t PTrackMixerControlStrip::handleMessage(FMessage& message)
{
    if (!message.isId(FMessageId::kMenuItem))
        return 0;
    if (viewSets_) {
        const int32_t tag = message.getInt("Tag");
        if (tag == kAddViewSet)
            (void)viewSets_->storePreset();
        else if (tag == kRemoveViewSet)
            (void)viewSets_->removePreset();
    }
    return 1;
}
