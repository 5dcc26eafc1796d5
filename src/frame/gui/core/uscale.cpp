// The item scale: own item sizes, positions and items at positions, zoom with its position value;
// the zoom value.
#include "frame/gui/core/uscale.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "frame/base/fclass.h"

OX_REGISTER_CLASS(UScale, 0)
OX_REGISTER_CLASS(UZoomValue, 0)

UScale::UScale(double zoom, double minZoom, double maxZoom) : minZoom_(minZoom), maxZoom_(maxZoom)
{
    exceptions_.reserve(10);
    position_ = FRef<UIntValue>::adopt(new UIntValue(0, 10000));
    setZoom(zoom);
    notify_ = true;
}

UScale::UScale(const UScale& other)
    : FShared(other), exceptions_(other.exceptions_), notify_(other.notify_), ownerValue_(other.ownerValue_),
      ownerValue2_(other.ownerValue2_), defaultSize_(other.defaultSize_), zoom_(other.zoom_),
      minZoom_(other.minZoom_), maxZoom_(other.maxZoom_), position_(other.position_), flags_(other.flags_)
{
}

UScale::~UScale()
{
    if (position_ && position_->getTarget() == this)
        position_->setTarget(nullptr, 0);
}

void UScale::notify()
{
    if (notify_)
        changed(1);
}

void UScale::setZoom(double zoom)
{
    zoom_ = std::clamp(zoom, minZoom_, std::max(minZoom_, maxZoom_));
    // Equal limits would divide by zero: the position then stands at the start.
    const double span = maxZoom_ - minZoom_;
    const double normalized = span > 0 ? std::sqrt((zoom_ - minZoom_) / span) : 0.0;
    if (position_)
        position_->setNormalized(static_cast<float>(normalized));
    notify();
}

void UScale::update(CmObject* sender, int32_t code)
{
    if (sender && sender == position_.get()) {
        const double n = position_->getNormalized();
        const double z = minZoom_ + (maxZoom_ - minZoom_) * n * n;
        if (z != zoom_)
            setZoom(z);
        return;
    }
    FShared::update(sender, code);
}

void UScale::setZoomRange(double minimum, double maximum)
{
    if (!(minimum < maximum) || (minimum == minZoom_ && maximum == maxZoom_))
        return;
    minZoom_ = minimum;
    maxZoom_ = maximum;
    setZoom(zoom_);
}

UValue* UScale::getZoomValue()
{
    position_->setTarget(this, 0);
    return position_.get();
}

void UScale::setDefaultSize(int32_t size)
{
    defaultSize_ = size;
    notify();
}

int32_t UScale::getDefaultSize() const
{
    return (flags_ & kZoomSizes) ? static_cast<int32_t>(defaultSize_ * zoom_) : defaultSize_;
}

size_t UScale::find(int32_t item, bool& found) const
{
    auto at = std::lower_bound(exceptions_.begin(), exceptions_.end(), item,
                               [](const Exception& e, int32_t n) { return e.item < n; });
    found = at != exceptions_.end() && at->item == item;
    return static_cast<size_t>(at - exceptions_.begin());
}

void UScale::setItemSize(int32_t item, int32_t size, int32_t)
{
    bool found = false;
    const size_t at = find(item, found);
    if (found) {
        if (exceptions_[at].size != size) {
            exceptions_[at].size = size;
            notify();
        }
        return;
    }
    exceptions_.insert(exceptions_.begin() + static_cast<std::ptrdiff_t>(at), Exception{item, size});
    for (size_t i = at + 1; i < exceptions_.size(); ++i)
        ++exceptions_[i].item;
    notify();
}

bool UScale::removeItem(int32_t item)
{
    bool found = false;
    size_t at = find(item, found);
    if (found)
        exceptions_.erase(exceptions_.begin() + static_cast<std::ptrdiff_t>(at));
    for (size_t i = at; i < exceptions_.size(); ++i)
        if (exceptions_[i].item > item)
            --exceptions_[i].item;
    return found;
}

void UScale::clearItemSizes()
{
    exceptions_.clear();
    notify();
}

