// PeakProgress: what a peak computation shows while it runs: the owner's progress reporter when one
// is set, else for long work a progress dialog, but only where this thread's progress switch is on.
#pragma once

#include <cstdint>

class AudioStream;
class UProgressDialog;
class UProgressReporter;

// Lives on the stack of one computation; no cancellation is offered.
class PeakProgress {
public:
    // A dialog needs more than this many bytes of audio to read.
    static constexpr int64_t kDialogBytes = 2000000;

    PeakProgress(AudioStream* stream, int64_t frames);
    ~PeakProgress() { end(); }
    PeakProgress(const PeakProgress&) = delete;
    PeakProgress& operator=(const PeakProgress&) = delete;

    void report(int64_t framesDone);
    void end();

    static void setReporter(UProgressReporter* reporter);
    static bool getSwitch();
    static void setSwitch(bool on);

private:
    UProgressReporter* reporter_ = nullptr;
    UProgressDialog* dialog_ = nullptr;
    // Progress is shown in 32 bits: long takes are scaled down.
    int32_t shift_ = 0;
};
