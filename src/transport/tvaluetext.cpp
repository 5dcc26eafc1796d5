// Time values as text: the display formats of every kind, shortening, and parsing typed entries
// (absolute, negative and relative), with the same for a plain TTime.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <vector>

#include "transport/tgtransport.h"
#include "transport/ttimevalue.h"

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isSeparator(char c) { return !std::isalnum(static_cast<unsigned char>(c)) && c != '-'; }
bool isFrameKind(int32_t kind) { return kind >= TTimeDomain::kFrames24 && kind <= TTimeDomain::kFrames30Drop; }

// A 64-bit count can take 18 decimal digits without overflow.
constexpr size_t kMaxCountDigits = 18;

// The display origin in seconds: the project start less the display offset.
double displayOrigin()
{
    TGTransport* transport = TGTransport::get();
    return transport ? transport->getDisplayOrigin().getSeconds() : 0.0;
}

std::string shortenMusical(const std::string& text)
{
    std::string sign;
    std::string body = text;
    if (!body.empty() && body[0] == '-') {
        sign = "-";
        body.erase(0, 1);
    }
    std::vector<std::string> groups;
    size_t start = 0;
    for (;;) {
        const size_t dot = body.find('.', start);
        std::string group = body.substr(start, dot == std::string::npos ? std::string::npos : dot - start);
        const size_t first = group.find_first_not_of('0');
        group = first == std::string::npos ? "0" : group.substr(first);
        groups.push_back(group);
        if (dot == std::string::npos)
            break;
        start = dot + 1;
    }
    while (groups.size() > 1 && groups.back() == "0")
        groups.pop_back();
    std::string result = sign;
    for (size_t i = 0; i < groups.size(); ++i)
        result += (i ? "." : "") + groups[i];
    return result;
}

} // namespace

std::string TTimeValue::shorten(const std::string& text, int32_t kind, bool negative)
{
    if (kind == TTimeDomain::kMusical)
        return shortenMusical(text);
    std::string result = text;
    negative = negative && !result.empty() && result[0] == '-';
    const size_t length = result.size();
    long q = -1;
    if (TTimeFieldFormat::of(kind).fieldCount > 1)
        for (size_t i = 0; i < length; ++i)
            if (isSeparator(result[i]))
                q = long(i);
    size_t p = 0;
    while (p < length && (result[p] == '0' || isSeparator(result[p]) || (negative && p == 0 && result[p] == '-')))
        ++p;
    long cut = long(p);
    if (q >= 0 && q < cut)
        cut = q - 1; // one digit before the last separator stays
    else if (p == length)
        cut = long(length) - 1;
    if (cut > 0) {
        if (negative)
            result.erase(1, size_t(cut - 1));
        else
            result.erase(0, size_t(cut));
    }
    return result;
}

std::string TTimeValue::formatText() const
{
    const TTimeDomain& domain = time_.getDomain();
    const int32_t kind = domain.getKind();
    TTime shown(time_);
    if (!isAbsolute() && !domain.isMusical())
        shown.add(TTime(TTimeDomain::seconds(), displayOrigin()));
    int64_t fields[TTimeFieldFormat::kMaxFields];
    shown.splitFields(fields);
    bool anyField = false;
    for (int32_t i = 0; i < 5; ++i)
        anyField = anyField || fields[i] != 0;
    const char* sign = shown.getValue() < 0.0 && anyField ? "-" : "";
    if (domain.isMusical() && !isZeroBased())
        for (int32_t i = 0; i < 3; ++i)
            ++fields[i];
    char buffer[96];
    if (kind == TTimeDomain::kSamples) {
        std::snprintf(buffer, sizeof buffer, "%s%08lld", sign, static_cast<long long>(fields[0]));
    } else {
        int32_t f[5];
        for (int32_t i = 0; i < 5; ++i)
            f[i] = int32_t(std::clamp<int64_t>(fields[i], INT32_MIN, INT32_MAX));
        // The format of the kind takes the sign and as many fields as it has; the rest are unused.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
#pragma GCC diagnostic ignored "-Wformat-extra-args"
        std::snprintf(buffer, sizeof buffer, TTimeFieldFormat::of(kind).format, sign, f[0], f[1], f[2], f[3], f[4]);
#pragma GCC diagnostic pop
    }
    std::string text(buffer);
    if (isFrameKind(kind) && !(getDisplayOptions() & kShowSubframes) && text.size() >= 3)
        text.erase(text.size() - 3);
    if (isShortText())
        text = shorten(text, kind, shown.getValue() < 0.0);
    return text;
}

