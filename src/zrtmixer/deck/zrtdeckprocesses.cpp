// The engine's one external-process slot, shared: the deck installs one dispatcher there, and
// whoever needs a call once per block (the operator system, a mixdown's capture, the preview
// player) registers with the deck.
#include "zrtmixer/deck/zrtdeck.h"

#include <array>
#include <atomic>

namespace {

constexpr size_t kMaxProcesses = 8;
// Written on the main thread with the engine's processing held off; read by the engine's thread
// once per block, without a lock.
std::array<std::atomic<SM_Procedure>, kMaxProcesses> gProcesses{};

void runExternalProcesses()
{
    for (const std::atomic<SM_Procedure>& entry : gProcesses)
        if (SM_Procedure procedure = entry.load(std::memory_order_acquire))
            procedure();
}

// Changes one entry while no block is processed, so a removed procedure is never running once
// its remover goes on.
bool exchangeProcess(SM_Procedure from, SM_Procedure to)
{
    (void)SM_lockAudioProcessing(1);
    bool done = false;
    for (std::atomic<SM_Procedure>& entry : gProcesses) {
        SM_Procedure expected = from;
        if (entry.compare_exchange_strong(expected, to)) {
            done = true;
            break;
        }
    }
    (void)SM_setExternalProcess(&runExternalProcesses);
    (void)SM_lockAudioProcessing(0);
    return done;
}

bool isRegistered(SM_Procedure procedure)
{
    for (const std::atomic<SM_Procedure>& entry : gProcesses)
        if (entry.load() == procedure)
            return true;
    return false;
}

} // namespace

bool ZRTDeck::addExternalProcess(SM_Procedure procedure)
{
    if (!procedure || isRegistered(procedure))
        return false;
    return exchangeProcess(nullptr, procedure);
}

bool ZRTDeck::removeExternalProcess(SM_Procedure procedure)
{
    return procedure && exchangeProcess(procedure, nullptr);
}
