// TMTCGenerator: makes the program a MIDI timecode master: quarter frames in time with the song
// position while the transport runs, a full frame whenever the position is set.
#pragma once

#include <cstdint>

#include "transport/tsynctimeline.h"
#include "transport/ttransportclient.h"

class PMidiOutput;

// Called by the transport on its timer thread (start, locate, the periodic top-up) and from the
// main thread for "Locate" while stopped; nothing here allocates or waits. Offline it sends nothing.
class TMTCGenerator : public TTransportClient, public TransportTimeListener {
public:
    static constexpr double kLookAhead = 0.3; // seconds of quarter frames queued ahead

    // The sink may be null (nothing is sent, the timecode state still follows); neither is owned.
    TMTCGenerator(const TSyncTimeline& timeline, PMidiOutput* output);

    // The frame-rate kind of the time domains (2 = 24, 3 = 25, 4 = 29.97, 5 = 30, 6 = 29.97 drop,
    // 7 = 30 drop; others count as 24) and the display offset in seconds, applied at the next locate.
    void setFrameRate(int32_t rateKind, double displayOffset = 0.0);

    bool start() override;
    bool stop() override { return true; } // the quarter frames simply end
    bool locate(const TTime& position) override;
    void setLocators(const TTime& left, const TTime& right) override;
    void onTransportTime(int32_t tag, double seconds) override;

    // Moves to a song position in seconds and sends the full frame.
    void locateSeconds(double songSeconds);
    // The transport device's "Locate" on every position change (main thread): a changed position
    // sends a full frame unless a start is under way. True when it did.
    bool onLocateMessage(double songSeconds, bool startRequested);
    // The timecode the current eight quarter frames carry, and the next piece to send.
    int32_t getHours() const { return hours_; }
    int32_t getMinutes() const { return minutes_; }
    int32_t getSeconds() const { return seconds_; }
    int32_t getFrames() const { return frames_; }

private:
    void advance();
    uint8_t rateBits() const;

    const TSyncTimeline& timeline_;
    PMidiOutput* output_;
    int32_t rateKind_ = 3;
    double frameRate_ = 25.0;
    int32_t framesPerSecond_ = 25;
    bool dropFrame_ = false;
    double displayOffset_ = 0.0;
    double nextQuarterFrame_ = 0.0; // in frames of frameRate_, display offset included
    int32_t hours_ = 0;
    int32_t minutes_ = 0;
    int32_t seconds_ = 0;
    int32_t frames_ = 0;
    int32_t piece_ = 0;
    double lastLocate_ = 0.0;
};