void TTimeValue::toText(CmCString& out) const
{
    if (isFollowingDisplayFormat()) {
        // Shown in the display domain: a temporary value there, with this one's flags.
        TTimeValue shown(getDisplayDomain(), false);
        shown.time_.assign(time_);
        shown.setFlag(kAbsolute, isAbsolute());
        shown.setFlag(kZeroBased, isZeroBased());
        shown.setFlag(kShort, isShortText());
        out = shown.formatText().c_str();
        return;
    }
    out = formatText().c_str();
}

void TTimeValue::getShortText(CmCString& out) const
{
    toText(out);
    const TTimeDomain domain = getDisplayDomain();
    out = shorten(out.getText(), domain.getKind(), time_.getValue() < 0.0).c_str();
}

bool TTimeValue::parseText(const char* text, TTime& result) const
{
    const TTimeDomain& domain = time_.getDomain();
    const int32_t kind = domain.getKind();
    std::string entry(text);
    bool negative = false;
    int relative = 0; // +1 add, -1 subtract
    if (!entry.empty() && entry[0] == '-') {
        negative = true;
        entry.erase(0, 1);
    }
    if (!entry.empty() && (entry.back() == '+' || entry.back() == '-')) {
        relative = entry.back() == '+' ? 1 : -1;
        entry.pop_back();
    }
    const TTimeFieldFormat& format = TTimeFieldFormat::of(kind);
    int64_t fields[TTimeFieldFormat::kMaxFields] = {0, 0, 0, 0, 0, 0};
    const size_t length = entry.size();
    if (domain.isMusical()) {
        size_t at = 0;
        for (int32_t i = 0; i < format.fieldCount && at < length; ++i) {
            for (int32_t digits = 0; digits < format.widths[i] && at < length && isDigit(entry[at]); ++digits)
                fields[i] = fields[i] * 10 + (entry[at++] - '0');
            if (at < length && !isDigit(entry[at]))
                ++at;
        }
        for (; at < length; ++at)
            if (isDigit(entry[at]))
                return false; // more digits than bars, beats, sixteenths and ticks take
        if (!isZeroBased())
            for (int32_t i = 0; i < 3; ++i)
                if (fields[i] != 0)
                    --fields[i];
    } else if (kind == TTimeDomain::kSamples) {
        size_t at = 0;
        while (at < length && isDigit(entry[at])) {
            if (at >= kMaxCountDigits)
                return false;
            fields[0] = fields[0] * 10 + (entry[at++] - '0');
        }
    } else {
        int32_t last = format.fieldCount - 1;
        if (isFrameKind(kind) && !(getDisplayOptions() & kShowSubframes))
            --last; // subframes are neither shown nor typed
        size_t at = length; // one past the next character to read, going left
        for (int32_t i = last; i >= 0; --i) {
            std::string digits;
            while (at > 0 && isDigit(entry[at - 1]) && int32_t(digits.size()) < format.widths[i])
                digits.insert(digits.begin(), entry[--at]);
            if (format.rightPadMask & (1 << (format.fieldCount - 1 - i)))
                while (int32_t(digits.size()) < format.widths[i])
                    digits.push_back('0');
            for (char c : digits)
                fields[i] = fields[i] * 10 + (c - '0');
            if (at > 0 && !isDigit(entry[at - 1]))
                --at;
        }
        for (size_t i = 0; i < at; ++i)
            if (isDigit(entry[i]))
                return false; // digits beyond the top field
    }
    double value = time_.joinFields(fields);
    if (negative)
        value = -value;
    if (relative)
        value = time_.getValue() + relative * value;
    result = TTime(domain, value);
    // A relative entry is a distance: the display origin belongs to absolute entries only.
    if (!domain.isMusical() && !isAbsolute() && !relative) {
        result.subtract(TTime(TTimeDomain::seconds(), displayOrigin()));
        if (result.getValue() < 0.0 && kind != TTimeDomain::kSamples)
            result.add(TTime(TTimeDomain::seconds(), 86400.0));
    }
    return true;
}

bool TTimeValue::fromText(const char* text)
{
    if (!text)
        return false;
    if (isFollowingDisplayFormat()) {
        TTimeValue typed(getDisplayDomain(), false);
        typed.time_.assign(time_);
        typed.setFlag(kAbsolute, isAbsolute());
        typed.setFlag(kZeroBased, isZeroBased());
        typed.setFlag(kShort, isShortText());
        if (!typed.fromText(text))
            return false;
        setTimeAndReport(typed.getTime());
        return true;
    }
    if (!*text)
        return true;
    TTime result;
    if (!parseText(text, result))
        return false;
    setTimeAndReport(result);
    return true;
}

void TTime::toText(CmCString& text) const { TTimeValue(*this).toText(text); }

int64_t TTime::fromText(const char* text)
{
    TTimeValue value(*this);
    value.fromText(text);
    value_ = value.getTime().getValue();
    const double truncated = std::trunc(value_);
    return truncated < 9.2e18 && truncated > -9.2e18 ? int64_t(truncated) : 0;
}
