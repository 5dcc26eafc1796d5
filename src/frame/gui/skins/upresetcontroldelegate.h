// UPresetControlDelegate: binds a preset list value to a skin: the values "store preset", "remove
// preset", "rename preset" and "preset list", and the custom view "preset control".
#pragma once

#include "frame/base/cmobject.h"
#include "frame/base/uskindelegate.h"

class UPresetListValue;
class UValue;

// Kept by the owner that hands it to its editor's skin (MIDI effects, devices); holds one reference
// to the preset list value and to each button value made. Main thread.
class UPresetControlDelegate : public CmObject, public USkinDelegate {
    OX_ABSTRACT_CLASS(UPresetControlDelegate, CmObject)
public:
    UPresetControlDelegate() = default;
    // Takes over the caller's reference to the value.
    explicit UPresetControlDelegate(UPresetListValue* value);
    UPresetControlDelegate(const UPresetControlDelegate&) = delete;
    UPresetControlDelegate& operator=(const UPresetControlDelegate&) = delete;
    ~UPresetControlDelegate() override;

    UValue* getValue(const char* name) override;
    UView* createView(UIViewTemplate* description, void* context) override;
    int32_t handleMessage(FMessage& message) override { return CmObject::handleMessage(message); }
    // A pressed button runs its operation on the preset list value.
    void update(CmObject* sender, int32_t code) override;

private:
    UValue* buttonValue(UValue*& slot);

    UPresetListValue* value_ = nullptr;
    UValue* store_ = nullptr;
    UValue* remove_ = nullptr;
    UValue* rename_ = nullptr;
};
