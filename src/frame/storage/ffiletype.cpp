// File type values and their equality.
#include "frame/storage/ffiletype.h"

#include "frame/base/fclass.h"

#include <cstring>

OX_REGISTER_CLASS(FFileType, 0)

static std::string lowerCased(const char* text)
{
    std::string result = text ? text : "";
    for (char& c : result)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return result;
}

FFileType::FFileType(const char* description, const char* typeCode, const char* extension,
                     const char* unixExtension, const char* mimeType, const char* alternateMimeType)
    : extension_(lowerCased(extension)), unixExtension_(lowerCased(unixExtension)), mimeType_(lowerCased(mimeType)),
      alternateMimeType_(lowerCased(alternateMimeType)), description_(description ? description : "")
{
    if (typeCode) {
        unsigned char bytes[4] = {0, 0, 0, 0};
        for (int i = 0; i < 4 && typeCode[i]; ++i)
            bytes[i] = static_cast<unsigned char>(typeCode[i]);
        typeCode_ = bytes[0] | (bytes[1] << 8) | (bytes[2] << 16) | (static_cast<uint32_t>(bytes[3]) << 24);
    }
}

void FFileType::setExtension(const char* text) { extension_ = lowerCased(text); }
void FFileType::setUnixExtension(const char* text) { unixExtension_ = lowerCased(text); }

void FFileType::setMimeTypes(const char* mimeType, const char* alternateMimeType)
{
    mimeType_ = lowerCased(mimeType);
    alternateMimeType_ = lowerCased(alternateMimeType);
}

bool FFileType::isDefined() const
{
    return !extension_.empty() || !unixExtension_.empty() || !mimeType_.empty() || typeCode_ != 0;
}

bool FFileType::isEqual(const FFileType& other) const
{
    if (!extension_.empty() && !other.extension_.empty() && extension_ == other.extension_)
        return true;
    if (typeCode_ != 0 && other.typeCode_ != 0 && typeCode_ == other.typeCode_)
        return true;
    return !unixExtension_.empty() && !other.unixExtension_.empty() && unixExtension_ == other.unixExtension_;
}

bool FFileType::isEqual(const CmObject* other) const
{
    return other && other->isKindOf("FFileType") && isEqual(*static_cast<const FFileType*>(other));
}
