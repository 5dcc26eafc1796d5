// PRangeSelection: times, rows, positions through the owner view, the object cache, the listener
// registry and the highlight.
#include "timeedit/editors/prangeselection.h"

#include <algorithm>
#include <utility>

#include "frame/base/fclass.h"
#include "frame/gui/core/ubrush.h"
#include "frame/gui/core/udrawdevice.h"
#include "frame/gui/core/uscale.h"
#include "timeedit/editors/ptimeview.h"

OX_REGISTER_CLASS(PRangeSelection, 0)

namespace {

// (selection, listener) pairs in the order they were added.
std::vector<std::pair<PRangeSelection*, CmObject*>>& timeRangeRegistry()
{
    static std::vector<std::pair<PRangeSelection*, CmObject*>> pairs;
    return pairs;
}

UColor& rangeColor(int32_t which)
{
    static UColor colors[3] = {UColor(88 * 257, 125 * 257, 144 * 257), UColor(157 * 257, 184 * 257, 210 * 257),
                               UColor(70 * 257, 100 * 257, 114 * 257)};
    return colors[which];
}

} // namespace

PRangeSelection::PRangeSelection() : GSelection(nullptr), objects_(0, 10) {}

PRangeSelection::PRangeSelection(PTimeView* owner, UScale* rowScale)
    : GSelection(owner), owner_(owner), rowScale_(FRef<UScale>::retain(rowScale)), objects_(0, 200)
{
}

PRangeSelection::PRangeSelection(const PRangeSelection& other)
    : GSelection(other), state_(other.state_), owner_(other.owner_), rangeFlags_(other.rangeFlags_),
      start_(other.start_), end_(other.end_), rowScale_(other.rowScale_), rows_(other.rows_),
      rowCount_(other.rowCount_), objects_(other.objects_)
{
}

PRangeSelection::~PRangeSelection()
{
    auto& pairs = timeRangeRegistry();
    pairs.erase(std::remove_if(pairs.begin(), pairs.end(), [this](const auto& pair) { return pair.first == this; }),
                pairs.end());
}

void PRangeSelection::addListener(PRangeSelection* selection, CmObject* listener)
{
    if (selection && listener)
        timeRangeRegistry().emplace_back(selection, listener);
}

void PRangeSelection::removeListener(CmObject* listener)
{
    auto& pairs = timeRangeRegistry();
    for (auto it = pairs.begin(); it != pairs.end(); ++it)
        if (it->first == this && it->second == listener) {
            pairs.erase(it);
            return;
        }
}

const UColor& PRangeSelection::getRangeObjectColor() { return rangeColor(0); }
void PRangeSelection::setRangeObjectColor(const UColor& color) { rangeColor(0) = color; }
const UColor& PRangeSelection::getRangeBackColor() { return rangeColor(1); }
void PRangeSelection::setRangeBackColor(const UColor& color) { rangeColor(1) = color; }
const UColor& PRangeSelection::getRangeAltColor() { return rangeColor(2); }
void PRangeSelection::setRangeAltColor(const UColor& color) { rangeColor(2) = color; }

void PRangeSelection::changed(int32_t code)
{
    rangeFlags_ &= ~kObjectsCurrent;
    if (!(rangeFlags_ & kQuiet)) {
        // A listener may register or leave while it hears: walk a copy.
        const auto pairs = timeRangeRegistry();
        for (const auto& [selection, listener] : pairs)
            if (selection == this)
                listener->update(this, code);
    }
    if (isActive())
        CmObject::changed(code);
}

void PRangeSelection::collect() const
{
    if (!(rangeFlags_ & kCollectObjects) || (rangeFlags_ & kObjectsCurrent))
        return;
    objects_.removeAll();
    if (state_ != kEmpty && owner_)
        owner_->collectRangeObjects(objects_);
    const_cast<PRangeSelection*>(this)->rangeFlags_ |= kObjectsCurrent;
}

int32_t PRangeSelection::getCount() const
{
    if (!(rangeFlags_ & kCollectObjects))
        return 0;
    collect();
    return objects_.getCount();
}

