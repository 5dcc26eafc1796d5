// UWorkerProgress: a progress reporter that a job on a worker thread feeds; the main thread hands
// what it reported on to the value (and a dialog) and the user's abort back to the worker.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>

#include "frame/base/flock.h"
#include "frame/gui/skinned/uprogress.h"

// Made and deleted by the main thread, which outlives the job with it. The worker calls only the
// reporting operations and isAbortRequested; deliver runs on the main thread (for example between
// processUIEvents calls while it waits for the job), the only one that touches the value.
class UWorkerProgress : public UProgressReporter {
public:
    UWorkerProgress() = default;

    // Worker side: every operation only records; nothing reaches the value before deliver.
    void setText(const char* text) override;
    void setMin(int32_t n) override { min_.store(n); changed_.store(true); }
    void setMax(int32_t n) override { max_.store(n); changed_.store(true); }
    void setProgress(int32_t n) override { progress_.store(n); changed_.store(true); }
    int32_t getProgress() override { return progress_.load(); }
    void advance(int32_t n) override { progress_.fetch_add(n); changed_.store(true); }
    // True once the user asked to stop (the caller's flag, as the last deliver saw it).
    bool isAbortRequested() const { return abortRequested_.load(); }

    // Main thread: the latest range and progress go to the value, a new text to `textOut` (when
    // given); the caller's abort flag goes to the worker. True when the text changed.
    bool deliver(std::string* textOut = nullptr);

private:
    std::atomic<int32_t> min_{0};
    std::atomic<int32_t> max_{100};
    std::atomic<int32_t> progress_{0};
    std::atomic<bool> changed_{false};
    std::atomic<bool> abortRequested_{false};
    FLock textLock_{"FLock"};
    std::string text_;
    bool textChanged_ = false;
};
