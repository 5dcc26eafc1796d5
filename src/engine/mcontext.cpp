// Contexts: binding to an event down the chain from the root, and the conversions of an event's
// start, length, offset and end between its node's domain, seconds and musical time.
#include "engine/mcontext.h"

#include "engine/mdatanode.h"
#include "engine/mevent.h"
#include "engine/mpartevent.h"
#include "engine/mroot.h"
#include "engine/mtrack.h"
#include "engine/mtrackevent.h"
#include "frame/base/fclass.h"
#include "transport/ttempotrack.h"

OX_REGISTER_CLASS(MContext, 0)

namespace {

const TTimeDomain& seconds() { return TTimeDomain::seconds(); }
bool isLinear(const TTimeDomain& domain) { return !domain.isMusical(); }
bool isSeconds(const TTimeDomain& domain) { return domain.getKind() == TTimeDomain::kSeconds; }

} // namespace

MContext::MContext(MRoot* root) : root_(root) { setup(nullptr, root, nullptr); }

MContext::MContext(MRoot* root, MDataNode* node) : root_(root) { setup(nullptr, root, node); }

MContext::MContext(const MContext* parent, MEvent* event)
{
    if (parent)
        copyChain(*parent);
    setup(parent, event, nullptr);
}

MContext::MContext(const MContext& other) : FShared(other)
{
    copyChain(other);
    event_ = other.event_;
    node_ = other.node_;
}

MContext::~MContext() = default;

void MContext::copyChain(const MContext& other)
{
    root_ = other.root_;
    trackEvent_ = other.trackEvent_;
    track_ = other.track_;
    trackNode_ = other.trackNode_;
    part_ = other.part_;
    domain_ = other.domain_;
    origin_ = other.origin_;
    end_ = other.end_;
    delay_ = other.delay_;
}

MContext* MContext::createForNode(MDataNode* node)
{
    MEvent* owner = node ? node->getFirstUser() : nullptr;
    if (!owner)
        return nullptr;
    // The root's own context: a child of a root context would count the root's start twice.
    if (owner == node->getRoot())
        return new MContext(node->getRoot(), node);
    MContext* parent = createForNode(owner->getParentNode());
    if (!parent)
        return nullptr;
    auto* context = new MContext(parent, owner);
    parent->release();
    return context;
}

void MContext::setOrigin(const TTime& origin) { origin_.assign(origin); }
void MContext::setEnd(const TTime& end) { end_.assign(end); }

void MContext::setDomain(const TTimeDomain& domain)
{
    if (domain.isEqual(domain_))
        return;
    origin_.setDomain(domain);
    end_.setDomain(domain);
    domain_ = domain;
}

void MContext::setActive(bool active, bool second)
{
    if (track_)
        track_->setPartActive(part_, active, second);
}

bool MContext::setup(const MContext* parent, MEvent* event, MDataNode* node)
{
    event_ = FRef<MEvent>::retain(event);
    node_ = node ? node : (event ? event->getNode() : nullptr);

    if ((parent || node) && node_ && !node_->getDomainRef().isEqual(domain_)) {
        domain_ = node_->getDomainRef();
        origin_.setDomain(domain_);
        end_.setDomain(domain_);
        delay_.setDomain(domain_);
    }
    if (event) {
        if (event->isTrack()) {
            trackEvent_ = static_cast<MTrackEvent*>(event);
            track_ = trackEvent_->getTrack();
            trackNode_ = trackEvent_->getNode();
            delay_.setValue(delay_.getValue() + trackEvent_->getDelay());
        } else if (event->isPart()) {
            part_ = static_cast<MPartEvent*>(event);
        }
    }
    if (parent && event) {
        origin_.assign(TTime(seconds(), parent->getContentStartSeconds(event)));
        end_.assign(TTime(seconds(), parent->getEndSeconds(event)));
    } else if (root_) {
        origin_.assign(TTime(seconds(), root_->getStart()));
        end_.assign(TTime(seconds(), root_->getStart() + root_->getLength()));
    }
    return true;
}

double MContext::toGlobal(double local) const { return local + origin_.getValue(); }
double MContext::toLocal(double global) const { return global - origin_.getValue(); }
double MContext::toSeconds(double local) const { return domain_.convertValue(local + origin_.getValue(), seconds()); }
double MContext::fromSeconds(double value) const { return seconds().convertValue(value, domain_) - origin_.getValue(); }