CmIterator* PRangeSelection::createIterator() const
{
    if (!(rangeFlags_ & kCollectObjects))
        return nullptr;
    collect();
    return objects_.createIterator();
}

void PRangeSelection::removeAll()
{
    if (state_ == kEmpty)
        return;
    state_ = kEmpty;
    start_.setValue(0.0);
    end_.setValue(0.0);
    notify();
}

int32_t PRangeSelection::getRowCount() const { return rowCount_ > 0 ? rowCount_ : int32_t(rows_.size()); }

void PRangeSelection::updateState()
{
    if (start_.getValue() == 0.0 && end_.getValue() == 0.0)
        state_ = kEmpty;
    else
        state_ = start_.isEqual(end_) ? kPoint : kRange;
}

bool PRangeSelection::setStart(const TTime& time)
{
    start_ = time;
    if (start_.isAfter(end_))
        end_ = start_;
    updateState();
    notify();
    return true;
}

bool PRangeSelection::setEnd(const TTime& time)
{
    end_ = time;
    if (end_.isBefore(start_))
        start_ = end_;
    updateState();
    notify();
    return true;
}

bool PRangeSelection::setTimes(const TTime& a, const TTime& b)
{
    start_ = a.isBefore(b) ? a : b;
    end_ = a.isBefore(b) ? b : a;
    updateState();
    notify();
    return true;
}

bool PRangeSelection::setRange(const TTime& a, const TTime& b, int32_t firstRow, int32_t lastRow)
{
    start_ = a.isBefore(b) ? a : b;
    end_ = a.isBefore(b) ? b : a;
    updateState();
    setRows(firstRow, lastRow);
    notify();
    return true;
}

bool PRangeSelection::extendTo(const TTime& a, const TTime& b)
{
    if (state_ != kEmpty) {
        if (a.isBefore(start_))
            start_ = a;
        if (b.isAfter(end_))
            end_ = b;
    } else {
        start_ = a;
        end_ = b;
    }
    updateState();
    notify();
    return true;
}

void PRangeSelection::copyFrom(const PRangeSelection& other)
{
    start_ = other.start_;
    end_ = other.end_;
    state_ = other.state_;
    rows_ = other.rows_;
}

void PRangeSelection::setDomain(const TTimeDomain& domain)
{
    start_.setDomain(domain);
    end_.setDomain(domain);
}

int32_t PRangeSelection::ownerWidth() const { return owner_ ? owner_->getWidth() : 0; }
int32_t PRangeSelection::ownerHeight() const { return owner_ ? owner_->getHeight() : 0; }

int32_t PRangeSelection::getStartX() const
{
    int32_t x = 0;
    if (owner_)
        owner_->timeToX(start_, x);
    return x;
}

int32_t PRangeSelection::getEndX() const
{
    int32_t x = 0;
    if (owner_)
        owner_->timeToX(end_, x);
    return x;
}

bool PRangeSelection::getXRange(int32_t& x1, int32_t& x2) const
{
    if (state_ == kEmpty)
        return false;
    x1 = getStartX();
    x2 = getEndX();
    return true;
}

void PRangeSelection::getRowYRange(int32_t row, int32_t& top, int32_t& bottom) const
{
    if (!rowScale_)
        return;
    int32_t a = 0;
    int32_t b = 0;
    rowScale_->getItemPosition(row, a);
    rowScale_->getItemPosition(row + 1, b);
    top = rowScale_->zoom(a);
    bottom = rowScale_->zoom(b);
}

void PRangeSelection::getYRange(int32_t& top, int32_t& bottom) const
{
    if (!rowScale_ || (rangeFlags_ & kAllRows)) {
        top = 0;
        bottom = ownerHeight();
        return;
    }
    int32_t unused = 0;
    getRowYRange(firstRow(), top, unused);
    getRowYRange(lastRow(), unused, bottom);
}

