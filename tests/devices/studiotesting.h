// Helpers for the studio's tests: a device that logs what the studio asks of it and keeps one number
// as its state, and a stand-in for the studio's user interface that records the alerts.
#pragma once

#include <string>
#include <vector>

#include "devices/pdevice.h"
#include "devices/pstudio.h"
#include "devices/pstudiowindows.h"
#include "frame/base/cmcstring.h"
#include "frame/storage/farchive.h"
#include "frame/storage/fstream.h"

namespace studiotest {

inline std::vector<std::string>& log()
{
    static std::vector<std::string> entries;
    return entries;
}

// "+Name" opened, "-Name" closed, "*Name" ports changed, "sName"/"rName" suspended/resumed (with
// "!" when by the application), "pName" the project became active.
class LogDevice : public PDevice {
    OX_CLASS(LogDevice, PDevice)
public:
    LogDevice() : LogDevice("Logger") {}
    explicit LogDevice(const char* name) : PDevice(name) {}
    LogDevice(const LogDevice& other) : PDevice(other), number(other.number) {}

    std::string name() const { return getName().getText() ? getName().getText() : ""; }
    bool openPorts() override { log().push_back("+" + name()); return true; }
    bool closePorts() override { log().push_back("-" + name()); return true; }
    void portsChanged() override { log().push_back("*" + name()); }
    bool suspend(bool app) override
    {
        log().push_back("s" + name() + (app ? "!" : ""));
        if (onSuspend)
            onSuspend();
        return true;
    }
    bool resume(bool app) override { log().push_back("r" + name() + (app ? "!" : "")); return true; }
    void projectActivated() override { log().push_back("p" + name()); }
    bool writeTo(FArchive& archive) override { return archive.stream->writeInt32(number); }
    bool readFrom(FArchive& archive) override
    {
        int32_t read = 0;
        if (!archive.stream->readInt32(&read) || read < 0)
            return false;
        number = read;
        return true;
    }

    int32_t number = 0;
    void (*onSuspend)() = nullptr;
};

// Records alerts and the panels shown; keeps only the names of the panels it is given.
class RecordingWindows : public PStudioWindows {
public:
    RecordingWindows() : previous_(PStudio::getWindows()) { PStudio::setWindows(this); }
    ~RecordingWindows() override { PStudio::setWindows(previous_); }

    void registerPanel(const char*, PanelCreator, void*) override {}
    bool unregisterPanel(const char*, PanelCreator) override { return false; }
    int32_t countPanels() const override { return int32_t(panels.size()); }
    bool getPanelName(int32_t index, CmCString& name) const override
    {
        if (index < 0 || index >= countPanels())
            return false;
        name.assign(panels[size_t(index)].c_str());
        return true;
    }
    void removeAllPanels() override {}
    CmObject* showPanel(int32_t index) override { shown.push_back(index); return nullptr; }
    CmObject* showPanelByName(const char*) override { return nullptr; }
    void showPanelStrip() override { ++strips; }
    void closePanelStrip() override {}
    CmObject* createSetupDialog() override { return nullptr; }
    void alert(const char* text) override { alerts.emplace_back(text); }

    std::vector<std::string> panels;
    std::vector<std::string> alerts;
    std::vector<int32_t> shown;
    int32_t strips = 0;

private:
    PStudioWindows* previous_;
};

// Empties the studio when the test ends (the tests start with an empty studio), fixed devices too.
class EmptyStudioAfter {
public:
    EmptyStudioAfter() { log().clear(); }
    ~EmptyStudioAfter() { (void)PStudio::getInstance().removeAll(); }
};

} // namespace studiotest
