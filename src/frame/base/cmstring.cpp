// CmString's object behaviour: equality, order, hash, dump and archive form.
#include "frame/base/cmstring.h"

#include <ostream>

#include "frame/base/fclass.h"

OX_REGISTER_CLASS(CmString, 0)

CmString& CmString::assignTranslated(UTranslatableString& text)
{
    text_.assignTranslated(text);
    return *this;
}

bool CmString::isEqual(const CmObject* other) const
{
    if (other && other->isKindOf(kClassName))
        return text_.compare(static_cast<const CmString*>(other)->text_) == 0;
    return CmObject::isEqual(other);
}

int32_t CmString::compare(const CmObject* other) const
{
    if (other && other->isKindOf(kClassName))
        return text_.compare(static_cast<const CmString*>(other)->text_);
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
