// Attribute sets: setters, getters with their conversions between numbers and texts, objects, byte
// blocks, object states, copying and the sharing of entry arrays by store and restore.
#include "frame/storage/fattributes.h"

#include <clocale>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <locale.h>

#include "collect/cmbuffer.h"
#include "frame/base/fclass.h"
#include "frame/storage/fattributelists.h"
#include "frame/storage/fattributeplaceholders.h"
#include "frame/storage/fmemorystream.h"

OX_REGISTER_CLASS(FAttributes, 0)

// Sets are stored, and created again, under this name.
static FClass gAttributesAlias(const_cast<FClass&>(FAttributes::classObject()), "Attributes");

namespace {

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

// A decimal integer at the start of the text after blanks, as the C scan "%lld" reads it (64-bit,
// C locale; a value beyond the range is held at the nearest limit). False when no digit was read.
bool scanInteger(const char* text, int64_t* out)
{
    while (isBlank(*text))
        ++text;
    const bool negative = *text == '-';
    if (*text == '-' || *text == '+')
        ++text;
    if (*text < '0' || *text > '9')
        return false;
    uint64_t magnitude = 0;
    const uint64_t limit = negative ? uint64_t(INT64_MAX) + 1 : uint64_t(INT64_MAX);
    bool overflow = false;
    for (; *text >= '0' && *text <= '9'; ++text) {
        const unsigned digit = unsigned(*text - '0');
        if (overflow || magnitude > (limit - digit) / 10)
            overflow = true;
        else
            magnitude = magnitude * 10 + digit;
    }
    if (overflow)
        magnitude = limit;
    *out = negative ? static_cast<int64_t>(0 - magnitude) : static_cast<int64_t>(magnitude);
    return true;
}

// A number at the start of the text as the C scan "%lf" reads it, in the C locale whatever the
// user's locale. False when nothing was scanned.
bool scanDouble(const char* text, double* out)
{
    static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", locale_t(nullptr));
    char* end = nullptr;
    const double value = cLocale ? strtod_l(text, &end, cLocale) : std::strtod(text, &end);
    if (end == text)
        return false;
    *out = value;
    return true;
}

// Truncation toward zero; beyond the range the nearest limit, NaN 0 (the C conversion would be undefined).
int64_t truncateToInt64(double value)
{
    if (std::isnan(value))
        return 0;
    if (value >= 9223372036854775808.0)
        return INT64_MAX;
    if (value <= -9223372036854775808.0)
        return INT64_MIN;
    return static_cast<int64_t>(value);
}

// A stored integer, float or numeric text as a number of type T: the getter says how a float
// becomes a T and how a text is scanned. False without an entry or for any other kind.
template <class T>
bool readNumber(const FAttributeValue* value, T* out, T (*fromFloat)(double), bool (*scan)(const char*, T*))
{
    if (!value)
        return false;
    switch (value->kind()) {
    case FAttributeValue::kInteger:
        *out = static_cast<T>(value->getInt64());
        return true;
    case FAttributeValue::kFloat:
        *out = fromFloat(value->getFloat());
        return true;
    case FAttributeValue::kString: {
        const char* text = value->getText();
        return text && scan(text, out);
    }
    default:
        return false;
    }
}

template <class T>
bool getLowBits(const FAttributes& set, const char* name, T* out)
{
    int64_t value = 0;
    if (!set.getInt64(name, &value))
        return false;
    *out = static_cast<T>(static_cast<uint64_t>(value)); // the low bits, no range check
    return true;
}

} // namespace

FAttributes::FAttributes(const FAttributes& other) : FShared(other)
{
    CmArray* items = table_.getItems();
    if (!other.table_.items)
        return;
    for (int32_t i = 0; i < other.table_.items->getCount(); ++i) {
        auto* entry = static_cast<FAttributeValue*>(other.table_.items->at(i));
        if (entry->isTransient())
            continue;
        CmObject* copy = entry->clone();
        if (copy && !items->add(copy))
            copy->release();
    }
}

// ---- Numbers ----

bool FAttributes::setInt64(const char* name, int64_t value) { return table_.setInt64(name, value); }
bool FAttributes::setFloat(const char* name, double value) { return table_.setFloat(name, value); }

bool FAttributes::getInt64(const char* name, int64_t* out) const
{
    return readNumber(entry(name), out, truncateToInt64, scanInteger);
}

bool FAttributes::getDouble(const char* name, double* out) const
{
    return readNumber<double>(entry(name), out, [](double stored) { return stored; }, scanDouble);
}

int64_t FAttributes::getInt64Value(const char* name) const
{
    int64_t value = 0;
    return getInt64(name, &value) ? value : 0;
}

double FAttributes::getDoubleValue(const char* name) const
{
    double value = 0.0;
    return getDouble(name, &value) ? value : 0.0;
}

bool FAttributes::getInt8(const char* name, int8_t* out) const { return getLowBits(*this, name, out); }
bool FAttributes::getInt16(const char* name, int16_t* out) const { return getLowBits(*this, name, out); }
bool FAttributes::getInt32(const char* name, int32_t* out) const { return getLowBits(*this, name, out); }
bool FAttributes::getLong(const char* name, int32_t* out) const { return getLowBits(*this, name, out); }
bool FAttributes::getUInt8(const char* name, uint8_t* out) const { return getLowBits(*this, name, out); }
bool FAttributes::getUInt16(const char* name, uint16_t* out) const { return getLowBits(*this, name, out); }
bool FAttributes::getUInt32(const char* name, uint32_t* out) const { return getLowBits(*this, name, out); }
bool FAttributes::getULong(const char* name, uint32_t* out) const { return getLowBits(*this, name, out); }

