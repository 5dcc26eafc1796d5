// Writes the project the MIDI journeys open: one MIDI track "Keys" holding the part "Riff" with four
// short notes of different keys, a quarter note apart, in musical time.
//   oxbeam-e2e-midisong <project file>
#include <cstdio>
#include <filesystem>
#include <string>

#include "engine/commands/maccessor.h"
#include "engine/mdatanode.h"
#include "engine/mproject.h"
#include "engine/mroot.h"
#include "frame/base/fref.h"
#include "frame/storage/fnpath.h"
#include "midi/mmidievent.h"
#include "midi/mmidipartevent.h"
#include "midi/mmiditrackevent.h"
#include "project/parrange.h"
#include "project/pprojectfile.h"
#include "transport/ttimedomain.h"

namespace {

void insert(MDataNode* node, MEvent* event)
{
    FRef<MAccessor>::adopt(node->createAccessor(MAccessor::kWrite))->insert(event);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <project file>\n", argv[0]);
        return 2;
    }
    auto* project = new MProject;
    MProject::setInstance(project);
    const std::filesystem::path file = std::filesystem::absolute(argv[1]);
    int result = 1;
    {
        FRef<FNPath> folder = FRef<FNPath>::adopt(new FNPath(file.parent_path().c_str(), FPath::kFolder));
        FRef<PArrangement> document = FRef<PArrangement>::adopt(new PArrangement(folder.get()));
        MRoot* root = document->getRoot();
        auto* track = new MMidiTrackEvent(root, "Keys");
        insert(root->getNode(), track);
        auto* part = new MMidiPartEvent("Riff");
        part->setDomain(TTimeDomain(root->getTempoInterface(), root->getSignatureInterface()));
        part->setStart(0.0);
        part->setLength(3840.0);
        const int keys[] = {60, 64, 67, 72};
        for (int i = 0; i < 4; ++i) {
            auto* note = new MMidiNote(keys[i], 100);
            note->setStart(480.0 * i);
            note->setLength(120.0);
            insert(part->getNode(), note);
        }
        insert(track->getNode(), part);
        std::string error;
        result = projectfile::save(*document, file.c_str(), nullptr, &error) == projectfile::SaveResult::kSaved ? 0 : 1;
        if (result != 0)
            std::fprintf(stderr, "the project was not saved: %s\n", error.c_str());
    }
    MProject::setInstance(nullptr);
    project->release();
    return result;
}
