// Size and duration texts.
#include "frame/base/fsizetext.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "frame/base/cmcstring.h"
#include "frame/base/utranslator.h"

namespace {

UTranslatableString gBytes("Bytes");
UTranslatableString gKilobytes("KB");
UTranslatableString gMegabytes("MB");
UTranslatableString gGigabytes("GB");

// The same keys as the time-of-day class uses, so both show the same translations.
UTranslatableString gSizeTextHour("hour");
UTranslatableString gSizeTextHours("hours");
UTranslatableString gSizeTextMinute("minute");
UTranslatableString gSizeTextMinutes("minutes");
UTranslatableString gSizeTextSecond("second");
UTranslatableString gSizeTextSeconds("seconds");

// Copies the text into the caller's buffer, cut to its size at a character boundary, always
// terminated.
char* copyOut(char* buffer, size_t bufferSize, const CmCString& text)
{
    if (!buffer || bufferSize == 0)
        return buffer;
    const size_t whole = static_cast<size_t>(text.getLength());
    size_t length = std::min(whole, bufferSize - 1);
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.getText());
    while (length > 0 && length < whole && (bytes[length] & 0xC0) == 0x80)
        --length; // not inside a UTF-8 sequence
    std::memcpy(buffer, text.getText(), length);
    buffer[length] = 0;
    return buffer;
}

const char* word(uint32_t count, UTranslatableString& singular, UTranslatableString& plural)
{
    return count == 1 ? singular.getText() : plural.getText();
}

} // namespace

const char* getSizeUnitName(int32_t unit)
{
    switch (unit) {
    case 1:
        return gBytes.getText();
    case 2:
        return gKilobytes.getText();
    case 3:
        return gMegabytes.getText();
    case 4:
        return gGigabytes.getText();
    default:
        return "";
    }
}

char* formatByteSize(char* buffer, size_t bufferSize, double size)
{
    int32_t unit = 1;
    while (size > 1024 && unit < 4) {
        size /= 1024;
        ++unit;
    }
    CmCString text;
    if (unit == 1)
        // Cut to a whole number without converting to int, which a negative or non-finite size
        // would overflow; adding 0.0 turns -0 into 0.
        text.format("%.0f %s", std::trunc(size) + 0.0, getSizeUnitName(unit));
    else
        text.format("%.2f %s", size, getSizeUnitName(unit));
    return copyOut(buffer, bufferSize, text);
}

char* formatTimeSpan(char* buffer, size_t bufferSize, uint32_t seconds, bool padded, int32_t style)
{
    const unsigned hours = seconds / 3600;
    const unsigned minutes = seconds % 3600 / 60;
    const unsigned rest = seconds % 60;
    CmCString text;
    if (hours != 0)
        text.format(padded ? "%.2u:%.2u:%.2u" : "%u:%.2u:%.2u", hours, minutes, rest);
    else if (minutes != 0)
        text.format(padded ? "%.2u:%.2u" : "%u:%.2u", minutes, rest);
    else
        text.format(padded ? "%.2u" : "%u", rest);
    if (style != 0) {
        text.append(" ");
        if (style == 2)
            text.append(hours != 0 ? word(hours, gSizeTextHour, gSizeTextHours)
                                   : minutes != 0 ? word(minutes, gSizeTextMinute, gSizeTextMinutes) : word(rest, gSizeTextSecond, gSizeTextSeconds));
        else
            text.append(hours != 0 ? "h" : minutes != 0 ? "m" : "s");
    }
    return copyOut(buffer, bufferSize, text);
}

void formatDurationText(CmCString& text, uint32_t seconds, bool dropSeconds)
{
    CmCString piece;
    if (seconds <= 60) {
        piece.format("%u %s", seconds, word(seconds, gSizeTextSecond, gSizeTextSeconds));
        text.append(piece);
        return;
    }
    const uint32_t hours = seconds / 3600; // days folded into hours
    const uint32_t minutes = seconds % 3600 / 60;
    const uint32_t rest = hours != 0 && dropSeconds ? 0 : seconds % 60;
    bool first = true;
    auto add = [&](uint32_t count, UTranslatableString& singular, UTranslatableString& plural) {
        if (count == 0)
            return;
        piece.format("%s%u %s", first ? "" : ", ", count, word(count, singular, plural));
        text.append(piece);
        first = false;
    };
    add(hours, gSizeTextHour, gSizeTextHours);
    add(minutes, gSizeTextMinute, gSizeTextMinutes);
    add(rest, gSizeTextSecond, gSizeTextSeconds);
}
