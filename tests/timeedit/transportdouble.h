// A transport and transport device double for the editor command tests: installed as the global
// transport and device for its lifetime, it records locates, locators, starts and stops, and
// can be told that its command queue does not empty in time.
#pragma once

#include <string>
#include <vector>

#include "transport/tgtransport.h"
#include "transport/transportdevice.h"

class TransportDouble : public TGTransport, public TransportDevice {
public:
    TransportDouble()
    {
        TGTransport::set(this);
        TransportDevice::set(this);
    }
    ~TransportDouble() override
    {
        TGTransport::set(nullptr);
        TransportDevice::set(nullptr);
    }
    TransportDouble(const TransportDouble&) = delete;
    TransportDouble& operator=(const TransportDouble&) = delete;

    // TransportDevice
    void setMaximumTime(const TTime&) override {}
    void setMarkerDevice(TMarkerDevice*) override {}
    TTime getPositionTime() const override { return TTime(TTimeDomain::seconds(), position); }
    void locateTo(const TTime& time) override { log.push_back("locate " + text(time.getSeconds())); }
    TTime getLeftLocator() const override { return TTime(TTimeDomain::seconds(), left); }
    TTime getRightLocator() const override { return TTime(TTimeDomain::seconds(), right); }
    using TGTransport::setLocators;
    void setLocators(const TTime& from, const TTime& to, int32_t play) override
    {
        log.push_back("locators " + text(from.getSeconds()) + " " + text(to.getSeconds()) + (play ? " loop" : ""));
    }
    bool isEditMode() const override { return editMode; }
    bool isStopped() const override { return true; }
    TTime getPreRollTime() const override { return TTime(TTimeDomain::seconds(), preRoll); }
    TTime getPostRollTime() const override { return TTime(TTimeDomain::seconds(), postRoll); }
    bool isUsePrePost() const override { return usePrePost; }
    void setRunningTimeDeferred(const TTime& time) override { log.push_back("show " + text(time.getSeconds())); }

    // TGTransport
    bool start() override
    {
        log.push_back("start");
        return true;
    }
    bool stop() override
    {
        log.push_back("stop");
        return true;
    }
    bool locate(const TTime& at) override
    {
        log.push_back("transport locate " + text(at.getSeconds()));
        return true;
    }
    bool waitForCommands() override { return queueEmpties; }
    static std::string text(double seconds)
    {
        std::string out = std::to_string(seconds);
        out.erase(out.find_last_not_of('0') + 1);
        if (out.back() == '.')
            out.pop_back();
        return out;
    }

    std::vector<std::string> log;
    double position = 0.0;
    double left = 0.0;
    double right = 0.0;
    double preRoll = 0.0;
    double postRoll = 0.0;
    bool usePrePost = false;
    bool editMode = false;
    bool queueEmpties = true;
};
