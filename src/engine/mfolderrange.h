// MFolderRange: the working record of a folder lane's rebuild: one merged block with its span in
// seconds and the events it covers.
#pragma once

#include <memory>
#include <vector>

#include "frame/base/cmobject.h"
#include "frame/base/fref.h"

class MEditCandidateList;

// Lives only during one rebuild, owned by the rebuild's array; main thread.
class MFolderRange : public CmObject {
    OX_CLASS(MFolderRange, CmObject)
public:
    // Takes over the list (may be null).
    MFolderRange(double start, double end, MEditCandidateList* candidates);
    // A copy holds a copy of the list.
    MFolderRange(const MFolderRange& other);
    MFolderRange& operator=(const MFolderRange&) = delete;
    ~MFolderRange() override;

    double getStart() const { return start_; }
    double getEnd() const { return end_; }
    void setStart(double start) { start_ = start; }
    void setEnd(double end) { end_ = end; }
    MEditCandidateList* getCandidates() const { return candidates_.get(); }
    // Hands the list on; the range forgets it.
    MEditCandidateList* takeCandidates();

private:
    double start_;
    double end_;
    FRef<MEditCandidateList> candidates_;
};

using MFolderRanges = std::vector<std::unique_ptr<MFolderRange>>;
