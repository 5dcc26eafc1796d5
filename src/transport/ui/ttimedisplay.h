// TimeDisplayDevice and TimeDisplayWindow: a studio device whose window shows the transport's song
// position in large digits, scaled to the window, in a format and colours of its own; a right
// click on the window changes the format.
#pragma once

#include <string>

#include "devices/pdevice.h"
#include "frame/gui/controls/upanel.h"
#include "transport/ttime.h"

// Reference-counted; the studio holds it. Main thread. Its settings live in a section of the
// settings store named by the device's name (escaped where the store cannot hold a character).
class TimeDisplayDevice : public PDevice {
    OX_CLASS(TimeDisplayDevice, PDevice)
public:
    static constexpr int32_t kFormatCount = 9;

    TimeDisplayDevice();
    TimeDisplayDevice(const TimeDisplayDevice& other);
    ~TimeDisplayDevice() override;

    const std::string& getPanelName() const { return panelName_; }
    // 0 a new window (shown), 101 the set-up page, any other kind none.
    CmObject* createEditor(int32_t kind) override;
    // The panel's window, made by the studio's panel of this device (the user data).
    static CmObject* createPanel(void* device);

    int32_t getTextColor() const;
    int32_t getBackColor() const;
    int32_t getTimeFormat() const;
    void setTimeFormat(int32_t format);
    // The settings section of a device name: '%', '/', '\' and characters below ' ' become "%XX".
    static std::string sectionOf(const char* name);
    std::string getSection() const { return sectionOf(getName().getText()); }

    // Format index and list index: the list offers formats 0 to 7 and, as item 8, samples (10).
    static int32_t listIndexOf(int32_t format) { return format == 10 ? 8 : format == 8 ? 10 : format; }
    static int32_t formatOf(int32_t listIndex) { return listIndexOf(listIndex); }

private:
    std::string panelName_;
};

// The window of a time display device; the desktop holds it while it is open. Main thread. A
// dependent of its device and a locate client of the transport device.
class TimeDisplayWindow : public UPanel {
    OX_CLASS(TimeDisplayWindow, UPanel)
public:
    TimeDisplayWindow();
    explicit TimeDisplayWindow(TimeDisplayDevice* device);
    TimeDisplayWindow(const TimeDisplayWindow& other);
    ~TimeDisplayWindow() override;

    void setTime(const TTime& time);
    const std::string& getText() const { return text_; }
    int32_t getFontSize() const { return fontSize_; }
    // The largest size from the window's height down to 11 at which the text fits the width.
    void fitFont();
    // Chooses a list item of the format menu (as the right click does).
    void chooseFormat(int32_t listIndex);

    bool draw(const URect& update) override;
    bool onMouseDown(const UPoint& where) override;
    void sizeChanged(const URect& oldClientRect) override;
    int32_t handleMessage(FMessage& message) override;
    void update(CmObject* sender, int32_t code) override;

private:
    void showPosition();

    TimeDisplayDevice* device_ = nullptr; // not owned: the device tells its windows when it goes
    std::string text_;
    int32_t fontSize_ = 80;
};

// The start-up: the device class in the component registry and the window's default size and place.
bool registerTimeDisplayDeviceClass();
bool initTimeDisplayWindowDefaults();
