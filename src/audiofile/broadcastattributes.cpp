// BroadcastAttributes: initialisation, the date and time stamps and the coding history.
#include "audiofile/broadcastattributes.h"

#include <cstdio>
#include <cstring>

#include "frame/base/cmtime.h"
#include "frame/base/fclass.h"

OX_REGISTER_CLASS(BroadcastAttributes, 0)

namespace {

template <size_t N>
void copyField(char (&field)[N], const char* text)
{
    std::memset(field, 0, N);
    if (text)
        std::strncpy(field, text, N);
}

template <size_t N>
void stamp(char (&field)[N], const char* format, int a, int b, int c)
{
    char text[32];
    std::snprintf(text, sizeof text, format, a, b, c);
    std::memcpy(field, text, N); // the field holds no terminator
}

// A time of day (CmTime::setToNow holds the local time of day in its seconds).
void stampTime(char (&field)[8], const CmTime& time)
{
    const auto seconds = static_cast<int>(time.getSeconds() % 86400);
    stamp(field, "%02d:%02d:%02d", seconds / 3600, seconds % 3600 / 60, seconds % 60);
}

} // namespace

BroadcastAttributes::BroadcastAttributes() { init(); }

void BroadcastAttributes::init(const char* descriptionText, const char* originatorText, const char* reference)
{
    copyField(description, descriptionText);
    copyField(originator, originatorText);
    copyField(originatorReference, reference);
    timeReferenceLow = 0;
    timeReferenceHigh = 0;
    version = 0;
    std::memset(reserved, 0, sizeof reserved);
    codingHistory.clear();
    size = kFixedSize;
    CmDate today;
    today.setToToday();
    CmTime now;
    now.setToNow();
    stamp(originationDate, "%04d-%02d-%02d", today.year(), today.month(), today.dayOfMonth());
    stampTime(originationTime, now);
}

bool BroadcastAttributes::setCodingHistory(const void* data, int32_t length)
{
    if (!data)
        return false;
    const auto* bytes = static_cast<const uint8_t*>(data);
    codingHistory.assign(bytes, bytes + (length > 0 ? length : 0));
    size = kFixedSize + static_cast<int32_t>(codingHistory.size());
    return true;
}

void BroadcastAttributes::setOriginationDate(const CmDate& date)
{
    stamp(originationDate, "%04d:%02d:%02d", date.year(), date.month(), date.dayOfMonth());
}

void BroadcastAttributes::setOriginationTime(const CmTime& time)
{
    stampTime(originationTime, time);
}
