// The list of (event, context) pairs an edit applies to.
#include "engine/meditcandidatelist.h"

#include "engine/mcontext.h"
#include "engine/mevent.h"
#include "frame/base/fclass.h"

OX_REGISTER_CLASS(MEditCandidateList, 0)

MEditCandidateList::MEditCandidateList(uint16_t flags, int32_t initialSize) : flags_(flags)
{
    if (initialSize > 0)
        pairs_.reserve(size_t(initialSize));
}

MEditCandidateList::MEditCandidateList(const MEditCandidateList& other) : CmObject(other), flags_(other.flags_)
{
    for (const auto& [event, context] : other.pairs_)
        add(event, context);
}

MEditCandidateList::~MEditCandidateList() { removeAll(); }

void MEditCandidateList::add(MEvent* event, MContext* context)
{
    if ((flags_ & kHoldsContexts) && context)
        context->retain();
    if ((flags_ & kHoldsEvents) && event)
        event->retain();
    pairs_.emplace_back(event, context);
}

void MEditCandidateList::releasePair(const std::pair<MEvent*, MContext*>& pair)
{
    if ((flags_ & kHoldsContexts) && pair.second)
        pair.second->release();
    if ((flags_ & kHoldsEvents) && pair.first)
        pair.first->release();
}

bool MEditCandidateList::removeAt(int32_t index)
{
    if (index < 0 || index >= getCount())
        return false;
    const auto pair = pairs_[size_t(index)];
    pairs_.erase(pairs_.begin() + index);
    releasePair(pair);
    return true;
}

bool MEditCandidateList::remove(MEvent* event)
{
    for (int32_t i = 0; i < getCount(); ++i)
        if (pairs_[size_t(i)].first == event)
            return removeAt(i);
    return false;
}

void MEditCandidateList::removeAll()
{
    auto pairs = std::move(pairs_);
    pairs_.clear();
    for (const auto& pair : pairs)
        releasePair(pair);
}

void MEditCandidateList::takeFrom(MEditCandidateList& other)
{
    if (&other == this)
        return;
    for (const auto& [event, context] : other.pairs_)
        add(event, context);
    other.removeAll();
}

bool MEditCandidateList::containsNode(const MDataNode* node) const
{
    for (const auto& pair : pairs_)
        if (pair.first && pair.first->getNode() == node)
            return true;
    return false;
}
