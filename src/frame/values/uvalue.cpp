// The value objects' base behaviour, change signals and stored forms, the numbers in a range, and
// the integer and float values.
#include "frame/values/uvalue.h"

#include <cmath>
#include <cstring>
#include <ostream>
#include <type_traits>

#include "frame/base/fclass.h"
#include "frame/base/fdependencies.h"
#include "frame/base/utranslator.h"
#include "frame/storage/farchive.h"
#include "frame/storage/fattributes.h"
#include "frame/storage/fstream.h"
#include "frame/values/unumbertext.h"
#include "frame/values/urationalvalue.h"

OX_REGISTER_CLASS(UValue, 0)
OX_REGISTER_CLASS(UIntValue, 0)
OX_REGISTER_CLASS(UFloatValue, 0)

namespace {
UTranslatableString gOnText("On");
UTranslatableString gOffText("Off");

// The last character names the operation on the current value; the number comes before it.
// Text that is no such entry ("a96", "12x", "") is not valid: the value keeps.
struct NumberEntry {
    char operation = 0;
    double number = 0.0;
    bool valid = false;
};

NumberEntry readNumberEntry(const char* text)
{
    NumberEntry entry;
    CmCString copy(text);
    const int32_t length = copy.getLength();
    if (length > 0)
        entry.operation = copy.getText()[length - 1];
    const int32_t comma = copy.find(',');
    if (comma >= 0)
        copy.getBuffer()[comma] = '.';
    const char* start = copy.getText() ? copy.getText() : "";
    while (*start == ' ')
        ++start;
    const char* end = uScanRealPrefix(start, entry.number);
    if (end == start || !std::isfinite(entry.number))
        return entry;
    while (*end == ' ')
        ++end;
    if (*end && std::strchr("*+-/", *end))
        ++end;
    while (*end == ' ')
        ++end;
    entry.valid = *end == 0;
    return entry;
}
} // namespace

// ---- UValue -------------------------------------------------------------------------------------

UValue::~UValue()
{
    if (FDependencies::getInstance()) {
        FDependencies::notify(this, 2);
        FDependencies::cancelDeferred(this);
        FDependencies::removeDependent(this, nullptr);
    }
}

void UValue::setTarget(CmObject* target, int32_t tag)
{
    target_ = target;
    tag_ = tag;
}

void UValue::setTag(int32_t tag) { tag_ = tag; }

void UValue::setValue(int32_t value)
{
    const uint32_t old = flags_;
    setFlag(kBoolean, value != 0);
    if (flags_ != old)
        changed(1);
}

int32_t UValue::getValue() const { return (flags_ & kBoolean) ? 1 : 0; }
int32_t UValue::getMin() const { return 0; }
void UValue::setMin(int32_t) {}
int32_t UValue::getMax() const { return 1; }
void UValue::setMax(int32_t) {}

int32_t UValue::clamp(int32_t value) const
{
    const int32_t raised = value < getMin() ? getMin() : value;
    return raised > getMax() ? getMax() : raised;
}

float UValue::getNormalized() const
{
    const double span = static_cast<double>(getMax()) - getMin();
    if (span == 0.0)
        return 0.0f;
    return static_cast<float>((static_cast<double>(getValue()) - getMin()) / span);
}

void UValue::setNormalized(float position)
{
    const double span = static_cast<double>(getMax()) - getMin();
    setValue(uTruncToInt32(getMin() + span * position));
}

void UValue::setEnabled(bool enabled)
{
    if (isEnabled() == enabled)
        return;
    setFlag(kEnabled, enabled);
    changed(1);
}

bool UValue::isEnabled() const { return (flags_ & kEnabled) != 0; }
void UValue::setNotifying(bool notifying) { setFlag(kSilent, !notifying); }
void UValue::setImmediateNotify(bool immediate) { setFlag(kImmediate, immediate); }

void UValue::decrement()
{
    if (getValue() != getMin())
        setUserValue(getValue() - 1);
}

void UValue::increment()
{
    if (getValue() != getMax())
        setUserValue(getValue() + 1);
}

void UValue::copyValue(UValue* other)
{
    if (other)
        setUserValue(other->getValue());
}

void UValue::setUserValue(int32_t value)
{
    setValue(value);
    tellTarget();
}

