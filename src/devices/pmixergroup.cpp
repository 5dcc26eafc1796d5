// Channel groups: membership and the linking of a member's changed value to the others.
#include "devices/pmixergroup.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "devices/pmixerchannel.h"
#include "devices/pmixerdevice.h"
#include "devices/pmixergroupvalue.h"
#include "frame/base/fcast.h"
#include "frame/base/fclass.h"

OX_REGISTER_CLASS(PMixerGroup, 0)

namespace {

UValue* valueOf(PMixerChannel* member, int32_t tag) { return fCast<UValue>(member->getParameter(tag)); }

} // namespace

PMixerGroup::PMixerGroup(PMixerDevice* device, const char* name, const std::vector<PMixerChannel*>& channels)
    : device_(device), name_(name ? name : "")
{
    PMixerDevice::makeUniqueGroupName(this);
    for (PMixerChannel* channel : channels)
        add(channel);
}

PMixerGroup::~PMixerGroup() { removeAll(); }

void PMixerGroup::setName(const char* name)
{
    name_.assign(name ? name : "");
    for (PMixerChannel* member : members_)
        member->takeGroupName(name_.getText());
}

void PMixerGroup::add(PMixerChannel* channel)
{
    if (!channel)
        return;
    members_.push_back(channel);
    // Leaving the old group (this one too) removes the earlier entry: the channel ends up last.
    channel->setGroup(this);
}

void PMixerGroup::remove(PMixerChannel* channel)
{
    auto it = std::find(members_.begin(), members_.end(), channel);
    if (it != members_.end())
        members_.erase(it);
    if (channel && channel->getGroup() == this)
        channel->setGroup(nullptr);
}

void PMixerGroup::removeAll()
{
    while (!members_.empty()) {
        PMixerChannel* first = members_.front();
        members_.erase(members_.begin());
        if (first->getGroup() == this)
            first->setGroup(nullptr);
    }
}

bool PMixerGroup::contains(const PMixerChannel* channel) const
{
    return std::find(members_.begin(), members_.end(), channel) != members_.end();
}

PMixerChannel* PMixerGroup::getMember(int32_t index) const
{
    return index >= 0 && index < countMembers() ? members_[size_t(index)] : nullptr;
}

void PMixerGroup::resetRatios(int32_t tag)
{
    for (PMixerChannel* member : members_)
        if (auto* value = fCast<PMixerGroupValue>(valueOf(member, tag)))
            value->setRatio(value->getScale());
}

std::vector<PMixerChannel*> PMixerGroup::othersThan(const PMixerChannel* source, const char* className,
                                                    bool anyClass) const
{
    std::vector<PMixerChannel*> others;
    for (PMixerChannel* member : members_)
        if (member != source && (anyClass || (className && *className && member->isClass(className))))
            others.push_back(member);
    return others;
}

void PMixerGroup::propagateValue(PMixerChannel* source, UValue* value, double time, bool relink)
{
    propagate(othersThan(source, nullptr, true), value, time, relink);
}

void PMixerGroup::propagateValueToClass(PMixerChannel* source, UValue* value, double time, bool relink,
                                        const char* className)
{
    propagate(othersThan(source, className, false), value, time, relink);
}

void PMixerGroup::propagate(const std::vector<PMixerChannel*>& members, UValue* value, double time, bool relink)
{
    if (!value)
        return;
    const int32_t tag = value->getTag();
    const bool editing = value->isEditing();
    auto* source = fCast<PMixerGroupValue>(value);
    if (!source) {
        // Switches and choices are copied as they are.
        if (relink)
            return;
        for (PMixerChannel* member : members)
            if (UValue* target = valueOf(member, tag)) {
                target->setEditing(editing);
                target->setValue(value->getValue());
                (void)member->applyParameterChange(target, time);
            }
        return;
    }
    if (relink) {
        // The source keeps its new place: its ratio is measured against the first other member.
        if (members.empty()) {
            source->setRatio(source->getScale());
            return;
        }
        auto* first = fCast<PMixerGroupValue>(valueOf(members.front(), tag));
        if (!first || first->getRatio() == 0.0 || first->getScale() == 0.0)
            return;
        const double common = first->getScale() / first->getRatio();
        const double ratio = source->getScale() / common;
        if (std::isfinite(ratio))
            source->setRatio(ratio);
        return;
    }
    // Without a share of its own (a ratio of 0) or an axis, the source tells the others nothing.
    if (source->getRatio() == 0.0 || !source->hasAxis())
        return;
    const double common = source->getScale() / source->getRatio();
    if (!std::isfinite(common))
        return;
    for (PMixerChannel* member : members)
        if (auto* target = fCast<PMixerGroupValue>(valueOf(member, tag))) {
            target->setScale(target->getRatio() * common);
            target->setEditing(editing);
            (void)member->applyParameterChange(target, time);
        }
}
