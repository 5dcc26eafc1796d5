// PDrumMap: a drum kit as 128 instruments, one per note number (name, the incoming note that plays
// it, the note, channel and output it is sent on, quantize, length, mute and the score's settings),
// with a display order and the extra output ports its instruments use. PDrumMapEntry is one
// instrument; PDrumMapUser is what the devices that play through a map answer.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "devices/mgridquantize.h"
#include "devices/pportaddress.h"
#include "frame/base/cmcstring.h"
#include "frame/base/cmobject.h"
#include "frame/base/fref.h"

class PDrumMap;
class PPort;

// A device that plays through a map (a track's drum map device, the drum map setup's). The map
// does not hold its users; each removes itself before it goes. Main thread.
class PDrumMapUser {
public:
    virtual ~PDrumMapUser() = default;
    // The map goes away or leaves its pool.
    virtual void drumMapDeleted(PDrumMap* map) = 0;
    // Whether the device made an output for a new output device of the map.
    virtual bool addMapOutput(const PPortAddress& address) = 0;
    // Output device outputIndex + 1 of the map was removed.
    virtual void removeMapOutput(int32_t outputIndex, const PPortAddress& address) = 0;
    // False for the drum map setup's device, which plays no track.
    virtual bool isTrackUser() const { return true; }
};

// One instrument; owned by its map. Main thread.
class PDrumMapEntry : public CmObject {
    OX_CLASS(PDrumMapEntry, CmObject)
public:
    static constexpr uint16_t kMuted = 0x1;
    static constexpr uint16_t kMutedBeforeSolo = 0x2;
    static constexpr double kDefaultLength = 120.0;

    // Everything at its default, no quantize.
    PDrumMapEntry();
    // Made for a note: it plays and sends that note, with a quantize of its own.
    explicit PDrumMapEntry(int32_t note);
    // The settings and a quantize of its own; no quantize index or remembered output.
    PDrumMapEntry(const PDrumMapEntry& other);
    PDrumMapEntry& operator=(const PDrumMapEntry&) = delete;

    // Each answers whether the setting changed.
    bool setInputNote(uint8_t note);
    bool setOutputNote(uint8_t note);
    bool setChannel(int16_t channel);
    bool setLength(double length);
    bool setPortIndex(int32_t index);
    bool setDisplayNote(int8_t note);
    bool setHeadSymbol(int8_t symbol);
    bool setVoice(int8_t voice);
    bool setName(const char* name);
    bool setMuted(bool muted);
    // Holds the new setting (null: none).
    bool setQuantize(MGridQuantize* quantize);
    void setRememberedOutput(const PPortAddress& address);
    // Saved mute state for a solo.
    void saveMuteForSolo();
    void restoreMuteAfterSolo();

    int32_t getKey() const { return key_; }
    const CmCString& getName() const { return name_; }
    MGridQuantize* getQuantize() const { return quantize_.get(); }
    int32_t getQuantizeIndex() const { return quantizeIndex_; }
    void setQuantizeIndex(int32_t index) { quantizeIndex_ = index; }
    uint16_t getFlags() const { return flags_; }
    bool isMuted() const { return (flags_ & kMuted) != 0; }
    double getLength() const { return length_; }
    uint8_t getInputNote() const { return inputNote_; }
    uint8_t getOutputNote() const { return outputNote_; }
    int16_t getChannel() const { return channel_; }
    int32_t getPortIndex() const { return portIndex_; }
    int8_t getDisplayNote() const { return displayNote_; }
    int8_t getHeadSymbol() const { return headSymbol_; }
    int8_t getVoice() const { return voice_; }
    const PPortAddress& getRememberedOutput() const { return rememberedOutput_; }

    // Class version 2: key, notes, channel, flags, length, score settings, quantize index, port
    // index, name. Notes outside 0..127 are refused.
    [[nodiscard]] bool readFrom(FArchive& archive) override;
    [[nodiscard]] bool writeTo(FArchive& archive) override;
    [[nodiscard]] bool store(FAttributes& attributes) override;
    [[nodiscard]] bool restore(FAttributes& attributes) override;

private:
    int32_t key_ = 0;
    CmCString name_;
    FRef<MGridQuantize> quantize_;
    int32_t quantizeIndex_ = 0;
    uint16_t flags_ = 0;
    double length_ = kDefaultLength;
    uint8_t inputNote_ = 0;
    uint8_t outputNote_ = 0;
    int16_t channel_ = 9;
    int32_t portIndex_ = 0;
    int8_t displayNote_ = 0;
    int8_t headSymbol_ = 0;
    int8_t voice_ = 0;
    PPortAddress rememberedOutput_{"", ""};
};

// Counted; the project's drum map pool holds one reference, each user device or editor that keeps
// the map another. Main thread.
class PDrumMap : public FShared {
    OX_CLASS(PDrumMap, FShared)
public:
    static constexpr int32_t kNoteCount = 128;
    static constexpr int32_t kNoEntry = 255;
    static constexpr double kMapLength = 200.0;
    // Entry look-ups by note (0) or by display position (1, the editors' rows).
    enum Mode : int32_t { kByNote = 0, kByPosition = 1 };

