// Text values: UStringValue (a free text) and UStringListValue (a choice among a list of texts,
// behind option menus and lists).
#pragma once

#include <cstdint>

#include "collect/cmlinkedlist.h"
#include "frame/base/cmcstring.h"
#include "frame/values/uvalue.h"

// A text as a value. Shared like every value (created with one reference); main thread. Its
// number is the boolean of the base class.
class UStringValue : public UValue {
    OX_CLASS(UStringValue, UValue)
public:
    explicit UStringValue(const char* text = nullptr);

    virtual const CmCString& getString() const { return string_; }

    // Program changes: dependents hear when the text differs.
    UStringValue& setString(const char* text);
    bool assign(const char* text);
    // A user change: the target hears at once, then the dependents. False when nothing changed.
    bool changeString(const char* text);

    void getText(CmCString& out) const override { out.assign(string_); }
    void setText(const char* text) override { changeString(text); }
    void copyValue(UValue* other) override;

    bool readFrom(FArchive& archive) override;
    bool writeTo(FArchive& archive) override;
    bool store(FAttributes& attributes) override;
    bool restore(FAttributes& attributes) override;

private:
    CmCString string_;
};

// The index of the chosen text among its texts, -1 while none is chosen. Shared like every value;
// main thread. The list owns its CmString objects.
class UStringListValue : public UIntValue {
    OX_CLASS(UStringListValue, UIntValue)
public:
    // Appends the texts of a null-terminated array (null: none).
    explicit UStringListValue(const char* const* texts = nullptr);
    UStringListValue(const UStringListValue& other);
    UStringListValue& operator=(const UStringListValue&) = delete;

    virtual void addString(const char* text);
    // In order: before the first text that compares greater; equal texts keep their arrival order.
    virtual void insertString(const char* text);
    virtual void setStrings(const char* const* texts);
    virtual bool setStringAt(int32_t index, const char* text);
    virtual void removeAll();
    virtual bool removeStringAt(int32_t index);

    bool hasString(const char* text) const;
    int32_t getCount() const { return strings_.getCount(); }
    // The text at the index, or null.
    const char* getStringAt(int32_t index) const;
    // Chooses the text's index without clamping, signal or target.
    void selectString(const char* text);

    void getText(CmCString& out) const override;
    void setText(const char* text) override;

    // The texts only (a count, then each text); the choice is not kept. Reading appends.
    bool readFrom(FArchive& archive) override;
    bool writeTo(FArchive& archive) override;

private:
    // The first index from min to max whose text equals `text`, or -1.
    int32_t findIndex(const char* text) const;

    CmLinkedList strings_;
};