int32_t PRangeSelection::getTopY() const
{
    int32_t top = 0;
    int32_t bottom = 0;
    getYRange(top, bottom);
    return top;
}

int32_t PRangeSelection::getBottomY() const
{
    int32_t top = 0;
    int32_t bottom = 0;
    getYRange(top, bottom);
    return bottom;
}

bool PRangeSelection::getRect(URect& out) const
{
    out = URect();
    if (state_ == kEmpty)
        return false;
    getXRange(out.left, out.right);
    getYRange(out.top, out.bottom);
    return true;
}

void PRangeSelection::setStartX(int32_t x)
{
    TTime time = start_;
    if (owner_)
        owner_->xToTime(std::max(x, 0), time);
    setStart(time);
}

void PRangeSelection::setEndX(int32_t x)
{
    TTime time = end_;
    if (owner_)
        owner_->xToTime(std::min(x, ownerWidth()), time);
    setEnd(time);
}

void PRangeSelection::setXRange(int32_t x1, int32_t x2)
{
    // Ordered before clamping, so that edges given right to left stay inside the view as well.
    const int32_t left = std::max(std::min(x1, x2), 0);
    const int32_t right = std::min(std::max(x1, x2), ownerWidth());
    TTime a = start_;
    TTime b = end_;
    if (owner_) {
        owner_->xToTime(left, a);
        owner_->xToTime(std::max(left, right), b);
    }
    setTimes(a, b);
}

void PRangeSelection::setRect(const URect& rect)
{
    if (rowScale_ && !(rangeFlags_ & kAllRows))
        setRows(rowAtY(rect.top), rowAtY(rect.bottom));
    setXRange(rect.left, rect.right);
}

void PRangeSelection::setRows(int32_t first, int32_t last)
{
    first = std::max(first, 0);
    last = std::max(first, last);
    rows_.assign(size_t(std::max<int64_t>(int64_t(last) + 1, int64_t(rows_.size()))), false);
    for (int32_t row = first; row <= last; ++row)
        rows_[size_t(row)] = true;
}

void PRangeSelection::setRowsNotify(int32_t first, int32_t last)
{
    setRows(first, last);
    notify();
}

void PRangeSelection::setFirstRow(int32_t row)
{
    setRows(row, std::max(lastRow(), row));
    notify();
}

void PRangeSelection::setLastRow(int32_t row)
{
    setRows(std::min(firstRow(), row), row);
    notify();
}

void PRangeSelection::selectRow(int32_t row)
{
    if (!rowScale_ || row < 0)
        return;
    if (rowCount_ > 0)
        row = std::min(row, rowCount_ - 1);
    if (size_t(row) >= rows_.size())
        rows_.resize(size_t(row) + 1, false);
    rows_[size_t(row)] = true;
}

void PRangeSelection::deselectRow(int32_t row)
{
    if (row >= 0 && size_t(row) < rows_.size())
        rows_[size_t(row)] = false;
}

bool PRangeSelection::isRowSelected(int32_t row) const
{
    if (rangeFlags_ & kAllRows)
        return true;
    return row >= 0 && size_t(row) < rows_.size() && rows_[size_t(row)];
}

bool PRangeSelection::isRowSelectedAtY(int32_t y) const { return !rowScale_ || isRowSelected(rowAtY(y)); }

int32_t PRangeSelection::rowAtY(int32_t y) const
{
    if (!rowScale_)
        return 0;
    int32_t row = 0;
    rowScale_->getItemAt(rowScale_->unzoom(y), row);
    return row;
}

int32_t PRangeSelection::firstRow() const
{
    if ((rangeFlags_ & kAllRows) && rowScale_)
        return 0;
    for (size_t i = 0; i < rows_.size(); ++i)
        if (rows_[i])
            return int32_t(i);
    return 0;
}

int32_t PRangeSelection::lastRow() const
{
    if (rangeFlags_ & kAllRows)
        return getRowCount() - 1;
    for (size_t i = rows_.size(); i-- > 0;)
        if (rows_[i])
            return int32_t(i);
    return 0;
}