void UValue::beginEdit() { flags_ |= kEditing; }
void UValue::endEdit() { flags_ &= ~kEditing; }
bool UValue::isFlag2000() const { return (flags_ & kEditBracket) != 0; }
void UValue::setFlag2000(bool on) { setFlag(kEditBracket, on); }
bool UValue::isFlag8000() const { return (flags_ & kWholeSteps) != 0; }
void UValue::setFlag8000(bool on) { setFlag(kWholeSteps, on); }

void UValue::updateValue(int32_t value)
{
    if (isEditing())
        return;
    setValue(value);
    tellTarget();
}

bool UValue::isEditing() const { return (flags_ & kEditing) != 0; }
void UValue::setEditing(bool editing) { setFlag(kEditing, editing); }

void UValue::getTextForNormalized(float position, CmCString& out)
{
    silently([&] {
        const float kept = getNormalized();
        setNormalized(position);
        getText(out);
        setNormalized(kept);
    });
}

void UValue::getTextForValue(int32_t value, CmCString& out)
{
    silently([&] {
        const int32_t kept = getValue();
        setValue(value);
        getText(out);
        setValue(kept);
    });
}

void UValue::getText(CmCString& out) const { out.assign((flags_ & kBoolean) ? gOnText.getText() : gOffText.getText()); }
void UValue::getShortText(CmCString& out) const { getText(out); }

void UValue::setText(const char* text)
{
    const char* on = gOnText.getText();
    setUserValue(text && std::strcmp(text, on) == 0 ? 1 : 0);
}

void UValue::setStyle(int32_t style) { flags_ = (flags_ & ~kStyleMask) | (static_cast<uint32_t>(style) & kStyleMask); }
int32_t UValue::getStyle() const { return static_cast<int32_t>(flags_ & kStyleMask); }

void UValue::tellTarget()
{
    if (target_)
        target_->update(this, 1);
}

void UValue::changed(int32_t code)
{
    if (flags_ & (kSilent | kHeldBack))
        return;
    if (flags_ & kImmediate)
        CmObject::changed(code);
    else
        FDependencies::deferChange(this, code); // without dependents: didChange at once
}

void UValue::addDependent(CmObject* dependent)
{
    flags_ &= ~kHeldBack;
    CmObject::addDependent(dependent);
}

void UValue::dump(std::ostream& out) const
{
    out << getClassName() << " Val:" << getValue() << " Min:" << getMin() << " Max:" << getMax();
}

bool UValue::readFrom(FArchive& archive)
{
    int32_t value = 0;
    if (!archive.stream || !archive.stream->readInt32(&value))
        return false; // cut short: the value stays as it was
    setValue(value);
    return true;
}

bool UValue::writeTo(FArchive& archive)
{
    return archive.stream && archive.stream->writeInt32(getValue()) && archive.error == 0;
}

bool UValue::store(FAttributes& attributes)
{
    return attributes.setInt64("Value", getValue()) && attributes.setInt64("Min", getMin()) &&
           attributes.setInt64("Max", getMax());
}

bool UValue::restore(FAttributes& attributes)
{
    int32_t number = 0;
    if (attributes.getInt32("Min", &number))
        setMin(number);
    if (attributes.getInt32("Max", &number))
        setMax(number);
    if (attributes.getInt32("Value", &number))
        setValue(number);
    return true;
}

// ---- URangedValue ------------------------------------------------------------------------------

template <class Number>
float URangedValue<Number>::position() const
{
    if (max_ == min_)
        return 0.0f;
    return static_cast<float>((static_cast<double>(value_) - min_) / (static_cast<double>(max_) - min_));
}

template <class Number>
double URangedValue<Number>::entered(const char* text) const
{
    const NumberEntry entry = readNumberEntry(text);
    const double current = value_;
    const double step = std::is_integral_v<Number> ? uTruncToInt32(entry.number) : entry.number;
    switch (entry.operation) {
    case '*':
        return current * entry.number;
    case '+':
        return current + step;
    case '-':
        return current - step;
    case '/':
        return entry.number == 0.0 ? current : current / entry.number;
    default:
        return entry.number;
    }
}

template class URangedValue<int32_t>;
template class URangedValue<float>;

// ---- UIntValue ----------------------------------------------------------------------------------

void UIntValue::setMin(int32_t min)
{
    moveMin(min, [this](int32_t value) { setValue(value); });
}

void UIntValue::setMax(int32_t max)
{
    moveMax(max, [this](int32_t value) { setValue(value); });
}

