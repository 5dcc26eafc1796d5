// TGTransport: the program's one transport. It owns the song position, the play time and the clock
// time, the locators and the cycle, the stop time and punch recording; it turns start, stop and
// locate requests into one ordered sequence of client notifications, run on its clock's timer
// thread (or at once, offline); and it is the single source of display formats, rates and the
// musical domain.
#pragma once

#include <atomic>
#include <cstdint>
#include <deque>

#include "frame/base/flock.h"
#include "frame/base/fref.h"
#include "transport/tlistenerlist.h"
#include "transport/transportdevice.h"
#include "transport/ttransport.h"
#include "transport/ttransportrecords.h"

class TGTransportClock;
class TTimer;
class TRefClock;
class TSignatureTrack;
class TTempoTrack;

// Made once by the application; the newest transport made is the global one until it is
// destroyed (or another is set). Requests come from any thread and only queue; the timer thread carries them out on
// the next tick with the transport lock held, telling every client in order. Queries take no lock:
// each returns one value as it stands (a caller that needs several consistent ones brackets them
// with lock and unlock). Lock order: transport lock, then command, callback, record-listener and
// clients locks. Registration and the queries the engine reads are virtual so that engine tests
// can stand in a transport of their own.
class TGTransport : public TTransport, public TransportTimeListener {
    OX_CLASS(TGTransport, TTransport)
public:
    enum State : int32_t { kStopped = 0, kLocated = 1, kStarted = 2, kRunning = 3 };
    enum Command : int32_t {
        kStopCommand = 0,
        kStartCommand = 1,
        kStartIfLocatedCommand = 2,
        kLocateCommand = 3,
        kPunchInCommand = 4,
        kPunchOutCommand = 5,
    };
    static constexpr double kMinimumStartLead = 0.2;
    static constexpr double kLatencyMargin = 0.1;
    static constexpr double kStep = 0.01;
    static constexpr double kClockPeriod = 0.01;
    static constexpr double kMinimumCycleLength = 0.2;
    static constexpr int32_t kWaitMilliseconds = 5000;
    static constexpr int32_t kWaitPollMilliseconds = 5;
    static constexpr int32_t kPunchInId = 10000;
    static constexpr int32_t kPunchOutId = 10001;

    // The global transport, or null while none is set.
    static TGTransport* get();
    static void set(TGTransport* transport);

    // Becomes the global transport.
    TGTransport();
    // The settings, times, switches, rates and domains of the other; clients, records, commands
    // and clock stay with it.
    TGTransport(const TGTransport& other);
    // Announces change 2, stops the clock and deletes the records still registered.
    ~TGTransport() override;

    // ---- Requests (any thread; each answers true) ----
    // Queue a start or a stop; offline they run before returning.
    bool start() override;
    bool stop() override;
    // Queues a stop and a locate to the time.
    bool locate(const TTime& position) override;
    // Locates even to where the transport already rests located.
    bool forceLocate(const TTime& position);
    // Starts so that the position plays at the clock time (nothing offline). A negative position
    // starts at 0, later by as much.
    bool startAt(double clockTime, double position);
    // After a change of locators, cycle or tempo map: a running transport restarts where it would
    // have been a start lead from now; a resting one locates to the device's position.
    void relocate();
    void queuePunchIn();
    void queuePunchOut();
    // Playback stops once the play time passes a positive stop time; once: then it is cleared.
    void setStopTime(double seconds, bool once);
    double getStopTime() const { return stopTime_.load(std::memory_order_acquire); }
    // Stores the locators (in seconds), keeps a cycle at least 0.2 s long and tells the clients.
    void setLocators(const TTime& left, const TTime& right) override;
    // The user's cycle switch; ignored while recording, refused on with crossed locators.
    void setCycle(bool on);

    // ---- Command queue ----
    void runCommands();
    bool hasPendingCommands();
    // Until the queue is empty, at most 5 s; false when it was still not empty then.
    virtual bool waitForCommands();
    virtual void lock() { transportLock_.lock(); }
    virtual void unlock() { transportLock_.unlock(); }

    // ---- Clock ----
    // Makes and starts the clock (0.01 s period on a 20 ms timer of its own, or on the given one,
    // which stays the caller's); false when it cannot.
    bool startClock(TTimer* timer = nullptr);
    // Stops the timer thread, then deletes the clock.
    void stopClock();
    bool hasClock() const { return clock_ != nullptr; }
    // One transport tick: run the queue, advance by 0.01 s steps up to the clock, call the clients.
    // Does nothing offline.
    void tick();
    // Offline: advances by 0.01 s steps while the play time is before the given one.
    void advanceTo(double playTime);