    // Empty: no entries, order or output devices (the form a map is read into).
    PDrumMap();
    // With fill, 128 instruments "Sound 1".."Sound 128", each playing its own note.
    PDrumMap(const char* name, bool fill);
    // The entries cloned, name, order and output devices copied; no users.
    PDrumMap(const PDrumMap& other);
    PDrumMap& operator=(const PDrumMap&) = delete;
    // Tells the users first.
    ~PDrumMap() override;

    // The General MIDI kit, "GM Map"; the caller owns the reference.
    static PDrumMap* makeGMMap();
    // The address of the track's own output (output device 0), shared by every map.
    static const PPortAddress& defaultAddress();

    const CmCString& getName() const { return name_; }
    void setName(const char* name);
    int32_t countEntries() const { return int32_t(entries_.size()); }
    PDrumMapEntry* getEntry(int32_t note, int32_t mode = kByNote) const;
    MGridQuantize* getEntryQuantize(int32_t note, int32_t mode = kByNote) const;
    // The note of the entry an incoming note plays; kNoEntry when none does.
    int32_t findByInputNote(int32_t inputNote) const;

    // Each finds the entry (false without one) and announces a change when it changed.
    bool setEntryName(int32_t note, const char* name, int32_t mode = kByNote);
    bool setEntryMuted(int32_t note, bool muted, int32_t mode = kByNote);
    bool setEntryLength(int32_t note, double length, int32_t mode = kByNote);
    bool setEntryOutputNote(int32_t note, int32_t value, int32_t mode = kByNote);
    bool setEntryChannel(int32_t note, int32_t channel, int32_t mode = kByNote);
    bool setEntryDisplayNote(int32_t note, int32_t value, int32_t mode = kByNote);
    bool setEntryVoice(int32_t note, int32_t voice, int32_t mode = kByNote);
    bool setEntryHeadSymbol(int32_t note, int32_t symbol, int32_t mode = kByNote);
    // The instrument that had the input note takes this one's old input note.
    bool setEntryInputNote(int32_t note, int32_t value, int32_t mode = kByNote);

    // Mutes every other instrument, keeping the mutes set before for unsolo.
    void solo(int32_t note, int32_t value, int32_t mode = kByNote);
    void unsolo();

    // The note at a display position; 0 outside 0..127, -1 past a shorter order.
    int32_t getOrderAt(int32_t position) const;
    // The first position of the note, -1 if none; 0 for notes outside 0..127.
    int32_t getOrderPosition(int32_t note) const;
    void moveOrder(int32_t from, int32_t to);
    void setOrderAt(int32_t position, int32_t note);
    int32_t countOrder() const { return int32_t(order_.size()); }

    int32_t countOutputs() const { return int32_t(outputDevices_.size()); }
    // Indexes outside 1..count-1 give the default address.
    const PPortAddress& getOutputAddress(int32_t index) const;
    bool hasOutput(const PPortAddress& address) const;
    // Appended only when every user accepts it.
    bool addOutput(const PPortAddress& address);
    // The drum editor's port column: a port (null: the track's own output) for one instrument.
    bool setEntryOutput(int32_t note, PPort* port, int32_t mode = kByNote);
    bool setEntryPortIndex(int32_t note, int32_t index, int32_t mode = kByNote);
    // The port of output device index went away (gone) or came back.
    void setOutputAvailable(bool gone, const PPortAddress& address, int32_t index);
    // Removes every output device no instrument uses; the users are not told.
    void compactOutputs();

    bool addUser(PDrumMapUser* user);
    bool removeUser(PDrumMapUser* user);
    int32_t countUsers(bool tracksOnly) const;
    // Tells every user the map is gone and forgets them.
    void detachUsers();

    void copyEntriesFrom(const PDrumMap* other);
    void copyOrderFrom(const PDrumMap* other);

    // Class version 1: name, the shared quantize list, entries, order, output devices. A map that
    // does not read whole is left as it was and answers false.
    [[nodiscard]] bool readFrom(FArchive& archive) override;
    [[nodiscard]] bool writeTo(FArchive& archive) override;
    [[nodiscard]] bool store(FAttributes& attributes) override;
    [[nodiscard]] bool restore(FAttributes& attributes) override;

private:
    using Entries = std::vector<std::unique_ptr<PDrumMapEntry>>;
    // Gives each entry the index of its quantize in the list it builds.
    std::vector<MGridQuantize*> collectQuantizes();
    // Each entry a copy of the list's quantize at its index; none for an index outside the list.
    static void applyQuantizes(Entries& entries, const std::vector<FRef<MGridQuantize>>& quantizes);
    bool isPortIndexUsed(int32_t index) const;
    void removeOutputAt(int32_t index);
    void announce() { changed(1); }

    Entries entries_;
    CmCString name_;
    std::vector<PDrumMapUser*> users_; // not held
    std::vector<PPortAddress> outputDevices_;
    std::vector<int32_t> order_;
};
