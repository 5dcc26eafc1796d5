// Reading and writing the synchronisation and metronome settings.
#include "transport/tsyncsettings.h"

#include <cstring>

#include "collect/cmarray.h"
#include "frame/base/cmstring.h"
#include "frame/base/fcast.h"
#include "frame/base/fdefaults.h"

namespace syncsettings {
namespace {

struct SourceName {
    int32_t source;
    const char* text;
};
constexpr SourceName kSources[] = {
    {TSyncSettings::kNone, "None"},
    {TSyncSettings::kMidiTimecode, "MTC Reader"},
    {TSyncSettings::kMultitrack, "ZRT Multitrack"},
    {TSyncSettings::kSystemLink, "ZRT System Link"},
};
constexpr const char* kMachineControlMaster = "MMC Master";

void readInt(FDefaults& section, const char* key, int32_t& value)
{
    int32_t stored = 0;
    if (section.findInt(key, &stored))
        value = stored;
}

// Every integer key of the metronome with its member.
struct MetronomeKey {
    const char* key;
    int32_t TMetronomeSettings::*member;
};
constexpr MetronomeKey kMetronomeKeys[] = {
    {"MidiClick", &TMetronomeSettings::midiClick},       {"Channel", &TMetronomeSettings::channel},
    {"HighNote", &TMetronomeSettings::highNote},         {"HighVelocity", &TMetronomeSettings::highVelocity},
    {"LowNote", &TMetronomeSettings::lowNote},           {"LowVelocity", &TMetronomeSettings::lowVelocity},
    {"AudioClick", &TMetronomeSettings::audioClick},     {"BeepVolume", &TMetronomeSettings::beepVolume},
    {"Precount", &TMetronomeSettings::precount},         {"PrecountBars", &TMetronomeSettings::precountBars},
    {"UseSignature", &TMetronomeSettings::useSignature}, {"SignatureN", &TMetronomeSettings::signatureN},
    {"SignatureD", &TMetronomeSettings::signatureD},     {"UseCountBase", &TMetronomeSettings::useCountBase},
    {"CountBaseN", &TMetronomeSettings::countBaseN},     {"CountBaseD", &TMetronomeSettings::countBaseD},
    {"InPlay", &TMetronomeSettings::inPlay},             {"InRecord", &TMetronomeSettings::inRecord},
    {"Beep", &TMetronomeSettings::beep},                 {"CustomClick", &TMetronomeSettings::customClick},
    {"HighSoundVolume", &TMetronomeSettings::highSoundVolume},
    {"LowSoundVolume", &TMetronomeSettings::lowSoundVolume},
};

} // namespace

void writeDefaults(FDefaults& transport)
{
    if (!transport.isEmpty())
        return;
    transport.setString("TimecodeSource", "None");
    transport.setString("MachineControl", "None");
    transport.setInt("DropOutFrames", 10);
    transport.setInt("LockFrames", 5);
    transport.setInt("IgnoreHours", 1);
}

TSyncSettings read(FDefaults& transport)
{
    TSyncSettings settings;
    if (const char* source = transport.getString("TimecodeSource"))
        for (const SourceName& s : kSources)
            if (std::strcmp(source, s.text) == 0)
                settings.source = s.source;
    const char* control = transport.getString("MachineControl");
    settings.machineControlMaster = control != nullptr && std::strcmp(control, kMachineControlMaster) == 0;
    settings.clockPorts = readPorts(transport, "MCLSendPorts");
    return settings;
}

void store(FDefaults& transport, const TSyncSettings& settings)
{
    const char* source = "None";
    for (const SourceName& s : kSources)
        if (s.source == settings.source)
            source = s.text;
    transport.setString("TimecodeSource", source);
    transport.setString("MachineControl", settings.machineControlMaster ? kMachineControlMaster : "None");
    storePorts(transport, "MCLSendPorts", settings.clockPorts);
}

std::vector<TPortName> readPorts(FDefaults& transport, const char* key)
{
    std::vector<TPortName> ports;
    const auto* list = fCast<CmContainer>(transport.getObject(key, "CmContainer"));
    if (list == nullptr)
        return ports;
    for (int32_t i = 0; i + 1 < list->getCount(); i += 2) {
        const auto* device = fCast<CmString>(list->at(i));
        const auto* port = fCast<CmString>(list->at(i + 1));
        if (device == nullptr || port == nullptr)
            continue;
        ports.push_back({device->getText() ? device->getText() : "", port->getText() ? port->getText() : ""});
    }
    return ports;
}

void storePorts(FDefaults& transport, const char* key, const std::vector<TPortName>& ports)
{
    auto* list = new CmArray(static_cast<int32_t>(ports.size() * 2), 10);
    list->ownership = CmOwnership::kOwns;
    for (const TPortName& name : ports) {
        list->add(new CmString(name.device.c_str()));
        list->add(new CmString(name.port.c_str()));
    }
    transport.setObject(key, list); // the section takes the reference
}

TMtcReader::Settings readReader(FDefaults& transport)
{
    TMtcReader::Settings settings;
    readInt(transport, "DropOutFrames", settings.dropOutFrames);
    readInt(transport, "LockFrames", settings.lockFrames);
    int32_t ignoreHours = settings.ignoreHours ? 1 : 0;
    readInt(transport, "IgnoreHours", ignoreHours);
    settings.ignoreHours = ignoreHours != 0;
    return settings;
}

TMetronomeSettings readMetronome(FDefaults& metronome)
{
    TMetronomeSettings settings;
    for (const MetronomeKey& k : kMetronomeKeys)
        readInt(metronome, k.key, settings.*k.member);
    return settings;
}

void storeMetronome(FDefaults& metronome, const TMetronomeSettings& settings)
{
    for (const MetronomeKey& k : kMetronomeKeys)
        metronome.setInt(k.key, settings.*k.member);
}

} // namespace syncsettings
