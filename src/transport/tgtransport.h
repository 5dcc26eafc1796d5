// TGTransport and TransportDevice: what the engine asks of the global transport and of the
// transport device. The program's transport supplies both; tests put in doubles of their own.
#pragma once

#include "transport/ttime.h"

class CmObject;
class PMarkerDevice;
class TPeriodicClient;
class TSignatureTrack;
class TTempoTrack;
class TTransportClient;
struct TPeriodicRecord;

// Told by the transport where a recording punches in and out, under the transport's lock; a
// listener does no model work there. The two values are what the transport passes (the position in
// seconds and its record mode); listeners may ignore them.
class TPunchListener {
public:
    virtual ~TPunchListener() = default;
    virtual bool punchIn(double position, int32_t mode) = 0;
    virtual bool punchOut(double position, int32_t mode) = 0;
};

// The one global transport, set by whoever creates it and cleared before it dies; not owned by the
// engine. Called on the main thread; its lock guards the switch of the active project.
class TGTransport {
public:
    virtual ~TGTransport() = default;

    // The global transport, or null while none is set.
    static TGTransport* get();
    static void set(TGTransport* transport);

    // The active project's conversion interfaces; null clears them.
    virtual void setTempoTrack(TTempoTrack* tempo) = 0;
    virtual void setSignatureTrack(TSignatureTrack* signature) = 0;
    // The tempo map changed.
    virtual void tempoChanged() = 0;
    virtual bool isRecording() const = 0;
    // The song position in seconds.
    virtual double getPosition() const = 0;
    virtual void lock() = 0;
    virtual void unlock() = 0;
    // Entered and left under the transport's lock; a transport that never records keeps none.
    virtual void addPunchListener(TPunchListener* listener) { (void)listener; }
    virtual void removePunchListener(TPunchListener* listener) { (void)listener; }

    // What the players ask of the running transport. A transport without playback keeps these
    // defaults: no clients are kept, the locators sit at 0 s and the cycle is off.
    // The code of a locate as the last queued command.
    static constexpr int32_t kLocateCommand = 3;
    // Clients told of start, stop and locate (the transport's client list); both answer true.
    virtual bool addTransportClient(TTransportClient* client)
    {
        (void)client;
        return true;
    }
    virtual bool removeTransportClient(TTransportClient* client)
    {
        (void)client;
        return true;
    }
    // Enters a periodic client called every period (list kind 0: clock time, otherwise play
    // position; flag set: musical position); the record belongs to the transport until removed.
    virtual TPeriodicRecord* addClient(TPeriodicClient* client, int32_t code, double period, int32_t listKind,
                                       int32_t flag)
    {
        (void)client;
        (void)code;
        (void)period;
        (void)listKind;
        (void)flag;
        return nullptr;
    }
    // Takes the record out and deletes it; null is ignored.
    virtual void removeClient(TPeriodicRecord* record) { (void)record; }
    virtual TTime getLeftLocator() const { return TTime(); }
    virtual TTime getRightLocator() const { return TTime(); }
    // The run time in seconds: keeps growing while the transport runs, never wrapped by the cycle.
    virtual double getPlayTime() const { return 0.0; }
    // The cycle switch as the user set it, and whether the cycle is running now.
    virtual bool isCycleOn() const { return false; }
    virtual bool isCycleActive() const { return false; }
    // How often play wrapped at the right locator since the last locate.
    virtual int32_t getRepetitionCount() const { return 0; }
    // The code of the command queued last (kLocateCommand after a locate).
    virtual int32_t getLastCommand() const { return 0; }
};

// The one global transport device, set and cleared like the transport. Main thread.
class TransportDevice {
public:
    virtual ~TransportDevice() = default;

    static TransportDevice* get();
    static void set(TransportDevice* device);

    virtual void setMaximumTime(const TTime& time) = 0;
    // Deactivates and releases the previous marker device, retains and activates the new one.
    virtual void setMarkerDevice(PMarkerDevice* device) = 0;
    virtual TTime getPositionTime() const = 0;
    virtual void locateTo(const TTime& time) = 0;

    // The tags of the two locator parameters.
    static constexpr int32_t kLeftLocatorTag = 4032;
    static constexpr int32_t kRightLocatorTag = 4033;
    // The value object of a parameter tag (the locators' announce their moves to dependents);
    // none when the device has no such parameter.
    virtual CmObject* getParameter(int32_t tag)
    {
        (void)tag;
        return nullptr;
    }
    // The locators (the cycle runs from left to right); a device without locators answers 0 s.
    virtual TTime getLeftLocator() const { return TTime(); }
    virtual TTime getRightLocator() const { return TTime(); }
    // Sets both locators; the flag is passed on to the transport's own handling.
    virtual void setLocators(const TTime& left, const TTime& right, int32_t flag)
    {
        (void)left;
        (void)right;
        (void)flag;
    }
    // Sets the locator parameter of the tag and reports the change to its listeners; false when the
    // device has no such parameter.
    virtual bool setLocatorAndReport(int32_t tag, const TTime& time)
    {
        (void)tag;
        (void)time;
        return false;
    }
};
