// PTimeScale: time to x and back, zoom and its limits, display and linear domains, and the links to
// the controller, the transport's time format and a master scale.
#include "timeedit/editors/ptimescale.h"

#include <cmath>

#include "frame/base/fcast.h"
#include "frame/base/fclass.h"
#include "timeedit/editors/ptimeeditcontroller.h"
#include "timeedit/editors/ptimescalesnapvalue.h"
#include "timeedit/editors/ptimescalevalue.h"
#include "transport/tgtransport.h"
#include "transport/transportdevice.h"
#include "transport/ttempotrack.h"

OX_REGISTER_CLASS(PTimeScale, 0)

namespace {
// The smallest zoom a scale takes, so that a range of 0 never divides by zero.
constexpr double kZoomFloor = 1e-12;
constexpr double kInitialZoom = 0.05;
} // namespace

PTimeScale::PTimeScale() : PTimeScale(static_cast<PTimeEditController*>(nullptr)) {}

PTimeScale::PTimeScale(PTimeEditController* controller) : controller_(controller)
{
    initDefaults();
    flags_ |= kGrid;
    if (controller_) {
        bindTransportFormat(true);
    } else if (TGTransport* transport = TGTransport::get()) {
        setDisplayKind(transport->getDisplayDomain().getKind());
    }
    setZoom(kInitialZoom);
}

PTimeScale::PTimeScale(PTimeScale* master) : master_(FRef<PTimeScale>::retain(master))
{
    initDefaults();
    if (!master)
        return;
    master->addDependent(this);
    tempo_ = FRef<TTempoTrack>::retain(master->getTempoInterface());
    signature_ = FRef<TSignatureTrack>::retain(master->getSignatureInterface());
    sampleRate_ = master->sampleRate_;
    linearDomain_ = master->linearDomain_;
    minZoomSetting_ = getRangeZoom();
    adoptZoom(master);
}

PTimeScale::PTimeScale(const TTimeDomain& domain, double origin, double pixelsPerUnit, double gridStep)
    : displayDomain_(domain), linearDomain_(domain), start_(domain, origin), end_(domain, origin),
      flags_(kGrid), zoom_(pixelsPerUnit > 0.0 ? 1.0 / pixelsPerUnit : 1.0), gridStep_(gridStep), fixedGrid_(true)
{
}

PTimeScale::PTimeScale(const PTimeScale& other)
    : FShared(other), displayDomain_(other.displayDomain_), linearDomain_(other.linearDomain_), start_(other.start_),
      end_(other.end_), origin_(other.origin_), tempo_(other.tempo_), signature_(other.signature_),
      quantize_(other.quantize_), sampleRate_(other.sampleRate_), flags_(other.flags_ & ~kChangeBits),
      zoom_(other.zoom_), gridStep_(other.gridStep_), majorCount_(other.majorCount_),
      mediumCount_(other.mediumCount_), labelInterval_(other.labelInterval_), maxZoom_(other.maxZoom_),
      minZoomSetting_(other.minZoomSetting_), minLabelDistance_(other.minLabelDistance_), fixedGrid_(other.fixedGrid_)
{
}

PTimeScale::~PTimeScale()
{
    bindTransportFormat(false);
    if (master_)
        master_->removeDependent(this);
    if (zoomValue_)
        zoomValue_->setTarget(nullptr, 0);
}

void PTimeScale::initDefaults()
{
    zoom_ = 1.0;
    labelInterval_ = 1;
    maxZoom_ = kDefaultMaxZoom;
    minZoomSetting_ = getRangeZoom();
    minLabelDistance_ = 100;
}

void PTimeScale::bindTransportFormat(bool on)
{
    if (!on) {
        if (formatParameter_)
            formatParameter_->removeDependent(this);
        formatParameter_ = nullptr;
        return;
    }
    TransportDevice* device = TransportDevice::get();
    formatParameter_ = device ? device->getParameter(TransportDevice::kTimeFormatTag) : nullptr;
    if (formatParameter_) {
        formatParameter_->addDependent(this);
        update(formatParameter_, 1);
    } else if (TGTransport* transport = TGTransport::get()) {
        setDisplayKind(transport->getDisplayDomain().getKind());
    }
}

void PTimeScale::setController(PTimeEditController* controller)
{
    if (controller == controller_)
        return;
    const bool had = controller_ != nullptr;
    controller_ = controller;
    if (!had && controller)
        bindTransportFormat(true);
    else if (had && !controller)
        bindTransportFormat(false);
}

