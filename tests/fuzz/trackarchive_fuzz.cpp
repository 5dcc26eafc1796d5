// Fuzz target: a track archive's "tracklist" document read as an import reads it (no files copied).
#include "fuzzsupport.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/commands/maccessor.h"
#include "engine/mfoldertrack.h"
#include "engine/mlistnode.h"
#include "engine/mpartevent.h"
#include "engine/mpartnode.h"
#include "engine/mproject.h"
#include "engine/mroot.h"
#include "engine/mtrack.h"
#include "engine/mtrackevent.h"
#include "frame/storage/fnpath.h"
#include "project/parrange.h"
#include "project/parrtrackarchive.h"

void fuzz::makeSeeds()
{
    auto* project = new MProject;
    MProject::setInstance(project);
    char pattern[] = "/tmp/oxbeam-archive-seed-XXXXXX";
    if (::mkdtemp(pattern)) {
        const std::filesystem::path base = pattern;
        std::filesystem::create_directories(base / "Song" / "Audio");
        std::filesystem::create_directories(base / "Archive");
        std::ofstream(base / "Song" / "Audio" / "kick.wav") << "kick";
        std::ofstream(base / "loop.wav") << "loop";
        {
            auto folder = FRef<FNPath>::adopt(new FNPath((base / "Song").c_str(), FPath::kFolder));
            FRef<PArrangement> document = FRef<PArrangement>::adopt(new PArrangement(folder.get()));
            MRoot* root = document->getRoot();
            auto* drums = new MFolderTrack(root, "Drums");
            drums->setFlag(MEvent::kSelected, true);
            FRef<MAccessor>::adopt(root->getNode()->createAccessor(MAccessor::kWrite))->insert(drums);
            FRef<MAccessor>::adopt(drums->getNode()->createAccessor(MAccessor::kWrite))->insert(new MFolderTrack(root, "Kick"));
            // A track with a part, whose node holds a part of its own.
            auto* keysNode = new MListNode("Keys");
            auto* device = new MTrack;
            auto* keys = new MTrackEvent(keysNode, device);
            keysNode->release();
            device->release();
            keys->setFlag(MEvent::kSelected, true);
            auto* part = new MPartEvent;
            part->setLength(4.0);
            auto* riff = new MPartNode("Riff");
            auto* inner = new MPartEvent;
            inner->setLength(1.0);
            riff->insertEvent(inner);
            part->setNode(riff);
            riff->release();
            keys->getNode()->insertEvent(part);
            FRef<MAccessor>::adopt(root->getNode()->createAccessor(MAccessor::kWrite))->insert(keys);
            std::vector<FRef<FNPath>> media;
            for (const char* file : {"Song/Audio/kick.wav", "loop.wav"})
                media.push_back(FRef<FNPath>::adopt(new FNPath((base / file).c_str(), FPath::kFile)));
            const auto result = PTrackArchive::exportTo(*document, (base / "Archive").string(), "Seed", false, media, nullptr, nullptr);
            std::ifstream in(result.file, std::ios::binary);
            addSeed("tracklist", std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()));
        }
        std::filesystem::remove_all(base);
    }
    MProject::setInstance(nullptr);
    project->release();
    // A part whose content names the part node that holds it.
    addSeed("enclosing", std::string("<tracklist><list name=\"track\" type=\"obj\"><obj class=\"MTrackEvent\" ID=\"1\">"
                                     "<obj class=\"MListNode\" ID=\"2\" name=\"Node\"><list name=\"Events\" type=\"obj\">"
                                     "<obj class=\"MPartEvent\" ID=\"3\"><obj class=\"MPartNode\" ID=\"4\" name=\"Node\">"
                                     "<list name=\"Events\" type=\"obj\"><obj class=\"MPartEvent\" ID=\"5\"><obj name=\"Node\" ID=\"4\"/>"
                                     "</obj></list></obj></obj></list></obj></obj></list></tracklist>\n"));
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static MProject* project = [] {
        auto* list = new MProject;
        MProject::setInstance(list);
        return list;
    }();
    (void)project;
    FRef<PArrangement> document = FRef<PArrangement>::adopt(new PArrangement(nullptr));
    const PTrackArchive::ImportResult result = PTrackArchive::importBytes(
        *document, reinterpret_cast<const char*>(data), int64_t(size), "/nonexistent/archive", "/nonexistent/target", false);
    (void)result;
    return 0;
}
