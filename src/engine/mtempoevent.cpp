// Tempo events: tempo, position, function, vertical value and the saved attributes.
#include "engine/mtempoevent.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "frame/base/fclass.h"
#include "frame/storage/fattributes.h"

OX_REGISTER_CLASS(MTempoEvent, 0)

MTempoEvent::MTempoEvent(double position, float bpm, int32_t function)
    : MPointEvent(position), secondsPerBeat_(mtempo::secondsPerBeatFromBpm(bpm))
{
    setFunction(function);
}

MTempoEvent::MTempoEvent(const MTempoEvent& other)
    : MPointEvent(other.position_), secondsPerBeat_(other.secondsPerBeat_), time_(other.time_),
      function_(other.function_)
{
}

bool MTempoEvent::setFunction(int32_t function)
{
    if (function < INT16_MIN || function > INT16_MAX)
        return false;
    function_ = function;
    return true;
}

int32_t MTempoEvent::getVerticalValue() const { return int32_t(double(getTempo()) * 100.0 + 0.5); }

void MTempoEvent::setVerticalValue(int32_t value) { setTempo(float(std::max(double(value) / 100.0, 1.0))); }

bool MTempoEvent::store(FAttributes& attributes)
{
    attributes.setFloat("TempoSPB", secondsPerBeat_);
    attributes.setFloat("Time", time_);
    attributes.setFloat("PPQ", position_);
    attributes.setInt64("Func", function_);
    return true;
}

// A position that is not a number would break the map's order; a function that does not fit the
// 16 bits of the binary form could not be written back. Both are left as they were.
bool MTempoEvent::restore(FAttributes& attributes)
{
    float spb = 0.0f;
    if (attributes.getFloat("TempoSPB", &spb))
        setSecondsPerBeat(spb);
    double value = 0.0;
    if (attributes.getDouble("Time", &value) && std::isfinite(value))
        time_ = value;
    if (attributes.getDouble("PPQ", &value) && std::isfinite(value))
        position_ = value;
    int64_t function = 0;
    if (attributes.getInt64("Func", &function) && function >= INT32_MIN && function <= INT32_MAX)
        setFunction(int32_t(function));
    return true;
}

void rampCoefficients(const MTempoEvent& from, const MTempoEvent& to, double& slope, double& intercept)
{
    mtempo::rampCoefficients(from.getPoint(), to.getPoint(), slope, intercept);
}

double rampSeconds(const MTempoEvent& from, const MTempoEvent& to, double ticks)
{
    return mtempo::rampSeconds(from.getPoint(), to.getPoint(), ticks);
}
