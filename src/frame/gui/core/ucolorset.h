// UColorSet: an editable, named list of named colours with a saved copy to go back to, batched change
// announcements, the binary archive form and its settings file.
#pragma once

#include <cstdint>
#include <vector>

#include "frame/base/cmcstring.h"
#include "frame/base/cmobject.h"

class UColor;

// Shared by reference counting (created with one reference); whoever keeps the set retains it.
// Dependents hear change 1 while the state bits still tell what changed. Main thread only.
class UColorSet : public FShared {
    OX_CLASS(UColorSet, FShared)
public:
    // State bits.
    static constexpr uint16_t kFixed = 0x01;        // no inserting or removing in the set-up dialog
    static constexpr uint16_t kEntryChanged = 0x02; // a colour or name changed in place
    static constexpr uint16_t kEntriesAdded = 0x04; // entries were inserted or removed
    static constexpr uint16_t kNameChanged = 0x08;
    static constexpr uint16_t kBatchOpen = 0x10;

    explicit UColorSet(const char* name = nullptr);
    UColorSet(const UColorSet& other) = default; // the lists, the name and the whole state word
    UColorSet& operator=(const UColorSet&) = delete;

    int32_t countColors() const { return static_cast<int32_t>(colors_.size()); }
    // One colour shared by all sets, overwritten by each call with a valid index and returned
    // unchanged otherwise: copy it at once.
    UColor& getColor(int32_t index) const;
    UColor& getColorByName(const char* name) const;
    // "Index out of range!" outside the set.
    const CmCString& getColorName(int32_t index) const;
    // The last entry whose name equals the text; -1 and false when none does.
    bool findColor(const char* name, int32_t& index) const;
    const CmCString& getName() const { return name_; }
    uint16_t getState() const { return state_; }
    bool isFixed() const { return (state_ & kFixed) != 0; }
    void setFixed(bool fixed);
    // The packed 0x00RRGGBB colour of an entry, 0 outside the set.
    uint32_t getPacked(int32_t index) const;

    // Inserts before `index`, or appends when the index is outside the set.
    void setColor(const char* name, const UColor& color, int32_t index);
    void replaceColor(int32_t index, const UColor& color);
    int32_t replaceColorByName(const char* name, const UColor& color);
    void setColorName(int32_t index, const char* name);
    void removeColor(int32_t index);
    void removeAll();
    void setName(const char* name);
    // Marks the present entries as what revert returns to; answers their number.
    int32_t commit();
    void revert();
    // Opens (true) or closes (false) a batch; closing announces once. Batches do not nest.
    void suspendNotify(bool suspend);

    // Name, entries, saved entries and the fixed flag. Reading stops where the data ends and then
    // answers false; what was read so far is kept.
    bool readFrom(FArchive& archive) override;
    bool writeTo(FArchive& archive) override;

    // The set as a file of the settings folder, replaced only once fully written. Loading reads into
    // a scratch set first, so a missing or damaged file leaves this set as it was.
    [[nodiscard]] bool save(const char* fileName);
    [[nodiscard]] bool load(const char* fileName);

private:
    void notifyChanges();
    // Copies another set's entries, saved entries, name and fixed flag inside one batch.
    void takeContent(const UColorSet& other);

    std::vector<uint32_t> colors_;
    std::vector<uint32_t> savedColors_;
    std::vector<CmCString> colorNames_;
    std::vector<CmCString> savedNames_;
    CmCString name_;
    uint16_t state_ = 0;
};
