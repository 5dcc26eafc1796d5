// The project list: open roots, the switch of the active project, pools and the focus pair.
#include "engine/mproject.h"

#include <algorithm>

#include "engine/mcontext.h"
#include "engine/mroot.h"
#include "engine/mrootpool.h"
#include "frame/base/fclass.h"
#include "transport/tgtransport.h"

OX_REGISTER_CLASS(MProject, 0)

namespace {
MProject* gProject = nullptr;
} // namespace

MProject::MProject() : MListNode(nullptr, true) {}

MProject::MProject(const MProject& other) : MListNode(nullptr, true) { (void)other; }

MProject::~MProject()
{
    if (gProject == this)
        gProject = nullptr;
}

MProject* MProject::getInstance() { return gProject; }
void MProject::setInstance(MProject* project) { gProject = project; }

bool MProject::readFrom(FArchive&) { return true; }
bool MProject::writeTo(FArchive&) { return true; }

bool MProject::setActiveRoot(MRoot* root)
{
    if (!root)
        return false;
    if (root == activeRoot_)
        return true;
    // The transport's timer thread must never see a half-switched project.
    TGTransport* transport = TGTransport::get();
    if (transport)
        transport->lock();
    if (activeRoot_)
        activeRoot_->deactivateNode();
    roots_.erase(std::remove(roots_.begin(), roots_.end(), root), roots_.end());
    roots_.insert(roots_.begin(), root);
    activeRoot_ = root;
    root->activateNode();
    if (transport)
        transport->unlock();
    return true;
}

void MProject::addRoot(MRoot* root)
{
    if (!root)
        return;
    roots_.erase(std::remove(roots_.begin(), roots_.end(), root), roots_.end());
    roots_.insert(roots_.begin(), root);
}

bool MProject::removeRoot(MRoot* root)
{
    roots_.erase(std::remove(roots_.begin(), roots_.end(), root), roots_.end());
    if (root && root == activeRoot_) {
        root->markClosing();
        root->deactivateNode();
        activeRoot_ = nullptr;
    }
    if (root && root == playRoot_)
        (void)setPlayContext(nullptr, nullptr);
    return true;
}

bool MProject::setPlayContext(MContext* context, MRoot* root)
{
    if (context == playContext_.get() && root == playRoot_)
        return false;
    playContext_ = FRef<MContext>::retain(context);
    playRoot_ = root;
    return true;
}

MRoot* MProject::getRootAt(int32_t index) const
{
    return index >= 0 && index < countRoots() ? roots_[size_t(index)] : nullptr;
}

void MProject::addPool(MRootPool* pool)
{
    if (pool && std::find(pools_.begin(), pools_.end(), pool) == pools_.end())
        pools_.push_back(pool);
}

bool MProject::removePool(MRootPool* pool)
{
    auto it = std::find(pools_.begin(), pools_.end(), pool);
    if (it == pools_.end())
        return false;
    pools_.erase(it);
    return true;
}

void MProject::collectPools(std::vector<MRootPool*>& pools) const
{
    pools.insert(pools.end(), pools_.begin(), pools_.end());
    for (MRoot* root : roots_)
        if (MRootPool* pool = root->getPool())
            pools.push_back(pool);
}

bool MProject::isClipInAnyPool(const CmObject* clip) const
{
    std::vector<MRootPool*> pools;
    collectPools(pools);
    return std::any_of(pools.begin(), pools.end(), [clip](MRootPool* pool) { return pool->containsClip(clip); });
}

MRootPool* MProject::findPoolById(int32_t id) const
{
    std::vector<MRootPool*> pools;
    collectPools(pools);
    for (MRootPool* pool : pools)
        if (pool->getId() == id)
            return pool;
    return nullptr;
}

bool MProject::setFocus(CmObject* owner, MEvent* target)
{
    if (owner == focusOwner_ && target == focusTarget_)
        return false;
    focusOwner_ = owner;
    focusTarget_ = target;
    return true;
}

bool MProject::getFocus(CmObject** owner, MEvent** target) const
{
    if (owner)
        *owner = focusOwner_;
    if (target)
        *target = focusTarget_;
    return focusOwner_ && focusTarget_;
}
