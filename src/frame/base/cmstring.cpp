// CmString's object behaviour (equality, order, hash, dump, archive form) and CmCString::split,
// which cuts a text into CmString pieces.
#include "frame/base/cmstring.h"

#include <ostream>

#include "collect/cmcontainer.h"
#include "frame/base/fcast.h"
#include "frame/base/fclass.h"

OX_REGISTER_CLASS(CmString, 0)

CmString& CmString::assignTranslated(UTranslatableString& text)
{
    text_.assignTranslated(text);
    return *this;
}

bool CmString::isEqual(const CmObject* other) const
{
    if (const auto* string = fCast<CmString>(other))
        return text_.compare(string->text_) == 0;
    return CmObject::isEqual(other);
}

int32_t CmString::compare(const CmObject* other) const
{
    if (const auto* string = fCast<CmString>(other))
        return text_.compare(string->text_);
    return CmObject::compare(other);
}

int32_t CmString::hash(int32_t tableSize) const
{
    if (tableSize <= 0)
        return 0;
    int64_t h = 0;
    for (const char* p = text_.getText(); *p; ++p) {
        h = (64 * h + static_cast<signed char>(*p)) % tableSize;
        if (h < 0)
            h += tableSize;
    }
    return static_cast<int32_t>(h);
}

void CmString::dump(std::ostream& out) const { text_.print(out); }
bool CmString::readFrom(FArchive& archive) { return text_.readFrom(archive); }
bool CmString::writeTo(FArchive& archive) { return text_.writeTo(archive); }

int32_t CmCString::split(CmContainer& container, char separator) const
{
    CmCString rest(*this);
    for (int32_t position = rest.find(separator); position >= 0; position = rest.find(separator)) {
        auto* piece = new CmString(rest.getText(), position);
        piece->getString().trim();
        // A piece the container refuses is released here, so it is not lost.
        if (piece->getString().isEmpty() || !container.add(piece))
            piece->release();
        rest.remove(0, position + 1);
    }
    rest.trim();
    if (!rest.isEmpty()) {
        auto* piece = new CmString(rest);
        if (!container.add(piece))
            piece->release();
    }
    return container.getCount();
}