void PTimeScale::update(CmObject* sender, int32_t code)
{
    if (!sender)
        return;
    if (zoomValue_ && sender == zoomValue_.get()) {
        const double wanted = PTimeScaleValue::zoomAt(zoomValue_->getNormalized(), getMinZoom(), getMaxZoom());
        if (!controller_ || std::fabs(wanted - zoom_) <= wanted / 10000.0)
            return;
        TTime origin;
        if (controller_->isTimeValueEnabled())
            origin = controller_->getTimeValueTime();
        else if (controller_->isDetached())
            origin = controller_->getCursorTime();
        else if (TGTransport* transport = TGTransport::get())
            origin = TTime(TTimeDomain::seconds(), transport->getPosition());
        controller_->setZoom(origin, float(wanted), true, true);
        return;
    }
    if (formatParameter_ && sender == formatParameter_) {
        if (flags_ & kIgnoreFormatOnce) {
            flags_ &= ~kIgnoreFormatOnce;
            return;
        }
        auto* value = fCast<UValue>(sender);
        int32_t kind = value ? value->getValue() : -1;
        if (kind < 0 || kind >= TTimeDomain::kKindCount) {
            TGTransport* transport = TGTransport::get();
            kind = transport ? transport->getDisplayDomain().getKind() : TTimeDomain::kSeconds;
        }
        setDisplayKind(kind);
        return;
    }
    if (master_ && sender == master_.get()) {
        const uint32_t masterFlags = master_->getFlags();
        if (masterFlags & kLinearChanged) {
            if (master_->isBarsBeatsLinear())
                setBarsBeatsLinear(master_->getLinearDomain().getTempoTrack(),
                                   master_->getLinearDomain().getSignatureTrack());
            else
                setTimeLinear();
        }
        if (masterFlags & kZoomChanged)
            adoptZoom(master_.get());
    }
    (void)code;
}

void PTimeScale::didChange()
{
    FShared::didChange();
    flags_ &= ~kChangeBits;
}

double PTimeScale::convertZoom(double value, const TTimeDomain& from, const TTimeDomain& to) const
{
    if (from.isEqual(to))
        return value;
    // A zoom is a duration per pixel: measured from the scale's start, so that tempo changes there count.
    const double startFrom = start_.getValueIn(from);
    const double startTo = start_.getValueIn(to);
    return from.convertValue(startFrom + value, to) - startTo;
}

void PTimeScale::adoptZoom(PTimeScale* other)
{
    if (!other)
        return;
    if (other->linearDomain_.getKind() == linearDomain_.getKind())
        setZoom(other->getZoom());
    else
        setZoom(convertZoom(other->getZoom(), other->linearDomain_, linearDomain_));
}

void PTimeScale::setZoom(double zoom)
{
    const double minZoom = getMinZoom();
    if (!(zoom >= minZoom)) // also NaN
        zoom = minZoom;
    else if (zoom > maxZoom_)
        zoom = maxZoom_;
    const bool changedZoom = zoom != zoom_;
    zoom_ = zoom;
    if (!fixedGrid_)
        computeGrid(0);
    if (changedZoom) {
        flags_ |= kZoomChanged;
        updateZoomValue();
        changed(1);
    }
}

PTimeScaleValue* PTimeScale::getZoomValue()
{
    if (!zoomValue_) {
        zoomValue_ = FRef<PTimeScaleValue>::adopt(new PTimeScaleValue(this));
        updateZoomValue();
        zoomValue_->setTarget(this, 0);
    }
    return zoomValue_.get();
}

void PTimeScale::updateZoomValue()
{
    if (!zoomValue_ || (zoomValue_->getFlags() & UValue::kEditing))
        return;
    zoomValue_->setNormalized(float(PTimeScaleValue::positionOf(zoom_, getMinZoom(), getMaxZoom())));
}

double PTimeScale::getRangeZoom() const
{
    const double span = linearValue(end_) - linearValue(start_);
    return span > 0.0 ? span / 2147483647.0 : 0.0;
}

double PTimeScale::getMinZoom() const
{
    const double minZoom = std::max(getRangeZoom(), minZoomSetting_);
    return minZoom > kZoomFloor ? minZoom : kZoomFloor;
}

void PTimeScale::setMinZoom(double zoom)
{
    if (!(zoom < maxZoom_) || zoom == 0.0 || zoom == minZoomSetting_)
        return;
    minZoomSetting_ = zoom;
    if (zoom_ < getMinZoom())
        setZoom(zoom);
    else
        updateZoomValue();
}

void PTimeScale::setMaxZoom(double zoom)
{
    if (zoom < minZoomSetting_ || zoom == maxZoom_)
        return;
    maxZoom_ = zoom;
    if (zoom_ > zoom)
        setZoom(zoom);
    else
        updateZoomValue();
}

