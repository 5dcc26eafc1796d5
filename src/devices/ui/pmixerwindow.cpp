// The mixer window: the row of strips following its device, their numbers, the window's size limits
// and the group commands.
#include "devices/ui/pmixerwindow.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

#include "devices/pchannel.h"
#include "devices/ui/pchannelview.h"
#include "frame/base/fcast.h"
#include "frame/base/fclass.h"
#include "frame/base/fmessage.h"
#include "frame/base/fmessageids.h"
#include "frame/graphed/actions/gaction.h"
#include "frame/gui/core/udesktop.h"
#include "frame/gui/core/uscrollview.h"
#include "frame/gui/skinned/urowcolumn.h"

OX_REGISTER_CLASS(PMixerWindow, 0)

namespace {

constexpr int32_t kScrollFlags = UScrollView::kHorizontalBar | UScrollView::kNoBackground;
constexpr int32_t kScrollInset = 16;

uint32_t numberOf(const PChannel* channel) { return uint32_t(channel->getChannelId()); }

} // namespace

PMixerWindow::PMixerWindow(const URect& rect, int32_t style, PMixerDevice* device)
    : UDocWindow(rect, style, nullptr), device_(device)
{
    if (device_)
        device_->addDependent(this);
    const URect area(0, 0, getWidth(), getHeight());
    row_ = new URowColumn(area, URowColumn::kHorizontal);
    scroll_ = new UScrollView(area, kScrollFlags, row_, kScrollInset);
    addView(scroll_);
    viewMaster_.setTarget(this, 0);
}

PMixerWindow::PMixerWindow(const PMixerWindow& other) : UDocWindow(other), PMixerWindowLink(other) {}

PMixerWindow::~PMixerWindow()
{
    for (PChannel* channel : channels_)
        channel->removeDependent(this);
    if (device_)
        device_->removeDependent(this);
    viewMaster_.setTarget(nullptr, 0);
}

UValue* PMixerWindow::getViewMasterValue()
{
    viewMaster_.setTarget(this, 0);
    return &viewMaster_;
}

bool PMixerWindow::isListed(const PChannel* channel) const
{
    return std::find(channels_.begin(), channels_.end(), channel) != channels_.end();
}

void PMixerWindow::unlist(PChannel* channel)
{
    auto it = std::find(channels_.begin(), channels_.end(), channel);
    if (it != channels_.end())
        channels_.erase(it);
}

UView* PMixerWindow::createStrip(PChannel* channel)
{
    return fCast<UView>(channel->createEditor(PChannelStrip::kStripKind));
}

UView* PMixerWindow::addChannel(PChannel* channel)
{
    if (!channel || !accepts(channel) || !row_)
        return nullptr;
    UView* strip = createStrip(channel);
    if (!strip)
        return nullptr;
    channel->addDependent(this);
    // After every listed channel of an equal or smaller number.
    auto place = std::find_if(channels_.begin(), channels_.end(),
                              [channel](PChannel* listed) { return numberOf(listed) > numberOf(channel); });
    const auto index = int32_t(place - channels_.begin());
    channels_.insert(place, channel);
    if (auto* view = fCast<PChannelView>(strip))
        view->setChannel(channel);
    row_->insertViewAt(strip, index);
    return strip;
}

std::vector<UView*> PMixerWindow::rowViews() const { return row_ ? row_->listChildren() : std::vector<UView*>(); }

PChannelView* PMixerWindow::findStrip(const PChannel* channel) const
{
    for (UView* view : rowViews())
        if (auto* strip = fCast<PChannelView>(view); strip && strip->getChannel() == channel)
            return strip;
    return nullptr;
}

int32_t PMixerWindow::countStrips() const { return row_ ? row_->getViewCount() : 0; }

PChannelView* PMixerWindow::getStripAt(int32_t index) const
{
    const std::vector<UView*> children = rowViews();
    return index >= 0 && index < int32_t(children.size()) ? fCast<PChannelView>(children[size_t(index)]) : nullptr;
}

bool PMixerWindow::removeStrip(PChannel* channel)
{
    if (channel)
        channel->removeDependent(this);
    return dropStrip(channel);
}

bool PMixerWindow::dropStrip(PChannel* channel)
{
    unlist(channel);
    if (countStrips() == 0)
        return false;
    if (PChannelView* strip = findStrip(channel)) {
        row_->removeView(strip);
        strip->release();
    }
    return true;
}

