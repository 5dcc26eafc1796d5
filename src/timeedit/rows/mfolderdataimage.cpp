// MFolderDataImage: the miniatures of a folder's blocks, the select tool's cursor over them and
// which manipulator a tool click on a block makes.
#include "timeedit/rows/mfolderdataimage.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/mcontext.h"
#include "engine/meditcandidatelist.h"
#include "engine/mfolderdataevent.h"
#include "engine/mfolderdatatrack.h"
#include "frame/base/fcast.h"
#include "frame/base/fclass.h"
#include "frame/graphed/edit/gtool.h"
#include "frame/gui/core/ubrush.h"
#include "frame/gui/core/uctrler.h"
#include "frame/gui/core/udrawport.h"
#include "frame/gui/core/upen.h"
#include "frame/gui/core/urect.h"
#include "frame/storage/fattributevalue.h"
#include "frame/values/ucolor.h"
#include "timeedit/editors/meventtoolkinds.h"
#include "timeedit/editors/mtimeview.h"
#include "transport/ttimedomain.h"

OX_REGISTER_CLASS(MFolderDataImage, 0)

const uint32_t MFolderDataImage::kDrawnStartId = mFourCC("Strt");

namespace {

// Standard colours: parts in the default event colour get a darker fill in the miniature.
constexpr int kStandardGray20 = 4;
constexpr int kFolderDataImageStandardGray50 = 7;
// Below this the content has no room for miniatures.
constexpr int32_t kMinContentSize = 4;

int32_t folderDataImageXOf(MTimeView* view, double seconds)
{
    int32_t x = 0;
    view->timeToX(TTime(TTimeDomain::seconds(), seconds), x);
    return x;
}

} // namespace

MFolderDataTrack* MFolderDataImage::dataTrack() const
{
    MTimeView* view = getView();
    MContext* context = view ? view->getContext() : nullptr;
    return context ? fCast<MFolderDataTrack>(context->getEvent()) : nullptr;
}

void MFolderDataImage::drawContent(MEvent* event, MContext* context, UDrawDevice& port, const URect& rect,
                                   const URect&, const URect&)
{
    MTimeView* view = getView();
    if (!view || rect.getWidth() <= kMinContentSize || rect.getHeight() <= kMinContentSize)
        return;
    auto* block = fCast<MFolderDataEvent>(event);
    auto* track = context ? fCast<MFolderDataTrack>(context->getEvent()) : nullptr;
    MEditCandidateList* candidates = block && track ? MFolderDataTrack::getCandidates(context, block) : nullptr;
    if (!candidates || candidates->getCount() == 0)
        return;
    FIntIDAttribute* drawn = block->getAttributes().find(kDrawnStartId);
    if (!drawn) {
        block->getAttributes().setFloat(kDrawnStartId, context->getStartSeconds(block), true);
        drawn = block->getAttributes().find(kDrawnStartId);
    }
    std::vector<MTrackEvent*> rows;
    track->collectTracks(rows);
    if (rows.empty())
        return;
    const double rowHeight = double(rect.getHeight()) / double(rows.size());
    // A drag preview moves the block: its parts follow by as much as it moved since first drawn.
    double offset = 0.0;
    if (view->hasViewerFlag(MTimeView::kDragPreview) && drawn && drawn->kind() == FAttributeValue::kFloat)
        offset = context->getStartSeconds(block) - drawn->getFloat();
    for (int32_t i = 0; i < candidates->getCount(); ++i) {
        MEvent* part = candidates->getEvent(i);
        MContext* partContext = candidates->getContext(i);
        const auto found = std::find(rows.begin(), rows.end(), partContext ? partContext->getEvent() : nullptr);
        if (!part || found == rows.end())
            continue;
        const double row = double(found - rows.begin());
        const auto top = int32_t(std::trunc(row * rowHeight + rect.top + 1.0));
        const auto bottom = int32_t(std::trunc(top + rowHeight - 2.0));
        const int32_t left = folderDataImageXOf(view, partContext->getStartSeconds(part) + offset);
        const int32_t right = folderDataImageXOf(view, partContext->getEndSeconds(part) + offset);
        const URect box(left, top, right, bottom);
        port.setPen(UPen(getContentColor(part, partContext)));
        const UColor body = getBodyColor(part, partContext);
        port.setBrush(body.getRGB() == UColor(kFolderDataImageStandardGray50).getRGB() ? UBrush(kStandardGray20) : UBrush(body));
        port.fillRect(box);
        port.frameRect(box);
    }
}

bool MFolderDataImage::onMouseMove(const UPoint& where)
{
    MTimeView* view = getView();
    auto* select = view ? fCast<GSelectTool>(view->getTool()) : nullptr;
    if (!select || view->getSizingMode() != MTimeView::kSizingTimeStretch)
        return MEventImage::onMouseMove(where);
    if (select->setCursorState(0))
        if (UController* controller = UController::get())
            controller->setCursor(select->getCursor(where), view);
    return true;
}

GManipulator* MFolderDataImage::createManipulator(GTool* tool, const UPoint& where)
{
    MTimeView* view = getView();
    if (!view || !tool)
        return nullptr;
    if (MFolderDataTrack* track = dataTrack()) {
        MEvent* folder = track->getFolderTrack();
        if (track->hasRecordFlag() || (folder && folder->hasEditLock()))
            return new GNullManipulator(false);
    }
    if (view->getSizingMode() != MTimeView::kSizingTimeStretch)
        if (GManipulator* sizing = createSizeManipulator(tool, where)) {
            sizing->setFinisher(this);
            return sizing;
        }
    const uint32_t kinds = MEventToolKinds::of(tool);
    if (kinds & MEventToolKinds::kCurve)
        return new GNullManipulator(false);
    if (kinds & MEventToolKinds::kSplits) {
        splitAt(where);
        return new GNullManipulator(true);
    }
    if (kinds & MEventToolKinds::kGlues) {
        glueAt(where);
        return new GNullManipulator(true);
    }
    return nullptr;
}
