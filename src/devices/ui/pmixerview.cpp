// Mixer views: the row of strips of a device's channels, and of the channels a mixer set shows.
#include "devices/ui/pmixerview.h"

#include <algorithm>

#include "devices/pmixerdevice.h"
#include "devices/pmixerset.h"
#include "devices/ui/pchannelview.h"
#include "frame/base/fcast.h"
#include "frame/base/fclass.h"
#include "frame/gui/core/uscrollview.h"
#include "frame/gui/skinned/urowcolumn.h"

OX_REGISTER_CLASS(PMixerView, 0)
OX_REGISTER_CLASS(PMixerSetView, 0)

namespace {

constexpr int32_t kViewScrollFlags = 0x51; // horizontal bar, border, no background
constexpr int32_t kViewScrollInset = 16;
constexpr int32_t kFollowAllSides = 0xF00;

} // namespace

PMixerView::PMixerView(const URect& rect, PMixerDevice* device) : UBaseView(rect, 0, nullptr), device_(device)
{
    if (device_)
        device_->addDependent(this);
    const int32_t w = getWidth();
    const int32_t h = getHeight();
    row_ = new URowColumn(URect(0, 0, w - 4, h - 4), URowColumn::kHorizontal);
    scroll_ = new UScrollView(URect(0, 0, w, h), kViewScrollFlags, row_, kViewScrollInset);
    (void)scroll_->setScrollSteps(kHorizontalStep, -1);
    scroll_->setAttachment(kFollowAllSides);
    addView(scroll_);
}

PMixerView::~PMixerView()
{
    for (PChannel* channel : channels_)
        channel->removeDependent(this);
    if (device_)
        device_->removeDependent(this);
}

bool PMixerView::isListed(const PChannel* channel) const
{
    return std::find(channels_.begin(), channels_.end(), channel) != channels_.end();
}

PChannel* PMixerView::listedSender(const CmObject* sender) const
{
    for (PChannel* channel : channels_)
        if (static_cast<const CmObject*>(channel) == sender)
            return channel;
    return nullptr;
}

std::vector<PChannel*> PMixerView::channelsOfStrips() const
{
    std::vector<PChannel*> shown;
    for (UView* view : row_ ? row_->listChildren() : std::vector<UView*>())
        if (auto* strip = fCast<PChannelView>(view))
            shown.push_back(strip->getChannel());
    return shown;
}

bool PMixerView::addStrip(PChannel* channel, int32_t index)
{
    if (!channel || !row_)
        return false;
    channel->addDependent(this);
    if (index >= 0 && index < int32_t(channels_.size()))
        channels_.insert(channels_.begin() + index, channel);
    else
        channels_.push_back(channel);
    const auto position = int32_t(std::find(channels_.begin(), channels_.end(), channel) - channels_.begin());
    auto* strip = fCast<UView>(channel->createEditor(PChannelStrip::kStripKind));
    if (!strip)
        return false;
    if (auto* view = fCast<PChannelView>(strip))
        view->setChannel(channel);
    // Channels listed without a strip take no place in the row.
    const std::vector<PChannel*> shown = channelsOfStrips();
    const auto stripsBefore = int32_t(std::count_if(channels_.begin(), channels_.begin() + position, [&shown](PChannel* c) {
        return std::find(shown.begin(), shown.end(), c) != shown.end();
    }));
    (void)row_->insertViewAt(strip, stripsBefore);
    return true;
}

bool PMixerView::removeStrip(PChannel* channel)
{
    if (channel)
        channel->removeDependent(this);
    auto it = std::find(channels_.begin(), channels_.end(), channel);
    if (it != channels_.end())
        channels_.erase(it);
    if (!row_ || row_->getViewCount() == 0)
        return false;
    for (UView* view : row_->listChildren())
        if (auto* strip = fCast<PChannelView>(view); strip && strip->getChannel() == channel) {
            row_->removeView(strip);
            strip->release();
            break;
        }
    return true;
}

void PMixerView::update(CmObject* sender, int32_t code)
{
    if (!sender)
        return;
    if (sender == device_) {
        if (code == 2) {
            for (PChannel* channel : std::vector<PChannel*>(channels_))
                (void)removeStrip(channel);
            device_->removeDependent(this);
            device_ = nullptr;
            return;
        }
        for (int32_t i = 0; i < device_->getChannelCount(); ++i)
            if (PChannel* channel = device_->getChannel(i); channel && !isListed(channel))
                (void)addStrip(channel, i);
        layoutChanged();
        return;
    }
    if (code == 2)
        if (PChannel* channel = listedSender(sender)) {
            // A channel that is going is asked nothing: its strip goes by address.
            channel->removeDependent(this);
            (void)removeStrip(channel);
            layoutChanged();
        }
}

// ---- Set views ----

PMixerSetView::PMixerSetView(const URect& rect, PMixerSet* set, PMixerDevice* device)
    : PMixerView(rect, device), set_(set)
{
    if (set_)
        set_->addDependent(this);
    update(device, 1);
}

PMixerSetView::~PMixerSetView()
{
    if (set_)
        set_->removeDependent(this);
}

bool PMixerSetView::channelForEntry(int32_t folder, int32_t index, int32_t, int32_t& channelIndex, bool&)
{
    channelIndex = index;
    for (int32_t f = 0; f < folder; ++f)
        channelIndex += set_->getFolderNumChannels(f);
    return getDevice() && channelIndex >= 0 && channelIndex < getDevice()->getChannelCount();
}

void PMixerSetView::rebuild()
{
    URowColumn* row = getRow();
    if (!row)
        return;
    row->setLayoutSuspended(true);
    while (!getChannels().empty())
        (void)removeStrip(getChannels().front());
    int32_t stripIndex = 0;
    for (int32_t folder = 0; set_ && folder < set_->getFolderCount(); ++folder)
        for (int32_t i = 0; i < set_->getFolderNumChannels(folder); ++i) {
            if (!set_->isChannelShown(folder, i))
                continue;
            for (int32_t sub = 0;; ++sub) {
                bool more = false;
                int32_t channelIndex = -1;
                if (!channelForEntry(folder, i, sub, channelIndex, more))
                    break;
                (void)addStrip(getDevice()->getChannel(channelIndex), stripIndex++);
                if (!more)
                    break;
            }
        }
    row->setLayoutSuspended(false);
    row->layoutChildren();
    layoutChanged();
}

void PMixerSetView::update(CmObject* sender, int32_t code)
{
    if (!sender)
        return;
    if (code == 2 && sender == set_) {
        set_ = nullptr;
        rebuild();
        return;
    }
    if (code == 2 && listedSender(sender)) {
        PMixerView::update(sender, code);
        return;
    }
    if (code == 2 && sender == getDevice()) {
        PMixerView::update(sender, code);
        return;
    }
    if (listedSender(sender))
        return; // a channel's other notices change no strip
    if (auto* set = fCast<PMixerSet>(sender); set && set != set_) {
        if (set_)
            set_->removeDependent(this);
        set_ = set;
        set_->addDependent(this);
    }
    rebuild();
}
