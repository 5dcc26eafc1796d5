// PTrackMixerAttributesSet: the track mixer's view settings per device node (the window-wide ones on
// the track mixer device, a strip's on each channel) as tables of integer attributes keyed by
// four-character codes; saved with the project as "vcfg" records of node references, and stored
// whole as a view set.
#pragma once

#include <cstdint>
#include <vector>

#include "frame/base/cmobject.h"
#include "frame/storage/fattributetable.h"

class FNodeID;
class PDeviceNode;
class PTrackMixerDevice;
class UPresetListValue;

namespace trackmixerkeys {
// Four-character codes, first character in the most significant byte.
constexpr uint32_t fourCC(const char (&code)[5])
{
    return uint32_t(uint8_t(code[0])) << 24 | uint32_t(uint8_t(code[1])) << 16 | uint32_t(uint8_t(code[2])) << 8 |
           uint32_t(uint8_t(code[3]));
}
constexpr uint32_t kView = fourCC("view");          // a channel's view type
constexpr uint32_t kHide = fourCC("hide");          // a channel marked hideable
constexpr uint32_t kDisplayFilter = fourCC("dFlt"); // the window's display filter
constexpr uint32_t kScroll = fourCC("hPos");        // the strip row's scroll position
constexpr uint32_t kMaster = fourCC("mstr");        // the master strip shown
constexpr uint32_t kExtended = fourCC("xtnd");      // the window's extended view
constexpr uint32_t kRecord = fourCC("vcfg");
constexpr uint32_t kEnd = fourCC("vend");
constexpr int32_t kAllKinds = 2147483647;
} // namespace trackmixerkeys

using PTrackMixerTable = FIntIDAttributeTable;

// Reference-counted; made and released by the track mixer device while it is active. The owner is
// not retained (it outlives its sets). Main thread.
class PTrackMixerAttributesSet : public FShared {
    OX_CLASS(PTrackMixerAttributesSet, FShared)
public:
    static constexpr int32_t kVersion = 1;

    PTrackMixerAttributesSet() = default;
    explicit PTrackMixerAttributesSet(PTrackMixerDevice* owner);
    // A copy holds copies of the tables and no view-set value.
    PTrackMixerAttributesSet(const PTrackMixerAttributesSet& other);
    PTrackMixerAttributesSet& operator=(const PTrackMixerAttributesSet&) = delete;
    ~PTrackMixerAttributesSet() override;

    // The node's table; with create a new empty one when it has none. Resolves read references first.
    PTrackMixerTable* findTable(PDeviceNode* node, bool create);
    // Turns the references read from a file into nodes; pairs that find no device node go.
    void resolveNodes();
    bool isUnresolved() const { return unresolved_; }
    int32_t countTables() const { return int32_t(entries_.size()); }
    UPresetListValue* getViewSetValue() const { return viewSetValue_; }

    bool readFrom(FArchive& archive) override;
    bool writeTo(FArchive& archive) override;

    // An integer attribute of a table, or the fallback when the table or the integer is missing.
    static int64_t getInt(const PTrackMixerTable* table, uint32_t key, int64_t fallback);
    static bool hasInt(const PTrackMixerTable* table, uint32_t key);
    // Writes an integer into the node's table, made when missing.
    void setInt(PDeviceNode* node, uint32_t key, int64_t value);

private:
    struct Entry {
        PDeviceNode* node = nullptr; // resolved key (not retained: the studio holds the nodes)
        FNodeID* reference = nullptr; // read key, owned until resolved
        PTrackMixerTable* table = nullptr; // owned
    };

    void clearEntries();
    static void freeEntry(Entry& entry);
    // Reads one record's table after its reference; false when the archive cannot go on.
    static bool readTable(FArchive& archive, PTrackMixerTable& table);
    static bool writeRecord(FArchive& archive, PDeviceNode* node, PTrackMixerTable& table);

    PTrackMixerDevice* owner_ = nullptr;
    std::vector<Entry> entries_;
    bool unresolved_ = false;
    UPresetListValue* viewSetValue_ = nullptr; // owned
};
