// PMixerGroup: mixer channels linked into a group: moving a linked value of one member moves the
// same value of every other member (in proportion for group values, as it is for others).
#pragma once

#include <cstdint>
#include <vector>

#include "frame/base/cmcstring.h"
#include "frame/base/cmobject.h"

class PMixerChannel;
class PMixerDevice;
class UValue;

// Reference-counted; the program-wide group list holds it (PMixerDevice's group operations). Its
// members are not retained: a channel leaves its group before it goes. Main thread.
class PMixerGroup : public FShared {
    OX_CLASS(PMixerGroup, FShared)
public:
    PMixerGroup() = default;
    // Named uniquely against the group list (not yet in it), then each channel joins.
    PMixerGroup(PMixerDevice* device, const char* name, const std::vector<PMixerChannel*>& channels);
    // A copy has the device, name and members but tells no member.
    PMixerGroup(const PMixerGroup& other) = default;
    PMixerGroup& operator=(const PMixerGroup&) = delete;
    ~PMixerGroup() override;

    // The members take the new name too.
    void setName(const char* name);
    const CmCString& getName() const { return name_; }
    PMixerDevice* getDevice() const { return device_; }

    // The channel leaves its previous group and goes to the end of the members.
    void add(PMixerChannel* channel);
    void remove(PMixerChannel* channel);
    void removeAll();
    bool contains(const PMixerChannel* channel) const;
    int32_t countMembers() const { return int32_t(members_.size()); }
    PMixerChannel* getMember(int32_t index) const;

    // The members' group values of the tag take their scale as ratio: the present positions
    // become the group's relation.
    void resetRatios(int32_t tag);
    // A member's value changed: the other members follow (only those of the exact class for the
    // second form; an empty or null class name matches none). With relink (Shift or Alt) only the
    // source's relation to the group changes.
    void propagateValue(PMixerChannel* source, UValue* value, double time, bool relink);
    void propagateValueToClass(PMixerChannel* source, UValue* value, double time, bool relink,
                               const char* className);

private:
    std::vector<PMixerChannel*> othersThan(const PMixerChannel* source, const char* className, bool anyClass) const;
    void propagate(const std::vector<PMixerChannel*>& members, UValue* value, double time, bool relink);

    PMixerDevice* device_ = nullptr; // not owned
    CmCString name_;
    std::vector<PMixerChannel*> members_; // not retained, in joining order
};
