// TMachineControl: the machine control master that the sync set-up offers beside the timecode
// sources. It belongs to the remote control library, which installs it at static initialisation;
// without it no master is offered and no locate of one is ever pending.
#pragma once

class PDevice;
class TTransport;

// Installed once before the program runs; read afterwards from any thread.
struct TMachineControl {
    // The studio device's name, and a new device that follows the transport (one reference for
    // the caller; the transport must outlive it).
    const char* name = nullptr;
    PDevice* (*make)(TTransport* transport) = nullptr;
    // A locate the master sent while the transport stood is pending until the next start: the
    // timecode reader ignores full frames meanwhile.
    bool (*isLocatePending)() = nullptr;

    static void install(const TMachineControl& control);
    // The installed master; empty without one.
    static const TMachineControl& get();
};
