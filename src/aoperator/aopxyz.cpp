// AOpXYZ: the list of panners and channel copies, and its lookups by channel and plug-in instance.
#include "aoperator/aopxyz.h"

#include "aoperator/aoperator.h"
#include "frame/base/fclass.h"
#include "zrtinterfaces/aneffect.h"

OX_UNREGISTERED_CLASS(AOpXYZ)

AOpXYZ::~AOpXYZ() { clear(); }

AOpXYZ& AOpXYZ::getInstance()
{
    static AOpXYZ instance;
    return instance;
}

void AOpXYZ::append(std::unique_ptr<Entry> entry)
{
    std::unique_ptr<Entry>* tail = &head_;
    while (*tail)
        tail = &(*tail)->next;
    *tail = std::move(entry);
}

void AOpXYZ::addPanner(AOperator* panner)
{
    if (!panner)
        return;
    auto entry = std::make_unique<Entry>();
    entry->op = FRef<AOperator>::retain(panner);
    entry->panner = true;
    append(std::move(entry));
}

void AOpXYZ::setChannelPanner(ZRTChannel* channel, AOperator* source, AOperator* copy)
{
    if (!channel || !copy)
        return;
    removeChannel(channel);
    copy->setChannelCopy(true);
    auto entry = std::make_unique<Entry>();
    entry->source = FRef<AOperator>::retain(source);
    entry->op = FRef<AOperator>::retain(copy);
    entry->channel = channel;
    append(std::move(entry));
}

void AOpXYZ::removeChannel(ZRTChannel* channel)
{
    std::unique_ptr<Entry>* link = &head_;
    while (*link) {
        if ((*link)->channel == channel && !(*link)->panner)
            *link = std::move((*link)->next);
        else
            link = &(*link)->next;
    }
}

void AOpXYZ::clear()
{
    // Unlinked one by one, so a long list does not recurse through its destructors.
    while (head_)
        head_ = std::move(head_->next);
}

AOperator* AOpXYZ::findChannelPanner(ZRTChannel* channel) const
{
    for (const Entry* entry = head_.get(); entry; entry = entry->next.get())
        if (!entry->panner && entry->channel == channel)
            return entry->op.get();
    return nullptr;
}

bool AOpXYZ::writeChannelPannerState(ZRTChannel* channel, FStream& stream) const
{
    AOperator* copy = findChannelPanner(channel);
    return copy && copy->writeState(stream);
}

bool AOpXYZ::readChannelPannerState(ZRTChannel* channel, FStream& stream) const
{
    AOperator* copy = findChannelPanner(channel);
    return copy && copy->readState(stream);
}

bool AOpXYZ::hasEffect(const void* effect) const
{
    for (const Entry* entry = head_.get(); entry; entry = entry->next.get())
        if (ANEffect* node = entry->op->getEffectNode(); node && node->getEffect() == effect)
            return true;
    return false;
}

ZRTChannel* AOpXYZ::findChannelOfEffect(const void* effect) const
{
    for (const Entry* entry = head_.get(); entry; entry = entry->next.get())
        if (ANEffect* node = entry->op->getEffectNode();
            entry->op->isChannelCopy() && node && node->getEffect() == effect)
            return entry->channel;
    return nullptr;
}
