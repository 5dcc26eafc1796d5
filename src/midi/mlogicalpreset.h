// MLogicalPreset: the current preset of the logical editor as the Logical Preset function uses it:
// its function, whether it is valid, its condition on an event and the commands of its action; and
// the table of the tracks that its Copy and Extract runs made.
#pragma once

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "frame/base/cmobject.h"
#include "frame/base/fref.h"

class MCommandBuilder;
class MContext;
class MDataNode;
class MEvent;
class MMidiEvent;
class MMidiTrackEvent;

// Counted; the global holder keeps the current one. Main thread. The logical editor's presets derive
// from it and give the condition (and the actions that change events).
class MLogicalPreset : public FShared {
    OX_CLASS(MLogicalPreset, FShared)
public:
    enum Function : int32_t { kDelete, kTransform, kInsert, kInsertExclusive, kCopy, kExtract, kSelect };

    // A valid preset of the function whose condition takes no event: changes nothing.
    explicit MLogicalPreset(int32_t function = kTransform) : function_(function) {}
    // A copy starts without the run's state and track table.
    MLogicalPreset(const MLogicalPreset& other) : FShared(other), function_(other.function_), valid_(other.valid_) {}
    MLogicalPreset& operator=(const MLogicalPreset&) = delete;

    int32_t getFunction() const { return function_; }
    bool isValidPreset() const { return valid_; }
    void setValidPreset(bool valid) { valid_ = valid; }

    // Starts work on a part: the commands go to the builder, the events come from the source node and
    // copies go to the target node (Copy, Extract).
    virtual void prepare(MCommandBuilder& builder, MDataNode* source, MContext* context, MDataNode* target);
    // Tests the condition on the event and adds the commands of the action.
    virtual void processEvent(MMidiEvent& event);

    // The new track made for each source track in this run (Copy, Extract); both held.
    using TrackTable = std::vector<std::pair<FRef<MEvent>, FRef<MMidiTrackEvent>>>;
    TrackTable* getTrackTable() const { return trackTable_.get(); }
    TrackTable& makeTrackTable();
    void dropTrackTable() { trackTable_.reset(); }

    // The current preset, made on first use.
    static MLogicalPreset& current();
    // Makes the preset current (null: a fresh default one next time).
    static void setCurrent(MLogicalPreset* preset);

protected:
    virtual bool matches(const MMidiEvent& event) const;
    // Transform and the inserts: the change the preset's action makes (none by default).
    virtual void transform(MMidiEvent& event) { (void)event; }

    MCommandBuilder* builder_ = nullptr;
    MDataNode* source_ = nullptr;
    MContext* context_ = nullptr;
    MDataNode* target_ = nullptr;

private:
    int32_t function_;
    bool valid_ = true;
    std::unique_ptr<TrackTable> trackTable_;
};
