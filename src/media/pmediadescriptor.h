// PMediaDescriptor: the pool entry of one media file of a project and the data node that its
// events refer to: the file, whether it can be found, its pool, history number, flags, origin time
// and a table of additional attributes.
#pragma once

#include <cstdint>

#include "engine/mlistnode.h"
#include "frame/base/cmcstring.h"
#include "frame/base/fref.h"
#include "frame/storage/fattributetable.h"
#include "frame/storage/fnpath.h"

class PPool;

// Reference-counted; held by its pool and by the events that use it. The path object is shared:
// every user that refers to the same file holds the same object, so moving the file means
// assigning that one object. Main thread.
class PMediaDescriptor : public MListNode {
    OX_CLASS(PMediaDescriptor, MListNode)
public:
    // Status.
    static constexpr int32_t kUnknown = 0;
    static constexpr int32_t kAvailable = 1;
    static constexpr int32_t kNoFile = 2;
    static constexpr int32_t kMissing = 3;
    // Flags.
    static constexpr uint32_t kRecordedFile = 0x1;
    static constexpr uint32_t kAccessed = 0x2;
    static constexpr uint32_t kCreatedFile = 0x4;
    static constexpr uint32_t kSaved = 0x8;
    static constexpr uint32_t kAutoAdded = 0x10;
    // Change flags marked before announcements.
    static constexpr uint32_t kStatusChanged = 0x80;
    static constexpr uint32_t kOriginTimeChanged = 0x100;

    PMediaDescriptor();
    // The file (retained); the name follows it.
    explicit PMediaDescriptor(FNPath* file);
    // Status, file (shared) and origin time; no pool, flags, history number or attributes.
    PMediaDescriptor(const PMediaDescriptor& other);

    bool isEqual(const CmObject* other) const override;
    void didChange() override;
    bool readFrom(FArchive& archive) override;
    bool writeTo(FArchive& archive) override;
    bool store(FAttributes& attributes) override;
    bool restore(FAttributes& attributes) override;
    // The first use files the descriptor into its root's pool; the last takes it out again.
    int32_t activate(MDataNode* source) override;
    int32_t deactivate(MDataNode* source) override;

    virtual bool getInfoText(CmCString& text);
    virtual bool getTypeText(CmCString& text);
    virtual bool getDescriptionText(CmCString& text);
    // Index 0 is the main file; null for others and without one.
    virtual FNPath* getFile(int32_t index) const;
    // False for an index other than 0. The path is retained, not copied.
    virtual bool setFile(FNPath* file, int32_t index);
    virtual int32_t getFileCount() const { return 1; }
    virtual bool isFileAvailable(int32_t index);
    virtual bool canReconstruct() { return false; }
    virtual bool reconstruct() { return false; }
    virtual bool deleteMediaFiles();
    // Renames the main file within its folder; a name with a folder separator is refused. Never
    // replaces an existing file.
    virtual bool renameFile(const char* name);
    virtual void setPool(PPool* pool);
    virtual void setOriginTime(double seconds);
    double getOriginTime() const { return originTime_; }
    virtual bool isRecording() { return false; }
    virtual bool isReady() { return getStatus() == kAvailable; }
    virtual bool hasEditHistory() { return false; }
    double getDuration();
    virtual int64_t getFrameCount() { return 0; }
    virtual double getSampleRate() { return 0.0; }
    // Recomputes the status; true when available.
    virtual bool updateStatus();
    // The descriptor's part of the pool cache file: nothing in the base.
    virtual bool writeImageData(FArchive&) { return false; }
    virtual bool readImageData(FArchive&) { return true; }

    // Computed first while unknown.
    int32_t getStatus();
    int32_t getKnownStatus();
    // Forgets the status so that it is computed on the next request.
    void resetStatus() { status_ = kUnknown; }
    void setAvailabilityOverride(int32_t value) { override_ = value; }

    PPool* getPool() const { return pool_; }
    uint32_t getDescriptorFlags() const { return flags_; }
    void setDescriptorFlags(uint32_t bits, bool on) { flags_ = on ? (flags_ | bits) : (flags_ & ~bits); }
    int32_t getHistoryNumber() const { return historyNumber_; }
    void setHistoryNumber(int32_t number);
    // The file's name without extension, " (n)" for a history number n-1 above 0.
    void updateName(bool announce);
    // "%.3lf s" below a minute, else minutes or hours.
    void getDurationText(CmCString& text);
    // How many nodes use the media.
    int32_t getUseCount() const { return getActivationCount(); }

    FAttributeTable& getAttributes() { return attributes_; }

private:
    FRef<FNPath> file_;
    FAttributeTable attributes_;
    CmCString storedText_;
    PPool* pool_ = nullptr; // not retained
    double originTime_ = 0.0;
    int32_t historyNumber_ = 0;
    uint32_t flags_ = 0;
    int32_t status_ = kUnknown;
    int32_t knownStatus_ = kUnknown;
    int32_t override_ = 0;
};
