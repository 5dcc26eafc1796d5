// PTimeScale, the ruler model of a time editor: maps times to x positions and back at a zoom in a
// linear domain, shows them in a display domain, keeps the time grid and snaps to it or to a snap entry.
#pragma once

#include <cstdint>
#include <functional>

#include "frame/base/cmobject.h"
#include "frame/base/fref.h"
#include "transport/ttime.h"

class FDefaults;
class PTimeEditController;
class PTimeScaleSnapValue;
class PTimeScaleValue;
class UDrawDevice;
class URect;

// Reference counted; owned by its time edit controller (or by whoever made a free-standing one);
// views retain the scale they show. A linked scale retains its master. Main thread.
class PTimeScale : public FShared {
    OX_CLASS(PTimeScale, FShared)
public:
    // Flags.
    static constexpr uint32_t kMayChangeLinear = 0x1;
    static constexpr uint32_t kIgnoreFormatOnce = 0x8;
    // Positions located with the ruler snap; the project window's snapper also uses it as its
    // "grid in use" mark.
    static constexpr uint32_t kGrid = 0x10;
    static constexpr uint32_t kZoomChanged = 0x100;
    static constexpr uint32_t kDisplayChanged = 0x200;
    static constexpr uint32_t kLinearChanged = 0x400;
    static constexpr uint32_t kChangeBits = kZoomChanged | kDisplayChanged | kLinearChanged;

    // Snap modes.
    static constexpr int32_t kSnapNearest = 0;
    static constexpr int32_t kSnapDown = 1;
    static constexpr int32_t kSnapUp = 2;
    // Tick levels.
    static constexpr int32_t kMinorTick = 1;
    static constexpr int32_t kMediumTick = 2;
    static constexpr int32_t kMajorTick = 3;

    static constexpr double kDefaultMaxZoom = 100000.0;
    // The largest and smallest pixel positions a time converts to.
    static constexpr int32_t kMaxX = 2147483647;
    static constexpr int32_t kMinX = -2147483647 - 1;

    // Snaps a tick position with the signature interface and a snap mode: the quantize grid.
    using QuantizeProvider = std::function<double(double ticks, TSignatureTrack* signature, int32_t mode)>;

    // Free-standing: the transport's display format, zoom 0.05 linear units per pixel.
    PTimeScale();
    // For a controller (may be null): follows the transport device's time format while bound.
    explicit PTimeScale(PTimeEditController* controller);
    // Linked to a master: follows its zoom and linear mode.
    explicit PTimeScale(PTimeScale* master);
    // A fixed scale: display and linear domain `domain`, x 0 at the time `origin`, `pixelsPerUnit`
    // pixels per unit of the domain, grid lines `gridStep` units apart (kept, not derived from the zoom).
    PTimeScale(const TTimeDomain& domain, double origin, double pixelsPerUnit, double gridStep);
    // A copy has no controller, master, values or dependents of its own.
    PTimeScale(const PTimeScale& other);
    ~PTimeScale() override;

    void update(CmObject* sender, int32_t code) override;
    // Clears the change bits after the dependents heard of a change.
    void didChange() override;

    // Zoom, in linear-domain units per pixel.
    virtual void adoptZoom(PTimeScale* other);
    virtual void setZoom(double zoom);
    virtual double getZoom() const { return zoom_; }
    // The zoom slider's value, made on first request (the scale keeps its reference).
    virtual PTimeScaleValue* getZoomValue();
    // Display format.
    virtual void setDisplayKind(int32_t kind);
    // 0 when the domain equals the current one and nothing changed, else 1.
    virtual int32_t setDisplayDomain(const TTimeDomain& domain);
    virtual const TTimeDomain& getDisplayDomain() const { return displayDomain_; }
    virtual void setStart(const TTime& time) { start_ = time; }
    virtual const TTime& getStart() const { return start_; }
    virtual void setEnd(const TTime& time) { end_ = time; }
    virtual const TTime& getEnd() const { return end_; }
    // The grid.
    virtual bool getTick(int64_t index, int32_t& x, int32_t& level) const;
    virtual bool getTickTime(int64_t index, TTime& out) const;
    virtual bool getTickIndex(const TTime& time, int64_t& index) const;
    // The pixel position of a time, rounded and clamped to [kMinX, kMaxX].
    virtual bool timeToX(const TTime& time, int32_t& x) const;
    // The time at a pixel position, stored in the out time's own domain.
    virtual bool xToTime(int32_t x, TTime& out) const;
    virtual int32_t getMajorLevel() const { return kMajorTick; }
    virtual int32_t getTickLevel(int64_t index) const;
    // Vertical grid lines inside the rectangle, of at least the level (linear display kinds).
    virtual bool drawGrid(UDrawDevice& port, const URect& rect, int32_t minLevel);

    // The pixel position of a time without rounding or clamping (in the linear domain).
    double timeToX(const TTime& time) const;
    // The time at a pixel position, in the linear domain (the out time takes that domain).
    void xToTime(double x, TTime& out) const;