int32_t UScale::getExceptionSize(int32_t index) const
{
    if (index < 0 || index >= getExceptionCount())
        return 0;
    const int32_t size = exceptions_[static_cast<size_t>(index)].size;
    return (flags_ & kZoomSizes) ? static_cast<int32_t>(size * zoom_) : size;
}

bool UScale::getItemPosition(int32_t item, int32_t& position, int32_t*) const
{
    int64_t total = 0;
    int32_t previous = 0;
    for (const Exception& e : exceptions_) {
        if (e.item > item)
            break;
        total += int64_t(defaultSize_) * (e.item - previous - 1) + e.size;
        previous = e.item;
    }
    if (previous < item)
        total += int64_t(defaultSize_) * (item - previous);
    if (flags_ & kZoomSizes)
        total = static_cast<int64_t>(static_cast<double>(total) * zoom_);
    position = static_cast<int32_t>(std::clamp<int64_t>(total, INT32_MIN, INT32_MAX));
    return true;
}

bool UScale::getItemAt(int32_t position, int32_t& count) const
{
    int64_t pos = position;
    if (flags_ & kZoomSizes)
        pos = zoom_ > 0 ? static_cast<int64_t>(pos / zoom_) : 0;
    // A size of 0 or less would divide by zero: such items count as one pixel each.
    const int64_t size = defaultSize_ > 0 ? defaultSize_ : 1;
    int64_t items = 0, end = 0;
    int32_t previous = 0;
    for (const Exception& e : exceptions_) {
        const int64_t run = int64_t(e.item - previous - 1);
        if (pos < end + run * size) {
            count = static_cast<int32_t>(items + (pos - end) / size);
            return true;
        }
        items += run;
        end += run * size;
        if (pos < end + e.size) {
            count = static_cast<int32_t>(items);
            return true;
        }
        ++items;
        end += e.size;
        previous = e.item;
    }
    count = static_cast<int32_t>(items + (pos - end) / size);
    return false;
}

int32_t UScale::getDefaultStep() const
{
    const double zoomed = std::lround(defaultSize_ * (zoom_ > 0 ? zoom_ : 1.0));
    return zoomed < 1 ? 1 : static_cast<int32_t>(zoomed);
}

int32_t UScale::getIndexAt(int64_t position) const
{
    const int64_t step = getDefaultStep();
    const int64_t index = position >= 0 ? position / step : -((-position + step - 1) / step);
    return static_cast<int32_t>(index < INT32_MIN ? INT32_MIN : index > INT32_MAX ? INT32_MAX : index);
}

UZoomValue::UZoomValue(double minZoom, int32_t maxZoom) : UIntValue(0, 10000), minZoom_(minZoom), maxZoom_(maxZoom) {}

void UZoomValue::setZoom(double zoom) { applyZoom(zoom, false); }

void UZoomValue::applyZoom(double zoom, bool force)
{
    const double z = std::clamp(zoom, minZoom_, std::max(minZoom_, maxZoom_));
    if (z == zoom_ && !force)
        return;
    zoom_ = z;
    const double f = minZoom_ == maxZoom_ ? 0.0 : std::sqrt((zoom_ - minZoom_) / (maxZoom_ - minZoom_));
    const float range = static_cast<float>(getMax() - getMin());
    const int32_t position = getMin() + static_cast<int32_t>(range * f);
    if (position != getValue())
        UIntValue::setValue(position); // announces the change
    else
        changed(1);
}

void UZoomValue::setZoomRange(double minimum, double maximum)
{
    if (!(minimum < maximum))
        return;
    minZoom_ = minimum;
    maxZoom_ = maximum;
    applyZoom(zoom_, true);
}

void UZoomValue::setValue(int32_t value)
{
    const int32_t v = clamp(value);
    if (v == getValue())
        return;
    const double range = double(getMax()) - double(getMin());
    const double c = range <= 0 ? 0.0 : (v - getMin()) / range;
    zoom_ = minZoom_ + (maxZoom_ - minZoom_) * c * c;
    UIntValue::setValue(v); // announces the change with the zoom already set
}
