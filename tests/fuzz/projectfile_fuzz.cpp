// Fuzz target: a whole project file read as the program opens it (version record, document, devices).
// Besides real projects, the seeds hold files whose roots are objects of every class that can be
// made by name, each with a record it cannot read.
#include "fuzzsupport.h"

#include <algorithm>
#include <string>
#include <vector>

#include "devices/pdrummappool.h"
#include "engine/mproject.h"
#include "engine/mroot.h"
#include "frame/base/fclass.h"
#include "frame/storage/fchunkarchive.h"
#include "frame/storage/fmemorystream.h"
#include "project/pprojectfile.h"

void fuzz::makeSeeds()
{
    auto* project = new MProject;
    MProject::setInstance(project);
    {
        FRef<PArrangement> document = FRef<PArrangement>::adopt(new PArrangement(nullptr));
        document->author = "Seed";
        std::vector<char> bytes;
        if (projectfile::encode(*document, bytes))
            addSeed("project", bytes.data(), bytes.size());
        // With a "WindowLayouts" root (any stored object stands in for the layout list).
        (void)document->getRoot()->getAttributes().setObject(projectfile::kLayoutsId, new PDrumMapPool(true),
                                                             FIntIDAttributeTable::kOwned, true);
        if (projectfile::encode(*document, bytes))
            addSeed("project-layouts", bytes.data(), bytes.size());
    }
    MProject::setInstance(nullptr);
    project->release();

    // The version record and the document as objects of other classes, two classes to a seed.
    const std::vector<const FClass*> classes = creatableClasses();
    for (size_t first = 0; first < classes.size(); first += 2) {
        StandIn version(*classes[first]);
        StandIn document(*classes[std::min(first + 1, classes.size() - 1)]);
        FMemoryStream stream;
        stream.swapBytes = 1;
        {
            FChunkArchive archive(&stream);
            if (!archive.addRoot("Version", &version) || !archive.addRoot("Arrangement1", &document) ||
                !archive.write(FChunkArchive::kProjectForm))
                continue;
        }
        addSeed("roots-" + std::to_string(first / 2), stream);
    }
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static MProject* project = [] {
        auto* list = new MProject;
        MProject::setInstance(list);
        return list;
    }();
    (void)project;
    projectfile::ReadResult result = projectfile::decode(reinterpret_cast<const char*>(data), int64_t(size));
    (void)result;
    return 0;
}
