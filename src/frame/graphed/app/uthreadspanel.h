// UThreadsPanel: the diagnostic "Performance" panel showing, as one bar per thread, the share of
// one processor each thread of the program used during the last interval.
#pragma once

#include <cstdint>

#include "frame/gui/controls/upanel.h"

// Made and shown by toggle (or by class name); the desktop holds it while it is open. Main thread.
// An idle listener of the controller while it exists; measures the global thread list at most every
// 100 ms (one timer shared by all open panels) and draws nothing while there is no list.
class UThreadsPanel : public UPanel {
    OX_ABSTRACT_CLASS(UThreadsPanel, UPanel) // a panel is not copied
public:
    static constexpr int32_t kMeasureInterval = 100; // milliseconds

    UThreadsPanel();
    ~UThreadsPanel() override;

    int32_t handleMessage(FMessage& message) override;

    // Closes the open threads panel, or opens and shows a new one.
    static void toggle();
    // The text a thread's bar shows: its name, or "Thread" and its handle in hexadecimal.
    static void formatThreadName(char* out, int32_t size, const char* name, int32_t handle);
};
