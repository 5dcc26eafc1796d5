// AFxManager: the list of open plug-ins and requests to all of them.
#include "aoperator/afxmanager.h"

#include <algorithm>
#include <exception>

#include "frame/base/flog.h"

AFxManager& AFxManager::getInstance()
{
    static AFxManager manager;
    return manager;
}

void AFxManager::addOpenPlugin(AFxPlugin* plugin)
{
    if (plugin && std::find(plugins_.begin(), plugins_.end(), plugin) == plugins_.end())
        plugins_.push_back(plugin);
}

void AFxManager::removeOpenPlugin(AFxPlugin* plugin)
{
    plugins_.erase(std::remove(plugins_.begin(), plugins_.end(), plugin), plugins_.end());
}

void AFxManager::suspendForDriverChange(int32_t blockSize, float sampleRate)
{
    blockSize_ = blockSize;
    sampleRate_ = sampleRate;
    suspended_ = true;
}

bool AFxManager::resumeAfterDriverChange(int32_t blockSize, float sampleRate, bool force)
{
    const bool changed = blockSize != blockSize_ || sampleRate != sampleRate_;
    if (changed || force) {
        (void)dispatchToAll(kSetBlockSizeOpcode, 0, blockSize);
        (void)dispatchToAll(kSetSampleRateOpcode, 0, 0, sampleRate);
    }
    blockSize_ = blockSize;
    sampleRate_ = sampleRate;
    suspended_ = false;
    return changed;
}

void AFxManager::setSampleRate(float sampleRate)
{
    sampleRate_ = sampleRate;
    (void)dispatchToAll(kSetSampleRateOpcode, 0, 0, sampleRate);
}

int32_t AFxManager::dispatchToAll(int32_t opcode, int32_t index, intptr_t value, float option)
{
    int32_t reached = 0;
    // A copy: a plug-in may close itself (and unregister) while it answers.
    const std::vector<AFxPlugin*> plugins = plugins_;
    for (AFxPlugin* plugin : plugins) {
        try {
            (void)plugin->dispatch(opcode, index, value, nullptr, option);
            ++reached;
        } catch (const std::exception& error) {
            fLog(FLog::kGeneral, "a plug-in failed on request %d: %s", int(opcode), error.what());
        } catch (...) {
            fLog(FLog::kGeneral, "a plug-in failed on request %d", int(opcode));
        }
    }
    return reached;
}
