// The MIDI events held in MIDI parts: MMidiEvent with its status, channel and three data bytes, and
// one class per kind of message (notes with their length and quantize bookkeeping, controllers,
// pressures, program changes, pitch bends, SysEx over a shared block, and the silent chord event).
#pragma once

#include <atomic>
#include <cstdint>

#include "engine/mevent.h"

class MContext;
class PEvent;
class PSysexChunk;

// Reference counted as an event: the creator holds the first reference, the part's node takes it
// over on insertion. Changed on the main thread through accessors and the MIDI edit commands.
class MMidiEvent : public MEvent {
    OX_ABSTRACT_CLASS(MMidiEvent, MEvent)
public:
    static constexpr uint8_t kSysexChannel = 0xF0;
    // The length of a controller, bend or pressure that no later one of its kind follows.
    static constexpr double kOpenLength = 2147483647.0;
    // Play-filter modes: everything the MIDI filter lets through; only what sets up a sound.
    static constexpr int32_t kPlayAll = 0;
    static constexpr int32_t kPlaySetup = 1;

    MMidiEvent(const MMidiEvent& other);

    void dump(std::ostream& out) const override;
    bool readFrom(FArchive& archive) override;
    bool writeTo(FArchive& archive) override;
    bool store(FAttributes& attributes) override;
    bool restore(FAttributes& attributes) override;

    void setStart(double start) override { start_ = start; }
    double getStart() const override { return start_; }
    // Only notes have a length of their own.
    void setLength(double) override {}
    // Until the next event of the same kind in the list.
    double getLength() const override;
    bool isEditable() const override { return true; }
    int32_t getVerticalValue() const override { return getData1(); }
    void setVerticalValue(int32_t value) override { setData1(value); }
    bool isPointEvent() const override { return true; }
    bool isMidiEvent() const override { return true; }
    MDataNode* getParentNode() const override { return parent_; }
    void setParentNode(MDataNode* node) override { parent_ = node; }

    virtual uint8_t getChannel() const { return channel_; }
    // Values outside 0..15 are ignored.
    virtual void setChannel(int32_t channel);
    // The status byte without the channel.
    virtual uint8_t getStatus() const = 0;
    virtual uint8_t getData1() const { return data1_; }
    virtual void setData1(int32_t value);
    virtual uint8_t getData2() const { return data2_; }
    virtual void setData2(int32_t value) { data2_ = uint8_t(value); }
    virtual uint8_t getData3() const { return data3_; }
    virtual void setData3(int32_t value) { data3_ = uint8_t(value); }
    // The value an editor's controller lane shows (velocity, controller value, pressure, program
    // or the 14-bit bend).
    virtual int32_t getValue() const { return data2_; }
    virtual void setValue(int32_t value) { data2_ = uint8_t(value); }
    virtual int32_t getMaxValue() const { return 127; }
    double getNormalizedValue() const { return double(getValue()) / double(getMaxValue()); }
    // The next (previous) event of exactly this class in the same list; controllers and poly
    // pressure also need the same number. Null at the end. Going forward in a node's list, one
    // pass over the list answers every event until the list or a number in it changes.
    virtual MMidiEvent* nextOfKind() const;
    virtual MMidiEvent* previousOfKind() const;
    // Whether the players take the event in the mode (kPlayAll, kPlaySetup; others take all).
    virtual bool acceptsForPlay(int32_t mode) const;

