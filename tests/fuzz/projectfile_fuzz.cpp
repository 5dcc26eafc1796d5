// Fuzz target: a whole project file read as the program opens it (version record, document, devices).
#include "fuzzsupport.h"

#include <vector>

#include "devices/pdrummappool.h"
#include "engine/mproject.h"
#include "engine/mroot.h"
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
