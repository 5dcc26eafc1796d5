// MEditCandidateList: the (event, context) pairs an edit applies to, counting the events and
// contexts as its flags say.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "frame/base/cmobject.h"

class MContext;
class MDataNode;
class MEvent;

// Owned by the editor or action that gathers the edit; main thread. Counts a reference to each
// context with kHoldsContexts and to each event with kHoldsEvents, released on removal.
class MEditCandidateList : public CmObject {
    OX_CLASS(MEditCandidateList, CmObject)
public:
    enum Flags : uint16_t { kHoldsContexts = 0x1, kHoldsEvents = 0x2 };

    explicit MEditCandidateList(uint16_t flags = 0, int32_t initialSize = 0);
    MEditCandidateList(const MEditCandidateList& other);
    MEditCandidateList& operator=(const MEditCandidateList&) = delete;
    ~MEditCandidateList() override;

    void add(MEvent* event, MContext* context);
    bool removeAt(int32_t index);
    // The first pair of the event; false when it is not listed.
    bool remove(MEvent* event);
    void removeAll();
    // Adds every pair of the other list, then empties it.
    void takeFrom(MEditCandidateList& other);
    bool containsNode(const MDataNode* node) const;

    int32_t getCount() const { return int32_t(pairs_.size()); }
    MEvent* getEvent(int32_t index) const { return pairs_.at(size_t(index)).first; }
    MContext* getContext(int32_t index) const { return pairs_.at(size_t(index)).second; }
    uint16_t getFlags() const { return flags_; }

private:
    void releasePair(const std::pair<MEvent*, MContext*>& pair);

    std::vector<std::pair<MEvent*, MContext*>> pairs_; // counted as the flags say
    uint16_t flags_;
};