    // Linear domain and limits.
    void setTimeLinear();
    // Null arguments stand for the scale's own interfaces.
    void setBarsBeatsLinear(TTempoTrack* tempo = nullptr, TSignatureTrack* signature = nullptr);
    bool isTimeLinear() const { return linearDomain_.getKind() == TTimeDomain::kSeconds; }
    bool isBarsBeatsLinear() const { return linearDomain_.isMusical(); }
    const TTimeDomain& getLinearDomain() const { return linearDomain_; }
    double getRangeZoom() const;
    double getMinZoom() const;
    double getMaxZoom() const { return maxZoom_; }
    void setMinZoom(double zoom);
    void setMaxZoom(double zoom);
    void updateZoomValue();

    // Bindings.
    PTimeEditController* getController() const { return controller_; }
    void setController(PTimeEditController* controller);
    PTimeScale* getMaster() const { return master_.get(); }
    void setTempoInterfaces(TTempoTrack* tempo, TSignatureTrack* signature);
    TTempoTrack* getTempoInterface() const { return tempo_.get(); }
    TSignatureTrack* getSignatureInterface() const { return signature_.get(); }
    void setQuantizeLink(QuantizeProvider provider);
    bool hasQuantizeLink() const { return bool(quantize_); }
    void setSampleRate(double rate);
    double getSampleRate() const { return sampleRate_; }
    bool isLocal() const;
    TTime getOrigin() const;
    bool setOrigin(const TTime& time);

    // Grid state.
    void computeGrid(int32_t x);
    double getGridStep() const { return gridStep_; }
    void setGridStep(double step) { gridStep_ = step; }
    int32_t getMajorCount() const { return majorCount_; }
    int32_t getMediumCount() const { return mediumCount_; }
    int32_t getLabelInterval() const { return labelInterval_; }

    // Snapping: to the grid, or through the snap entry when asked (and the snap value exists), or
    // by the quantize link in the musical format. True when the time was snapped.
    bool snapTime(TTime& time, int32_t mode, bool useSnapEntry);
    // Grid snap in the fixed grid of the scale's display domain (direction 1 down, 2 up, else
    // nearest); false without a grid step.
    bool snapTime(TTime& time, int32_t direction) const;
    bool snapToSnapValue(TTime& time, int32_t mode);
    // The length of the current snap entry, in display units; 0 when it has none.
    double getSnapLength();
    int32_t getSnapIndex() const;
    bool snapX(int32_t& x, int32_t mode);
    PTimeScaleSnapValue* getSnapValue();
    bool hasSnapValue() const { return snapValue_.get() != nullptr; }
    void restoreSnapModes(FDefaults* settings);
    void storeSnapModes(FDefaults* settings);
    static void registerSnapModeDefaults(FDefaults* settings);

    // Kept for callers that think in pixels per unit of one domain.
    const TTimeDomain& getDomain() const { return displayDomain_; }
    // Sets display and linear domain at once, keeping the zoom's number.
    void setDomain(const TTimeDomain& domain);
    double getPixelsPerUnit() const { return 1.0 / zoom_; }
    void setPixelsPerUnit(double pixels) { zoom_ = pixels > 0.0 ? 1.0 / pixels : 1.0; }

    uint32_t getFlags() const { return flags_; }
    void setFlag(uint32_t flag, bool on) { flags_ = on ? (flags_ | flag) : (flags_ & ~flag); }
    int32_t getDisplayKind() const { return displayDomain_.getKind(); }

    // The pen colour indexes by tick level (shared by all scales).
    static int32_t getLevelPen(int32_t level);

private:
    void initDefaults();
    void bindTransportFormat(bool on);
    double linearValue(const TTime& time) const { return time.getValueIn(linearDomain_); }
    // The zoom `value` of the old linear domain, expressed per pixel in the new one.
    double convertZoom(double value, const TTimeDomain& from, const TTimeDomain& to) const;
    double displayUnitsAt(int32_t x) const;
    void computeLabelInterval();
    bool snapGrid(TTime& time, int32_t mode);
    bool snapMusicalGrid(TTime& time, int32_t mode);
    double musicalStepLength(int32_t wantedLevel) const;

    PTimeEditController* controller_ = nullptr; // not counted
    FRef<PTimeScale> master_;
    TTimeDomain displayDomain_ = TTimeDomain::seconds();
    TTimeDomain linearDomain_ = TTimeDomain::seconds();
    TTime start_;
    TTime end_;
    TTime origin_;
    FRef<TTempoTrack> tempo_;
    FRef<TSignatureTrack> signature_;
    QuantizeProvider quantize_;
    double sampleRate_ = 0.0;
    uint32_t flags_ = 0;
    double zoom_ = 1.0;
    double gridStep_ = 1.0;
    int32_t majorCount_ = 10;
    int32_t mediumCount_ = 5;
    int32_t labelInterval_ = 1;
    FRef<PTimeScaleSnapValue> snapValue_;
    double maxZoom_ = kDefaultMaxZoom;
    double minZoomSetting_ = 0.0;
    FRef<PTimeScaleValue> zoomValue_;
    int32_t minLabelDistance_ = 100;
    bool fixedGrid_ = false;
    CmObject* formatParameter_ = nullptr; // the transport device's "timeFormat", while followed
};
