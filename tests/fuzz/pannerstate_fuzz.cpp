// Fuzz target: a channel's panner copy reading its stored plug-in state through the panner registry.
#include "fuzzsupport.h"

#include "aoperator/aoperator.h"
#include "aoperator/aopxyz.h"
#include "frame/base/fref.h"
#include "frame/storage/fmemorystream.h"
#include "zrtinterfaces/aneffect.h"
#include "zrtmixer/zrtchannel.h"

namespace {

int pluginInstance; // stands for a loaded plug-in's record

struct Registry {
    Registry()
    {
        channel = fAdopt(new ZRTChannel("Audio 1"));
        copy = fAdopt(new AOperator);
        FRef<ANEffect> node = fAdopt(new ANEffect("Panner"));
        node->setEffect(&pluginInstance);
        copy->setEffectNode(node.get());
        registry.setChannelPanner(channel.get(), nullptr, copy.get());
    }
    AOpXYZ registry;
    FRef<ZRTChannel> channel;
    FRef<AOperator> copy;
};

} // namespace

void fuzz::makeSeeds()
{
    Registry setup;
    setup.copy->setProgram(5);
    FMemoryStream stream;
    if (setup.registry.writeChannelPannerState(setup.channel.get(), stream))
        addSeed("state", stream);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static Registry setup;
    FMemoryStream stream(data, static_cast<int64_t>(size));
    (void)setup.registry.readChannelPannerState(setup.channel.get(), stream);
    return 0;
}
