// Fuzz target: audio clips from a project's saved state (the binary object archive of every version
// and the attribute tree, with markers, history and attributes), an edited clip's image values from
// the pool cache, and a WAVE file whose loop becomes the clip's markers and is written back.
#include "fuzzsupport.h"

#include <cstdio>
#include <string>
#include <vector>

#include "audio/clips/maudioclipaccessor.h"
#include "audio/clips/paimage.h"
#include "audio/clips/paudioclip.h"
#include "audio/clips/paudiocommand.h"
#include "audio/clips/paudioeditdata.h"
#include "audiofile/audiofile.h"
#include "audiofile/cluster/audiocluster.h"
#include "frame/base/fmessenger.h"
#include "frame/base/fref.h"
#include "frame/storage/fnpath.h"
#include "marker/mmarkerevent.h"

namespace {

// Input forms, by the leading byte modulo 4.
constexpr uint8_t kArchive = 0;
constexpr uint8_t kAttributes = 1;
constexpr uint8_t kCachedImage = 2;
constexpr uint8_t kLoopFile = 3;

FRef<FNPath> pathOf(const std::string& name)
{
    const std::string path = fuzz::home() + "/" + name;
    return FRef<FNPath>::adopt(new FNPath(path.c_str(), FPath::kFile));
}

// A WAVE file of 3000 frames with a loop from 500 to 2000.
FRef<AudioFile> loopFile(const std::string& name)
{
    auto file = FRef<AudioFile>::adopt(new AudioFile(pathOf(name).get()));
    file->create();
    std::vector<int16_t> samples(3000);
    for (size_t i = 0; i < samples.size(); ++i)
        samples[i] = int16_t((i * 37) % 20000 - 10000);
    file->write(3000, samples.data());
    (void)file->addLoop(500, 2000);
    file->close();
    return file;
}

// A clip with a loop, a sync point, a threshold and a cut in its history.
FRef<PAudioClip> clip()
{
    FRef<AudioFile> file = loopFile("clip.wav");
    auto made = FRef<PAudioClip>::adopt(new PAudioClip(pathOf("clip.wav").get()));
    made->setMarkerPosition(PAudioClip::kSyncPoint, 40);
    made->setHitpointThreshold(0.5);
    auto cut = FRef<PAudioReplaceCommand>::adopt(new PAudioReplaceCommand(made.get(), 100, 300, 50, nullptr));
    cut->setName("Cut");
    cut->performDirect();
    return made;
}

// What a loaded clip must survive. Nothing is written: the files a saved clip names are not ours.
void inspect(PAudioClip& loaded)
{
    for (int32_t kind : {PAudioClip::kLoopStart, PAudioClip::kLoopEnd, PAudioClip::kSyncPoint})
        (void)loaded.getMarkerPosition(kind);
    loaded.updateEditPositions();
    for (int32_t i = 0; i < loaded.countEdits(); ++i) {
        (void)loaded.canRemoveEdit(loaded.getEditAt(i));
        (void)loaded.canModifyEdit(loaded.getEditAt(i));
        (void)loaded.getEditAt(i)->getLength(true);
    }
    CmCString text;
    (void)loaded.getInfoText(text);
    (void)loaded.isFileAvailable(-1);
    (void)loaded.canReconstruct();
    if (PAudioImage* image = loaded.getAudioImage(true))
        (void)image->requestWork(PAudioImage::kBuild);
    loaded.clearEditHistory();
}

// A clip of a file of this run's own: its loop is also moved and written back.
void edit(PAudioClip& loaded)
{
    inspect(loaded);
    loaded.setMarkerPosition(PAudioClip::kLoopEnd, loaded.getMarkerPosition(PAudioClip::kLoopEnd) / 2);
    FMessenger::dispatchMessages();
}

} // namespace

void fuzz::makeSeeds()
{
    FRef<PAudioClip> made = clip();
    addArchivedSeeds(*made);
    PAudioImage* image = made->getAudioImage(false);
    if (image && image->requestWork(PAudioImage::kBuild))
        addArchivedSeed("cached-image", kCachedImage, [&](FObjectArchive& writer) { (void)made->writeImageData(writer); });
    FRef<AudioFile> file = loopFile("seed.wav");
    std::FILE* in = std::fopen((fuzz::home() + "/seed.wav").c_str(), "rb");
    std::string bytes(1, char(kLoopFile));
    for (int c; in && (c = std::fgetc(in)) != EOF;)
        bytes.push_back(char(c));
    if (in)
        std::fclose(in);
    addSeed("loop-file", bytes);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    switch (data[0] % 4) {
    case kArchive:
    case kAttributes:
        fuzz::useArchivedInput<PAudioClip>(data, size, [](PAudioClip& loaded) { inspect(loaded); });
        break;
    case kCachedImage: {
        static FRef<PAudioClip> edited = clip();
        FMemoryStream stream(data + 1, int64_t(size - 1));
        FObjectArchive reader(&stream, false);
        if (edited->readImageData(reader))
            (void)edited->getAudioImage(false)->getPeakImage()->getCount();
        break;
    }
    case kLoopFile: {
        const std::string path = fuzz::writeFile("input.wav", data + 1, size - 1);
        auto native = FRef<FNPath>::adopt(new FNPath(path.c_str(), FPath::kFile));
        auto loaded = FRef<PAudioClip>::adopt(new PAudioClip(native.get()));
        edit(*loaded);
        break;
    }
    default:
        break;
    }
    return 0;
}
