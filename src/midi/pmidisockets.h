// The sockets of a MIDI interface: PMidiInSocket, a hardware input that the program sees as a MIDI
// output of the interface, and PMidiOutSocket, a hardware output that the program sees as a MIDI
// input, with its time-ordered queue of events waiting for their time.
#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>

#include "devices/peventqueue.h"
#include "devices/pmidiport.h"

class PMidiInterface;
class PSysexEvent;

namespace pmidi {
// Opens or closes a socket's hardware as its port's state and connections now ask: open while the
// port is open and has a connection.
template <class Socket>
void followConnections(Socket& socket)
{
    if (socket.countConnections() > 0 && socket.isPortOpen() && !socket.isSocketOpen())
        (void)socket.openSocket();
    else if (socket.countConnections() == 0 && socket.isSocketOpen())
        (void)socket.closeSocket();
}
} // namespace pmidi

// Owned by its interface. The hardware input is open while the port is open and has at least one
// connection. The driver's reader thread hands what arrives to distribute or parseSysexBytes.
class PMidiInSocket : public PMidiOutput {
    OX_CLASS(PMidiInSocket, PMidiOutput)
public:
    // A message over this size without its end is dropped.
    static constexpr int32_t kMaxSysexBytes = 1024 * 1024;

    PMidiInSocket() = default;
    PMidiInSocket(PMidiInterface* interface, const char* name);
    // A copy starts closed, without a pending message.
    PMidiInSocket(const PMidiInSocket& other);
    ~PMidiInSocket() override;

    bool open() override;
    bool close() override;
    bool connect(PPort* port) override;
    bool disconnect(PPort* port) override;
    bool disconnectAll() override;
    bool attachPeer(PPort* port) override;
    bool detachPeer(PPort* port) override;

    // The driver's side; the base only marks the socket open or closed.
    virtual bool openSocket();
    virtual bool closeSocket();
    // MIDI passed straight from this input to an output by the driver; none here.
    virtual bool connectThru(PPort* output, int32_t sourceChannel, int32_t destinationChannel);
    virtual bool disconnectThru(PPort* output, int32_t sourceChannel, int32_t destinationChannel);

    // The reader thread: assembles system-exclusive messages from raw bytes (a message may span any
    // number of calls; its time is that of the call that held its 0xF0) and hands each complete
    // one to the connected ports. Other status bytes are passed over.
    void parseSysexBytes(double time, const uint8_t* bytes, int32_t count);
    // The reader thread: the bytes of one or more messages received at a time. Short messages
    // become events (active sensing, stray data bytes and incomplete messages are dropped);
    // system-exclusive bytes go to parseSysexBytes.
    void receiveBytes(double time, const uint8_t* bytes, int32_t count);
    // The reader thread: hands one received event to the connected ports and notes the activity.
    void distribute(PEvent* event);

    bool isSocketOpen() const { return socketOpen_.load(std::memory_order_acquire); }
    bool isPortOpen() const { return portOpen_; }
    PMidiInterface* getInterface() const;

protected:
    void setSocketOpen(bool open) { socketOpen_.store(open, std::memory_order_release); }
    // Drops a message still being put together.
    void dropPendingSysex();

private:
    std::atomic<bool> socketOpen_{false};
    bool portOpen_ = false;
    PSysexEvent* pendingSysex_ = nullptr; // retained; the reader thread's
};

// Owned by its interface. Events due now go out at once on the caller's thread; later ones wait
// in the queue, in time order (equal times in arrival order), until pump sends them. Every queue
// operation and every hardware write of those paths happens under the queue lock.
class PMidiOutSocket : public PMidiInput {
    OX_CLASS(PMidiOutSocket, PMidiInput)
public:
    // What pump answers when nothing waits: a week, in seconds.
    static constexpr double kNothingQueued = 604800.0;

    PMidiOutSocket() = default;
    PMidiOutSocket(PMidiInterface* interface, const char* name);
    // A copy starts closed with an empty queue.
    PMidiOutSocket(const PMidiOutSocket& other);
    ~PMidiOutSocket() override;

    bool open() override;
    bool close() override;
    bool connect(PPort* port) override;
    bool disconnect(PPort* port) override;
    bool disconnectAll() override;
    bool attachPeer(PPort* port) override;
    bool detachPeer(PPort* port) override;

    // Takes an event for output (the caller keeps its reference): sent now when due, else queued;
    // a note-on with a time and a length gets its note-off queued. False for events marked never
    // to be sent to an output.
    bool sendEvent(PEvent* event) override;
    // Drops what is queued from that source (all for null); its note-offs go out at once.
    void flush(CmObject* source) override;
    // "Flush Track" with the object "Track" flushes that track; 1.
    int32_t handleMessage(FMessage& message) override;

    virtual bool openSocket();
    virtual bool closeSocket();
    // Under the queue lock: a due event is written now, a later one queued (a copy).
    virtual void scheduleEvent(PMidiEvent* event);
    // The driver's writes; nothing here.
    virtual void writeEvent(PMidiEvent* event);
    virtual void flushWrites();
    // Sends every queued event whose time is before now; answers the next queued time, or
    // kNothingQueued.
    virtual double pump(double now);
    // The note-offs of notes already sounding go out at once; everything else queued is dropped.
    virtual void stopAll();

    bool isSocketOpen() const { return socketOpen_.load(std::memory_order_acquire); }
    bool isPortOpen() const { return portOpen_; }
    int32_t countQueued() const { return queued_.load(std::memory_order_acquire); }
    double getLastSentTime() const { return lastSent_; }
    PMidiInterface* getInterface() const;

protected:
    void setSocketOpen(bool open) { socketOpen_.store(open, std::memory_order_release); }
    // Writes, flushes and notes the activity of an event due now; under the queue lock.
    void writeNow(PMidiEvent* event, int32_t level);
    std::recursive_mutex& queueLock() { return queueLock_; }

private:
    // Under the queue lock: takes an event out, sends it at once when it is a note-off.
    void dropQueued(PEvent* event);

    std::atomic<bool> socketOpen_{false};
    bool portOpen_ = false;
    std::recursive_mutex queueLock_;
    PEventQueue queue_;
    std::atomic<int32_t> queued_{0};
    double lastSent_ = 0.0;
};
