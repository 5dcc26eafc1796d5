// UPresetListValue: the value behind preset controls, the index of the selected preset of a preset
// list and its sub-lists, with choosing, storing, renaming and removing presets; and the two
// interfaces through which owners supply preset objects and names.
#pragma once

#include <cstdint>
#include <vector>

#include "frame/base/cmcstring.h"
#include "frame/storage/fpresetpointer.h"
#include "frame/values/uvalue.h"

class FPresetList;
class UMenu;

// Makes and applies the stored objects of owners whose state is not one shared object.
class UPresetHandler {
public:
    virtual ~UPresetHandler() = default;
    // A new object (one reference for the caller) holding the target's state, or null.
    virtual CmObject* createPresetObject(CmObject* target) = 0;
    // The object stays the caller's.
    virtual void applyPresetObject(CmObject* target, CmObject* object) = 0;
};

// Supplies the name of a preset to store instead of the name prompt; false cancels the store.
class UPresetNameProvider {
public:
    virtual ~UPresetNameProvider() = default;
    virtual bool getPresetName(CmObject* preset, CmCString& name) = 0;
};

// Reference counted like every value; holds its list (retainList) and, through its pointer, the
// current preset object. Handler and name provider are the owner's and outlive the value. Main
// thread; the prompts and alerts are modal.
class UPresetListValue : public UValue {
    OX_CLASS(UPresetListValue, UValue)
public:
    // The shared current object (0), attribute snapshots of it (1), or objects of a handler (2).
    enum Mode : int16_t { kShared = 0, kSnapshots = 1, kHandler = 2 };

    // Asks the user for a text; false when cancelled. Replaceable, so that tests answer.
    using TextPrompt = bool (*)(const char* title, const char* label, CmCString& text);

    UPresetListValue();
    // Selects the preset equal to `preset` (nothing is applied).
    UPresetListValue(CmObject* preset, FPresetList* list, int16_t mode);
    UPresetListValue(CmObject* target, FPresetList* list, UPresetHandler* handler);
    UPresetListValue(const UPresetListValue& other);
    ~UPresetListValue() override;

    static TextPrompt setTextPrompt(TextPrompt prompt);

    void setValue(int32_t value) override;
    int32_t getValue() const override { return index_; }
    int32_t getMin() const override;
    int32_t getMax() const override;
    void getText(CmCString& out) const override;
    void setText(const char* text) override;
    int32_t handleMessage(FMessage& message) override;
    // A change of the current preset object selects the stored preset equal to it, or none.
    void update(CmObject* sender, int32_t code) override;

    virtual bool storePreset();
    virtual bool removePreset();
    virtual bool renamePreset();
    virtual bool canModifySelected();

    // The hierarchical menu of the presets with this value as receiver; the caller releases it.
    UMenu* buildMenu();
    // The list holding the preset of a flat index and the index inside it.
    bool locate(int32_t index, FPresetList*& list, int32_t& local) const;
    // The flat index of the list's first preset; -1 for a list outside the tree.
    int32_t offsetOf(FPresetList* list) const;
    // -3 ask again, -2 refused, -1 a new name, else the index of the preset to overwrite.
    int32_t checkName(FPresetList* list, const char* name, bool overwriteAllowed);

    FPresetList* getList() const { return list_; }
    int16_t getMode() const { return mode_; }
    CmObject* getPreset() const { return pointer_.getPreset(); }
    void setNameProvider(UPresetNameProvider* provider) { nameProvider_ = provider; }

private:
    bool isNotifying() const { return (flags_ & kSilent) == 0; }
    void apply();
    bool askName(CmCString& name, const char* defaultText);

    int32_t index_ = -1;
    int16_t mode_ = kShared;
    FPresetPointer pointer_;
    CmObject* target_ = nullptr;
    FPresetList* list_ = nullptr;
    UPresetHandler* handler_ = nullptr;
    UPresetNameProvider* nameProvider_ = nullptr;
};

// A preset list and all its sub-lists breadth first, the order of the flat numbering.
std::vector<FPresetList*> presetListsInOrder(FPresetList* top);
