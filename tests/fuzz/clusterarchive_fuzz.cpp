// Fuzz target: audio clusters and their segments from a project's saved state, in the binary object
// archive and as attributes; a loaded cluster is read, edited and played apart.
#include "fuzzsupport.h"

#include <algorithm>
#include <string>
#include <vector>

#include "audiofile/audiofile.h"
#include "audiofile/cluster/audiocluster.h"
#include "collect/cmidlinkedlist.h"
#include "frame/base/fref.h"
#include "frame/storage/fnpath.h"

namespace {

// A clip over two files, one of them an edit.
FRef<AudioCluster> clip()
{
    auto make = [](const char* name, int16_t value) {
        const std::string path = fuzz::home() + "/" + name;
        auto native = FRef<FNPath>::adopt(new FNPath(path.c_str(), FPath::kFile));
        auto file = FRef<AudioFile>::adopt(new AudioFile(native.get()));
        file->create();
        std::vector<int16_t> samples(300, value);
        file->write(300, samples.data());
        file->close();
        return FRef<AudioCluster>::adopt(new AudioCluster(file.get()));
    };
    FRef<AudioCluster> main = make("main.wav", 100);
    FRef<AudioCluster> edit = make("main1.wav", -100);
    main->replaceRange(50, 100, edit.get());
    main->insertRange(400, 20, nullptr);
    return main;
}

// What a loaded cluster must survive.
void use(AudioCluster& cluster)
{
    cluster.isValid();
    const int64_t length = cluster.getLength();
    const int32_t frameSize = cluster.getFrameSize();
    if (frameSize > 0 && frameSize <= 4096) {
        std::vector<uint8_t> buffer(static_cast<size_t>(64 * frameSize));
        cluster.seek(length > 10 ? length - 10 : -3);
        cluster.read(64, buffer.data());
    }
    CmIDLinkedList events;
    cluster.collectSegments(events, 0, 1000);
    auto part = FRef<AudioCluster>::adopt(cluster.copyRange(5, 40));
    cluster.removeRange(3, 7);
    if (part)
        cluster.insertRange(2, part->getLength(), part.get());
    cluster.isSimple();
}

} // namespace

void fuzz::makeSeeds()
{
    FRef<AudioCluster> made = clip();
    addArchivedSeeds(*made);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::useArchivedInput<AudioCluster>(data, size, [](AudioCluster& loaded) { use(loaded); });
    return 0;
}
