// PMixerChannel: the base of every mixer channel (audio, MIDI, track mixer): its selection, its
// display name, its channel group and the linking of its changed values to the group, its solo and
// mute state, and the bookkeeping of its settings window.
#pragma once

#include <cstdint>

#include "devices/pchannel.h"
#include "devices/psolomutestate.h"
#include "frame/base/cmcstring.h"
#include "frame/values/ustringvalue.h"
#include "frame/values/uvalue.h"

class PMixerGroup;

// Reference-counted; its device's "Channels" node holds it. Its group and editor window are not
// owned: it leaves the group and closes the window when it goes. Main thread.
class PMixerChannel : public PChannel {
    OX_CLASS(PMixerChannel, PChannel)
public:
    static constexpr int32_t kNameTag = 1024;
    static constexpr int32_t kSelectedTag = 4000;

    PMixerChannel() : PMixerChannel("Noname", nullptr, 0) {}
    // The name names the node only: the display name stays empty until setName.
    PMixerChannel(const char* name, FNode* parent, int32_t engineIndex);
    // A copy has the flags and settings but no group, window or relations.
    PMixerChannel(const PMixerChannel& other);
    ~PMixerChannel() override;

    const CmCString& getName() const override;
    // The display name first (its dependents hear when it differs), then the node's own name.
    void setName(const char* text) override;
    // 1024 the name value, 4015 and 4016 the automation switches, 4000 the selection when the
    // parameter table has none; each bound to the channel with its tag.
    CmObject* getParameter(int32_t tag) override;
    // A value linked in groups (flag 0x4000) moves the group first (Shift or Alt: relinks this
    // channel), then the change is routed as on every node.
    void onParameterChanged(UValue* value, double time) override;
    // Marks the device unsorted when the number changes.
    void setChannelId(int32_t id) override;
    PSoloMuteState* getSoloMuteState() override { return &soloMute_; }

    // The names of the channel's view types (kind 1: its strip's widths and sections), one reference
    // for the caller; null when it has none.
    virtual UStringListValue* createViewTypeList(int32_t kind);

    // Passes a changed value to the group (nothing without one).
    virtual void linkValueChange(UValue* value, double time, bool relink, const char* className);
    virtual void setEngineIndex(int32_t index) { engineIndex_ = index; }
    int32_t getEngineIndex() const { return engineIndex_; }
    // The mode is stored only when it is above 0.
    virtual void setWindowPosition(int32_t x, int32_t y, int32_t mode);
    virtual void getWindowPosition(int32_t& x, int32_t& y, int32_t& mode) const;

    // Leaves the old group first, always; the group's name is copied (empty without a group).
    int32_t setGroup(PMixerGroup* group);
    PMixerGroup* getGroup() const { return group_; }
    const CmCString& getGroupName() const { return groupName_; }
    void takeGroupName(const char* name) { groupName_.assign(name ? name : ""); }

    UValue* getSelectedValue() { return &selected_; }
    UStringValue* getNameValue() { return &name_; }

    // The channel's settings window registers itself while it shows the channel (not owned).
    void setEditorWindow(CmObject* window) { editorWindow_ = window; }
    void clearEditorWindow() { editorWindow_ = nullptr; }
    CmObject* getEditorWindow() const { return editorWindow_; }
    // Asks an open settings window to close; it clears itself here as it goes.
    void closeEditorWindow();

protected:
    // A list of the translated names.
    static UStringListValue* makeViewTypeList(const char* const* names, int32_t count);
    // The hooks of the solo and mute state: a subclass switches its engine and answers what holds.
    virtual bool applyMute(bool mute);
    virtual bool applySolo(bool solo);

private:
    class SoloMute : public PSoloMuteState {
    public:
        explicit SoloMute(PMixerChannel* owner) : owner_(owner) {}
        bool applyMute(bool mute) override { return owner_->applyMute(mute); }
        bool applySolo(bool solo) override { return owner_->applySolo(solo); }

    private:
        PMixerChannel* owner_;
    };

    UValue selected_;
    int32_t engineIndex_ = 0;
    CmObject* editorWindow_ = nullptr; // not owned
    int32_t windowX_ = 100;
    int32_t windowY_ = 100;
    int32_t windowMode_ = 2;
    PMixerGroup* group_ = nullptr; // not owned
    CmCString groupName_;
    UStringValue name_;
    SoloMute soloMute_{this};
};
