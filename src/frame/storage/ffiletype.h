// FFileType: what kind of file a path or stream holds (four-character code, extensions, MIME types,
// description), compared by the keys both types have; the registries of known types and detectors.
#pragma once

#include <cstdint>

#include "frame/base/cmcstring.h"
#include "frame/base/cmobject.h"

// A plain value: copied, never shared; used on one thread at a time. The registries are filled at
// start-up on the main thread and read there; they live until exit.
class FFileType : public CmObject {
    OX_CLASS(FFileType, CmObject)
public:
    // Recognises a file from its first bytes: a type (normally a static one of its module) or null.
    using Detector = const FFileType* (*)(const void* bytes, int32_t count);

    FFileType() = default;
    // Null texts are empty. The code is the first four characters of its text in memory order;
    // extensions and MIME types are lower-cased (ASCII only), the description is kept as it is.
    FFileType(const char* description, const char* typeCode, const char* extension,
              const char* unixExtension = nullptr, const char* mimeType = nullptr,
              const char* alternateMimeType = nullptr);
    explicit FFileType(uint32_t code) : typeCode_(code) {}
    FFileType(const FFileType& other) = default;
    FFileType& operator=(const FFileType& other) = default;

    void assign(const FFileType& other) { *this = other; }

    uint32_t getTypeCode() const { return typeCode_; }
    const CmCString& getExtension() const { return extension_; }
    const CmCString& getUnixExtension() const { return unixExtension_; }
    const CmCString& getMimeType() const { return mimeType_; }
    const CmCString& getAlternateMimeType() const { return alternateMimeType_; }
    const CmCString& getDescription() const { return description_; }

    void setTypeCode(uint32_t code) { typeCode_ = code; }
    void setExtension(const char* text);
    void setUnixExtension(const char* text);
    void setMimeTypes(const char* mimeType, const char* alternateMimeType);
    void setDescription(const char* text) { description_.assign(text); }

    // Some key is set: an extension, a Unix extension, a MIME type or a code.
    bool isDefined() const;
    // Equal when a key both types have agrees: extension, else code, else Unix extension.
    bool isEqual(const FFileType& other) const;
    bool isEqual(const CmObject* other) const override;
    // The same equality, for the value lists that hold file types.
    bool operator==(const FFileType& other) const { return isEqual(other); }

    // The code, the extension, the Unix extension and the description; MIME types are not kept.
    bool readFrom(FArchive& archive) override;
    bool writeTo(FArchive& archive) override;
    // "MacType" (the code), "DosType", "UnixType" and "Name"; restore reads those present.
    bool store(FAttributes& attributes) override;
    bool restore(FAttributes& attributes) override;

    // Registry of known types: each registration stores a copy; lookups answer the first match,
    // a pointer into the registry valid until exit.
    static bool registerType(const FFileType& type);
    static const FFileType* findByExtension(const char* extension);
    static bool registerDetector(Detector detector);
    // Asks the detectors in registration order; the first non-null answer, else null.
    static const FFileType* detect(const void* bytes, int32_t count);

    // The code made from the first four characters of a text, first character in the lowest byte.
    static uint32_t makeTypeCode(const char* text);

private:
    uint32_t typeCode_ = 0;
    CmCString extension_;
    CmCString unixExtension_;
    CmCString mimeType_;
    CmCString alternateMimeType_;
    CmCString description_;
};
