// CmString: a text as a reference-counted object, for containers, attribute sets and messages.
// Including this header also gives CmCString, the plain string value.
#pragma once

#include "frame/base/cmcstring.h"
#include "frame/base/cmobject.h"

// Created with one reference for its creator; whoever keeps it retains and later releases it (plain,
// not interlocked count: one thread at a time).
class CmString : public FShared {
    OX_CLASS(CmString, FShared)
public:
    CmString() = default;
    explicit CmString(const char* text, int32_t length = -1) : text_(text, length) {}
    explicit CmString(const CmCString& text, int32_t length = -1) : text_(text, length) {}
    explicit CmString(const CmCStringSlice& slice) : text_(slice) {}
    CmString(char fill, int32_t count) : text_(fill, count) {}

    CmCString& getString() { return text_; }
    const CmCString& getString() const { return text_; }
    const char* getText() const { return text_.getText(); }
    CmString& assignTranslated(UTranslatableString& text);

    // Against another CmString: the texts, case per the flag. Against anything else: the root's
    // identity and address order.
    bool isEqual(const CmObject* other) const override;
    int32_t compare(const CmObject* other) const override;
    // h = (64 h + c) mod tableSize over the characters taken as signed bytes.
    int32_t hash(int32_t tableSize) const override;
    void dump(std::ostream& out) const override;
    bool readFrom(FArchive& archive) override;
    bool writeTo(FArchive& archive) override;

private:
    CmCString text_;
};