void UIntValue::setNormalized(float position)
{
    const double span = static_cast<double>(max_) - min_;
    // To the nearest whole number, below zero too (truncation would round those towards zero).
    setValue(uTruncToInt32(std::floor(min_ + span * position + 0.5)));
}

void UIntValue::getText(CmCString& out) const { out.format("%d", value_); }

// The whole-number forms saturate at the 32-bit range; text that is no entry keeps the value.
void UIntValue::setText(const char* text)
{
    if (!readNumberEntry(text).valid) {
        changed(1); // the fields that showed the typed text show the value again
        return;
    }
    setUserValue(uTruncToInt32(entered(text)));
}

// ---- UFloatValue --------------------------------------------------------------------------------

float UFloatValue::clampFloat(float value) const
{
    if (std::isnan(value))
        return min_; // a NaN would pass both tests below and spoil every later comparison
    if (value < min_)
        value = min_;
    if (value > max_)
        value = max_;
    return value;
}

void UFloatValue::setFloatMin(float min)
{
    moveMin(min, [this](float value) { setFloatValue(value); });
}

void UFloatValue::setFloatMax(float max)
{
    moveMax(max, [this](float value) { setFloatValue(value); });
}

void UFloatValue::setUserFloatValue(float value)
{
    setFloatValue(value);
    tellTarget();
}

int32_t UFloatValue::getValue() const { return uTruncToInt32(value_); }
int32_t UFloatValue::getMin() const { return uTruncToInt32(min_); }
int32_t UFloatValue::getMax() const { return uTruncToInt32(max_); }

void UFloatValue::setNormalized(float position)
{
    value_ = min_ + (max_ - min_) * position;
    changed(1);
}

void UFloatValue::copyValue(UValue* other)
{
    if (!other)
        return;
    if (other->isKindOf<UFloatValue>()) {
        setUserFloatValue(static_cast<UFloatValue*>(other)->getFloatValue());
    } else if (other->isKindOf<URationalValue>()) {
        const auto* fraction = static_cast<URationalValue*>(other);
        setUserFloatValue(static_cast<float>(static_cast<double>(fraction->getNumerator()) / fraction->getDenominator()));
    } else {
        UValue::copyValue(other);
    }
}

// The kept value is the real one: going back through the whole-number forms would lose the fraction.
void UFloatValue::getTextForNormalized(float position, CmCString& out)
{
    silently([&] {
        const float kept = value_;
        setNormalized(position);
        getText(out);
        value_ = kept;
    });
}

void UFloatValue::getTextForValue(int32_t value, CmCString& out)
{
    silently([&] {
        const float kept = value_;
        setValue(value);
        getText(out);
        value_ = kept;
    });
}

void UFloatValue::getText(CmCString& out) const
{
    if (precision_ > 0) {
        CmCString format;
        format.format("%%.%dlf", precision_);
        out.format(format.getText(), static_cast<double>(value_));
        return;
    }
    out.format("%.2lf", static_cast<double>(value_));
    const int32_t length = out.getLength();
    const char* text = out.getText();
    if (length >= 3 && text[length - 3] == '.') {
        if (text[length - 2] == '0' && text[length - 1] == '0')
            out.remove(length - 3);
        else if (text[length - 1] == '0')
            out.remove(length - 1);
    }
}

void UFloatValue::setText(const char* text)
{
    if (!readNumberEntry(text).valid) {
        changed(1); // the fields that showed the typed text show the value again
        return;
    }
    setUserFloatValue(static_cast<float>(entered(text)));
}

bool UFloatValue::readFrom(FArchive& archive)
{
    float value = 0.0f;
    if (!archive.stream || !archive.stream->readFloat(&value))
        return false;
    setUserFloatValue(value);
    return true;
}

bool UFloatValue::writeTo(FArchive& archive)
{
    return archive.stream && archive.stream->writeFloat(value_) && archive.error == 0;
}

bool UFloatValue::store(FAttributes& attributes)
{
    return attributes.setFloat("Value", value_) && attributes.setFloat("Min", min_) && attributes.setFloat("Max", max_);
}

bool UFloatValue::restore(FAttributes& attributes)
{
    float number = 0.0f;
    if (attributes.getFloat("Min", &number))
        setFloatMin(number);
    if (attributes.getFloat("Max", &number))
        setFloatMax(number);
    if (attributes.getFloat("Value", &number))
        setUserFloatValue(number);
    return true;
}
