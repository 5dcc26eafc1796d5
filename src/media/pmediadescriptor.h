// PMediaDescriptor: one medium of a project's pool: its files (the first is the main file), how many
// events use it and whether its main file can be found.
#pragma once

#include <cstdint>
#include <vector>

#include "frame/base/fref.h"
#include "frame/base/cmobject.h"
#include "frame/storage/fnpath.h"

// Reference-counted; held by its pool. The path objects are shared: every user that refers to the
// same file holds the same object, so moving the file means assigning that one object. Main thread.
class PMediaDescriptor : public FShared {
    OX_CLASS(PMediaDescriptor, FShared)
public:
    static constexpr int32_t kAvailable = 1;
    static constexpr int32_t kMissing = 3;

    PMediaDescriptor() = default;
    // The main file (retained); the status follows it.
    explicit PMediaDescriptor(FNPath* mainFile);
    PMediaDescriptor(const PMediaDescriptor& other);

    [[nodiscard]] int32_t getFileCount() const { return int32_t(files_.size()); }
    // Null out of range.
    [[nodiscard]] FNPath* getFile(int32_t index) const;
    // A further file of the medium (a peak file, a rendered fade), retained.
    void addFile(FNPath* file);
    // The main file becomes a copy of the path's value; the status is checked again.
    void setFile(const FNPath* path);

    [[nodiscard]] int32_t getStatus() const { return status_; }
    void updateStatus();

    [[nodiscard]] int32_t getUseCount() const { return useCount_; }
    void setUseCount(int32_t count) { useCount_ = count; }
    [[nodiscard]] int32_t getShareNumber() const { return shareNumber_; }
    void setShareNumber(int32_t number) { shareNumber_ = number; }

private:
    std::vector<FRef<FNPath>> files_;
    int32_t status_ = kMissing;
    int32_t useCount_ = 0;
    int32_t shareNumber_ = 0;
};