    // ---- Queries (any thread, no lock) ----
    virtual bool isRecording() const { return recording_.load(std::memory_order_acquire); }
    TTime getPositionTime() const override;
    virtual double getPosition() const { return position_.load(std::memory_order_acquire); }
    virtual double getPlayTime() const { return playTime_.load(std::memory_order_acquire); }
    double getMusicalPosition() const { return musicalPosition_.load(std::memory_order_acquire); }
    // Offline the play time, else the clock's.
    double getClockTime() const;
    virtual TTime getLeftLocator() const;
    virtual TTime getRightLocator() const;
    double getCycleLength() const;
    virtual bool isCycleActive() const { return cycleActive_.load(std::memory_order_acquire); }
    virtual bool isCycleOn() const { return cycleOn_.load(std::memory_order_acquire); }
    // Jumps back to the left locator since the last locate.
    virtual int32_t getCycleCount() const { return cycleCount_.load(std::memory_order_acquire); }
    int32_t getState() const { return state_.load(std::memory_order_acquire); }
    // What the last request aims at: kRunning after starts, kStopped after stops, kLocated after
    // locates.
    virtual int32_t getRequestedState() const { return requestedState_.load(std::memory_order_acquire); }
    double getStartLead() const { return startLead_.load(std::memory_order_acquire); }
    double getLocateTarget() const { return locateTarget_.load(std::memory_order_acquire); }
    int32_t getProcessingMode() const { return getMode(); }
    TRefClock* getRefClock() const { return refClock_.get(); }

    // ---- Clock time and play time (offline both are the play time) ----
    double clockTimeOf(const TTime& time) const { return clockTimeOfPlayTime(time.getSeconds()); }
    double clockTimeOfPlayTime(double playTime) const;
    double clockTimeOfPosition(double position) const;
    double playTimeOfClockTime(double clockTime) const;
    double positionOfClockTime(double clockTime) const { return wrapToCycle(playTimeOfClockTime(clockTime)); }
    // A time past the right locator folded back into the running cycle; unchanged when the cycle
    // is not active or its length is 0 or less.
    double wrapToCycle(double time) const;

    // ---- Transport client side ----
    // The start lead.
    double getLatency() override { return getStartLead(); }
    // Stores and passes on the processing mode, then re-aligns the clock-time clients.
    bool setMode(int32_t mode) override;
    // The punch callbacks.
    void onTransportTime(int32_t id, double seconds) override;
    // "UpdatePriority" goes to the clock's timer.
    int32_t handleMessage(FMessage& message) override;

    // ---- Periodic clients, scheduled callbacks, record listeners and punch ----
    // Files a listener called every period of its time base: musical position (inSeconds 0), play
    // time (inSeconds set) or clock time (clockDriven and inSeconds set). The record is the
    // transport's until removeClient; null when the period is not above 0 (it would never advance).
    virtual TransportClientRecord* addClient(TransportTimeListener* listener, int32_t tag, double period,
                                             int32_t inSeconds, bool clockDriven);
    // Unlinks and deletes a registered record; null is ignored.
    virtual bool removeClient(TransportClientRecord* record);
    // Due at once; a period above 0 replaces the old one. Does not wait for a running tick.
    bool resetClient(TransportClientRecord* record, double period);
    // Calls the listener when the play time reaches the song position seconds; once, or in every
    // pass through it that starts at a locate before it. Equal times fire in scheduling order.
    TransportCallbackRecord* scheduleCallback(TransportTimeListener* listener, int32_t id, double seconds,
                                              bool oneShot);
    bool cancelCallback(TransportCallbackRecord* record);
    virtual void addRecordListener(TransportRecordListener* listener);
    virtual void removeRecordListener(TransportRecordListener* listener);
    bool punchIn(double seconds);
    bool punchOut(double seconds);
    TTime getPunchInTime() const;
    TTime getPunchOutTime() const;
    bool isPunchInOn() const { return punchInOn_.load(std::memory_order_acquire); }
    bool isPunchOutOn() const { return punchOutOn_.load(std::memory_order_acquire); }
    void setPunchInTime(const TTime& time);
    void setPunchOutTime(const TTime& time);
    void setPunchIn(bool on);
    void setPunchOut(bool on);
    // A one-shot punch in at the time, unless the punch-in switch already schedules one.
    void schedulePunchInOnce(double seconds);

