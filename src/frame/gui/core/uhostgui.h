// UHostGui: the seam between the GUI host classes offered to plug-ins and the windows that show them
// (progress dialogs, the list window, alerts), with a headless stand-in until those windows exist.
#pragma once

#include <cstdint>

// A progress dialog, owned by the GUI layer from openProgress until close. Bar and line 0 are the
// dialog's (upper) ones; a two-bar dialog has a lower bar and line 1.
class UHostProgressView {
public:
    virtual ~UHostProgressView() = default;
    virtual void setMin(int32_t bar, int32_t value) = 0;
    virtual void setMax(int32_t bar, int32_t value) = 0;
    virtual void setProgress(int32_t bar, int32_t value) = 0;
    virtual int32_t getProgress(int32_t bar) const = 0;
    // Also lets the user interface process pending events.
    virtual void setText(int32_t line, const char* text) = 0;
    virtual void show() = 0;
    // Closes the window and destroys this view.
    virtual void close() = 0;
};

// The list window: a document window holding a list of text lines, owned by the GUI layer from
// openListWindow until close (a window left visible stays open on screen).
class UHostListView {
public:
    virtual ~UHostListView() = default;
    virtual void addString(const char* text) = 0;
    virtual void removeAll() = 0;
    virtual int32_t countStrings() const = 0;
    virtual void show(bool visible) = 0;
    virtual bool isVisible() const = 0;
    // Closes the window and destroys this view.
    virtual void close() = 0;
};

// The windows' maker. One instance at a time (get); tests and the GUI put theirs in with set. Main
// thread only.
class UHostGui {
public:
    static constexpr int32_t kRemainingTime = 16; // progress flag: the remaining-time line

    virtual ~UHostGui() = default;
    // A progress dialog with one bar (twoBars false) or two; the dialog sets *abort when cancelled.
    virtual UHostProgressView* openProgress(const char* title, uint8_t* abort, bool twoBars, int32_t flags) = 0;
    // A hidden, centred document window of 500 by 500 with a list following its four sides.
    virtual UHostListView* openListWindow(const char* title) = 0;
    // A modal alert; the 1-based number of the button pressed. With an option byte it shows the
    // check box "Do not show this message again" and writes its state there.
    virtual int32_t alert(const char* message, const char* button1, const char* button2, const char* button3,
                          uint8_t* option) = 0;

    // The active maker: the one set, else the headless stand-in (windows that only keep their state;
    // alerts answer button 1).
    static UHostGui& get();
    // Not owned; null goes back to the stand-in.
    static void set(UHostGui* gui);
};
