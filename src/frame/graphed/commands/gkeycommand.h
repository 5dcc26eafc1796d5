// GKeyCommand: one key bound to a command named by category and name, with its record in the older
// binary key commands file.
#pragma once

#include <cstdint>

#include "frame/base/cmcstring.h"
#include "frame/base/cmobject.h"
#include "frame/gui/core/ukeycode.h"

// Reference-counted; held by the command manager's binding lists (and borrowed by the lists its
// look-ups fill). The command it names need not exist. Main thread.
class GKeyCommand : public FShared {
    OX_CLASS(GKeyCommand, FShared)
public:
    GKeyCommand() = default;
    // The key is kept with an upper-case character made lower case.
    GKeyCommand(const char* category, const char* name, const UKeyCode& key);

    const UKeyCode& getKey() const { return key_; }
    // The packed form of the stored key, kept for fast comparison.
    int32_t getCode() const { return code_; }
    const CmCString& getCategory() const { return category_; }
    const CmCString& getName() const { return name_; }
    void setName(const char* name) { name_ = name; }
    bool isCommand(const char* category, const char* name) const;

    // "Key Command - " and the three key bytes.
    void dump(std::ostream& out) const override;
    // The record of the older binary file: both texts (at most 10,000 bytes each), then character,
    // key number and modifiers. The code is computed from the bytes as read. False when a text
    // cannot be read; otherwise whether the archive reports no error.
    bool readFrom(FArchive& archive) override;
    bool writeTo(FArchive& archive) override;

private:
    UKeyCode key_;
    int32_t code_ = 0;
    CmCString category_;
    CmCString name_;
};
