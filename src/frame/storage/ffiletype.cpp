// File type values, their equality and archive form, and the registries of types and detectors.
#include "frame/storage/ffiletype.h"

#include "collect/cmtlinkedlist.h"
#include "frame/base/fclass.h"
#include "frame/storage/farchive.h"
#include "frame/storage/fattributes.h"
#include "frame/storage/fstream.h"

OX_REGISTER_CLASS(FFileType, 0)

namespace {

// Both registries are made on first use (registrations run during static initialisation) and
// destroyed once at exit.
CmTLinkedList<FFileType>& typeRegistry()
{
    static CmTLinkedList<FFileType> registry;
    return registry;
}

CmTLinkedList<FFileType::Detector>& detectorRegistry()
{
    static CmTLinkedList<FFileType::Detector> registry;
    return registry;
}

void assignLowerCased(CmCString& target, const char* text)
{
    target.assign(text);
    target.toLower();
}

} // namespace

uint32_t FFileType::makeTypeCode(const char* text)
{
    if (!text)
        return 0;
    uint32_t code = 0;
    for (int i = 0; i < 4 && text[i]; ++i)
        code |= static_cast<uint32_t>(static_cast<unsigned char>(text[i])) << (8 * i);
    return code;
}

FFileType::FFileType(const char* description, const char* typeCode, const char* extension,
                     const char* unixExtension, const char* mimeType, const char* alternateMimeType)
    : typeCode_(makeTypeCode(typeCode)), description_(description)
{
    assignLowerCased(extension_, extension);
    assignLowerCased(unixExtension_, unixExtension);
    assignLowerCased(mimeType_, mimeType);
    assignLowerCased(alternateMimeType_, alternateMimeType);
}

void FFileType::setExtension(const char* text) { assignLowerCased(extension_, text); }
void FFileType::setUnixExtension(const char* text) { assignLowerCased(unixExtension_, text); }

void FFileType::setMimeTypes(const char* mimeType, const char* alternateMimeType)
{
    assignLowerCased(mimeType_, mimeType);
    assignLowerCased(alternateMimeType_, alternateMimeType);
}

bool FFileType::isDefined() const
{
    return !extension_.isEmpty() || !unixExtension_.isEmpty() || !mimeType_.isEmpty() || typeCode_ != 0;
}

bool FFileType::isEqual(const FFileType& other) const
{
    if (!extension_.isEmpty() && !other.extension_.isEmpty() && extension_.compare(other.extension_) == 0)
        return true;
    if (typeCode_ != 0 && other.typeCode_ != 0 && typeCode_ == other.typeCode_)
        return true;
    return !unixExtension_.isEmpty() && !other.unixExtension_.isEmpty() &&
           unixExtension_.compare(other.unixExtension_) == 0;
}

bool FFileType::isEqual(const CmObject* other) const
{
    return other && other->isKindOf<FFileType>() && isEqual(*static_cast<const FFileType*>(other));
}

bool FFileType::writeTo(FArchive& archive)
{
    const bool written = archive.stream->writeLong(static_cast<int32_t>(typeCode_)) &&
                         archive.writeString(extension_) && archive.writeString(unixExtension_) &&
                         archive.writeString(description_);
    return written && archive.error == 0;
}

// A record cut short is a failure: the fields read so far keep their new values, the rest stay.
bool FFileType::readFrom(FArchive& archive)
{
    int32_t code = 0;
    if (!archive.stream->readLong(&code))
        return false;
    typeCode_ = static_cast<uint32_t>(code);
    return archive.readString(extension_) && archive.readString(unixExtension_) &&
           archive.readString(description_) && archive.error == 0;
}

bool FFileType::store(FAttributes& attributes)
{
    attributes.setInt64("MacType", static_cast<int32_t>(typeCode_));
    attributes.setString("DosType", extension_);
    attributes.setString("UnixType", unixExtension_);
    attributes.setString("Name", description_);
    return true;
}

bool FFileType::restore(FAttributes& attributes)
{
    int32_t code = 0;
    if (attributes.getLong("MacType", &code))
        typeCode_ = static_cast<uint32_t>(code);
    attributes.getString("DosType", extension_);
    attributes.getString("UnixType", unixExtension_);
    attributes.getString("Name", description_);
    return true;
}

bool FFileType::registerType(const FFileType& type) { return typeRegistry().add(type); }

const FFileType* FFileType::findByExtension(const char* extension)
{
    const FFileType probe(nullptr, extension, extension, extension, extension, nullptr);
    CmTLinkedList<FFileType>& registry = typeRegistry();
    const FFileType* found = registry.find(&probe);
    return registry.isSpare(found) ? nullptr : found;
}

bool FFileType::registerDetector(Detector detector)
{
    return detector && detectorRegistry().add(&detector);
}

const FFileType* FFileType::detect(const void* bytes, int32_t count)
{
    if (!bytes || count <= 0)
        return nullptr;
    for (auto* node = detectorRegistry().getHead(); node; node = node->next)
        if (const FFileType* type = node->element(bytes, count))
            return type;
    return nullptr;
}
