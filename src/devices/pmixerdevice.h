// PMixerDevice: the base of every mixer device: the mixer-wide switches that strips and remote
// controls bind to, channel selection, channels kept in the order of their numbers, and the one
// program-wide list of channel groups with the "Group" and "Ungroup" commands.
#pragma once

#include <cstdint>
#include <vector>

#include "devices/pdevice.h"
#include "frame/values/uvalue.h"

class PDeviceChannelValue;
class PMixerChannel;
class PMixerGroup;

// What a mixer device asks of its mixer window, which lives in the user interface above.
class PMixerWindowLink {
public:
    virtual ~PMixerWindowLink() = default;
    // The window's view-master switch, bound to the window.
    virtual UValue* getViewMasterValue() = 0;
};

// Reference-counted; the studio holds it. Its window is set and cleared by the window's owner and
// not owned. Main thread.
class PMixerDevice : public PDevice {
    OX_CLASS(PMixerDevice, PDevice)
public:
    static constexpr int32_t kSelectedTag = 4000;
    static constexpr int32_t kReadAllTag = 8192;
    static constexpr int32_t kWriteAllTag = 8193;
    static constexpr int32_t kSoloDisplayTag = 8194;
    static constexpr int32_t kMuteDisplayTag = 8195;
    static constexpr int32_t kCopyTag = 8196;
    static constexpr int32_t kPasteTag = 8197;
    static constexpr int32_t kInitTag = 8198;
    static constexpr int32_t kInitAliasTag = 8199;
    static constexpr int32_t kMeterFastTag = 8200;
    static constexpr int32_t kMeterHoldTag = 8201;

    explicit PMixerDevice(const char* name = "Noname Device");
    // A copy has switches and a selected-channel value of its own, no window and no channels.
    PMixerDevice(const PMixerDevice& other);
    PMixerDevice& operator=(const PMixerDevice&) = delete;
    ~PMixerDevice() override;

    // The mixer's switches by tag, each bound to the device (the studio's solo and mute displays
    // to the studio).
    CmObject* getParameter(int32_t tag) override;
    // The skin's names of the switches ("viewMaster" is the window's).
    UValue* getValue(const char* name) override;
    bool hasFlag(const char*) override { return false; }
    UView* createView(UIViewTemplate*, void*) override { return nullptr; }
    // User changes of the selection and of "readAll" and "writeAll".
    void update(CmObject* sender, int32_t code) override;
    CmObject* createEditor(int32_t) override { return nullptr; }
    USkinDelegate* getSkinDelegate() override { return this; }

    // The device's dependents (mixer windows) hear of every change after the current message.
    bool addChannel(PChannel* channel) override;
    bool insertChannel(PChannel* channel, int32_t index) override;
    bool removeChannel(PChannel* channel) override;
    bool removeChannelAt(int32_t index) override;

    virtual void setWindow(PMixerWindowLink* window) { window_ = window; }
    PMixerWindowLink* getWindow() const { return window_; }
    // Puts the channels in ascending order of their numbers; true when one moved. Dependents hear
    // of it either way.
    virtual bool sortChannels();
    // Shift adds the channel to the selection; without it the channel is selected alone.
    virtual void selectChannel(PMixerChannel* channel);
    // Told by mixer windows when a channel's view is shown or hidden.
    virtual void setChannelMetersShown(bool) {}

    // Before the first channel whose number is equal or greater.
    void insertChannelSorted(PMixerChannel* channel);
    void markUnsorted() { unsorted_ = true; }
    bool isUnsorted() const { return unsorted_; }
    // The n-th selected channel (from 0) in channel order; null when fewer are selected.
    PMixerChannel* getSelectedChannel(int32_t n);
    PMixerChannel* getMixerChannel(int32_t index);
    PDeviceChannelValue* getSelectedChannelValue() const { return selectedChannel_; }

    // ---- The program-wide group list (the device called on does not matter) ----
    // The list takes over the caller's reference; a name already in use is made unique first.
    static void addGroup(PMixerGroup* group);
    // Every member leaves, then the list releases the group.
    static void removeGroup(PMixerGroup* group);
    static PMixerGroup* findGroup(const char* name);
    static PMixerGroup* findGroupOfChannel(const PMixerChannel* channel);
    // "Name", then "Name 1", "Name 2", ... until no other group has it.
    static void makeUniqueGroupName(PMixerGroup* group);
    static int32_t countGroups();
    static PMixerGroup* getGroupAt(int32_t index);
    // Dissolves every group (tests start from an empty list).
    static void removeAllGroups();
    // After loading a channel with its saved group name: joins that group, makes it, or (empty
    // name) leaves its group, dissolving a group left with fewer than two members.
    void setChannelGroup(PMixerChannel* channel, const char* name);
    // "Group": the selected channels form a new group, leaving their old ones.
    void groupSelectedChannels();
    // "Ungroup": the whole group of the first selected channel is dissolved.
    void ungroupSelectedChannels();

private:
    UValue* switchOf(int32_t tag);
    void deferChannelsChanged();
    // The channel leaves its group; a group left with fewer than two members is dissolved.
    static void leaveGroup(PMixerChannel* channel);

    bool unsorted_ = false;
    PMixerWindowLink* window_ = nullptr;        // not owned
    PDeviceChannelValue* selectedChannel_;      // one reference
    UValue writeAll_;
    UValue readAll_;
    UValue copy_;
    UValue paste_;
    UValue init_;
    UValue meterFast_;
    UValue meterHold_;
};