    // A new event of the class for a status without channel, fields as constructed; null for a
    // status no class stands for.
    static MMidiEvent* createForStatus(uint8_t status);
    // A new event from a port message; null for a status no class stands for.
    static MMidiEvent* createFromPortEvent(const PEvent* event);
    // A port message from the event's pool (one reference for the caller); null when the pool
    // has no block left.
    static PEvent* createPortEvent(const MMidiEvent* event);

protected:
    MMidiEvent() = default;
    MMidiEvent(uint8_t data1, uint8_t data2) : data1_(data1), data2_(data2) {}
    // Whether events of the class are of one kind only with the same data 1 (key, controller
    // number) for nextOfKind.
    virtual bool isNumbered() const { return false; }
    // After data 1 changed in place: a numbered event may now be of another kind.
    void rekeyed();
    // The channel byte as stored, unchecked (SysEx keeps its marker there).
    void setChannelByte(uint8_t channel) { channel_ = channel; }
    // The class's own fields after those of every MIDI event (binary and attribute forms).
    virtual bool readOwnFields(FArchive& archive);
    virtual bool writeOwnFields(FArchive& archive);
    virtual void storeOwnFields(FAttributes& attributes);
    virtual void restoreOwnFields(FAttributes& attributes);

    double start_ = -1.0;
    uint8_t channel_ = 0;
    uint8_t data1_ = 0;
    uint8_t data2_ = 0;
    uint8_t data3_ = 0;

private:
    // Walks the list; counts the events passed where asked.
    MMidiEvent* findOfKind(bool forward, int32_t* steps = nullptr) const;
    // Gives every MIDI event in this event's list its next of kind, kept under the stamp.
    void linkKindsOfList(uint64_t stamp) const;

    MDataNode* parent_ = nullptr; // the node that holds the event, not counted
    // The next of kind as the last pass over the parent's list found it (the event itself where
    // the pass could not tell), valid while the list's order stamp is the one kept. Atomic: readers
    // on several threads may pass over the same list at once, and all find the same.
    mutable std::atomic<MMidiEvent*> nextOfKind_{nullptr};
    mutable std::atomic<uint64_t> kindStamp_{0};
};

class MMidiNote : public MMidiEvent {
    OX_CLASS(MMidiNote, MMidiEvent)
public:
    static constexpr uint8_t kDefaultRelease = 64;

    MMidiNote() : MMidiNote(0, 0) {}
    MMidiNote(int32_t key, int32_t velocity);
    MMidiNote(const MMidiNote& other) = default;

    void dump(std::ostream& out) const override;
    uint8_t getStatus() const override { return 0x90; }
    // Setting the start or the length directly forgets what quantizing moved.
    void setStart(double start) override;
    void setLength(double length) override;
    double getLength() const override { return length_; }
    bool isPointEvent() const override { return false; }
    const char* getName() const override;
    // Two notes become one from the earlier start to the later end; null for other events.
    MEvent* glue(MContext* context, MEvent* other) override;

    // Moves the start (length) and keeps the unquantized one: start + initial start offset.
    void setQuantizedStart(double start);
    void setQuantizedLength(double length);
    double getInitialStartOffset() const { return initialStartOffset_; }
    void setInitialStartOffset(double offset) { initialStartOffset_ = offset; }
    double getInitialLengthOffset() const { return initialLengthOffset_; }
    void setInitialLengthOffset(double offset) { initialLengthOffset_ = offset; }

protected:
    bool readOwnFields(FArchive& archive) override;
    bool writeOwnFields(FArchive& archive) override;
    void storeOwnFields(FAttributes& attributes) override;
    void restoreOwnFields(FAttributes& attributes) override;

private:
    double length_ = 0.0;
    double initialStartOffset_ = 0.0;
    double initialLengthOffset_ = 0.0;
};

// A note-shaped mark that is shown but never heard.
class MChordEvent : public MMidiNote {
    OX_CLASS(MChordEvent, MMidiNote)
public:
    MChordEvent() = default;
    MChordEvent(const MChordEvent& other) = default;

    uint8_t getStatus() const override { return 0x70; }
    bool isAudible() const override { return false; }
    int8_t getExtra() const { return extra_; }
    void setExtra(int8_t extra) { extra_ = extra; }

protected:
    bool readOwnFields(FArchive& archive) override;
    bool writeOwnFields(FArchive& archive) override;

private:
    int8_t extra_ = 0;
};

