// Fuzz target: memory streams from a project's saved state, in the binary object archive and as
// attributes; a loaded stream is read across its ends and cloned.
#include "fuzzsupport.h"

#include <vector>

#include "audiofile/audiomemorystream.h"
#include "frame/base/fref.h"

namespace {

void use(AudioMemoryStream& stream)
{
    std::vector<uint8_t> buffer(static_cast<size_t>(stream.getFrameSize()) * 32);
    for (int64_t at : {int64_t(-5), stream.getLength() - 20, stream.getLength() - 1}) {
        stream.seek(at);
        stream.read(32, buffer.data());
    }
    auto copy = FRef<AudioMemoryStream>::adopt(static_cast<AudioMemoryStream*>(stream.clone()));
    copy->seek(copy->getLength());
    copy->write(2, buffer.data());
}

} // namespace

void fuzz::makeSeeds()
{
    auto made = FRef<AudioMemoryStream>::adopt(new AudioMemoryStream);
    made->setChannels(2);
    made->setBitsPerSample(24);
    std::vector<uint8_t> frames(6 * 40, 0x21);
    made->write(40, frames.data());
    addArchivedSeeds(*made);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::useArchivedInput<AudioMemoryStream>(data, size, [](AudioMemoryStream& loaded) { use(loaded); });
    return 0;
}
