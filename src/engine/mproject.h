// MProject: the list of open projects seen from the engine: every open root, the active one that
// the transport and the editors work with, the pools kept apart from the roots, and the editors'
// focus pair.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/mlistnode.h"
#include "frame/base/fref.h"

class CmContainer;
class MContext;
class MEvent;
class MRoot;
class MRootPool;

// Created by the application, which keeps it as the one global instance (setInstance) and releases
// it at the end. It holds neither the roots nor the pools: a project document removes its root
// before it lets it go. Main thread; switching the active project holds the transport's lock.
class MProject : public MListNode {
    OX_CLASS(MProject, MListNode)
public:
    MProject();
    // An empty list: the open projects belong to the one instance.
    MProject(const MProject& other);
    ~MProject() override;

    // The global instance, or null; not retained.
    static MProject* getInstance();
    static void setInstance(MProject* project);

    // Never saved.
    bool readFrom(FArchive& archive) override;
    bool writeTo(FArchive& archive) override;

    MRoot* getActiveRoot() const { return activeRoot_; }
    // Deactivates the active root, then activates this one and puts it in front; false for none.
    bool setActiveRoot(MRoot* root);
    // Puts the root in front of the list.
    void addRoot(MRoot* root);
    // Removing the active root leaves no project active; the application picks the next one.
    bool removeRoot(MRoot* root);
    int32_t countRoots() const { return int32_t(roots_.size()); }
    // Front first; null out of range.
    MRoot* getRootAt(int32_t index) const;

    void addPool(MRootPool* pool);
    int32_t countPools() const { return int32_t(pools_.size()); }
    bool removePool(MRootPool* pool);
    // The pools of the list, then the pool of every open root.
    void collectPools(std::vector<MRootPool*>& pools) const;
    bool isClipInAnyPool(const CmObject* clip) const;
    MRootPool* findPoolById(int32_t id) const;

    // True when either differs from the stored pair.
    bool setFocus(CmObject* owner, MEvent* target);
    MEvent* getFocusTarget() const { return focusTarget_; }
    // True when both are set.
    bool getFocus(CmObject** owner, MEvent** target) const;

    // What the transport plays: the context of the editor that has the play focus (retained) and
    // its root; both none until an editor takes the focus. True when either changed.
    MRoot* getPlayRoot() const { return playRoot_; }
    MContext* getPlayContext() const { return playContext_.get(); }
    bool setPlayContext(MContext* context, MRoot* root);

private:
    std::vector<MRoot*> roots_;  // not counted; front first
    std::vector<MRootPool*> pools_;  // not counted
    MRoot* activeRoot_ = nullptr; // not counted
    CmObject* focusOwner_ = nullptr; // not counted
    MEvent* focusTarget_ = nullptr;  // not counted
    FRef<MContext> playContext_;
    MRoot* playRoot_ = nullptr; // not counted: a root leaving the list takes the play context along
};
