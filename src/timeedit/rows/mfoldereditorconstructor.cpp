// MFolderEditorConstructor: the parts inside a folder's block, handed to the editors that edit them.
#include "timeedit/rows/mfoldereditorconstructor.h"

#include <vector>

#include "engine/meditcandidatelist.h"
#include "engine/meditcontext.h"
#include "engine/mfolderdataevent.h"
#include "engine/mfolderdatatrack.h"
#include "frame/base/fclass.h"
#include "frame/base/fref.h"

OX_REGISTER_CLASS(MFolderEditorConstructor, 0)

bool MFolderEditorConstructor::canEdit(MEvent* event) { return event && event->isKindOf<MFolderDataEvent>(); }

bool MFolderEditorConstructor::createEditor(const MContextList& contexts, MWindowList& result)
{
    MContext* blockContext = nullptr;
    for (MContext* context : contexts)
        if (context && canEdit(context->getEvent())) {
            blockContext = context;
            break;
        }
    if (!blockContext)
        return false;
    auto* block = static_cast<MFolderDataEvent*>(blockContext->getEvent());
    MFolderDataTrack* track = block->getDataTrack();
    if (!track)
        return false;
    MEditCandidateList candidates(MEditCandidateList::kHoldsContexts);
    track->collectCandidates(block, candidates);
    std::vector<FRef<MContext>> owned;
    MContextList parts;
    for (int32_t i = 0; i < candidates.getCount(); ++i) {
        owned.push_back(fAdopt<MContext>(new MEditContext(candidates.getContext(i), candidates.getEvent(i))));
        parts.push_back(owned.back().get());
    }
    return MEditorConstructor::openEditors(parts, result, nullptr);
}
