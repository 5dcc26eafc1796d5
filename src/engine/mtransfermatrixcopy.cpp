// Filling transfer matrices from the track rows of a project: copies of chosen events, regrouped
// as the originals are, and copies of a time range of a block of rows.
#include "engine/mtransfermatrix.h"

#include <algorithm>
#include <map>
#include <set>

#include "engine/commands/maccessor.h"
#include "engine/mcontext.h"
#include "engine/mdatanode.h"
#include "engine/mevent.h"
#include "engine/meventeditmethods.h"
#include "engine/mgroupevent.h"
#include "engine/mroot.h"
#include "engine/mtrackevent.h"
#include "engine/mtransferfoldersource.h"
#include "engine/mtransfertrack.h"
#include "engine/mvirtualgroupevent.h"
#include "frame/base/cmobjectpredicate.h"
#include "frame/base/fref.h"

namespace {

// Bounds the walk up the folders: a damaged tree could link a node to itself.
constexpr int32_t kMaxFolderDepth = 10000;

// The folder summary behind a row, when the row is one.
MTransferFolderSource* folderSourceOf(MContext* row)
{
    return row ? dynamic_cast<MTransferFolderSource*>(row->getEvent()) : nullptr;
}

// Whether the row's track lies, at any depth, inside one of the folders already copied whole.
bool insideTakenFolder(MContext* row, const std::set<const MTrackEvent*>& taken)
{
    if (taken.empty() || !row->getTrackEvent())
        return false;
    MTrackEvent* folder = row->getTrackEvent()->findEnclosingFolder();
    for (int32_t depth = 0; folder && depth < kMaxFolderDepth; ++depth) {
        if (taken.count(folder))
            return true;
        folder = folder->findEnclosingFolder();
    }
    return false;
}

// The events of the row's node that the filter takes, in node order.
std::vector<MEvent*> chosenEvents(MContext* row, CmObjectPredicate& filter)
{
    std::vector<MEvent*> events;
    MDataNode* node = row->getNode();
    if (MAccessor* accessor = node ? node->createAccessor(MAccessor::kRead) : nullptr) {
        while (MEvent* event = accessor->getNext())
            if (filter.accept(event))
                events.push_back(event);
        accessor->release();
    }
    return events;
}

// Rebuilds the project's virtual groups around the copies: one matrix group per project group.
class Regrouping {
public:
    explicit Regrouping(MTransferMatrix& matrix) : matrix_(matrix) {}

    void add(MContext* row, MEvent* original, MEvent* copy)
    {
        if (!(original->getFlags() & MEvent::kVirtualGroupMember))
            return;
        MRoot* root = row->getRoot();
        MEvent* projectGroup = root ? root->findChildHolding(original) : nullptr;
        if (!projectGroup)
            return;
        MVirtualGroupEvent*& group = groups_[projectGroup];
        if (!group)
            group = matrix_.addGroup(projectGroup->getName());
        if (MDataNode* node = group->getNode())
            node->insertEvent(copy);
    }

private:
    MTransferMatrix& matrix_;
    std::map<MEvent*, MVirtualGroupEvent*> groups_; // project group to matrix group, for one copy
};

} // namespace

MTransferMatrix* MTransferMatrix::copyEvents(const std::vector<MContext*>& rows, CmObjectPredicate& filter,
                                             bool shareContent)
{
    auto* matrix = new MTransferMatrix;
    std::vector<std::vector<MEvent*>> chosen;
    double from = 0.0;
    double to = 0.0;
    bool any = false;
    for (MContext* row : rows) {
        chosen.push_back(row ? chosenEvents(row, filter) : std::vector<MEvent*>());
        for (MEvent* event : chosen.back()) {
            const double start = row->getStartSeconds(event);
            const double end = row->getEndSeconds(event);
            from = any ? std::min(from, start) : start;
            to = any ? std::max(to, end) : end;
            any = true;
        }
    }
    matrix->setOrigin(from);
    matrix->setLength(to - from);

    Regrouping regrouping(*matrix);
    std::set<const MTrackEvent*> takenFolders;
    for (size_t index = 0; index < rows.size(); ++index) {
        MContext* row = rows[index];
        if (!row || insideTakenFolder(row, takenFolders))
            continue;
        std::vector<MEvent*> events;
        for (MEvent* event : chosen[index])
            if (event->canDuplicate())
                events.push_back(event);
        if (events.empty())
            continue;
        const auto rowIndex = int32_t(index);
        if (MTransferFolderSource* folder = folderSourceOf(row)) {
            if (MTransferFolder* copy = folder->copyRange(row, events, from, to)) {
                copy->setRowIndex(rowIndex);
                matrix->addTrack(copy);
                takenFolders.insert(folder->getFolderTrack());
            }
            continue;
        }
        if (row->getTrackEvent() && row->getTrackEvent()->isFolderTrack())
            continue;
        std::vector<MEvent*> copies;
        if (!row->copyEvents(events, copies, shareContent ? 2 : 0))
            continue;
        auto* track = new MTransferTrack(row, rowIndex);
        const double localFrom = row->fromSeconds(from);
        for (size_t i = 0; i < copies.size(); ++i) {
            copies[i]->setStart(events[i]->getStart() - localFrom);
            regrouping.add(row, events[i], copies[i]);
            track->addEvent(copies[i]);
        }
        matrix->addTrack(track);
    }
    return matrix;
}

MTransferMatrix* MTransferMatrix::copyRange(const std::vector<MContext*>& rows, const MTransferRange& range,
                                            int32_t mode)
{
    // An empty or reversed range copies nothing.
    if (!(range.end > range.start))
        return nullptr;
    FRef<MTransferMatrix> matrix = FRef<MTransferMatrix>::adopt(new MTransferMatrix);
    matrix->setOrigin(range.start);
    matrix->setLength(range.end - range.start);
    std::set<const MTrackEvent*> takenFolders;
    const int32_t rowCount = int32_t(std::min<size_t>(rows.size(), INT32_MAX));
    for (int32_t index = std::max(range.firstRow, 0); index <= range.lastRow && index < rowCount; ++index) {
        MContext* row = rows[size_t(index)];
        const bool selected = range.selected.empty() ||
                              (size_t(index) < range.selected.size() && range.selected[size_t(index)]);
        if (!row || !selected || insideTakenFolder(row, takenFolders))
            continue;
        MEventEditMethods* methods = row->getEditMethods();
        MTransferTrack* track =
            methods ? methods->copyRange(row, range.start, range.end - range.start, index, mode) : nullptr;
        if (!track)
            track = new MTransferTrack(row, index);
        track->setRowIndex(index);
        matrix->addTrack(track);
        if (MTransferFolderSource* folder = folderSourceOf(row))
            takenFolders.insert(folder->getFolderTrack());
    }
    if (matrix->countTracks() == 0)
        return nullptr;
    return matrix.release();
}
