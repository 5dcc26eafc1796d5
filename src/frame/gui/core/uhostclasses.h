// The GUI host classes offered to plug-ins by class id: a progress dialog, a window listing text lines
// and alerts, registered by the start-up initialiser "UHostClasses".
#pragma once

#include "frame/base/cmhostwrapper.h"
#include "frame/gui/core/uhostgui.h"

// A progress dialog for one plug-in. Created by the host class table for a plug-in, which owns it
// through its references; holds at most one dialog from open to close. Main thread only.
class UHostProgress : public CmHostWrapper<CmProgressInterface, kCmProgressIID> {
    using Base = CmHostWrapper<CmProgressInterface, kCmProgressIID>;
    OX_ABSTRACT_CLASS(UHostProgress, Base)
public:
    UHostProgress() = default;
    UHostProgress(const UHostProgress&) = delete;
    UHostProgress& operator=(const UHostProgress&) = delete;
    // A dialog still held is closed.
    ~UHostProgress() override;

    int32_t open(int32_t type, const char* title, uint8_t* abort) override;
    int32_t setMin(int32_t value) override;
    int32_t setMax(int32_t value) override;
    int32_t setProgress(int32_t value) override;
    int32_t setText(const char* text) override;
    int32_t setStepCount(int32_t count) override;
    int32_t nextStep() override;
    int32_t setStepText(const char* text) override;
    int32_t show() override;
    int32_t close() override;

private:
    // The bar and line the plain operations act on: the lower ones of a two-bar dialog.
    int32_t workBar() const { return twoBars_ ? 1 : 0; }

    UHostProgressView* dialog_ = nullptr; // owned by the GUI layer until close
    bool twoBars_ = false;
};

// A list window for one plug-in; holds its window from open to its own destruction. Main thread only.
class UHostListWindow : public CmHostWrapper<CmListWindowInterface, kCmListWindowIID> {
    using Base = CmHostWrapper<CmListWindowInterface, kCmListWindowIID>;
    OX_ABSTRACT_CLASS(UHostListWindow, Base)
public:
    UHostListWindow() = default;
    UHostListWindow(const UHostListWindow&) = delete;
    UHostListWindow& operator=(const UHostListWindow&) = delete;
    // A hidden window is closed; a visible one stays on screen with its list.
    ~UHostListWindow() override;

    int32_t open(const char* title) override;
    int32_t show(bool visible) override;
    int32_t addString(const char* text) override;
    int32_t removeAll() override;
    int32_t countStrings() override;

private:
    UHostListView* window_ = nullptr; // owned by the GUI layer
};

// The one static alert object, built on first use and never destroyed; main thread only.
class UHostAlert : public CmStaticInterface<CmAlertInterface, kCmAlertIID> {
public:
    int32_t showAlert(const char* message, const char* button1, const char* button2, const char* button3) override;
    int32_t showAlertWithOption(const char* message, const char* button1, const char* button2, const char* button3,
                                uint8_t* option) override;
    static UHostAlert& get();
};

// Makes sure the "UHostClasses" initialiser is part of the program; does nothing.
void linkUHostClasses();
// The initialiser's work: registers the three classes. Always true.
bool registerUHostClasses();
