// Requests to all open plug-ins: every open one hears it once, a plug-in that fails inside keeps
// none of the others from hearing it, and a closed one hears nothing.
#include <gtest/gtest.h>

#include <stdexcept>

#include "aoperator/afxmanager.h"

namespace {

class Plugin : public AFxPlugin {
public:
    explicit Plugin(bool fails = false) : fails_(fails) {}
    intptr_t dispatch(int32_t opcode, int32_t, intptr_t value, void*, float) override
    {
        if (fails_)
            throw std::runtime_error("broken plug-in");
        lastOpcode = opcode;
        lastValue = value;
        ++calls;
        return 0;
    }
    int32_t lastOpcode = -1;
    intptr_t lastValue = -1;
    int32_t calls = 0;

private:
    bool fails_;
};

TEST(FxManager, EveryOpenPluginHearsTheRequest)
{
    AFxManager& manager = AFxManager::getInstance();
    Plugin first, broken(true), last, closed;
    for (Plugin* plugin : {&first, &broken, &last, &closed})
        manager.addOpenPlugin(plugin);
    manager.addOpenPlugin(&first); // once only
    manager.removeOpenPlugin(&closed);
    EXPECT_EQ(manager.dispatchToAll(AFxManager::kSetKnobModeOpcode, 0, 2), 2);
    for (Plugin* plugin : {&first, &last}) {
        EXPECT_EQ(plugin->calls, 1);
        EXPECT_EQ(plugin->lastOpcode, 61);
        EXPECT_EQ(plugin->lastValue, 2);
    }
    EXPECT_EQ(closed.calls, 0);
    for (Plugin* plugin : {&first, &broken, &last})
        manager.removeOpenPlugin(plugin);
    EXPECT_EQ(manager.countOpenPlugins(), 0);
}

} // namespace
