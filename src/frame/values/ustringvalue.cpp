// The text value and the text-list value.
#include "frame/values/ustringvalue.h"

#include <memory>
#include <vector>

#include "frame/base/cmstring.h"
#include "frame/base/fclass.h"
#include "frame/storage/farchive.h"
#include "frame/storage/fattributes.h"
#include "frame/storage/freadlimit.h"
#include "frame/storage/fstream.h"

OX_REGISTER_CLASS(UStringValue, 0)
OX_REGISTER_CLASS(UStringListValue, 0)

// ---- UStringValue -------------------------------------------------------------------------------

UStringValue::UStringValue(const char* text) : string_(text) {}

UStringValue& UStringValue::setString(const char* text)
{
    assign(text);
    return *this;
}

bool UStringValue::assign(const char* text)
{
    if (string_.compare(text) == 0)
        return false;
    string_.assign(text);
    changed(1);
    return true;
}

bool UStringValue::changeString(const char* text)
{
    if (string_.compare(text) == 0)
        return false;
    string_.assign(text);
    tellTarget();
    changed(1);
    return true;
}

void UStringValue::copyValue(UValue* other)
{
    if (other && other->isKindOf<UStringValue>())
        changeString(static_cast<UStringValue*>(other)->getString().getText());
}

bool UStringValue::readFrom(FArchive& archive)
{
    CmCString text;
    if (!archive.readString(text))
        return false; // the text stays as it was
    string_ = std::move(text);
    tellTarget();
    changed(1);
    return archive.error == 0;
}

bool UStringValue::writeTo(FArchive& archive) { return archive.writeString(string_) && archive.error == 0; }

bool UStringValue::store(FAttributes& attributes) { return attributes.setString("String", string_); }

bool UStringValue::restore(FAttributes& attributes)
{
    CmCString text;
    if (attributes.getString("String", text))
        assign(text.getText());
    return true;
}

// ---- UStringListValue ---------------------------------------------------------------------------

UStringListValue::UStringListValue(const char* const* texts) : UIntValue(-1, -1)
{
    flags_ = kEnabled | 3;
    strings_.ownership = CmOwnership::kOwns;
    setStrings(texts);
}

UStringListValue::UStringListValue(const UStringListValue& other) : UIntValue(other)
{
    strings_.ownership = CmOwnership::kOwns;
    strings_.copyFrom(other.strings_); // clones: each list owns its own texts
}

void UStringListValue::addString(const char* text)
{
    strings_.append(new CmString(text));
    setMin(0);
    setMax(getCount() - 1);
    changed(1);
}

void UStringListValue::insertString(const char* text)
{
    auto* string = new CmString(text);
    int32_t before = -1;
    if (max_ != -1) {
        for (int32_t index = min_ < 0 ? 0 : min_; index <= max_ && before < 0; ++index) {
            const char* other = getStringAt(index);
            if (other && string->getString().compare(other) < 0)
                before = index;
        }
    }
    if (before >= 0)
        strings_.insertAt(before, string);
    else
        strings_.append(string);
    setMin(0);
    setMax(getCount() - 1);
    changed(1);
}

void UStringListValue::setStrings(const char* const* texts)
{
    if (!texts)
        return;
    for (; *texts; ++texts)
        addString(*texts);
}

bool UStringListValue::setStringAt(int32_t index, const char* text)
{
    if (index < 0 || index >= getCount())
        return false;
    const char* old = getStringAt(index);
    if (CmCString(old).compare(text) != 0) {
        strings_.replaceAt(index, new CmString(text));
        changed(1);
    }
    return true;
}

void UStringListValue::removeAll()
{
    strings_.removeAll();
    setMin(-1);
    setMax(-1);
    changed(1);
}

bool UStringListValue::removeStringAt(int32_t index)
{
    if (!getStringAt(index))
        return false;
    strings_.removeAt(index);
    setMax(getCount() - 1);
    return true;
}

bool UStringListValue::hasString(const char* text) const
{
    CmAutoPtr<CmIterator> walk(strings_.createIterator());
    while (!walk->isDone())
        if (static_cast<CmString*>(walk->next())->getString().compare(text) == 0)
            return true;
    return false;
}

const char* UStringListValue::getStringAt(int32_t index) const
{
    if (index < 0 || index >= getCount())
        return nullptr;
    CmObject* string = strings_.at(index);
    return string ? static_cast<CmString*>(string)->getText() : nullptr;
}

int32_t UStringListValue::findIndex(const char* text) const
{
    for (int32_t index = min_ < 0 ? 0 : min_; index <= max_; ++index) {
        const char* string = getStringAt(index);
        if (string && CmCString(string).compare(text) == 0)
            return index;
    }
    return -1;
}

void UStringListValue::selectString(const char* text)
{
    if (max_ == -1)
        return;
    const int32_t index = findIndex(text);
    if (index >= 0)
        value_ = index;
}

void UStringListValue::getText(CmCString& out) const { out.assign(getStringAt(value_)); }

void UStringListValue::setText(const char* text)
{
    if (max_ == -1)
        return;
    const int32_t index = findIndex(text);
    if (index >= 0)
        setUserValue(index);
}

bool UStringListValue::readFrom(FArchive& archive)
{
    FStream* stream = archive.stream;
    int32_t count = 0;
    if (!stream || !stream->readInt32(&count))
        return false;
    // Each stored text takes at least its 4-byte length, so a count beyond that is damaged data.
    if (count < 0 || count > fBytesLeft(*stream) / 4) {
        if (archive.error == 0)
            archive.error = FArchive::kBadData;
        return false;
    }
    // All texts are read before any is taken, so a short record changes nothing.
    std::vector<CmCString> texts;
    for (int32_t i = 0; i < count; ++i) {
        CmCString text;
        if (!archive.readString(text))
            return false;
        texts.push_back(std::move(text));
    }
    for (const CmCString& text : texts)
        strings_.append(new CmString(text));
    setMax(getCount() - 1);
    tellTarget();
    changed(1);
    return archive.error == 0;
}

bool UStringListValue::writeTo(FArchive& archive)
{
    if (!archive.stream || !archive.stream->writeInt32(getCount()))
        return false;
    CmAutoPtr<CmIterator> walk(strings_.createIterator());
    while (!walk->isDone())
        if (!archive.writeString(static_cast<CmString*>(walk->next())->getString()))
            return false;
    return archive.error == 0;
}
