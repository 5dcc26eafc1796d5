// AudioAttribute: a named value on an audio file (an owned object, a 32-bit integer or a double).
#pragma once

#include <cstdint>

#include "frame/base/cmcstring.h"
#include "frame/base/cmobject.h"

// Owned by the file's attribute list; an object value is owned by the attribute. One thread at a
// time, under the file's access bracket.
class AudioAttribute : public CmObject {
    OX_CLASS(AudioAttribute, CmObject)
public:
    static constexpr int32_t kObject = 0;
    static constexpr int32_t kInt = 1;
    static constexpr int32_t kDouble = 2;

    AudioAttribute() = default;
    // Takes over the caller's reference to the object.
    AudioAttribute(const char* name, CmObject* object);
    AudioAttribute(const char* name, int32_t value);
    AudioAttribute(const char* name, double value);
    // An object value is cloned.
    AudioAttribute(const AudioAttribute& other);
    AudioAttribute& operator=(const AudioAttribute&) = delete;
    ~AudioAttribute() override;

    const CmCString& getName() const { return name_; }
    int32_t getKind() const { return kind_; }
    CmObject* getObject() const { return kind_ == kObject ? object_ : nullptr; }
    int32_t getInt() const { return kind_ == kInt ? intValue_ : 0; }
    double getDouble() const { return kind_ == kDouble ? doubleValue_ : 0.0; }
    // Each releases a held object first and changes the kind.
    void setObject(CmObject* object);
    void setInt(int32_t value);
    void setDouble(double value);

    // Name, kind (32-bit), a 16-bit 0, then the value.
    bool writeTo(FArchive& archive) override;
    bool readFrom(FArchive& archive) override;

private:
    void dropObject();

    CmCString name_;
    int32_t kind_ = kInt;
    CmObject* object_ = nullptr;
    int32_t intValue_ = 0;
    double doubleValue_ = 0.0;
};
