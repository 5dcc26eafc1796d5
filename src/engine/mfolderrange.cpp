// The merged block of a folder lane's rebuild.
#include "engine/mfolderrange.h"

#include "engine/meditcandidatelist.h"
#include "frame/base/fclass.h"

OX_UNREGISTERED_CLASS(MFolderRange)

MFolderRange::MFolderRange(double start, double end, MEditCandidateList* candidates)
    : start_(start), end_(end), candidates_(FRef<MEditCandidateList>::adopt(candidates))
{
}

MFolderRange::MFolderRange(const MFolderRange& other)
    : CmObject(other), start_(other.start_), end_(other.end_),
      candidates_(FRef<MEditCandidateList>::adopt(
          other.candidates_ ? static_cast<MEditCandidateList*>(other.candidates_->clone()) : nullptr))
{
}

MFolderRange::~MFolderRange()
{
    candidates_.reset();
}

MEditCandidateList* MFolderRange::takeCandidates()
{
    return candidates_.release();
}
