// PMixerSet: a saved layout of a mixer: the window's place, scroll and zoom, and which channels are
// shown, in folders that each cover a run of consecutive channels of the mixer device and keep one
// flag word per channel (flag 1: shown). PMixerSetFolder is one such folder.
#pragma once

#include <cstdint>
#include <vector>

#include "frame/base/cmcstring.h"
#include "frame/base/cmobject.h"

// A plain object owned by its set. Main thread.
class PMixerSetFolder : public CmObject {
    OX_CLASS(PMixerSetFolder, CmObject)
public:
    static constexpr int32_t kShown = 1;
    static constexpr int32_t kSecond = 2;

    PMixerSetFolder() = default;
    // Every channel shown.
    PMixerSetFolder(int32_t numChannels, const char* title);
    PMixerSetFolder(const PMixerSetFolder& other) = default;

    int32_t getNumChannels() const { return numChannels_; }
    // Shrinking keeps the flag words: growing again within them brings them back; new ones are shown.
    void setNumChannels(int32_t n);
    const CmCString& getTitle() const { return title_; }
    void setTitle(const char* text) { title_ = text ? text : ""; }

    bool getFlag() const { return (flags_ & 1) != 0; }
    void setFlag(bool on) { setFlags(1, on); }
    bool hasFlags(int32_t mask) const { return (flags_ & mask) != 0; }
    void setFlags(int32_t mask, bool on) { flags_ = on ? (flags_ | mask) : (flags_ & ~mask); }

    // False (nothing changed) outside the folder's channels.
    bool hasChannelFlag(int32_t index, int32_t mask) const;
    void setChannelFlag(int32_t index, int32_t mask, bool on);

    bool readFrom(FArchive& archive) override;
    bool writeTo(FArchive& archive) override;
    bool store(FAttributes& attributes) override;
    bool restore(FAttributes& attributes) override;

private:
    bool inRange(int32_t index) const { return index >= 0 && index < numChannels_ && size_t(index) < channelFlags_.size(); }
    // The word of a channel as saved: 1 for a folder that never had words.
    int32_t savedWord(int32_t index) const { return size_t(index) < channelFlags_.size() ? channelFlags_[size_t(index)] : 1; }

    CmCString title_;
    int32_t numChannels_ = 0;
    int32_t flags_ = 0;
    std::vector<int32_t> channelFlags_; // its size is the capacity
};

// Reference-counted; its users hold it and are its dependents (code 1 after a change, code 2 when it
// goes). Every folder index passed must lie in 0..getFolderCount()-1. Main thread.
class PMixerSet : public FShared {
    OX_CLASS(PMixerSet, FShared)
public:
    PMixerSet() : PMixerSet("Default") {}
    explicit PMixerSet(const char* title);
    // The folders are copied, not shared.
    PMixerSet(const PMixerSet& other);
    PMixerSet& operator=(const PMixerSet&) = delete;
    ~PMixerSet() override;

    int32_t getFolderCount() const { return int32_t(folders_.size()); }
    bool addFolder(int32_t numChannels, const char* title);
    int32_t getFolderNumChannels(int32_t folder) const { return folders_[size_t(folder)]->getNumChannels(); }
    void setFolderNumChannels(int32_t folder, int32_t n);
    const CmCString& getTitle() const { return title_; }
    void setTitle(const char* text);
    const CmCString& getFolderTitle(int32_t folder) const { return folders_[size_t(folder)]->getTitle(); }

    bool isChannelShown(int32_t folder, int32_t index) const { return hasChannelFlags(folder, index, PMixerSetFolder::kShown); }
    void setChannelShown(int32_t folder, int32_t index, bool on) { setChannelFlags(folder, index, PMixerSetFolder::kShown, on); }
    bool hasChannelFlag2(int32_t folder, int32_t index) const { return hasChannelFlags(folder, index, PMixerSetFolder::kSecond); }
    void setChannelFlag2(int32_t folder, int32_t index, bool on) { setChannelFlags(folder, index, PMixerSetFolder::kSecond, on); }
    bool hasChannelFlags(int32_t folder, int32_t index, int32_t mask) const;
    // Nothing (no notice) when `on` is already what hasChannelFlags answers.
    void setChannelFlags(int32_t folder, int32_t index, int32_t mask, bool on);
    bool getFolderFlag(int32_t folder) const { return folders_[size_t(folder)]->getFlag(); }
    void setFolderFlag(int32_t folder, bool on) { folders_[size_t(folder)]->setFlag(on); }

    int32_t countShownChannels() const;
    int32_t countShownInFolder(int32_t folder) const;
    int32_t countHiddenInFolder(int32_t folder) const;
    // The device channel index of the n-th shown channel, counted across the folders; -1 when none.
    virtual int32_t getChannelOfVisible(int32_t n) const;

    bool readFrom(FArchive& archive) override;
    bool writeTo(FArchive& archive) override;
    bool store(FAttributes& attributes) override;
    bool restore(FAttributes& attributes) override;

    // The window's geometry, kept for it and not interpreted here.
    int32_t x = 40;
    int32_t y = 100;
    int32_t width = 200;
    int32_t height = 400;
    int32_t horizontalScroll = 0;
    int32_t verticalScroll = 0;
    int32_t horizontalZoom = 0;
    int32_t verticalZoom = 0;
    int32_t flags = 0;

private:
    void clearFolders();

    CmCString title_;
    std::vector<PMixerSetFolder*> folders_; // owned
};