    // ---- Display formats, rates and the musical domain ----
    // 0 musical, 10 samples at the sample rate, any other kind that linear kind.
    void setDisplayFormat(int32_t kind);
    const TTimeDomain& getDisplayDomain() const { return displayDomain_; }
    bool isMusicalDisplay() const { return musicalDisplay_; }
    void setSampleRate(float rate);
    float getSampleRate() const { return sampleRate_.load(std::memory_order_acquire); }
    // 24 and 25 also set their frame-rate kind; other rates leave the kind.
    void setFrameRate(float fps);
    float getFrameRate() const { return frameRate_.load(std::memory_order_acquire); }
    // 2 to 7 with their rate; any other kind becomes 5 at 30 fps.
    void setFrameRateKind(int32_t kind);
    int32_t getFrameRateKind() const { return frameRateKind_.load(std::memory_order_acquire); }
    double getPositionInSamples() const { return getSampleRate() * getPosition(); }
    double getPositionInFrames() const { return getFrameRate() * getPosition(); }
    void setStartTime(const TTime& time);
    void setDisplayOffset(const TTime& time);
    const TTime& getStartTime() const { return startTime_; }
    const TTime& getDisplayOffset() const { return displayOffset_; }
    // Start time minus display offset, in seconds: what linear displays add to the times they show.
    const TTime& getDisplayOrigin() const { return displayOrigin_; }
    // The active project's interfaces; null gives back the transport's defaults (120 bpm, 4/4).
    virtual void setTempoTrack(TTempoTrack* tempo);
    virtual void setSignatureTrack(TSignatureTrack* signature);
    TTempoTrack* getTempoTrack() const { return tempoTrack_.get(); }
    TSignatureTrack* getSignatureTrack() const { return signatureTrack_.get(); }
    const TTimeDomain& getMusicalDomain() const { return musicalDomain_; }
    float getTempoAtMusical(double ticks) const;
    float getTempoAt(const TTime& time) const;
    double musicalOfSeconds(double seconds) const;
    double secondsOfMusical(double ticks) const;
    void getSignatureAt(int32_t ticks, int32_t& numerator, int32_t& denominator) const;
    // The tempo map changed: in a musical display the locators and punch points keep their bars.
    virtual void tempoChanged();

private:
    void queue(int32_t code, double value = 0.0);
    void runCommandsIfOffline();
    void recomputeStartLead();
    // The carrying out of one command at the head of the queue.
    void stopCommand();
    void startCommand();
    void locateCommand();
    // Ends a run by itself at the stop time.
    void stopAtStopTime();
    void setState(int32_t state, bool announce);
    void announceDeferred();
    void announceTimeFormat();
    void updateMusicalPosition();
    bool wouldCycle(double position) const;
    // One 0.01 s step of position and play time.
    void stepOnce();

    // Periodic lists and callbacks; the caller holds the transport lock.
    TIntrusiveList<TransportClientRecord>* listOf(const TransportClientRecord& record);
    static void runClients(TIntrusiveList<TransportClientRecord>& list, double time);
    static void resyncClients(TIntrusiveList<TransportClientRecord>& list, double time);
    void fireCallbacks(double playTime, bool inclusive);
    void findNextCallback();
    void removeOneShotCallbacks();
    void rebuildMusicalDomain();
    void refreshDisplayOrigin();

    // Lists and their locks, in lock order after the transport lock.
    TIntrusiveList<TransportClientRecord> musicalClients_;
    TIntrusiveList<TransportClientRecord> playTimeClients_;
    TIntrusiveList<TransportClientRecord> clockClients_;
    FRecursiveLock callbackLock_{"FRecursiveLock"};
    TIntrusiveList<TransportCallbackRecord> callbacks_;
    TransportCallbackRecord* nextCallback_ = nullptr;
    FLock commandLock_{"FLock"};
    std::deque<TransportCommand> commands_;
    FLock recordListenerLock_{"FLock"};
    TListenerList<TransportRecordListener> recordListeners_;
    FRecursiveLock transportLock_{"FRecursiveLock"};

    // Positions in seconds (the musical one in ticks); written by the running thread, read by all.
    std::atomic<double> position_{0.0};
    std::atomic<double> locateTarget_{0.0};
    std::atomic<double> playTime_{0.0};
    std::atomic<double> musicalPosition_{0.0};
    std::atomic<double> clockTime_{0.0};
    std::atomic<double> stopTime_{-1.0};
    std::atomic<bool> stopOnce_{false};
    std::atomic<double> leftLocator_{0.0};
    std::atomic<double> rightLocator_{0.0};
    TTime leftLocatorMusical_;
    TTime rightLocatorMusical_;
    std::atomic<bool> cycleOn_{false};
    std::atomic<bool> cycleActive_{false};
    std::atomic<int32_t> cycleCount_{0};
    std::atomic<double> cycleLength_{0.0};
    std::atomic<bool> recording_{false};
    std::atomic<int32_t> state_{kStopped};
    std::atomic<int32_t> requestedState_{kStopped};
    std::atomic<double> startLead_{kMinimumStartLead};

    std::atomic<double> punchInTime_{0.0};
    std::atomic<double> punchOutTime_{0.0};
    TransportCallbackRecord* punchInCallback_ = nullptr;
    TransportCallbackRecord* punchOutCallback_ = nullptr;
    std::atomic<bool> punchInOn_{false};
    std::atomic<bool> punchOutOn_{false};

    // Formats and conversions; set on the main thread (the musical domain under the transport lock,
    // since the tick converts through it).
    TTimeDomain displayDomain_;
    bool musicalDisplay_ = false;
    TTime displayOffset_;
    TTime startTime_;
    TTime displayOrigin_;
    TTimeDomain musicalDomain_;
    FRef<TTempoTrack> tempoTrack_;
    FRef<TSignatureTrack> signatureTrack_;
    std::atomic<float> sampleRate_{44100.0f};
    std::atomic<float> frameRate_{25.0f};
    std::atomic<int32_t> frameRateKind_{3};

    TGTransportClock* clock_ = nullptr; // owned
    FRef<TRefClock> refClock_;
};