class MMidiPolyPressure : public MMidiEvent {
    OX_CLASS(MMidiPolyPressure, MMidiEvent)
public:
    MMidiPolyPressure(int32_t key = 0, int32_t pressure = 0) : MMidiEvent(uint8_t(key), uint8_t(pressure)) {}
    MMidiPolyPressure(const MMidiPolyPressure& other) = default;

    uint8_t getStatus() const override { return 0xA0; }
    const char* getName() const override;

protected:
    bool isNumbered() const override { return true; }
};

class MMidiController : public MMidiEvent {
    OX_CLASS(MMidiController, MMidiEvent)
public:
    MMidiController(int32_t number = 0, int32_t value = 0) : MMidiEvent(uint8_t(number), uint8_t(value)) {}
    MMidiController(const MMidiController& other) = default;

    uint8_t getStatus() const override { return 0xB0; }
    const char* getName() const override;
    bool acceptsForPlay(int32_t mode) const override;

protected:
    bool isNumbered() const override { return true; }
};

class MMidiProgramChange : public MMidiEvent {
    OX_CLASS(MMidiProgramChange, MMidiEvent)
public:
    explicit MMidiProgramChange(int32_t program = 0) : MMidiEvent(uint8_t(program), 0) {}
    MMidiProgramChange(const MMidiProgramChange& other) = default;

    uint8_t getStatus() const override { return 0xC0; }
    const char* getName() const override;
    int32_t getValue() const override { return data1_; }
    void setValue(int32_t value) override { data1_ = uint8_t(value); }
    bool acceptsForPlay(int32_t mode) const override;
};

class MMidiAfterTouch : public MMidiEvent {
    OX_CLASS(MMidiAfterTouch, MMidiEvent)
public:
    explicit MMidiAfterTouch(int32_t pressure = 0) : MMidiEvent(uint8_t(pressure), 0) {}
    MMidiAfterTouch(const MMidiAfterTouch& other) = default;

    uint8_t getStatus() const override { return 0xD0; }
    const char* getName() const override;
    int32_t getValue() const override { return data1_; }
    void setValue(int32_t value) override { data1_ = uint8_t(value); }
};

class MMidiPitchBend : public MMidiEvent {
    OX_CLASS(MMidiPitchBend, MMidiEvent)
public:
    static constexpr int32_t kCentre = 8192;

    // The low and the high seven bits of the bend.
    MMidiPitchBend(int32_t low = 0, int32_t high = 0) : MMidiEvent(uint8_t(low & 0x7F), uint8_t(high & 0x7F)) {}
    MMidiPitchBend(const MMidiPitchBend& other) = default;

    uint8_t getStatus() const override { return 0xE0; }
    const char* getName() const override;
    int32_t getValue() const override { return data1_ + 128 * data2_; }
    void setValue(int32_t value) override;
    int32_t getMaxValue() const override { return 0x3FFF; }
};

// A system-exclusive message; copies share its block of bytes.
class MMidiSysex : public MMidiEvent {
    OX_CLASS(MMidiSysex, MMidiEvent)
public:
    MMidiSysex();
    // A new block with a copy of the bytes; a length of 0 or less runs up to the first 0xF7.
    MMidiSysex(const uint8_t* bytes, int32_t length);
    // Retains the block.
    explicit MMidiSysex(PSysexChunk* chunk);
    MMidiSysex(const MMidiSysex& other);
    ~MMidiSysex() override;

    void dump(std::ostream& out) const override;
    uint8_t getStatus() const override { return 0xF0; }
    const char* getName() const override;

    PSysexChunk* getChunk() const { return chunk_; }
    // Retains the new block (null is allowed) and releases the one held before.
    void setChunk(PSysexChunk* chunk);
    int32_t getDataLength() const;

protected:
    bool readOwnFields(FArchive& archive) override;
    bool writeOwnFields(FArchive& archive) override;
    void storeOwnFields(FAttributes& attributes) override;
    void restoreOwnFields(FAttributes& attributes) override;

private:
    PSysexChunk* chunk_ = nullptr; // retained
};
