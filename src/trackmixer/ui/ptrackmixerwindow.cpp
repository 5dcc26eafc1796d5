// The track mixer window: its construction from the device and the set, following the set, the
// display filter and the selection, the master strip, and the window state.
#include "trackmixer/ui/ptrackmixerwindow.h"

#include <algorithm>
#include <climits>

#include "frame/base/fcast.h"
#include "frame/base/fclass.h"
#include "frame/base/fdependencies.h"
#include "frame/base/fmessage.h"
#include "frame/base/fmessenger.h"
#include "frame/base/utranslator.h"
#include "frame/gui/core/ubrush.h"
#include "frame/gui/core/udesktop.h"
#include "frame/gui/core/uscheme.h"
#include "frame/gui/core/uscrollview.h"
#include "frame/gui/skinned/upresetlistvalue.h"
#include "frame/gui/skinned/urowcolumn.h"
#include "frame/storage/fattributes.h"
#include "trackmixer/ptrackmixerchannelfilter.h"
#include "trackmixer/ptrackmixerdevice.h"
#include "trackmixer/ui/ptrackmixerchannelstrip.h"
#include "trackmixer/ui/ptrackmixercontrolstrip.h"
#include "zrtmixer/ui/zrtmasterstrip.h"
#include "zrtmixer/zrtmixerdevice.h"

OX_REGISTER_CLASS(PTrackMixerWindow, 0)

namespace {

constexpr int32_t kAttachRight = 0x400;
constexpr int32_t kAttachBottom = 0x800;

URect initialFrame()
{
    UScheme* scheme = UScheme::getDefaultScheme();
    return URect(100, 100, 756, 440 + (scheme ? scheme->getMetric(6) : 0));
}

} // namespace

PTrackMixerWindow::PTrackMixerWindow(PTrackMixerDevice* device, PTrackMixerAttributesSet* set)
    : PMixerWindow(initialFrame(), kWindowStyle, device), set_(set)
{
    if (!device)
        return;
    if (set_) {
        // Held while the window lives: the device lets go of its sets when the studio closes.
        set_->retain();
        set_->addDependent(this);
        viewSets_ = set_->getViewSetValue();
        if (viewSets_)
            viewSets_->retain();
    }
    device->setWindow(this);
    setName(UTranslator::get().translate(device->getName().getText()));
    selectedChannel_ = fCast<UValue>(device->getParameter(PMixerDevice::kSelectedTag));
    if (selectedChannel_)
        selectedChannel_->addDependent(this);

    extendedView_ = new UValue;
    extendedView_->setTarget(this, kExtendedTag);
    controlStrip_ = new PTrackMixerControlStrip(device, extendedView_, viewSets_);
    displayFilter_ = controlStrip_->getValue("displayFilter");
    if (displayFilter_)
        displayFilter_->retain();
    else
        displayFilter_ = new UIntValue(0, INT_MAX);
    displayFilter_->addDependent(this);
    if (const PTrackMixerTable* table = deviceTable(false))
        displayFilter_->setUserValue(
            int32_t(PTrackMixerAttributesSet::getInt(table, trackmixerkeys::kDisplayFilter, trackmixerkeys::kAllKinds)));

    channelFilter_ = new PTrackMixerChannelFilter(set_);
    channelFilter_->setFlags(displayFilter_->getValue());
    setStripFilter(channelFilter_);

    addView(controlStrip_);
    const int32_t left = controlStrip_->getSize().right;
    (void)getScrollView()->setSize(URect(left, 0, std::max(left, getWidth()), getHeight()), false);
    if (UScheme* scheme = UScheme::getDefaultScheme()) {
        UColor back;
        if (scheme->findColor("trackControlBack", back))
            setBackgroundBrush(UBrush(back));
    }

    update(device, 1);
    const PTrackMixerTable* table = deviceTable(false);
    setScrollPosition(int32_t(PTrackMixerAttributesSet::getInt(table, trackmixerkeys::kScroll, 0)));
    device->setChannelMetersShown(true);
    updateSizeLimits();
    getViewMasterValue()->setUserValue(int32_t(PTrackMixerAttributesSet::getInt(table, trackmixerkeys::kMaster, 0)));
}

PTrackMixerWindow::~PTrackMixerWindow()
{
    PTrackMixerDevice* device = trackMixer();
    if (!device)
        return;
    if (set_)
        set_->removeDependent(this);
    if (viewSets_)
        viewSets_->release();
    if (set_)
        set_->setInt(device, trackmixerkeys::kScroll, getScrollPosition());
    if (masterStrip_)
        if (ZRTMixerDevice* audio = ZRTMixerDevice::getInstance())
            audio->setMasterMetersShown(false);
    device->setChannelMetersShown(false);
    device->setWindow(nullptr);
    if (extendedView_) {
        extendedView_->setTarget(nullptr, 0);
        extendedView_->release();
    }
    if (displayFilter_) {
        displayFilter_->removeDependent(this);
        displayFilter_->release();
    }
    if (selectedChannel_)
        selectedChannel_->removeDependent(this);
    setStripFilter(nullptr);
    delete channelFilter_;
    if (set_)
        set_->release();
}

PTrackMixerDevice* PTrackMixerWindow::trackMixer() const { return fCast<PTrackMixerDevice>(getDevice()); }

PTrackMixerTable* PTrackMixerWindow::deviceTable(bool create) const
{
    PTrackMixerDevice* device = trackMixer();
    return set_ && device ? set_->findTable(device, create) : nullptr;
}

