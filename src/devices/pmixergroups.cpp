// The program-wide list of channel groups: unique names, making and dissolving groups, and the
// mixer commands "Group" and "Ungroup".
#include "devices/pmixerdevice.h"

#include <string>
#include <vector>

#include "devices/pmixerchannel.h"
#include "devices/pmixergroup.h"
#include "devices/pmixergroupvalue.h"
#include "frame/base/fcast.h"
#include "frame/base/fref.h"

namespace {

// Owning, in the order the groups were added; emptied by removeAllGroups.
std::vector<FRef<PMixerGroup>>& groups()
{
    static std::vector<FRef<PMixerGroup>> list;
    return list;
}

} // namespace

int32_t PMixerDevice::countGroups() { return int32_t(groups().size()); }

PMixerGroup* PMixerDevice::getGroupAt(int32_t index)
{
    return index >= 0 && index < countGroups() ? groups()[size_t(index)].get() : nullptr;
}

PMixerGroup* PMixerDevice::findGroup(const char* name)
{
    for (const FRef<PMixerGroup>& group : groups())
        if (group->getName().compare(name ? name : "") == 0)
            return group.get();
    return nullptr;
}

PMixerGroup* PMixerDevice::findGroupOfChannel(const PMixerChannel* channel)
{
    for (const FRef<PMixerGroup>& group : groups())
        if (group->contains(channel))
            return group.get();
    return nullptr;
}

void PMixerDevice::makeUniqueGroupName(PMixerGroup* group)
{
    if (!group)
        return;
    for (size_t i = 0; i < groups().size(); ++i) {
        PMixerGroup* other = groups()[i].get();
        if (other == group || other->getName().compare(group->getName()) != 0)
            continue;
        // Made as a string of its own: a name of any length gets its number.
        const std::string base = group->getName().getText();
        std::string candidate;
        for (int32_t n = 1;; ++n) {
            candidate = base + " " + std::to_string(n);
            if (!findGroup(candidate.c_str()))
                break;
        }
        group->setName(candidate.c_str());
    }
}

void PMixerDevice::addGroup(PMixerGroup* group)
{
    if (!group)
        return;
    if (findGroup(group->getName().getText()))
        makeUniqueGroupName(group);
    groups().push_back(fAdopt(group));
}

void PMixerDevice::removeGroup(PMixerGroup* group)
{
    if (!group)
        return;
    FRef<PMixerGroup> keep = FRef<PMixerGroup>::retain(group);
    group->removeAll();
    auto& list = groups();
    for (auto it = list.begin(); it != list.end(); ++it)
        if (it->get() == group) {
            list.erase(it);
            break;
        }
}

void PMixerDevice::removeAllGroups()
{
    while (!groups().empty())
        removeGroup(groups().back().get());
}

void PMixerDevice::leaveGroup(PMixerChannel* channel)
{
    PMixerGroup* group = channel ? channel->getGroup() : nullptr;
    if (!group)
        return;
    group->remove(channel);
    if (group->countMembers() < 2)
        removeGroup(group);
}

void PMixerDevice::setChannelGroup(PMixerChannel* channel, const char* name)
{
    if (!channel)
        return;
    if (!name || !*name) {
        leaveGroup(channel);
        return;
    }
    if (PMixerGroup* group = findGroup(name)) {
        group->add(channel);
        return;
    }
    addGroup(new PMixerGroup(this, name, {channel}));
}

void PMixerDevice::groupSelectedChannels()
{
    std::vector<PMixerChannel*> selected;
    PMixerChannel* last = nullptr;
    for (int32_t i = 0; i < getChannelCount(); ++i) {
        PMixerChannel* channel = getMixerChannel(i);
        if (!channel || channel->getParameterValue(kSelectedTag) == 0)
            continue;
        selected.push_back(channel);
        last = channel;
        leaveGroup(channel);
    }
    if (selected.empty())
        return;
    auto* group = new PMixerGroup(this, "Group", selected);
    addGroup(group);
    // The present positions become the group's relation.
    for (int32_t j = 0; j < last->getParameterCount(); ++j) {
        const int32_t tag = last->getParameterTag(j);
        if (fCast<PMixerGroupValue>(last->getParameter(tag)))
            group->resetRatios(tag);
    }
}

void PMixerDevice::ungroupSelectedChannels()
{
    for (int32_t i = 0; i < getChannelCount(); ++i) {
        PMixerChannel* channel = getMixerChannel(i);
        if (channel && channel->getParameterValue(kSelectedTag) != 0) {
            if (PMixerGroup* group = findGroupOfChannel(channel))
                removeGroup(group);
            return;
        }
    }
}
