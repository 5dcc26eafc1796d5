// AudioCluster: the stream every audio clip plays and edits, an ordered list of segments over the
// cluster's substreams (the first is the clip's own file) and silence.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "audiofile/audiostream.h"
#include "audiofile/audiostreamlock.h"
#include "audiofile/cluster/aclustersegment.h"
#include "frame/base/fref.h"

class AudioAccessor;
class CmIDLinkedList;

// Shared by retaining. Its lock (made on the first beginAccess) is held by accessors around each of
// their operations; read, write, the queries and the edits take no lock of their own. The lock
// order is the cluster's, then a file's. Segments are kept ordered and contiguous from frame 0.
class AudioCluster : public AudioStream {
    OX_CLASS(AudioCluster, AudioStream)
public:
    using Segments = std::vector<AClusterSegment>;

    // No substreams and no segments: made to be restored.
    AudioCluster();
    // An audio file on the path, with one segment over all of it.
    explicit AudioCluster(FNPath* path);
    // The stream (retained) with one segment over all of it.
    explicit AudioCluster(AudioStream* stream);
    // Shares path and substreams, copies the segments; closed, purge flag off.
    AudioCluster(const AudioCluster& other);
    AudioCluster& operator=(const AudioCluster& other);
    ~AudioCluster() override;

    // Queries.
    AudioStream* getMainStream() const { return substreams_.empty() ? nullptr : substreams_.front().get(); }
    AudioFile* getMainAudioFile() const;
    int32_t countFiles() const;
    AudioFile* fileAt(int32_t index) const;
    bool isSimple();
    const Segments& getSegments() const { return segments_; }
    const std::vector<FRef<AudioStream>>& getSubstreams() const { return substreams_; }
    int32_t getOpenCount() const { return openCount_; }
    // The first segment with a stream ending at or after the frame; null when none.
    const AClusterSegment* segmentAt(int64_t frame) const;
    const AClusterSegment* nextStreamSegment(const AClusterSegment* segment) const;
    // Appends the segments that touch from..to (pointers into the list, valid until the next edit).
    void collectRange(std::vector<const AClusterSegment*>& list, int64_t from, int64_t to) const;
    // The play events of count frames from a frame, in seconds: one PAudioSegment for each segment
    // with a stream. The list becomes one that shares its events.
    void collectSegments(CmIDLinkedList& list, int64_t from, int64_t count);

    // Maintenance.
    bool validateFile(int32_t index);
    void syncFirstSegmentLength();
    void setDiscardAll(bool on) { discardAll_ = on; }
    bool getDiscardAll() const { return discardAll_; }
    // Deletes the edit files that only this cluster holds and that were never archived, and drops
    // those that no segment uses (all of them with discardAll).
    void purge();
    void clear();
    // Under the lock: the file becomes the only substream, with one segment over all of it; the old
    // edit files go as purge lets them.
    bool takeOverFile(AudioFile* file);

    // Editing: every edit keeps the segments ordered and contiguous.
    bool insertRange(int64_t position, int64_t length, AudioCluster* source);
    bool removeRange(int64_t position, int64_t length);
    bool replaceRange(int64_t position, int64_t length, AudioCluster* source);
    // New clusters for the caller (one reference), or null.
    AudioCluster* copyRange(int64_t position, int64_t length);
    AudioCluster* silenceRange(int64_t position, int64_t length);
    AudioCluster* createSibling(FNPath* folder);

    // Stream operations.
    bool setPath(FNPath* path) override;
    bool create() override;
    bool open(int32_t mode) override;
    bool close() override;
    bool remove() override;
    void setRecording(bool on) override;
    bool isRecording() const override;
    int64_t read(int64_t frames, void* buffer) override;
    int64_t write(int64_t frames, const void* buffer) override;
    int64_t seek(int64_t frame) override { return position_ = frame; }
    int64_t getPosition() override { return position_; }
    bool isReadOnly() const override;
    int32_t getChannelLayout() override;
    int32_t getFrameSize() override;
    int32_t getByteOrder() override;
    int32_t getChannels() override;
    float getSampleRate() override;
    int64_t getLength() override;
    bool setLength(int64_t frames) override;
    int32_t getSampleFormat() override;
    int32_t getBitsPerSample() override;
    void beginAccess() override;
    void endAccess() override;
    AudioFile* getAudioFile() override { return getMainAudioFile(); }

    bool isValid() const override;
    bool isEqual(const CmObject* other) const override;
    bool isEqualRange(AudioCluster& other, int64_t position, int64_t length, bool strict) const;
    // Path, substreams, segments. A load whose segments refer to other streams, or are not ordered,
    // contiguous and non-negative, fails and leaves the cluster empty.
    bool writeTo(FArchive& archive) override;
    bool readFrom(FArchive& archive) override;
    bool store(FAttributes& attributes) override;
    bool restore(FAttributes& attributes) override;

private:
    bool hasSubstream(const AudioStream* stream) const;
    void addSubstream(AudioStream* stream);
    // Whether the segments can be read: each stream a substream, ordered, contiguous, from 0.
    bool segmentsAreSound() const;
    void merge();
    // Splits the segment at index at the frame; the tail follows it.
    void splitAt(size_t index, int64_t frame);
    uint8_t fillByte();
    // An accessor that reads a substream in the cluster's format, and the frame of the substream
    // (at the cluster's rate) where its last read ended.
    struct Reader {
        AudioStream* stream = nullptr;
        FRef<AudioAccessor> accessor;
        int64_t next = -1;
        // Frames read ahead in the cluster's format, from windowStart to windowEnd.
        std::unique_ptr<uint8_t[]> window; // kReadAheadBytes, made when first needed
        int64_t windowStart = 0;
        int64_t windowEnd = 0;
    };
    // Kept while the cluster is open, so that reading many short segments does not open an accessor
    // for each and a read that goes on where the last ended keeps the converter's state; a reader
    // made while the cluster is closed lives for one segment. Null when the stream cannot be read.
    Reader* readerFor(AudioStream* stream, Reader& single);
    // Up to `frames` frames of the reader's stream from the frame `from` into out: a short piece of
    // an open cluster from a window read ahead, as many short segments one after another would
    // otherwise cost a file read each. Answers the frames copied, or -1.
    int64_t readPiece(Reader& reader, int64_t from, int64_t frames, uint8_t* out, int64_t frameSize);
    // After a write, what was read ahead may be out of date.
    void forgetReadAhead();
    void dropReaders();

    std::vector<FRef<AudioStream>> substreams_;
    Segments segments_;
    // Each holds an open of its substream; dropped before the cluster's last close and any purge.
    std::vector<Reader> readers_;
    int64_t position_ = 0;
    bool discardAll_ = false;
    int32_t openCount_ = 0;
    AudioStreamLock lock_;
};
