// TMetronome: clicks on the beats of the song while the transport plays or records, and counts in
// before recording; each click a MIDI note, an audio click, or both. The first click of a bar is high.
#pragma once

#include <atomic>
#include <cstdint>

#include "transport/tsynctimeline.h"
#include "transport/ttransportclient.h"

class PMidiOutput;
class TClickSound;
class TMetronomeHost;

// The settings of section "Metronome" with their defaults.
struct TMetronomeSettings {
    int32_t midiClick = 1, channel = 9, highNote = 60, highVelocity = 100, lowNote = 60, lowVelocity = 80;
    int32_t audioClick = 1, beepVolume = 0x3FFF;
    int32_t precount = 1, precountBars = 2, useSignature = 0, signatureN = 4, signatureD = 4;
    int32_t useCountBase = 0, countBaseN = 1, countBaseD = 4;
    int32_t inPlay = 1, inRecord = 1;
    // Kept for the set-up dialog only: the clicks are always the engine's own.
    int32_t beep = 1, customClick = 0, highSoundVolume = 0x3FFF, lowSoundVolume = 0x3FFF;
};

// Client operations and onTransportTime run on the transport's timer thread; switching, the
// count-in and the settings on the main thread. Nothing here allocates or waits.
class TMetronome : public TTransportClient, public TransportTimeListener {
public:
    enum class State : int32_t { Idle, Running, CountingIn, WaitingForStart };
    static constexpr double kLookAheadMargin = 0.05;
    static constexpr double kNoteLength = 0.1;

    // None is owned; the sink and the sound may be null.
    TMetronome(const TSyncTimeline& timeline, TMetronomeHost& host, PMidiOutput* midi, TClickSound* sound);

    // Taken at the next attach.
    void setSettings(const TMetronomeSettings& settings) { settings_ = settings; }
    const TMetronomeSettings& getSettings() const { return settings_; }

    // The click switch: attaches (follows the transport from its position) and detaches.
    void switchOn();
    void switchOff();
    bool isSwitchedOn() const { return switchedOn_.load(std::memory_order_acquire); }

    // Counts in before recording, then starts the transport recording; countInStop ends it.
    void countIn();
    void countInStop();
    bool isPrecountActive() const { return settings_.precount != 0; }
    // While counting in: song and clock time of the count-in's start and the record position.
    [[nodiscard]] bool getCountInInfo(double& songStart, double& clockStart, double& recordPosition) const;

    bool start() override;
    bool stop() override;
    bool locate(const TTime& position) override;
    void setLocators(const TTime& left, const TTime& right) override;
    // The per-tick callback on the clock: tag and the clock time now.
    void onTransportTime(int32_t tag, double now) override;

    void locateSeconds(double position);
    State getState() const { return state_.load(std::memory_order_acquire); }
    double getNextClickTicks() const { return nextClick_; }

private:
    void attach();
    void setPosition(double seconds);
    int32_t stepTicks() const;
    void click(double time, bool high, bool immediate);
    void countInClick();

    const TSyncTimeline& timeline_;
    TMetronomeHost& host_;
    PMidiOutput* midi_;
    TClickSound* sound_;
    TMetronomeSettings settings_;
    std::atomic<bool> switchedOn_{false};
    std::atomic<State> state_{State::Idle};
    double nextClick_ = 0.0; // ticks
    double nextClickTime_ = 0.0;
    TSyncBar bar_;
    bool located_ = false;
    bool hasBar_ = false;
    double cycleOffset_ = 0.0;
    double lookAhead_ = kLookAheadMargin;
    int32_t countBaseTicks_ = 480;
    bool recordPending_ = false;
    bool recordEnding_ = false;
    bool startedByAttach_ = false;
    int32_t lastBeat_ = -1;
    double recordPosition_ = 0.0;
    // The count-in.
    int32_t barTicks_ = 1920;
    int32_t tickInBar_ = 0;
    int32_t countInStepTicks_ = 480;
    double stepSeconds_ = 0.5;
    double nextCountInTime_ = 0.0;
    double countInEnd_ = 0.0;
    double countInStartTime_ = 0.0;
    double countInStartSongTime_ = 0.0;
};