bool PMixerWindow::followDevice()
{
    bool changed = false;
    const int32_t count = device_->getChannelCount();
    const std::vector<UView*> row = rowViews();
    if (!row.empty()) {
        std::unordered_map<const PChannel*, PChannelView*> shown;
        for (UView* view : row)
            if (auto* strip = fCast<PChannelView>(view))
                shown.emplace(strip->getChannel(), strip);
        // The strips of the channels still shown, in the device's order.
        std::vector<UView*> kept;
        for (int32_t i = 0; i < count; ++i) {
            PChannel* channel = device_->getChannel(i);
            auto found = channel ? shown.find(channel) : shown.end();
            if (found != shown.end() && accepts(channel))
                kept.push_back(found->second);
        }
        // Only a row out of line is taken apart and put together again.
        if (kept != row) {
            // Taking a view out of the row keeps its reference: the row gives it back below.
            for (UView* strip : kept)
                row_->removeView(strip);
            for (UView* left : rowViews())
                if (auto* strip = fCast<PChannelView>(left))
                    (void)removeStrip(strip->getChannel());
            for (size_t i = 0; i < kept.size(); ++i)
                row_->insertViewAt(kept[i], int32_t(i));
            channels_.clear();
            for (UView* strip : kept)
                channels_.push_back(static_cast<PChannelView*>(strip)->getChannel());
            changed = true;
        }
    }
    std::unordered_set<const PChannel*> listed(channels_.begin(), channels_.end());
    for (int32_t i = 0; i < count; ++i) {
        PChannel* channel = device_->getChannel(i);
        if (channel && !listed.count(channel) && accepts(channel) && addChannel(channel))
            changed = true;
    }
    return changed;
}

void PMixerWindow::update(CmObject* sender, int32_t code)
{
    if (!sender || sender != device_) {
        if (code != 2)
            return; // the channels' other notices are their strips' business
        // Found by address: a channel telling that it goes is no longer known as a channel.
        PChannel* channel = nullptr;
        for (PChannel* listed : channels_)
            if (static_cast<CmObject*>(listed) == sender)
                channel = listed;
        if (channel) {
            // A channel that is going is asked nothing: its dependents go with it.
            (void)dropStrip(channel);
            updateSizeLimits();
            numberStrips();
        }
        return;
    }
    if (code == 2) {
        // The device is going: nothing of it is shown any more.
        for (PChannel* channel : std::vector<PChannel*>(channels_))
            (void)removeStrip(channel);
        device_->removeDependent(this);
        device_ = nullptr;
        return;
    }
    row_->setLayoutSuspended(true);
    const bool changed = followDevice();
    row_->setLayoutSuspended(false);
    if (!changed)
        return;
    row_->layoutChildren();
    updateSizeLimits();
    numberStrips();
    (void)paint(true);
}

void PMixerWindow::sizeChanged(const URect& oldClientRect)
{
    UDocWindow::sizeChanged(oldClientRect);
    if (!scroll_)
        return;
    const int32_t left = scroll_->getSize().left;
    (void)scroll_->setSize(URect(left, 0, std::max(left, getWidth()), getHeight()), true);
}

void PMixerWindow::updateSizeLimits()
{
    const int32_t left = scroll_ ? scroll_->getSize().left : 0;
    const int32_t width = left + (row_ ? row_->getSize().getWidth() : 0);
    const int32_t height = getHeight();
    const URect screen = UDesktop::getScreenBounds();
    setMaxSize(URect(0, 0, std::min(screen.getWidth(), width), height));
    (void)setSizeLimits(URect(left, height, width, height));
}

void PMixerWindow::numberStrips()
{
    int32_t number = 0;
    for (UView* view : rowViews())
        if (auto* strip = fCast<PChannelStrip>(view))
            strip->setChannelNumber(number++);
}

int32_t PMixerWindow::handleMessage(FMessage& message)
{
    if (!message.isId(kActionExecute) && !message.isId(kActionQueryState))
        return UDocWindow::handleMessage(message);
    auto* action = fCast<GAction>(message.getObject("Action"));
    if (!action || action->getCategory().compare("Edit") != 0)
        return 0;
    const bool execute = message.isId(kActionExecute);
    if (action->getName().compare("Group") == 0) {
        if (execute && device_)
            device_->groupSelectedChannels();
        return 1;
    }
    if (action->getName().compare("Ungroup") == 0) {
        if (execute && device_)
            device_->ungroupSelectedChannels();
        return 1;
    }
    return 0;
}
