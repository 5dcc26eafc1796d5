// PPool: a project's media pool, as far as the engine root uses it: its root, its id and its
// modified state, stored with the project.
#pragma once

#include <cstdint>

#include "frame/base/gmodel.h"

class MRoot;

// Reference-counted; the engine root holds one reference. Main thread.
class PPool : public GModel {
    OX_CLASS(PPool, GModel)
public:
    PPool() = default;
    explicit PPool(MRoot* root) : root_(root) {}
    // A copy has the name and no id of its own yet.
    PPool(const PPool& other) : GModel(other) {}

    void setModified() override { modified_ = true; }
    bool isModified() const override { return modified_; }
    void clearModified() override { modified_ = false; }

    // Not retained.
    void setRoot(MRoot* root) { root_ = root; }
    MRoot* getRoot() const { return root_; }
    // Assigned on the first request, unique among the pools of the program.
    int32_t getId();
    // No clips are held yet.
    bool containsClip(const CmObject* clip) const;

private:
    MRoot* root_ = nullptr;
    int32_t id_ = 0;
    bool modified_ = false;
};
