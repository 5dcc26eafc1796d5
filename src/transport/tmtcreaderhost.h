// TMtcReaderHost: what the MIDI timecode reader asks of the transport, the transport device and
// the machine-control master, so that it can drive the global transport or a test double.
#pragma once

#include <cstdint>

// Called from the thread that delivers MIDI input and from the transport's timer thread: the
// transport calls are the transport's own thread-safe requests; status and position texts are
// posted to the main thread.
class TMtcReaderHost {
public:
    virtual ~TMtcReaderHost() = default;

    virtual int32_t getFrameRateKind() const = 0;
    // Switches the project's frame rate to a frame-rate kind.
    virtual void setFrameRateKind(int32_t kind) = 0;
    // The project's start time in seconds.
    virtual double getProjectStart() const = 0;
    virtual bool isStartRequested() const = 0;
    virtual bool isOffline() const = 0;
    virtual double getSongPosition() const = 0;
    // Starts so that the song position plays at the clock time.
    virtual void startAt(double clockTime, double position) = 0;
    virtual void stopTransport() = 0;
    // Locates the transport and has the position displays follow.
    virtual void locateTransport(double position) = 0;
    virtual void setReferenceRate(double rate) = 0;
    // A constant status text ("Idle", "Lock 25").
    virtual void showStatus(const char* text) = 0;
    // Shows a position in the displays for a while without moving the transport.
    virtual void showPosition(double position) = 0;
    // Set while the machine-control master has sent a locate since the transport last started.
    virtual bool isMachineControlLocatePending() const = 0;

    // Machine-control commands, as the transport device's own.
    virtual void commandStop() = 0;
    virtual void commandPlay() = 0;
    virtual void commandFastForward() = 0;
    virtual void commandRewind() = 0;
};