void PTimeScale::setDisplayKind(int32_t kind)
{
    TTimeDomain domain;
    if (kind == TTimeDomain::kMusical) {
        if (tempo_ && signature_) {
            domain.setMusical(tempo_.get(), signature_.get());
        } else if (TGTransport* transport = TGTransport::get()) {
            domain = transport->getMusicalDomain();
        } else {
            domain.setMusical(nullptr, nullptr);
        }
    } else if (kind == TTimeDomain::kSamples) {
        double rate = sampleRate_;
        if (!(rate > 0.0)) {
            TGTransport* transport = TGTransport::get();
            rate = transport ? transport->getSampleRate() : 44100.0;
        }
        domain = TTimeDomain::samples(rate);
    } else if (kind > TTimeDomain::kMusical && kind < TTimeDomain::kKindCount) {
        domain.setKind(kind);
    } else {
        return; // not a time format
    }
    setDisplayDomain(domain);
}

int32_t PTimeScale::setDisplayDomain(const TTimeDomain& domain)
{
    if (domain.isEqual(displayDomain_))
        return 0;
    displayDomain_ = domain;
    fixedGrid_ = false;
    computeGrid(0);
    setZoom(zoom_);
    flags_ |= kDisplayChanged;
    changed(1);
    if (snapValue_)
        snapValue_->update(this, 1);
    return 1;
}

void PTimeScale::setDomain(const TTimeDomain& domain)
{
    displayDomain_ = domain;
    linearDomain_ = domain;
}

bool PTimeScale::timeToX(const TTime& time, int32_t& x) const
{
    const double position = std::floor(timeToX(time) + 0.5);
    if (!(position >= double(kMinX))) // also NaN
        x = position > 0.0 ? kMaxX : kMinX;
    else if (position > double(kMaxX))
        x = kMaxX;
    else
        x = int32_t(position);
    return true;
}

bool PTimeScale::xToTime(int32_t x, TTime& out) const
{
    const TTime at(linearDomain_, linearValue(start_) + double(x) * zoom_);
    out.assign(at);
    return true;
}

double PTimeScale::timeToX(const TTime& time) const { return (linearValue(time) - linearValue(start_)) / zoom_; }

void PTimeScale::xToTime(double x, TTime& out) const { out = TTime(linearDomain_, linearValue(start_) + x * zoom_); }

void PTimeScale::setTimeLinear()
{
    if (isTimeLinear())
        return;
    const TTimeDomain seconds = TTimeDomain::seconds();
    zoom_ = convertZoom(zoom_, linearDomain_, seconds);
    maxZoom_ = convertZoom(maxZoom_, linearDomain_, seconds);
    minZoomSetting_ = convertZoom(minZoomSetting_, linearDomain_, seconds);
    linearDomain_ = seconds;
    flags_ |= kZoomChanged | kLinearChanged;
    changed(1);
}

void PTimeScale::setBarsBeatsLinear(TTempoTrack* tempo, TSignatureTrack* signature)
{
    if (!tempo)
        tempo = tempo_.get();
    if (!signature)
        signature = signature_.get();
    if (!tempo || !signature_)
        return;
    const TTimeDomain musical(tempo, signature);
    if (linearDomain_.isMusical() && linearDomain_.isEqual(musical))
        return;
    zoom_ = convertZoom(zoom_, linearDomain_, musical);
    maxZoom_ = convertZoom(maxZoom_, linearDomain_, musical);
    minZoomSetting_ = convertZoom(minZoomSetting_, linearDomain_, musical);
    linearDomain_ = musical;
    flags_ |= kZoomChanged | kLinearChanged;
    changed(1);
}

void PTimeScale::setTempoInterfaces(TTempoTrack* tempo, TSignatureTrack* signature)
{
    tempo_ = FRef<TTempoTrack>::retain(tempo);
    signature_ = FRef<TSignatureTrack>::retain(signature);
    if (!tempo || !signature)
        return;
    if (isBarsBeatsLinear())
        setBarsBeatsLinear(tempo, signature);
    if (displayDomain_.isMusical()) {
        TTimeDomain domain;
        domain.setMusical(tempo, signature);
        setDisplayDomain(domain);
    }
}

void PTimeScale::setQuantizeLink(QuantizeProvider provider)
{
    quantize_ = std::move(provider);
    if (snapValue_)
        snapValue_->update(this, 1);
}

void PTimeScale::setSampleRate(double rate)
{
    if (rate == sampleRate_)
        return;
    sampleRate_ = rate;
    if (displayDomain_.getKind() == TTimeDomain::kSamples && rate > 0.0)
        displayDomain_.setKind(TTimeDomain::kSamples, rate);
}

bool PTimeScale::isLocal() const { return !controller_ || controller_->isDetached(); }

TTime PTimeScale::getOrigin() const
{
    if (isLocal())
        return origin_;
    TGTransport* transport = TGTransport::get();
    return transport ? transport->getDisplayOrigin() : origin_;
}

bool PTimeScale::setOrigin(const TTime& time)
{
    if (!isLocal())
        return false;
    origin_ = time;
    flags_ |= kDisplayChanged;
    changed(1);
    return true;
}
