// The transport's test double for rulers: locator parameters that report their changes, a time
// format and a record of where it was located. It is the global device while it lives.
#pragma once

#include "frame/base/fref.h"
#include "transport/ttimedomainvalue.h"
#include "transport/ttimevalue.h"
#include "transport/ttransportdevice.h"

class LocatorTransport : public TransportDevice {
public:
    LocatorTransport()
    {
        left->setSeconds(1.0);
        right->setSeconds(4.0);
        TransportDevice::set(this);
    }
    ~LocatorTransport() override { TransportDevice::set(nullptr); }
    void setMaximumTime(const TTime&) override {}
    void setMarkerDevice(TMarkerDevice*) override {}
    TTime getPositionTime() const override { return TTime(TTimeDomain::seconds(), position); }
    void locateTo(const TTime& time) override
    {
        position = time.getSeconds();
        ++locates;
    }
    CmObject* getParameter(int32_t tag) override
    {
        return tag == kLeftLocatorTag ? static_cast<CmObject*>(left.get())
               : tag == kRightLocatorTag ? static_cast<CmObject*>(right.get())
               : tag == kTimeFormatTag   ? static_cast<CmObject*>(format.get())
                                         : nullptr;
    }
    TTime getLeftLocator() const override { return left->getTime(); }
    TTime getRightLocator() const override { return right->getTime(); }
    void setLocators(const TTime& l, const TTime& r, int32_t) override
    {
        left->setTime(l);
        right->setTime(r);
        left->changed(1);
        right->changed(1);
        ++locatorSets;
    }
    FRef<TTimeValue> left = fAdopt(new TTimeValue(TTime(TTimeDomain::seconds(), 0.0)));
    FRef<TTimeValue> right = fAdopt(new TTimeValue(TTime(TTimeDomain::seconds(), 0.0)));
    FRef<TTimeDomainValue> format = fAdopt(new TTimeDomainValue(TTimeDomain::kSeconds));
    double position = -1.0;
    int32_t locates = 0;
    int32_t locatorSets = 0;
};