bool FAttributes::getBool(const char* name, bool* out) const
{
    int64_t value = 0;
    if (!getInt64(name, &value))
        return false;
    *out = value > 0;
    return true;
}

bool FAttributes::getFloat(const char* name, float* out) const
{
    double value = 0.0;
    if (!getDouble(name, &value))
        return false;
    *out = static_cast<float>(value);
    return true;
}

// ---- Texts ----

bool FAttributes::setString(const char* name, const CmCString& text, bool copy)
{
    return table_.setString(name, text.getText(), !copy);
}

bool FAttributes::getString(const char* name, CmCString& out) const
{
    const FAttributeValue* value = entry(name);
    const char* text = value ? value->getText() : nullptr;
    if (!text)
        return false;
    if (text != out.getBuffer())
        out = text;
    return true;
}

bool FAttributes::setCString(const char* name, const char* text) { return table_.setString(name, text, false); }

const char* FAttributes::getCString(const char* name) const
{
    const FAttributeValue* value = entry(name);
    return value ? value->getText() : nullptr;
}

// ---- Objects ----

bool FAttributes::setObject(const char* name, CmObject* object)
{
    if (!object)
        return true;
    return table_.setObject(name, object, FAttributeTable::kBorrowed);
}

CmObject* FAttributes::getObject(const char* name, const char* className) const
{
    const FAttributeValue* value = entry(name);
    CmObject* object = value ? value->getObject() : nullptr;
    if (!object)
        return nullptr;
    if (object->isKindOf<FMemoryStream>() || object->isKindOf<FAttributes>()) {
        if (className && !object->isKindOf(className))
            return nullptr;
        object->retain();
        return object;
    }
    CmObject* result = resolveXmlReference(object, className);
    if (result && className && !result->isKindOf(className)) {
        if (result != object)
            result->release(); // the resolution's reference is not handed out
        return nullptr;
    }
    return result;
}

bool FAttributes::setAttributes(const char* name, FAttributes* attributes, bool owned)
{
    return table_.setObject(name, attributes, owned ? FAttributeTable::kOwned : FAttributeTable::kBorrowed);
}

FAttributes* FAttributes::getAttributes(const char* name) const
{
    return static_cast<FAttributes*>(entryObjectOfKind(name, "FAttributes"));
}

CmObject* FAttributes::entryObjectOfKind(const char* name, const char* className) const
{
    const FAttributeValue* value = entry(name);
    CmObject* object = value ? value->getObject() : nullptr;
    return object && object->isKindOf(className) ? object : nullptr;
}

// ---- Byte blocks ----

bool FAttributes::setBinary(const char* name, const void* bytes, int32_t size, bool copy)
{
    if (size < 0 || (!bytes && size > 0))
        return false;
    CmObject* block = copy ? static_cast<CmObject*>(new CmBuffer(bytes ? bytes : "", uint32_t(size)))
                           : static_cast<CmObject*>(new FBuffer(bytes, size));
    if (copy && static_cast<CmBuffer*>(block)->getSize() != uint32_t(size)) {
        block->release(); // no memory for the copy
        return false;
    }
    return table_.setObject(name, block, FAttributeTable::kOwned);
}

namespace {

// The bytes of a byte-block object: a memory stream with data, a CmBuffer, an FBuffer.
bool bytesOf(CmObject* object, const void** bytes, int64_t* size)
{
    if (!object)
        return false;
    if (object->isKindOf<FMemoryStream>()) {
        auto* stream = static_cast<FMemoryStream*>(object);
        if (stream->getBuffer()) {
            *bytes = stream->getBuffer();
            *size = stream->getSize();
            return true;
        }
    }
    if (object->isKindOf<CmBuffer>()) {
        auto* buffer = static_cast<CmBuffer*>(object);
        *bytes = buffer->getData();
        *size = buffer->getSize();
        return true;
    }
    if (object->isKindOf<FBuffer>()) {
        auto* buffer = static_cast<FBuffer*>(object);
        *bytes = buffer->data;
        *size = buffer->data ? buffer->size : 0;
        return true;
    }
    return false;
}

} // namespace

bool FAttributes::getBinary(const char* name, void* destination, int64_t size) const
{
    const FAttributeValue* value = entry(name);
    const void* bytes = nullptr;
    int64_t available = 0;
    if (!value || !destination || size < 0 || !bytesOf(value->getObject(), &bytes, &available) || !bytes ||
        available < size)
        return false;
    std::memmove(destination, bytes, size_t(size));
    return true;
}

int64_t FAttributes::getBinarySize(const char* name) const
{
    const FAttributeValue* value = entry(name);
    const void* bytes = nullptr;
    int64_t size = 0;
    return value && bytesOf(value->getObject(), &bytes, &size) ? size : 0;
}

// ---- Object states and the whole set ----

bool FAttributes::setObjectState(const char* name, CmObject& object)
{
    auto* state = new FAttributes;
    if (!object.store(*state)) {
        state->release();
        return false;
    }
    return setAttributes(name, state, true);
}

bool FAttributes::getObjectState(const char* name, CmObject& object) const
{
    FAttributes* state = getAttributes(name);
    return state && object.restore(*state);
}

bool FAttributes::contains(const char* name) const { return table_.indexOf(name) >= 0; }

bool FAttributes::removeAll()
{
    if (table_.items)
        table_.items->removeAll();
    return true;
}

bool FAttributes::store(FAttributes& target)
{
    target.table_.share(table_.getItems());
    return true;
}

bool FAttributes::restore(FAttributes& source)
{
    table_.share(source.table_.getItems());
    return true;
}