void MContext::localValueToGlobal(double local, TTime& global) const
{
    global.setValue(domain_.convertValue(local + origin_.getValue(), global.getDomain()));
}

void MContext::localToGlobal(const TTime& local, TTime& global) const
{
    TTime sum(local);
    sum.setValue(local.getValue() + origin_.getValueIn(local.getDomain()));
    global.assign(sum);
}

void MContext::globalToLocal(const TTime& global, TTime& local) const
{
    local.setValue(global.getValueIn(local.getDomain()) - origin_.getValueIn(local.getDomain()));
}

void MContext::convertLocal(const TTime& from, TTime& to) const
{
    if (isLinear(from.getDomain()) && isLinear(to.getDomain())) {
        to.assign(from);
        return;
    }
    localToGlobal(from, to);
    globalToLocal(to, to);
}

double MContext::secondsToMusical(double value) const
{
    TTempoTrack* tempo = root_ ? root_->getTempoInterface() : nullptr;
    return tempo ? tempo->secondsToMusical(value) : value;
}

double MContext::musicalToSeconds(double musical) const
{
    TTempoTrack* tempo = root_ ? root_->getTempoInterface() : nullptr;
    return tempo ? tempo->musicalToSeconds(musical) : musical;
}

const TTimeDomain& MContext::getEventDomain(const MEvent* event) const
{
    MDataNode* node = event->getNode();
    return node ? node->getDomainRef() : domain_;
}

double MContext::inDomain(const TTimeDomain& domain, double value) const
{
    return seconds().convertValue(value, domain);
}

double MContext::getStartSeconds(const MEvent* event) const { return toSeconds(event->getStart()); }
void MContext::setStartSeconds(MEvent* event, double value) const { event->setStart(fromSeconds(value)); }
double MContext::startFromSeconds(const MEvent*, double value) const { return fromSeconds(value); }
double MContext::getLengthSeconds(const MEvent* event) const { return lengthToSeconds(event, event->getLength()); }

void MContext::setLengthSeconds(MEvent* event, double value) const
{
    event->setLength(lengthFromSeconds(event, value));
}

double MContext::lengthToSeconds(const MEvent* event, double length) const
{
    if (length == 0.0)
        return 0.0;
    const TTimeDomain& q = getEventDomain(event);
    if (isSeconds(q))
        return length;
    if (isLinear(q))
        return q.convertValue(length, seconds());
    const double start = getStartSeconds(event);
    return q.convertValue(inDomain(q, start) + length, seconds()) - start;
}

double MContext::lengthFromSeconds(const MEvent* event, double value) const
{
    if (value == 0.0)
        return 0.0;
    const TTimeDomain& q = getEventDomain(event);
    if (isSeconds(q))
        return value;
    if (isLinear(q))
        return inDomain(q, value);
    const double start = getStartSeconds(event);
    return inDomain(q, start + value) - inDomain(q, start);
}

double MContext::getLengthLocal(const MEvent* event) const { return lengthToLocal(event, event->getLength()); }

double MContext::lengthToLocal(const MEvent* event, double length) const
{
    const TTimeDomain& q = getEventDomain(event);
    if (q.isEqual(domain_))
        return length;
    if (isLinear(q) && isLinear(domain_))
        return q.convertValue(length, domain_);
    const double start = getStartSeconds(event);
    return q.convertValue(inDomain(q, start) + length, domain_) - inDomain(domain_, start);
}

double MContext::getOffsetSeconds(const MEvent* event) const
{
    const double offset = event->getOffset();
    if (offset == 0.0)
        return 0.0;
    const TTimeDomain& q = getEventDomain(event);
    if (isSeconds(q))
        return offset;
    if (isLinear(q))
        return q.convertValue(offset, seconds());
    const double start = getStartSeconds(event);
    return start - q.convertValue(inDomain(q, start) - offset, seconds());
}

void MContext::setOffsetSeconds(MEvent* event, double value) const
{
    event->setOffset(offsetFromSeconds(event, value));
}

