// PMidiSetup, the program's MIDI settings that the MIDI functions read (quantize, its non-quantize
// range, random amount and iterative strength, the legato overlap, the MIDI filter), and
// PMidiEditSettings, a project's own insert velocity and length snap.
#pragma once

#include <cstdint>

#include "frame/base/cmobject.h"
#include "midi/mmidiquantize.h"
#include "midi/pmidifiltersetup.h"

class FAttributes;
class MEvent;

// Kept with the project's root for its session (a temporary additional attribute "MiEd"), made on
// first use. Main thread.
class PMidiEditSettings : public FShared {
    OX_CLASS(PMidiEditSettings, FShared)
public:
    static constexpr int32_t kDefaultInsertVelocity = 100;

    PMidiEditSettings() = default;
    PMidiEditSettings(const PMidiEditSettings& other) = default;

    int32_t getInsertVelocity() const { return insertVelocity_; }
    void setInsertVelocity(int32_t velocity) { insertVelocity_ = velocity; }
    PMidiLengthSnap& getLengthSnap() { return lengthSnap_; }

private:
    int32_t insertVelocity_ = kDefaultInsertVelocity;
    PMidiLengthSnap lengthSnap_;
};

// One instance for the program, made on first use; main thread.
class PMidiSetup {
public:
    static PMidiSetup& get();

    // The current quantize.
    MMidiQuantize& getQuantize() { return quantize_; }
    // The project's edit settings, made on first use; null without a root.
    static PMidiEditSettings* getEditSettings(MEvent* root);

    // Whether the MIDI filter keeps events of the status (without channel) from playing.
    bool isFiltered(uint8_t status) const;
    void setFiltered(uint8_t status, bool filtered);

    int32_t getLegatoOverlap() const { return legatoOverlap_; }
    void setLegatoOverlap(int32_t ticks) { legatoOverlap_ = ticks; }
    int32_t getNonQuantize() const { return nonQuantize_; }
    void setNonQuantize(int32_t ticks) { nonQuantize_ = ticks; }
    int32_t getRandomQuantize() const { return randomQuantize_; }
    void setRandomQuantize(int32_t ticks) { randomQuantize_ = ticks; }
    float getIterativeStrength() const { return iterativeStrength_; }
    void setIterativeStrength(float strength) { iterativeStrength_ = strength; }

    // Back to the values of a new program.
    void reset();

    // The switches of `states`.
    enum State : uint32_t {
        kThruActive = 0x1,
        kResetOnRecordEnd = 0x2,
        kResetOnPartEnd = 0x4,
        kResetOnStop = 0x8,
        kNoteOnPriority = 0x10,
        kSplitEvents = 0x40,
        kSnapRecordToBars = 0x80,
        kAutoQuantize = 0x100,
        kSoloRecordInEditors = 0x800,
        kChaseInCycle = 0x1000,
    };
    static constexpr uint32_t kDefaultStates =
        kThruActive | kResetOnRecordEnd | kSnapRecordToBars | kSoloRecordInEditors;
    bool isState(uint32_t state) const { return (states & state) != 0; }
    void setState(uint32_t state, bool on) { states = on ? (states | state) : (states & ~state); }
    // Whether a locate leaves events of the status unchased.
    bool isChaseFiltered(uint8_t status) const { return chaseFilters.isFiltered(status); }

    // The options and filters: integers "legatoOverlap", "quantizeSwing", "nonQuantize",
    // "lengthCorrection", "playParameterDelay", "states", sub-attributes "Filters" and
    // "chaseFilters". A missing key leaves its setting.
    [[nodiscard]] bool store(FAttributes& attributes);
    [[nodiscard]] bool restore(FAttributes& attributes);
    // The copy kept in the settings store: written when the store is saved, read when it is loaded.
    void saveSettings();
    void loadSettings();

    int32_t lengthCorrection = -2; // ticks
    int32_t playParameterDelay = -10;
    int32_t quantizeSwing = 0;
    int32_t recordCatchRange = 100; // milliseconds
    uint32_t states = kDefaultStates;
    uint32_t runtimeFlags = 0x2; // not stored; bit 1 lets recorded parts snap to bars
    PMidiFilterSetup filters;
    PMidiChaseFilterSetup chaseFilters;

private:
    PMidiSetup() = default;

    MMidiQuantize quantize_;
    uint16_t filtered_ = 0; // one bit per status nibble 0x8..0xF
    int32_t legatoOverlap_ = 0;
    int32_t nonQuantize_ = 0;
    int32_t randomQuantize_ = 0;
    float iterativeStrength_ = 0.5f;
};
