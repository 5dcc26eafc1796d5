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
    // The plug-in standard's requests that give the sample rate (in the option) and the block size.
    static constexpr int32_t kSetSampleRateOpcode = 10;
    static constexpr int32_t kSetBlockSizeOpcode = 11;

    static AFxManager& getInstance();

    void addOpenPlugin(AFxPlugin* plugin);
    void removeOpenPlugin(AFxPlugin* plugin);
    int32_t countOpenPlugins() const { return int32_t(plugins_.size()); }

    // Sends the request to every open plug-in; a plug-in that fails inside is passed over, so one
    // broken plug-in keeps none of the others from hearing it. The number that were reached.
    int32_t dispatchToAll(int32_t opcode, int32_t index, intptr_t value, float option = 0.0f);

    // Around a switch of the audio driver: before it the block size and rate the plug-ins run at are
    // remembered and processing stops; after it every plug-in hears the new ones when they differ
    // (or when forced). Resuming answers whether they differed.
    void suspendForDriverChange(int32_t blockSize, float sampleRate);
    bool resumeAfterDriverChange(int32_t blockSize, float sampleRate, bool force);
    bool isProcessingSuspended() const { return suspended_; }
    // Tells every open plug-in a new sample rate.
    void setSampleRate(float sampleRate);
    int32_t getBlockSize() const { return blockSize_; }
    float getSampleRate() const { return sampleRate_; }

private:
    std::vector<AFxPlugin*> plugins_;
    int32_t blockSize_ = 0;
    float sampleRate_ = 0.0f;
    bool suspended_ = false;
};
