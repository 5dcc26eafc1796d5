// The stored settings of synchronisation and the metronome: section "Transport" (time code source,
// machine control, the MIDI clock and timecode send ports, the timecode reader's lock settings) and
// section "Metronome"; read with their defaults and written back by the set-up dialogs.
#pragma once

#include <string>
#include <vector>

#include "transport/tmetronome.h"
#include "transport/tmtcreader.h"

class FDefaults;

// A port named by its device and its own name, as the send-port lists store it.
struct TPortName {
    std::string device;
    std::string port;
    bool operator==(const TPortName&) const = default;
};

struct TSyncSettings {
    // The time code sources, numbered as the set-up dialog's buttons.
    enum Source : int32_t { kNone = 1000, kMidiTimecode = 1001, kMultitrack = 1002, kSystemLink = 1005 };
    int32_t source = kNone;
    bool machineControlMaster = false;
    std::vector<TPortName> clockPorts;
};

namespace syncsettings {

// Gives an empty "Transport" section its defaults; a section holding anything is left alone.
void writeDefaults(FDefaults& transport);
[[nodiscard]] TSyncSettings read(FDefaults& transport);
void store(FDefaults& transport, const TSyncSettings& settings);
// A stored list of (device, port) pairs ("MCLSendPorts", "MTCSendPorts"); a pair with a missing
// or non-text element is skipped.
[[nodiscard]] std::vector<TPortName> readPorts(FDefaults& transport, const char* key);
void storePorts(FDefaults& transport, const char* key, const std::vector<TPortName>& ports);
[[nodiscard]] TMtcReader::Settings readReader(FDefaults& transport);
// Section "Metronome": missing keys keep the defaults.
[[nodiscard]] TMetronomeSettings readMetronome(FDefaults& metronome);
void storeMetronome(FDefaults& metronome, const TMetronomeSettings& settings);

} // namespace syncsettings
