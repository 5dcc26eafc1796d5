// Fuzz target: a mixer set read from its binary record and from its attributes.
#include "fuzzsupport.h"

#include "devices/pmixerset.h"

namespace {

// A set that loaded must answer its questions within its folders.
void check(PMixerSet& set)
{
    const int32_t shown = set.countShownChannels();
    int32_t total = 0;
    for (int32_t folder = 0; folder < set.getFolderCount(); ++folder) {
        if (set.getFolderNumChannels(folder) < 0)
            __builtin_trap();
        total += set.getFolderNumChannels(folder);
    }
    if (shown < 0 || shown > total)
        __builtin_trap();
    if (shown > 0 && (set.getChannelOfVisible(shown - 1) < 0 || set.getChannelOfVisible(shown - 1) >= total))
        __builtin_trap();
    if (set.getChannelOfVisible(shown) != -1)
        __builtin_trap();
}

} // namespace

void fuzz::makeSeeds()
{
    auto* set = new PMixerSet("Live");
    (void)set->addFolder(2, "Audio");
    (void)set->addFolder(3, "MIDI");
    set->setChannelShown(0, 1, false);
    set->setChannelFlag2(1, 2, true);
    set->width = 640;
    addArchivedSeeds(*set);
    set->release();
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::useArchivedInput<PMixerSet>(data, size, [](PMixerSet& set) { check(set); });
    return 0;
}
