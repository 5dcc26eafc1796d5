// PAudioClip: the pool entry of one piece of audio, the thing audio events play: its cluster of
// segments over audio files, its loop and sync markers (kept in loop 0 of its first file), its
// waveform image with the peak file, its attributes and the history of its destructive edits.
#pragma once

#include <cstdint>
#include <vector>

#include "frame/base/fref.h"
#include "media/pmediadescriptor.h"

class AudioCluster;
class AudioFile;
class AudioStream;
class MEvent;
class PAudioCommand;
class PAudioEditData;
class PAudioImage;
class UBitmap;

// Reference-counted; held by its pool, its events, the commands and the clipboard. Its image is
// held here (the clip is a dependent of it), its cluster too, and one reference to each record of
// the history. Main thread; its own event list is changed under the root's lock through accessors.
class PAudioClip : public PMediaDescriptor {
    OX_CLASS(PAudioClip, PMediaDescriptor)
public:
    // Change flags set by the clip.
    static constexpr uint32_t kAudioChanged = 0x20;
    static constexpr uint32_t kNotifyPending = 0x40;
    static constexpr uint32_t kStreamReplaced = 0x80;
    static constexpr uint32_t kFramesShifted = 0x1000;
    static constexpr uint32_t kHistoryChanged = 0x2000;
    static constexpr uint32_t kWholeChanged = 0x4000;
    // Marker kinds.
    static constexpr int32_t kLoopStart = 1;
    static constexpr int32_t kLoopEnd = 2;
    static constexpr int32_t kSyncPoint = 3;
    // What the loop written into a file may hold: the formats keep loops in 32-bit fields.
    static constexpr int64_t kLargestLoopFrame = 0xFFFFFFFFLL;
    static constexpr int32_t kEditHistoryPanel = 2;
    // Posted to the clip when a closing write accessor could not write the loop into the file.
    static constexpr const char* kLoopNotWrittenMessage = "Loop Not Written";

    // An empty clip (read into).
    PAudioClip();
    // A clip of the audio file on the path.
    explicit PAudioClip(FNPath* path);
    // A clip over an existing audio file stream.
    explicit PAudioClip(AudioFile* file);
    // The clone: a clone of the cluster and a copy of the image.
    PAudioClip(const PAudioClip& other);
    // A clip of frames start .. start+length of another clip: the stream given, or that range of
    // the other's cluster. The image copies the other's values of the range.
    PAudioClip(PAudioClip& other, AudioStream* stream, int64_t start, int64_t length);
    ~PAudioClip() override;

    bool isEqual(const CmObject* other) const override;
    void didChange() override;
    // From the image: the clip changed as a whole.
    void update(CmObject* sender, int32_t code) override;
    bool readFrom(FArchive& archive) override;
    bool writeTo(FArchive& archive) override;
    bool store(FAttributes& attributes) override;
    bool restore(FAttributes& attributes) override;
    int32_t handleMessage(FMessage& message) override;

    // The edit-history panel belongs to the audio editing views; until they register one, none.
    CmObject* createEditor(int32_t kind) override;
    UBitmap* getIcon() override;
    MAccessor* createAccessor(int32_t mode) override;
    void extendRangeToEvent(MEvent* event, bool mark) override;
    // Samples at the rate of the clip's root, or of its cluster without a root.
    const TTimeDomain& getDomainRef() const override;
    // A change announcement when a range change is pending.
    void flushIfDirty();
    bool getInfoText(CmCString& text) override;
    bool getTypeText(CmCString& text) override;
    bool getDescriptionText(CmCString& text) override;
    FNPath* getFile(int32_t index) const override;
    bool setFile(FNPath* path, int32_t index) override;
    int32_t getFileCount() const override;
    bool isFileAvailable(int32_t index) override;
    bool canReconstruct() override;
    bool reconstruct() override;
    bool deleteMediaFiles() override;
    bool renameFile(const char* name) override;
    void setPool(PPool* pool) override;
    void setOriginTime(double seconds) override;
    bool isRecording() override;
    bool isReady() override;
    bool hasEditHistory() override;
    int64_t getFrameCount() override;
    double getSampleRate() override;
    bool writeImageData(FArchive& archive) override;
    bool readImageData(FArchive& archive) override;
    virtual int32_t getBitsPerSample();
    virtual int32_t getChannelCount();

