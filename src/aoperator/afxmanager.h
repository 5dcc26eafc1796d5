// AFxManager: the plug-ins that are open in the program, and requests sent to all of them at once
// (such as the user's knob mode).
#pragma once

#include <cstdint>
#include <vector>

// One open plug-in as the manager reaches it: through the plug-in standard's dispatcher.
class AFxPlugin {
public:
    AFxPlugin() = default;
    AFxPlugin(const AFxPlugin&) = delete;
    AFxPlugin& operator=(const AFxPlugin&) = delete;
    virtual ~AFxPlugin() = default;

    virtual intptr_t dispatch(int32_t opcode, int32_t index, intptr_t value, void* data, float option) = 0;
};

// One for the process; main thread. The plug-ins are not owned: a plug-in's host registers it when
// it opens and unregisters it before it closes.
class AFxManager {
public:
    // The plug-in standard's request that sets how the plug-in's own knobs follow the mouse.
    static constexpr int32_t kSetKnobModeOpcode = 61;

    static AFxManager& getInstance();

    void addOpenPlugin(AFxPlugin* plugin);
    void removeOpenPlugin(AFxPlugin* plugin);
    int32_t countOpenPlugins() const { return int32_t(plugins_.size()); }

    // Sends the request to every open plug-in; a plug-in that fails inside is passed over, so one
    // broken plug-in keeps none of the others from hearing it. The number that were reached.
    int32_t dispatchToAll(int32_t opcode, int32_t index, intptr_t value);

private:
    std::vector<AFxPlugin*> plugins_;
};
