// WaveFileHandler: reads, writes and updates the header of RIFF WAVE files (PCM, float, extensible);
// the sample data are the base handler's, at the data offset found here.
#pragma once

#include <cstdint>

#include "audiofile/audiofilehandler.h"

class FFileType;
class FStream;

namespace wavechunks {
struct Chunk;
struct Format;
} // namespace wavechunks

// Owned by its AudioFile; called under the file's access bracket. Always little-endian.
class WaveFileHandler : public AudioFileHandler {
    OX_ABSTRACT_CLASS(WaveFileHandler, AudioFileHandler)
public:
    explicit WaveFileHandler(AudioFile* file);

    bool readHeader() override;
    bool writeNewHeader() override;
    bool updateHeader() override;
    void takeAttributes(const std::vector<AudioAttribute*>& attributes) override;
    void checkAttributes() override;
    bool getChannelName(int32_t index, CmCString& text) override;
    // Refuses (-1) a write that would take the data beyond what 32-bit RIFF sizes can describe.
    int64_t writeFrames(int64_t frames, const void* buffer) override;

    // The WAVE file type for index 0, null otherwise.
    static const FFileType* getFileType(int32_t index);
    // No separate Broadcast Wave type exists: null.
    static const FFileType* getBroadcastWaveFileType() { return nullptr; }
    // Recognises a WAVE header from a file's first bytes.
    static const FFileType* sniff(const void* bytes, int32_t count);
    // Enters the WAVE type, its sniffer and the handler in the registry.
    static void registerFormat();

private:
    // The byte stream at the start, little-endian; the file's byte order and layout those of WAVE.
    FStream& startHeader();
    bool readFormat(const wavechunks::Chunk& chunk, uint16_t& blockAlign);
    bool readCues(const wavechunks::Chunk& chunk, int64_t fileSize);
    // The format a new header gets, after the 32-bit and codec record rules; false when the file
    // asks for a coded format without its record.
    bool prepareNewFormat(wavechunks::Format& format);
    bool updateFormat(const wavechunks::Chunk& chunk);
    bool updateData(const wavechunks::Chunk& chunk, int64_t riffSoFar, int64_t fileSize, uint32_t& written, bool& fits);
    bool updateCues(const wavechunks::Chunk& chunk);
    // The chunks behind the data chunk (notes and cue points that other programs append) are not
    // read or updated, but they stay inside the RIFF size.
    void countTrailingChunks(int64_t position, int64_t fileSize, int64_t& riffSize);
};
