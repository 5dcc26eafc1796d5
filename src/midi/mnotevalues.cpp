// Keys and velocities of notes, and the notes too short or too soft to keep.
#include "midi/mnotevalues.h"

#include <algorithm>

#include "engine/commands/maccessor.h"
#include "engine/commands/mcommandbuilder.h"
#include "engine/commands/minsertcommand.h"
#include "engine/mdatanode.h"
#include "midi/mmidicommands.h"
#include "midi/mmidievent.h"
#include "midi/mnotefilters.h"

namespace mf = mmidifunctionsettings;

namespace {

template <class Change>
void changeVelocities(MCommandBuilder& builder, MEvent* part, bool selectedOnly, Change change)
{
    mnotefilters::forEach<MMidiNote>(part, mnotefilters::notes(), selectedOnly, [&](MMidiNote& note, MDataNode* node) {
        const int32_t velocity = note.getData2();
        const int32_t changed = change(velocity);
        if (changed != velocity)
            builder.addCommand(new MMidiCVerticalCommand(&note, node, changed));
    });
}

} // namespace

int32_t mnotevalues::transposedKey(int32_t key, const mf::Transpose& settings)
{
    const int32_t top = settings.useRange ? settings.top : 127;
    const int32_t bottom = settings.useRange ? settings.bottom : 0;
    int32_t result = key + settings.amount;
    if (settings.useRange) {
        // One loop after the other, never alternating, so that they end; the clamp decides between
        // barriers closer than an octave.
        while (result > top)
            result -= 12;
        while (result < bottom)
            result += 12;
    }
    if (result > top)
        result = top;
    else if (result < bottom)
        result = bottom;
    return result;
}

int32_t mnotevalues::changedVelocity(int32_t velocity, const mf::Velocity& settings)
{
    switch (settings.type) {
    case mf::Velocity::kAddSubtract: return std::clamp(velocity + settings.value1, 0, 127);
    case mf::Velocity::kCompressExpand:
        return std::min(int32_t(double(settings.value1) / 100.0 * double(velocity)), 127);
    case mf::Velocity::kLimit:
        if (velocity > settings.value1)
            return settings.value1;
        return velocity < settings.value2 ? settings.value2 : velocity;
    default: return velocity;
    }
}

bool mnotevalues::isRemoved(double length, int32_t velocity, const mf::RemoveNotes& settings)
{
    const bool isShort = length < double(settings.minimumTicks);
    const bool isSoft = velocity < settings.minimumVelocity;
    if (settings.useTicks && settings.useVelocity)
        return settings.combination == mf::RemoveNotes::kOneOf ? isShort || isSoft : isShort && isSoft;
    if (settings.useTicks)
        return isShort;
    return settings.useVelocity && isSoft;
}

void mnotevalues::transposeNotes(MCommandBuilder& builder, MEvent* part, const mf::Transpose& settings,
                                 bool selectedOnly)
{
    if (settings.amount == 0 && !settings.useRange)
        return;
    mnotefilters::forEach<MMidiNote>(part, mnotefilters::noteKinds(), selectedOnly, [&](MMidiNote& note, MDataNode* node) {
        const int32_t key = transposedKey(note.getData1(), settings);
        if (key != note.getData1())
            builder.addCommand(new MMidiPitchCommand(&note, node, key));
    });
}

void mnotevalues::applyVelocity(MCommandBuilder& builder, MEvent* part, const mf::Velocity& settings,
                                bool selectedOnly)
{
    changeVelocities(builder, part, selectedOnly,
                     [&settings](int32_t velocity) { return changedVelocity(velocity, settings); });
}

void mnotevalues::setFixedVelocity(MCommandBuilder& builder, MEvent* part, int32_t velocity, bool selectedOnly)
{
    changeVelocities(builder, part, selectedOnly, [velocity](int32_t) { return velocity; });
}

void mnotevalues::removeNotes(MCommandBuilder& builder, MEvent* part, const mf::RemoveNotes& settings,
                              bool selectedOnly)
{
    if (!settings.useTicks && !settings.useVelocity)
        return;
    mnotefilters::forEach<MMidiNote>(part, mnotefilters::notes(), selectedOnly, [&](MMidiNote& note, MDataNode* node) {
        if (isRemoved(note.getLength(), note.getData2(), settings))
            builder.addCommand(new MRemoveCommand(&note, node));
    });
}