UView* PTrackMixerWindow::createStrip(PChannel* channel)
{
    CmCString viewType;
    if (UValue* type = controlStrip_ ? controlStrip_->getValue("windowExtViewType") : nullptr)
        type->getText(viewType);
    const CmCString& name = channel->getName();
    return new PTrackMixerChannelStrip(URect(), name.getText() ? name.getText() : "", channel, set_, extendedView_,
                                       viewType.getText());
}

PTrackMixerChannelStrip* PTrackMixerWindow::findChannelStrip(const PChannel* channel) const
{
    return fCast<PTrackMixerChannelStrip>(findStrip(channel));
}

int32_t PTrackMixerWindow::getScrollPosition() const
{
    return getScrollView() ? getScrollView()->getHorizontalPosition() : 0;
}

void PTrackMixerWindow::setScrollPosition(int32_t position)
{
    if (getScrollView())
        getScrollView()->setHorizontalPosition(position);
}

void PTrackMixerWindow::updateSizeLimits()
{
    if (!controlStrip_)
        return;
    const int32_t bottom = controlStrip_->getSize().bottom;
    const int32_t master = masterStrip_ ? masterStrip_->getWidth() : 0;
    setMaxSize(URect(0, 0, UDesktop::getScreenBounds().getWidth(), bottom));
    (void)setSizeLimits(URect(controlStrip_->getWidth() + master, bottom, UDesktop::getScreenBounds().getWidth(), bottom));
}

void PTrackMixerWindow::showMasterStrip(int32_t mode)
{
    const bool wasShown = masterStrip_ != nullptr;
    ZRTMixerDevice* audio = ZRTMixerDevice::getInstance();
    UScrollView* scroll = getScrollView();
    if (masterStrip_ && mode != 1) {
        if (audio)
            audio->setMasterMetersShown(false);
        removeView(masterStrip_);
        const URect& frame = scroll->getSize();
        (void)scroll->setSize(URect(frame.left, frame.top, getWidth(), frame.bottom), true);
        masterStrip_->release();
        masterStrip_ = nullptr;
        updateSizeLimits();
    }
    if (audio && !masterStrip_ && (mode == 1 || (mode == 2 && wasShown))) {
        auto* strip = new ZRTMasterStrip(audio);
        audio->setMasterMetersShown(true);
        const URect& frame = scroll->getSize();
        const int32_t right = frame.right - strip->getWidth();
        (void)scroll->setSize(URect(frame.left, frame.top, right, frame.bottom), true);
        const int32_t bottom = controlStrip_ ? controlStrip_->getSize().bottom : getHeight();
        (void)strip->setSize(URect(right, bottom - strip->getHeight(), right + strip->getWidth(), bottom), false);
        strip->setAttachment(kAttachRight | kAttachBottom);
        addView(strip);
        masterStrip_ = strip;
    }
    updateSizeLimits();
}

void PTrackMixerWindow::applySet()
{
    PTrackMixerDevice* device = trackMixer();
    if (PTrackMixerTable* table = deviceTable(false)) {
        if (PTrackMixerAttributesSet::hasInt(table, trackmixerkeys::kDisplayFilter)) {
            // Quietly: the filter's own notice would write it back and re-apply the set again.
            displayFilter_->removeDependent(this);
            displayFilter_->setUserValue(int32_t(PTrackMixerAttributesSet::getInt(table, trackmixerkeys::kDisplayFilter, 0)));
            channelFilter_->setFlags(displayFilter_->getValue());
            displayFilter_->addDependent(this);
        }
        if (PTrackMixerAttributesSet::hasInt(table, trackmixerkeys::kMaster))
            getViewMasterValue()->setUserValue(int32_t(PTrackMixerAttributesSet::getInt(table, trackmixerkeys::kMaster, 0)));
        (void)table->setInt64(trackmixerkeys::kExtended, extendedView_->getValue());
    }
    for (UView* view : getRow()->listChildren())
        if (auto* strip = fCast<PTrackMixerChannelStrip>(view)) {
            FMessage check("Check View");
            (void)strip->handleMessage(check);
        }
    update(device, 1);
}

void PTrackMixerWindow::update(CmObject* sender, int32_t code)
{
    PTrackMixerDevice* device = trackMixer();
    if (code == 1 && sender && device) {
        if (sender == getViewMasterValue()) {
            showMasterStrip(getViewMasterValue()->getValue() != 0 ? 1 : 0);
            if (set_)
                set_->setInt(device, trackmixerkeys::kMaster, getViewMasterValue()->getValue());
        } else if (sender == displayFilter_) {
            if (set_) {
                set_->setInt(device, trackmixerkeys::kDisplayFilter, displayFilter_->getValue());
                set_->changed(1);
            }
        } else if (sender == selectedChannel_) {
            FMessage probe("Show Selected Channel");
            FMessenger::cancelMessages(this, &probe);
            FMessenger::postMessage(this, new FMessage("Show Selected Channel"));
        } else if (sender == set_) {
            applySet();
            return; // applySet ran the base update with the device
        }
    }
    PMixerWindow::update(sender, code);
}

bool PTrackMixerWindow::store(FAttributes& attributes)
{
    if (!PMixerWindow::store(attributes))
        return false;
    (void)attributes.setInt64("master", getViewMasterValue()->getValue());
    (void)attributes.setInt64("hPos", getScrollPosition());
    return true;
}

bool PTrackMixerWindow::restore(FAttributes& attributes)
{
    int64_t value = 0;
    if (attributes.getInt64("master", &value))
        getViewMasterValue()->setUserValue(int32_t(value));
    if (attributes.getInt64("hPos", &value))
        setScrollPosition(int32_t(value));
    FDependencies::flushDeferred();
    return PMixerWindow::restore(attributes);
}