void PRangeSelection::getRows(int32_t& first, int32_t& last) const
{
    first = firstRow();
    last = lastRow();
}

int32_t PRangeSelection::countRows() const
{
    if (rangeFlags_ & kAllRows)
        return getRowCount();
    return int32_t(std::count(rows_.begin(), rows_.end(), true));
}

bool PRangeSelection::isContiguous() const
{
    if (rangeFlags_ & kAllRows)
        return true;
    const int32_t first = firstRow();
    const int32_t last = lastRow();
    for (int32_t row = first; row <= last; ++row)
        if (!isRowSelected(row))
            return false;
    return true;
}

bool PRangeSelection::shiftRows(int32_t delta, bool keepCount)
{
    if (delta == 0)
        return true;
    int64_t n = rowScale_ && rowCount_ > 0 ? rowCount_ : int64_t(rows_.size());
    if (!keepCount) {
        n += delta < 0 ? -int64_t(delta) : int64_t(delta);
    } else if (n <= 1 || (isRowSelected(0) && delta < 0) || (n > 0 && isRowSelected(int32_t(n - 1)) && delta > 0)) {
        return false;
    }
    std::vector<bool> shifted(size_t(std::max<int64_t>(n, 0)), false);
    for (size_t i = 0; i < rows_.size(); ++i) {
        const int64_t to = int64_t(i) + delta;
        if (rows_[i] && to >= 0 && to < n)
            shifted[size_t(to)] = true;
    }
    rows_ = std::move(shifted);
    notify();
    return true;
}

void PRangeSelection::setCollectObjects(bool on)
{
    if (((rangeFlags_ & kCollectObjects) != 0) == on)
        return;
    rangeFlags_ &= ~kObjectsCurrent;
    setRangeFlag(kCollectObjects, on);
}

void PRangeSelection::drawHighlight(UDrawDevice& port, const URect& clip, const UColor& color)
{
    if (!(rangeFlags_ & kVisible) || state_ == kEmpty)
        return;
    URect rect;
    getXRange(rect.left, rect.right);
    if (rect.right <= rect.left)
        rect.right = rect.left + 1;
    rect.top = clip.top;
    rect.bottom = clip.bottom;
    const bool byRows = rowScale_ && !(rangeFlags_ & kAllRows);
    if (byRows)
        getYRange(rect.top, rect.bottom);
    if (owner_)
        owner_->setRangeRect(rect);
    URect visible = rect;
    if (!visible.intersect(clip))
        return;
    port.setBrush(UBrush(color));
    if (!byRows || isContiguous()) {
        port.fillRect(visible);
        return;
    }
    for (int32_t row = firstRow(); row <= lastRow(); ++row) {
        if (!isRowSelected(row))
            continue;
        URect band(rect.left, 0, rect.right, 0);
        getRowYRange(row, band.top, band.bottom);
        if (band.intersect(clip))
            port.fillRect(band);
    }
}

namespace {

void redrawRange(PTimeView* viewer, PRangeSelection* selection)
{
    URect rect;
    if (!selection->getRect(rect))
        return;
    if (rect.right <= rect.left)
        rect.right = rect.left + 1;
    viewer->setRangeRect(rect);
    URect visible;
    if (viewer->getVisibleRect(visible) && rect.intersect(visible))
        viewer->redraw(rect);
}

} // namespace

void showRangeSelection(PTimeView* viewer, PRangeSelection* selection)
{
    if (!viewer || !selection)
        return;
    selection->setRangeFlag(PRangeSelection::kVisible, true);
    redrawRange(viewer, selection);
}

void hideRangeSelection(PTimeView* viewer, PRangeSelection* selection)
{
    if (!viewer || !selection)
        return;
    selection->setRangeFlag(PRangeSelection::kVisible, false);
    redrawRange(viewer, selection);
}

// The info line passes the origin its times are shown from: the numeric view adds it for display.
UView* PRangeSelection::createInfoView(const URect& rect, double origin)
{
    return createView(rect, origin);
}
