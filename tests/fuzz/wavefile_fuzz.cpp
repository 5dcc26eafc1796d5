// Fuzz target: WAVE files from anywhere, opened, read raw and through a converting accessor, and
// their header updated in place on a copy.
#include "fuzzsupport.h"

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "audiofile/audioaccessor.h"
#include "audiofile/audiofile.h"
#include "audiofile/codecattributes.h"
#include "frame/base/fref.h"
#include "frame/storage/fnpath.h"

namespace {

FRef<AudioFile> fileAt(const std::string& path)
{
    auto native = FRef<FNPath>::adopt(new FNPath(path.c_str(), FPath::kFile));
    return FRef<AudioFile>::adopt(new AudioFile(native.get()));
}

// A file made by our writer: 20 frames of the format, optionally with a loop and a codec record.
std::string written(const std::string& name, int32_t channels, int32_t bits, bool loop, CodecAttributes* record)
{
    const std::string path = fuzz::home() + "/" + name;
    FRef<AudioFile> file = fileAt(path);
    file->setChannels(channels);
    file->setBitsPerSample(bits);
    if (record)
        file->setObjectAttribute(CodecAttributes::kAttributeName, record);
    if (loop)
        file->addLoop(2, 12);
    if (!file->create())
        return {};
    std::vector<uint8_t> frames(static_cast<size_t>(20 * file->getFrameSizeField()), 0x40);
    file->write(20, frames.data());
    file->close();
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

} // namespace

void fuzz::makeSeeds()
{
    addSeed("pcm16-stereo", written("a.wav", 2, 16, false, nullptr));
    addSeed("pcm8-loop", written("b.wav", 1, 8, true, nullptr));
    addSeed("float", written("c.wav", 1, 32, false, nullptr));
    auto* extensible = new CodecAttributes;
    extensible->formatTag = 0xFFFE;
    extensible->channels = 6;
    extensible->bitsPerSample = 24;
    extensible->blockAlign = 18;
    extensible->extraData = {24, 0, 0x3F, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0x10, 0, 0x80, 0, 0, 0xAA, 0, 0x38, 0x9B, 0x71};
    addSeed("extensible-loop", written("d.wav", 6, 24, true, extensible));
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string path = fuzz::writeFile("input.wav", data, size);
    {
        FRef<AudioFile> file = fileAt(path);
        if (file->isValid() && file->open(AudioStream::kOpenRead)) {
            std::vector<uint8_t> block(static_cast<size_t>(std::min(file->getFrameSize(), 1 << 16)) * 64);
            file->seek(0);
            for (int i = 0; i < 4 && file->read(64, block.data()) > 0; ++i) {
            }
            CmCString name;
            file->getChannelName(3, name);
            file->close();
            AudioAccessor accessor(file.get(), 2, static_cast<int32_t>(size & 1));
            accessor.setSampleRate(accessor.getSampleRate() * 1.5f);
            accessor.setBitsPerSample(32);
            accessor.setSampleFormat(AudioStream::kFloat);
            accessor.setFrameSize(4 * accessor.getChannels());
            if (accessor.getChannels() > 0 && accessor.getChannels() <= 64) {
                std::vector<float> floats(static_cast<size_t>(accessor.getChannels()) * 100);
                for (int i = 0; i < 3 && accessor.read(100, floats.data()) > 0; ++i) {
                }
            }
        }
    }
    // The header update of a copy.
    const std::string copy = fuzz::writeFile("copy.wav", data, size);
    FRef<AudioFile> file = fileAt(copy);
    if (file->isValid()) {
        file->addLoop(1, 2);
        file->updateHeader(true);
    }
    return 0;
}