double MContext::offsetFromSeconds(const MEvent* event, double value) const
{
    const TTimeDomain& q = getEventDomain(event);
    if (isSeconds(q))
        return value;
    if (isLinear(q))
        return inDomain(q, value);
    const double start = getStartSeconds(event);
    return inDomain(q, start) - inDomain(q, start - value);
}

double MContext::getEndSeconds(const MEvent* event) const
{
    return getStartSeconds(event) + getLengthSeconds(event);
}

void MContext::setEndSeconds(MEvent* event, double value) const
{
    setLengthSeconds(event, value - getStartSeconds(event));
}

double MContext::getEndLocal(const MEvent* event) const
{
    if (getEventDomain(event).isEqual(domain_))
        return event->getStart() + event->getLength();
    return fromSeconds(getEndSeconds(event));
}

double MContext::getContentStartSeconds(const MEvent* event) const
{
    return getStartSeconds(event) - getOffsetSeconds(event);
}

double MContext::eventTimeToSeconds(const MEvent* event, double time) const
{
    const TTimeDomain& q = getEventDomain(event);
    if (q.isEqual(domain_))
        return toSeconds(event->getStart() + time);
    return q.convertValue(inDomain(q, getStartSeconds(event)) + time, seconds());
}

double MContext::secondsToEventTime(const MEvent* event, double value) const
{
    const TTimeDomain& q = getEventDomain(event);
    return inDomain(q, value) - inDomain(q, getStartSeconds(event));
}

double MContext::contentTimeToSeconds(const MEvent* event, double time) const
{
    const TTimeDomain& q = getEventDomain(event);
    if (q.isEqual(domain_))
        return toSeconds(event->getStart() - event->getOffset() + time);
    return q.convertValue(inDomain(q, getContentStartSeconds(event)) + time, seconds());
}

double MContext::secondsToContentTime(const MEvent* event, double value) const
{
    const TTimeDomain& q = getEventDomain(event);
    return inDomain(q, value) - inDomain(q, getContentStartSeconds(event));
}

double MContext::timeBeforeEndToSeconds(const MEvent* event, double time) const
{
    const TTimeDomain& q = getEventDomain(event);
    if (q.isEqual(domain_))
        return toSeconds(event->getStart() + event->getLength() - time);
    return q.convertValue(inDomain(q, getEndSeconds(event)) - time, seconds());
}

double MContext::secondsToTimeBeforeEnd(const MEvent* event, double value) const
{
    const TTimeDomain& q = getEventDomain(event);
    return inDomain(q, getEndSeconds(event)) - inDomain(q, value);
}

void MContext::cropStartSeconds(MEvent* event, double delta) const
{
    const double start = getStartSeconds(event);
    const double length = getLengthSeconds(event);
    const double offset = getOffsetSeconds(event);
    setStartSeconds(event, start + delta);
    setLengthSeconds(event, length - delta);
    setOffsetSeconds(event, offset + delta);
}

void MContext::cropStartLocal(MEvent* event, double delta) const
{
    cropStartSeconds(event, toSeconds(event->getStart() + delta) - getStartSeconds(event));
}

void MContext::cropStartToSeconds(MEvent* event, double value) const
{
    const double end = getEndSeconds(event);
    const double contentStart = getContentStartSeconds(event);
    setStartSeconds(event, value);
    setLengthSeconds(event, end - value);
    setOffsetSeconds(event, value - contentStart);
}

void MContext::trimEndSeconds(MEvent* event, double delta) const
{
    const double length = getLengthSeconds(event) - delta;
    setLengthSeconds(event, length < 0.0 ? 0.0 : length);
}

bool MContext::overlapAtLeast(const MEvent* a, const MEvent* b, double minimum) const
{
    const double aStart = getStartSeconds(a), aEnd = getEndSeconds(a);
    const double bStart = getStartSeconds(b), bEnd = getEndSeconds(b);
    double overlap = -1.0;
    if (!(aEnd < bStart || aStart > bEnd))
        overlap = aStart < bStart ? aEnd - bStart : bEnd - aStart;
    return overlap >= minimum;
}

void MContext::extendNodeToEventEnd(const MEvent* event, bool mark) const
{
    if (node_)
        node_->extendRange(event->getStart(), getEndLocal(event), mark);
}
