// PDeviceNode: a node of the studio's device tree (a device, a channel, a sub-node of either) whose
// settings are parameters: value objects reached by an integer tag through one query answered
// from a static table of the subclass. Tags 4015 and 4016 are the automation write and read
// switches of every node.
#pragma once

#include <cstdint>

#include "frame/base/fnode.h"
#include "frame/base/uskindelegate.h"
#include "frame/values/uvalue.h"

class FAttributes;
class PAutomation;
class PDevice;
class PParamEvent;
class PPresetBank;
class PPresetChoiceValue;
class UTranslatableString;

// One row of a parameter table. The value column is an accessor of the subclass's value member
// (pparam::member makes one).
struct PParameterRow {
    int32_t tag;
    UValue* (*value)(CmObject& node);
    const char* key;                  // binding by name; the label when there is none
    UTranslatableString* label;       // may be null
    UTranslatableString* shortLabel;  // may be null
    bool automatable;                 // routed through the automation (value flag 0x2000)
    bool secondFlag;                  // value flag 0x4000 (linked in channel groups)
};

namespace pparam {
// The accessor of a value member of a node class, for a parameter table's value column.
template <class Node, class Value, Value Node::*Member>
UValue* member(CmObject& node)
{
    return &(static_cast<Node&>(node).*Member);
}
} // namespace pparam

// Reference-counted; its parent holds it (the studio's tree for a device). Main thread. Skins find
// its values by name through the skin delegate it mixes in.
class PDeviceNode : public FNode, public USkinDelegate {
    OX_CLASS(PDeviceNode, FNode)
public:
    enum Query : int32_t {
        kCount = 0,
        kTagAt = 1,
        kKey = 2,
        kLabel = 3,
        kShortLabel = 4,
        kValue = 5,
        kValueByKey = 6,
        kAutomatable = 7,
        kSecondFlag = 8,
    };
    static constexpr int32_t kWriteEnableTag = 4015;
    static constexpr int32_t kReadEnableTag = 4016;

    PDeviceNode();
    // The node is not added to the parent's children (the caller adds it); the name given is also
    // the type name, which later renaming leaves alone.
    explicit PDeviceNode(const char* name, FNode* parent = nullptr);
    // A copy has its own switches and no automation, preset choice or modified mark.
    PDeviceNode(const PDeviceNode& other);
    ~PDeviceNode() override;

    // Record: name, version 2, whether a preset choice follows and its program number.
    [[nodiscard]] bool readFrom(FArchive& archive) override;
    [[nodiscard]] bool writeTo(FArchive& archive) override;
    // The tree's "Name" and "Children", and "Selected Preset".
    [[nodiscard]] bool store(FAttributes& attributes) override;
    [[nodiscard]] bool restore(FAttributes& attributes) override;
    void didChange() override;
    // The node is the bound target of its switches and its preset choice.
    void update(CmObject* sender, int32_t code) override;
    void setName(const char* text) override;
    int32_t handleMessage(FMessage& message) override;

    virtual bool isActive() const;
    virtual PDevice* getDevice();
    virtual int32_t getParameterCount();
    virtual int32_t getParameterTag(int32_t index);
    virtual int32_t getMainParameterTag();
    virtual bool getParameterLabel(int32_t tag, CmCString& out);
    virtual bool getParameterShortLabel(int32_t tag, CmCString& out);
    // Whether the parameter is automatable.
    virtual bool hasParameterFlags(int32_t tag);
    virtual void initParameter(int32_t tag);
    // The parameter's value, bound to the node; null for a tag without parameter. A CmObject: the
    // transport's values are a family of their own beside UValue.
    virtual CmObject* getParameter(int32_t tag);
    // As a user change, so the node hears it through update.
    virtual void setParameterValue(int32_t tag, int32_t value);
    virtual int32_t getParameterValue(int32_t tag);
    // The ports were reopened (a device's) or replaced.
    virtual void portsChanged();
    virtual bool setWriteEnable(bool on);
    virtual UValue* getWriteEnableValue();
    virtual bool setReadEnable(bool on);
    virtual UValue* getReadEnableValue();
    // A user change of a parameter at a time (-1: none): through the automation when the value is
    // automatable and an automation is attached, else applyParameterChange.
    virtual void onParameterChanged(UValue* value, double time);
    virtual bool applyParameterChange(UValue* value, double time);
    virtual void parameterChangedHook(double time, int32_t tag, float normalized);
    // Sets a parameter from 0..1: 0 without parameter, 1 while the user drags its control.
    virtual int32_t setParameterNormalized(int32_t tag, float normalized);
    virtual void playParameterEvent(PParamEvent* event);
    virtual void extraHook();
    // Retains the new automation (null detaches); true.
    virtual bool setAutomation(PAutomation* automation);
    virtual PAutomation* getAutomation();
    virtual int32_t getPresetBankCount();
    virtual PPresetBank* getPresetBank(int32_t index);
    // The parameters of the node and of every node below it; false for a node with neither.
    virtual bool saveSnapshot(FAttributes& attributes);
    // Applies a snapshot; pairs applied before a failure stay applied.
    virtual bool loadSnapshot(FAttributes& attributes);
    virtual PPresetChoiceValue* getPresetChoice();
    // An editor view or window of a kind (0: the node's panel) owned by the caller; the parent's.
    virtual CmObject* createEditor(int32_t kind);
    // The parameter protocol: a word whose meaning depends on the kind (Query). 0 for everything
    // here: a node without parameters.
    virtual intptr_t queryParameter(int32_t kind, intptr_t tagOrIndex, const char* key);

    // The skin delegate: "readEnable", "writeEnable" and the keys of the parameter table.
    UValue* getValue(const char* name) override;
    CmObject* getOwner() override { return this; }
    void retainDelegate() override { retain(); }
    void releaseDelegate() override { release(); }

    const char* getTypeName() const { return typeName_.getText(); }
    void setModified() { modified_ = true; }
    // The node or any node below it.
    bool isModified() const;
    // On the node and every node below it.
    void clearModified();
    // Binds every parameter value to the node.
    void bindParameters();
    // On the node and every ancestor.
    void setSuppressBrowserUpdate(bool on);
    bool isBrowserUpdateSuppressed() const { return suppressBrowserUpdates_; }

    // Answers a table query for a subclass (every kind but kCount).
    static intptr_t queryParameterTable(PDeviceNode& node, int32_t kind, intptr_t tagOrIndex, const char* key,
                                        const PParameterRow* table, int32_t count);

    // Where the device browser hears that a node changed; none until the device tree installs it.
    using BrowserRefresh = void (*)(PDeviceNode* node);
    static void setBrowserRefresh(BrowserRefresh refresh);

protected:
    // The write (4015) or read (4016) switch bound to the node with its tag; null for other tags.
    UValue* getAutomationSwitch(int32_t tag);

private:
    // The parameter's value when it is a UValue.
    UValue* parameterValue(int32_t tag);
    // A value of the table bound to the node: flags from the row, target the node with the tag.
    static UValue* bindRow(PDeviceNode& node, const PParameterRow& row);

    CmCString typeName_;
    bool modified_ = false;
    PAutomation* automation_ = nullptr; // retained
    UValue* writeEnable_; // owned; controls may hold them longer
    UValue* readEnable_;
    bool suppressBrowserUpdates_ = false;
};
