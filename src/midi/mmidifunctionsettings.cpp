// Reading, clamping and writing the settings of the MIDI functions with dialogs.
#include "midi/mmidifunctionsettings.h"

#include <algorithm>

#include "frame/base/fdefaultpool.h"
#include "frame/base/fdefaults.h"

namespace mf = mmidifunctionsettings;

namespace {

int32_t readClamped(FDefaults* section, const char* key, int32_t min, int32_t max)
{
    return std::clamp(section->getInt(key), min, max);
}

template <class Settings>
bool initDefaults(const char* name)
{
    FDefaults* defaults = mf::section(name);
    if (defaults && defaults->isEmpty())
        mf::write(defaults, Settings());
    return true;
}

} // namespace

void mf::velocityRange(int32_t type, int32_t& min, int32_t& max)
{
    min = 0;
    max = 0;
    switch (type) {
    case Velocity::kAddSubtract: min = -127, max = 127; break;
    case Velocity::kCompressExpand: max = 300; break;
    case Velocity::kLimit: max = 127; break;
    default: break;
    }
}

bool mf::read(FDefaults* section, Transpose& settings)
{
    if (!section)
        return false;
    settings.amount = readClamped(section, "Amount", -127, 127);
    settings.top = readClamped(section, "Top Note", 0, 127);
    settings.bottom = readClamped(section, "Bottom Note", 0, 127);
    settings.useRange = section->getInt("Use Range") != 0;
    return true;
}

bool mf::read(FDefaults* section, Velocity& settings)
{
    if (!section)
        return false;
    // An unknown type changes nothing rather than being taken for one of the three.
    settings.type = section->getInt("Type");
    int32_t min = 0, max = 0;
    velocityRange(settings.type, min, max);
    settings.value1 = readClamped(section, "Value 1", min, max);
    settings.value2 = readClamped(section, "Value 2", 0, 127);
    return true;
}

bool mf::read(FDefaults* section, RemoveNotes& settings)
{
    if (!section)
        return false;
    settings.minimumTicks = readClamped(section, "Minimum Ticks", 1, 10000);
    settings.minimumVelocity = readClamped(section, "Minimum Velocity", 0, 127);
    settings.useTicks = section->getInt("Use Ticks") != 0;
    settings.useVelocity = section->getInt("Use Velocity") != 0;
    // An unknown combination deletes only what "Both" would: never more than the user chose.
    const int32_t combination = section->getInt("Combination");
    settings.combination = combination == RemoveNotes::kOneOf ? RemoveNotes::kOneOf : RemoveNotes::kBoth;
    return true;
}

void mf::write(FDefaults* section, const Transpose& settings)
{
    if (!section)
        return;
    (void)section->setInt("Amount", settings.amount);
    (void)section->setInt("Top Note", settings.top);
    (void)section->setInt("Bottom Note", settings.bottom);
    (void)section->setInt("Use Range", settings.useRange ? 1 : 0);
}

void mf::write(FDefaults* section, const Velocity& settings)
{
    if (!section)
        return;
    (void)section->setInt("Type", settings.type);
    (void)section->setInt("Value 1", settings.value1);
    (void)section->setInt("Value 2", settings.value2);
}

void mf::write(FDefaults* section, const RemoveNotes& settings)
{
    if (!section)
        return;
    (void)section->setInt("Minimum Ticks", settings.minimumTicks);
    (void)section->setInt("Minimum Velocity", settings.minimumVelocity);
    (void)section->setInt("Use Ticks", settings.useTicks ? 1 : 0);
    (void)section->setInt("Use Velocity", settings.useVelocity ? 1 : 0);
    (void)section->setInt("Combination", settings.combination);
}

FDefaults* mf::section(const char* name)
{
    FDefaultPool* pool = FDefaultPool::get();
    return pool ? pool->getSection(name, 0, true) : nullptr;
}

bool mf::initTransposeDefaults() { return initDefaults<Transpose>(kTransposeSection); }
bool mf::initVelocityDefaults() { return initDefaults<Velocity>(kVelocitySection); }
bool mf::initRemoveNotesDefaults() { return initDefaults<RemoveNotes>(kRemoveNotesSection); }
