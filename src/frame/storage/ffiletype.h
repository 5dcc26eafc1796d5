// FFileType: what kind of file a path or stream holds (four-character code, extensions, MIME types,
// description), compared by the keys both types have.
#pragma once

#include <cstdint>
#include <string>

#include "frame/base/cmobject.h"

// A plain value: copied, never shared.
class FFileType : public CmObject {
    OX_CLASS(FFileType, CmObject)
public:
    FFileType() = default;
    // Null texts are empty. The code is the first four characters of its text in memory order;
    // extensions and MIME types are lower-cased (ASCII only), the description is kept as it is.
    FFileType(const char* description, const char* typeCode, const char* extension,
              const char* unixExtension = nullptr, const char* mimeType = nullptr,
              const char* alternateMimeType = nullptr);
    explicit FFileType(uint32_t code) : typeCode_(code) {}

    uint32_t getTypeCode() const { return typeCode_; }
    const char* getExtension() const { return extension_.c_str(); }
    const char* getUnixExtension() const { return unixExtension_.c_str(); }
    const char* getMimeType() const { return mimeType_.c_str(); }
    const char* getAlternateMimeType() const { return alternateMimeType_.c_str(); }
    const char* getDescription() const { return description_.c_str(); }

    void setTypeCode(uint32_t code) { typeCode_ = code; }
    void setExtension(const char* text);
    void setUnixExtension(const char* text);
    void setMimeTypes(const char* mimeType, const char* alternateMimeType);
    void setDescription(const char* text) { description_ = text ? text : ""; }

    bool isDefined() const;
    // Equal when a key both types have agrees: extension, else code, else Unix extension.
    bool isEqual(const FFileType& other) const;
    bool isEqual(const CmObject* other) const override;

private:
    uint32_t typeCode_ = 0;
    std::string extension_;
    std::string unixExtension_;
    std::string mimeType_;
    std::string alternateMimeType_;
    std::string description_;
};
