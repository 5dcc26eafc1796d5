// The project with folders for the folder tests.
#include "foldertestmodel.h"

#include <cstdio>

#include "engine/commands/maccessor.h"
#include "engine/meditcontext.h"
#include "engine/mpartnode.h"
#include "engine/mtracklist.h"
#include "frame/base/fref.h"
#include "testtracks_events.h"

FolderModel::FolderModel() : root(new MRoot(nullptr, "Song"))
{
    root->setLength(600.0);
    auto* list = new MTrackList("Tracks");
    root->setNode(list);
    list->release();
}

FolderModel::~FolderModel() { root->release(); }

namespace {

void folderTestModelAppend(MRoot* root, MFolderTrack* holder, MTrackEvent* track)
{
    MDataNode* node = holder ? holder->getNode() : root->getNode();
    FRef<MAccessor>::adopt(node->createAccessor(MAccessor::kWrite))->insert(track);
}

} // namespace

MFolderTrack* FolderModel::addFolder(const char* name, MFolderTrack* holder)
{
    auto* folder = new MFolderTrack(root, name);
    folderTestModelAppend(root, holder, folder);
    return folder;
}

MTrackEvent* FolderModel::addTrack(const char* name, MFolderTrack* holder)
{
    MTrackEvent* track = newTrackEvent(name);
    folderTestModelAppend(root, holder, track);
    return track;
}

MPartEvent* FolderModel::addPart(MTrackEvent* track, double start, double end)
{
    auto* part = new MPartEvent;
    part->setStart(start);
    part->setLength(end - start);
    auto* node = new MPartNode("Part");
    part->setNode(node);
    node->release();
    FRef<MAccessor>::adopt(track->getNode()->createAccessor(MAccessor::kWrite))->insert(part);
    return part;
}

MEditContext* FolderModel::folderContext(MFolderTrack* folder)
{
    FRef<MEditContext> rootContext = FRef<MEditContext>::adopt(new MEditContext(root));
    return new MEditContext(rootContext.get(), folder);
}

std::string tracksPicture(const std::vector<MTrackEvent*>& tracks, bool marks)
{
    std::string out;
    for (MTrackEvent* track : tracks) {
        out += track->getName();
        out += ':';
        FRef<MAccessor> accessor = FRef<MAccessor>::adopt(track->getNode()->createAccessor(MAccessor::kRead));
        while (MEvent* event = accessor->getNext()) {
            char text[48];
            std::snprintf(text, sizeof text, "%g-%g%s%s ", event->getStart(), event->getStart() + event->getLength(),
                          marks && event->isMuted() ? "m" : "", marks && event->isSelected() ? "*" : "");
            out += text;
        }
        out += "| ";
    }
    return out;
}
