// Data nodes: names, domains, users, activation, changed ranges and deferred change notices.
#include "engine/mdatanode.h"

#include <ostream>

#include "engine/commands/maccessor.h"
#include "engine/mevent.h"
#include "engine/mroot.h"
#include "frame/base/fclass.h"
#include "frame/base/fdependencies.h"
#include "frame/storage/farchive.h"
#include "frame/storage/fattributes.h"

OX_REGISTER_CLASS(MDataNode, 0)

MDataNode::MDataNode(const char* name) : GModel(name) {}

MDataNode::MDataNode(const MDataNode& other)
    : GModel(other), root_(other.root_), domain_(other.domain_)
{
}

// A change still queued for the node must not reach it after it is gone.
MDataNode::~MDataNode() { FDependencies::cancelDeferred(this); }

void MDataNode::changed(int32_t code) { deferChanged(code); }

void MDataNode::deferChanged(int32_t code)
{
    if (root_) {
        if (!root_->queueChange(this, code))
            didChange();
        return;
    }
    GModel::deferChanged(code);
}

void MDataNode::didChange()
{
    resetRange();
    changeFlags_ = 0;
}

bool MDataNode::isModified() const { return rangeEnd_ >= rangeStart_; }

void MDataNode::setName(const char* name)
{
    if (getName().compare(name) == 0)
        return;
    GModel::setName(name);
    setFlags(kNameChanged);
    changed(1);
}

int32_t MDataNode::countEvents() const { return 0; }
MEvent* MDataNode::getEventAt(int32_t) const { return nullptr; }
MAccessor* MDataNode::createAccessor(int32_t) { return nullptr; }
void MDataNode::addUser(MEvent* event) { users_.add(event); }
bool MDataNode::removeUser(MEvent* event) { return users_.removeObject(event); }
MEvent* MDataNode::getFirstUser() const { return static_cast<MEvent*>(users_.at(0)); }

int32_t MDataNode::activate(MDataNode* source) { return changeActivation(source, 1); }
int32_t MDataNode::deactivate(MDataNode* source) { return changeActivation(source, -1); }

int32_t MDataNode::changeActivation(MDataNode* source, int32_t sign)
{
    const int32_t step = source ? source->activationCount_ : 1;
    activationCount_ += sign * step;
    setFlags(kActivationChanged);
    changed(1);
    // The nodes below grow by the same step: they see it as this node's count while it runs.
    const int32_t own = activationCount_;
    activationCount_ = step;
    if (MAccessor* accessor = createAccessor(MAccessor::kRead)) {
        while (MEvent* event = accessor->getNext())
            sign > 0 ? event->activate(this) : event->deactivate(this);
        accessor->release();
    }
    activationCount_ = own;
    return 1;
}

void MDataNode::extendRange(double start, double end, bool mark)
{
    if (start < rangeStart_)
        rangeStart_ = start;
    if (end > rangeEnd_)
        rangeEnd_ = end;
    if (mark)
        setFlags(kContentChanged);
}

void MDataNode::extendRangeToEvent(MEvent* event, bool mark)
{
    double start = 0.0, end = 0.0;
    if (event && event->getPlayRange(start, end, false))
        extendRange(start, end, mark);
    MEvent* owner = getFirstUser();
    if (owner && owner->isTrack())
        setFlags(kTrackChanged);
}

bool MDataNode::getRange(double& start, double& end) const
{
    start = rangeStart_;
    end = rangeEnd_;
    return start <= end;
}

void MDataNode::resetRange()
{
    rangeStart_ = kEmptyRangeStart;
    rangeEnd_ = 0.0;
}

bool MDataNode::hasChanges() const { return changeFlags_ != 0; }
const TTimeDomain& MDataNode::getDomainRef() const { return domain_; }
void MDataNode::setDomainValue(const TTimeDomain& domain) { domain_ = domain; }
bool MDataNode::activateNode() { return true; }
bool MDataNode::deactivateNode() { return true; }
bool MDataNode::removeEvent(MEvent*) { return false; }
bool MDataNode::insertEvent(MEvent*) { return false; }
int32_t MDataNode::nextEventId() { return 0; }

void MDataNode::setRoot(MRoot* root)
{
    if (root == root_)
        return;
    didChange(); // pending changes belonged to the old root's edit
    root_ = root;
    if (root && domain_.isMusical())
        domain_.setMusical(root->getTempoInterface(), root->getSignatureInterface());
    // Inside the edit that moves the node: no lock of its own.
    if (MAccessor* accessor = createAccessor(MAccessor::kWriteUnlocked)) {
        while (MEvent* event = accessor->getNext())
            event->setRoot(root);
        accessor->release();
    }
}

void MDataNode::notifyOwnerTrack()
{
    MEvent* owner = getFirstUser();
    if (owner && owner->isTrack())
        owner->update(this, 1);
}

bool MDataNode::writeTo(FArchive& archive)
{
    return GModel::writeTo(archive) && domain_.write(archive) && archive.error == 0;
}

bool MDataNode::readFrom(FArchive& archive)
{
    return GModel::readFrom(archive) && domain_.read(archive) && archive.error == 0;
}

bool MDataNode::store(FAttributes& attributes)
{
    GModel::store(attributes);
    domain_.store(attributes, "Domain");
    return true;
}

// A missing entry leaves its value as it was.
bool MDataNode::restore(FAttributes& attributes)
{
    GModel::restore(attributes);
    domain_.restore(attributes, "Domain");
    return true;
}