    AudioCluster* getCluster() const { return cluster_.get(); }
    // The cluster's first substream when it is an audio file.
    AudioFile* getFirstFile() const;
    // Whether the cluster is still one segment over all of its first file from offset 0.
    bool isUnedited() const;

    // Replacing the stream; with keepTiming the markers follow a change of rate. True when the
    // stream changed.
    bool setStream(AudioStream* stream, bool keepTiming);
    void changeRate(float factor);

    // Markers: the first of the kind. Without a loop end marker its position is the frame count;
    // without another marker 0.
    int64_t getMarkerPosition(int32_t kind);
    void setMarkerPosition(int32_t kind, int64_t position);
    // The loop of the first file as loop markers; true when a loop was read.
    bool readLoopMarkers();
    MEvent* getLastChangedEvent() const { return lastChangedEvent_; }

    // Attributes: the sample editor's hitpoint threshold (-1 when none), the tempo as a loop (0
    // when none) and the slice data (the first file's when the clip has none).
    double getHitpointThreshold();
    void setHitpointThreshold(double threshold);
    double getLoopTempo();
    void setLoopTempo(double tempo);
    CmObject* getRexData();
    // Takes over the caller's reference.
    void setRexData(CmObject* data);

    bool getChangedRange(int64_t& start, int64_t& length) const;
    int64_t getLastEditLengthChange() const;
    bool isFileUncompressed();

    // The waveform image; with create (or for an edited clip whose files are available) one is made
    // when there is none.
    PAudioImage* getAudioImage(bool create);
    // The "Images" folder inside the parent, the pool's folder or the project's, made when missing;
    // one reference for the caller, null when there is none.
    FNPath* getImagesFolder(FNPath* parent);
    // The path the cluster's peak file has in the Images folder; one reference for the caller.
    FNPath* getPeakFilePath();
    bool updateImageRange(int64_t start, int64_t count);
    bool shiftImage(int64_t position, int64_t delta);
    void finishRecording();
    void setRecordLength(int64_t frames);

    // The edit history, oldest first.
    int32_t countEdits() const { return int32_t(history_.size()); }
    PAudioEditData* getEditAt(int32_t index) const;
    // A new record for a done command, or the command's record taken out after an undo.
    void appendEdit(PAudioCommand* command);
    void removeEditOf(PAudioCommand* command);
    void updateEditPositions();
    // Empties the history and takes the actions that only edited this clip out of the undo history.
    void clearEditHistory();
    bool canModifyEdit(PAudioEditData* record) const;
    bool canRemoveEdit(PAudioEditData* record) const;
    // Recorded processes are not run again with other parameters: always false.
    bool modifyEdit(PAudioEditData* record, CmObject* parameters);

    // The translated message shown when the loop markers could not be written into the file.
    static const char* getLoopNotWrittenText();
    // Called by a closing write accessor: writes the loop markers into loop 0 of the first file.
    // False when the loop was not written (the user hears of it once the lock is gone).
    bool writeLoop();

private:
    void initFromFile(AudioFile* file);
    void setImage(PAudioImage* image);
    void dropImage();
    // The image of an unedited clip over its peak file, when it has an Images folder.
    void createImage(FNPath* previousPath);
    void removeAllEvents(bool dropActions);
    void adoptHistory(std::vector<FRef<PAudioEditData>>& records);
    bool loopFits(int64_t start, int64_t end) const;
    void reportLoopNotWritten();

    FRef<PAudioImage> image_;
    FRef<AudioCluster> cluster_;
    std::vector<FRef<PAudioEditData>> history_;
    MEvent* lastChangedEvent_ = nullptr; // not owned
    bool severalEventsChanged_ = false;
    mutable TTimeDomain domain_;
};
