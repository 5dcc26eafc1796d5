// Time values: bounds and clamping, domains, steps, following the display format, stored form.
#include "transport/ttimevalue.h"

#include <cmath>

#include "frame/base/fclass.h"
#include "frame/storage/farchive.h"
#include "transport/tgtransport.h"

OX_REGISTER_CLASS(TTimeValue, 0)

std::atomic<int32_t> TTimeValue::displayOptions_{0};

namespace {
constexpr double kQuarterTicks = 480.0;

int32_t truncatedToInt(double value)
{
    if (!(value > -2147483648.0))
        return INT32_MIN;
    if (!(value < 2147483647.0))
        return INT32_MAX;
    return int32_t(value);
}
} // namespace

TTimeValue::TTimeValue(const TTimeDomain& domain, bool allowNegative) : time_(domain, 0.0)
{
    maximum_ = TTime(TTimeDomain::seconds(), kDefaultMaximumSeconds).getValueIn(domain);
    minimum_ = allowNegative ? -maximum_ : 0.0;
}

TTimeValue::TTimeValue(const TTime& time, bool allowNegative) : TTimeValue(time.getDomain(), allowNegative)
{
    time_.setValue(time.getValue());
}

TTimeValue::TTimeValue(const TTimeValue& other)
    : TValue(other), time_(other.time_), minimum_(other.minimum_), maximum_(other.maximum_)
{
    setFlag(kFollows, false);
}

TTimeValue::~TTimeValue() { stopFollowing(); }

void TTimeValue::setRawValue(double value)
{
    if (value < minimum_)
        value = minimum_;
    else if (value > maximum_)
        value = maximum_;
    if (value == time_.getValue())
        return;
    time_.setValue(value);
    changed(1);
}

void TTimeValue::setTime(const TTime& time) { setRawValue(time.getValueIn(time_.getDomain())); }

void TTimeValue::setTimeAndReport(const TTime& time)
{
    setTime(time);
    reportToTarget();
}

void TTimeValue::setValue(int32_t value) { setRawValue(double(value)); }

int32_t TTimeValue::getValue() const { return truncatedToInt(time_.getValue()); }

int32_t TTimeValue::getMin() const { return truncatedToInt(minimum_); }

int32_t TTimeValue::getMax() const { return truncatedToInt(maximum_); }

void TTimeValue::setUserValue(int32_t value)
{
    setValue(value);
    reportToTarget();
}

void TTimeValue::increment()
{
    const double step = time_.getDomain().isMusical() ? kQuarterTicks : 1.0;
    setTimeAndReport(TTime(time_.getDomain(), time_.getValue() + step));
}

void TTimeValue::decrement()
{
    const double step = time_.getDomain().isMusical() ? kQuarterTicks : 1.0;
    setTimeAndReport(TTime(time_.getDomain(), time_.getValue() - step));
}

void TTimeValue::setMinimum(const TTime& time)
{
    const double m = time.getValueIn(time_.getDomain());
    if (m == minimum_)
        return;
    minimum_ = m;
    if (maximum_ < m)
        maximum_ = m;
    if (time_.getValue() < m)
        setRawValue(m);
    else
        changed(1);
}

void TTimeValue::setMaximum(const TTime& time)
{
    const double m = time.getValueIn(time_.getDomain());
    if (m == maximum_)
        return;
    maximum_ = m;
    // The minimum stays: a maximum below it leaves every value at the minimum.
    if (time_.getValue() > m)
        setRawValue(m);
    else
        changed(1);
}

void TTimeValue::setDomain(const TTimeDomain& domain)
{
    if (domain.isEqual(time_.getDomain()))
        return;
    const TTimeDomain old(time_.getDomain());
    minimum_ = old.convertValue(minimum_, domain);
    maximum_ = old.convertValue(maximum_, domain);
    time_.setDomain(domain);
    changed(1);
}

TTimeDomain TTimeValue::getDisplayDomain() const
{
    if (isFollowingDisplayFormat())
        if (TGTransport* transport = TGTransport::get())
            return transport->getDisplayDomain();
    return time_.getDomain();
}

void TTimeValue::setAbsolute(bool on)
{
    setFlag(kAbsolute, on);
    changed(1);
}

void TTimeValue::setZeroBased(bool on)
{
    setFlag(kZeroBased, on);
    changed(1);
}

void TTimeValue::setShortText(bool on)
{
    setFlag(kShort, on);
    changed(1);
}

void TTimeValue::setFollowDisplayFormat(bool on)
{
    if (on != isFollowingDisplayFormat()) {
        if (on) {
            setFlag(kFollows, true);
            TransportDevice* device = TransportDevice::get();
            followed_ = device ? device->getParameter(TransportDevice::kTimeFormatTag) : nullptr;
            if (followed_)
                followed_->addDependent(this);
        } else {
            stopFollowing();
        }
    }
    changed(1);
}

void TTimeValue::stopFollowing()
{
    setFlag(kFollows, false);
    if (followed_)
        followed_->removeDependent(this);
    followed_ = nullptr;
}

void TTimeValue::update(CmObject* sender, int32_t code)
{
    if (!sender || sender != followed_)
        return;
    if (code == 1) {
        changed(1);
    } else if (code == 2) {
        stopFollowing(); // the followed value goes away
    }
}

bool TTimeValue::readFrom(FArchive& archive)
{
    if (!time_.read(archive))
        return false;
    changed(1);
    return true;
}

bool TTimeValue::writeTo(FArchive& archive) { return time_.write(archive); }
