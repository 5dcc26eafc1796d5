// Building the finder panel, its reactions to its own controls and the search protocol with the
// finder and the search thread.
#include "frame/gui/controls/ufinderview.h"

#include <algorithm>

#include "frame/base/fclass.h"
#include "frame/base/fmessage.h"
#include "frame/base/fmessageids.h"
#include "frame/base/fmessenger.h"
#include "frame/base/utranslator.h"
#include "frame/gui/controls/cmobjectfilter.h"
#include "frame/gui/controls/ucolumnlist.h"
#include "frame/gui/controls/udecor.h"
#include "frame/gui/controls/udialogcontrol.h"
#include "frame/gui/controls/ufinder.h"
#include "frame/gui/controls/ufinderdef.h"
#include "frame/gui/controls/umatrixview.h"
#include "frame/gui/controls/uvaluebox.h"
#include "frame/gui/core/uscheme.h"
#include "frame/values/ustringvalue.h"
#include "frame/values/uvalue.h"

OX_REGISTER_CLASS(UFinderView, 0)

namespace {
UTranslatableString gStartText("Start");
UTranslatableString gStopText("Stop");

constexpr int32_t kLeftTopRight = 0x700;
constexpr int32_t kAllEdges = 0xf00;
constexpr int32_t kRightEdge = 0x400;
constexpr int32_t kLeftRightBottom = 0xd00;

int32_t finderViewMetric(int32_t index) { return UScheme::getDialogScheme()->getMetric(index); }
} // namespace

int32_t UFinderSearchThread::run()
{
    view_->runSearch();
    FMessenger::postMessage(view_, new FMessage(FMessageId::kFinderSearchEnded));
    return 0;
}

UFinderView::UFinderView() = default;

UFinderView::UFinderView(const URect& rect, UFinder* finder, int32_t flags)
    : UView(rect, nullptr), finder_(FRef<UFinder>::retain(finder))
{
    if (finder_)
        finder_->setView(this);
    setAttachment(kAllEdges);
    const int32_t m0 = finderViewMetric(0);
    const int32_t m1 = finderViewMetric(1);
    const int32_t m2 = finderViewMetric(2);
    const int32_t m3 = finderViewMetric(3);
    URect bounds;
    getBounds(bounds);
    URect b(bounds.left + m0, bounds.top + m0, bounds.right - m0, bounds.bottom - m0);
    int32_t editorWidth = 0;
    int32_t editorHeight = 0;

    const int32_t filterCount = finder_ ? finder_->countFilters() : 0;
    UStringListValue* menuValue = filterCount > 1 ? new UStringListValue : nullptr;
    for (int32_t i = 0; i < filterCount; ++i) {
        CmObjectFilter* filter = finder_->getFilterAt(i);
        UView* editor = filter->createEditor();
        editors_.push_back(editor);
        if (editor) {
            const URect& size = editor->getSize();
            editorWidth = std::max(editorWidth, size.getWidth());
            editorHeight = std::max(editorHeight, size.getHeight());
            editor->setSize(URect(m0, m0, m0 + size.getWidth(), m0 + size.getHeight()), false);
            editor->setAttachment(kLeftTopRight);
        }
        if (menuValue)
            menuValue->addString(filter->getName());
    }

    // The button column on the right, with the filter menu on top when there are several filters.
    URect r(b.right - m2, b.top, b.right, b.top);
    if (menuValue) {
        r.bottom = b.top + m3;
        // A value box shows the chosen filter and steps through the others.
        auto* menu = new UValueBox(r, 0, menuValue, nullptr, 0);
        menuValue->release();
        menu->setTarget(this, kFilterMenuTag);
        menu->setAttachment(kRightEdge);
        addView(menu);
        filterMenu_ = menu;
        r.offset(0, r.getHeight() + m0);
    }
    r.bottom = r.top + m1;
    startButton_ = new UTextButton(r, 0, nullptr, gStartText.getText());
    startButton_->setTarget(this, kStartTag);
    startButton_->setAttachment(kRightEdge);
    addView(startButton_);
    r.offset(0, r.getHeight() + m0);
    stopButton_ = new UTextButton(r, 0, nullptr, gStopText.getText());
    stopButton_->setTarget(this, kStopTag);
    stopButton_->setAttachment(kRightEdge);
    stopButton_->setEnabled(false);
    addView(stopButton_);

    // The editor area left of the buttons; the panel grows when the largest editor needs more.
    URect a(b.left, b.top, r.left - m0, r.bottom);
    const int32_t dw = (editorWidth + 2 * m0) - (a.right - b.left);
    const int32_t dh = (editorHeight + 2 * m0) - (a.bottom - b.top);
    if (dw > 0 || dh > 0) {
        URect grown(getSize());
        grown.right += std::max(dw, 0);
        grown.bottom += std::max(dh, 0);
        setSize(grown, false);
        a.right += std::max(dw, 0);
        a.bottom += std::max(dh, 0);
        getBounds(bounds);
        b = URect(bounds.left + m0, bounds.top + m0, bounds.right - m0, bounds.bottom - m0);
    }
    editorFrame_ = new UFrame(a, 2, nullptr);
    editorFrame_->setAttachment(kLeftTopRight);
    addView(editorFrame_);
    if (!editors_.empty() && editors_.front()) {
        editors_.front()->retain(); // the frame holds its own reference while it shows the editor
        editorFrame_->addView(editors_.front());
    }

    URect list(b.left, a.bottom + m0, b.right, b.bottom);
    if (flags & kStatusLine)
        list.bottom -= m3;
    if (UFinderDef* definition = finder_ ? finder_->createMatrixDef() : nullptr) {
        UColumnList* columns = finder_->createColumns();
        int32_t matrixFlags = 0x5012;
        if (flags & kDoubleClickAccepts)
            matrixFlags |= UMatrixView::kDialogList;
        if (flags & kDraggableResults)
            matrixFlags |= UMatrixView::kNoDragSelection;
        if (!(flags & kMultipleSelection))
            matrixFlags |= UMatrixView::kSingleSelection;
        if (columns)
            matrixFlags |= 8;
        resultList_ = new UMatrixView(list, matrixFlags, definition, columns, 16);
        resultList_->setAttachment(kAllEdges);
        addView(resultList_);
    }
    if (flags & kStatusLine) {
        statusLine_ = new ULabel(URect(b.left, b.bottom - m3 + m0, b.right, b.bottom + m0), "", ULabel::kAlignLeft, 0);
        statusLine_->setAttachment(kLeftRightBottom);
        addView(statusLine_);
        // The etched line above the status line.
        auto* separator = new UFrame(URect(b.left, statusLine_->getSize().top - 2, b.right, statusLine_->getSize().top), 1, nullptr);
        separator->setAttachment(kLeftRightBottom);
        addView(separator);
    }
    if (flags & kStartAtOnce) {
        FMessenger::postMessage(this, new FMessage(FMessageId::kFinderStart));
        FMessenger::skipNextDispatch();
    }
}

UFinderView::~UFinderView()
{
    endRunningSearch();
    FMessenger::cancelMessages(this);
    for (UView* editor : editors_)
        if (editor)
            editor->release(); // the frame releases its own reference to the one it shows
    if (finder_)
        finder_->setView(nullptr);
}

UView* UFinderView::getEditorAt(int32_t index) const
{
    return index >= 0 && index < static_cast<int32_t>(editors_.size()) ? editors_[static_cast<size_t>(index)] : nullptr;
}

CmObjectFilter* UFinderView::getCurrentFilter() const
{
    if (!finder_)
        return nullptr;
    const int32_t index = filterMenu_ ? filterMenu_->getValueObject()->getValue() : 0;
    return finder_->getFilterAt(index);
}

void UFinderView::setRunning(bool running)
{
    if (running)
        state_.fetch_or(kRunning, std::memory_order_acq_rel);
    else
        state_.fetch_and(static_cast<int16_t>(~kRunning), std::memory_order_acq_rel);
}

bool UFinderView::prepareSearch()
{
    CmObjectFilter* filter = getCurrentFilter();
    if (!filter)
        return false;
    // The search keeps this filter even if the menu moves while it runs.
    searchIndex_ = filterMenu_ ? filterMenu_->getValueObject()->getValue() : 0;
    startButton_->setEnabled(false);
    stopButton_->setEnabled(true);
    filter->applyEditor(getEditorAt(searchIndex_), false);
    return true;
}

void UFinderView::runSearch()
{
    if (CmObjectFilter* filter = finder_ ? finder_->getFilterAt(searchIndex_) : nullptr)
        finder_->search(filter, getEditorAt(searchIndex_));
}

void UFinderView::finishSearch()
{
    CmObjectFilter* filter = finder_ ? finder_->getFilterAt(searchIndex_) : nullptr;
    if (!filter)
        return;
    filter->applyEditor(getEditorAt(searchIndex_), true);
    startButton_->setEnabled(true);
    stopButton_->setEnabled(false);
}

void UFinderView::updateRowCount()
{
    if (resultList_ && finder_)
        resultList_->setRowCount(finder_->countResults());
}

void UFinderView::startSearch()
{
    if (!finder_)
        return;
    if (finder_->isThreaded()) {
        if (isRunning() || !prepareSearch())
            return;
        joinThread(); // a thread whose end was already handled
        setRunning(true);
        thread_ = std::make_unique<UFinderSearchThread>(this);
        thread_->setPriority(FThread::kNormal);
        thread_->start(0, "Finder Thread");
        return;
    }
    if (searchingHere_ || !prepareSearch())
        return;
    searchingHere_ = true;
    runSearch();
    searchingHere_ = false;
    finishSearch();
}

void UFinderView::joinThread()
{
    if (thread_) {
        thread_->wait(-1);
        thread_.reset();
    }
}

void UFinderView::endRunningSearch()
{
    if (finder_ && (isRunning() || searchingHere_))
        finder_->requestStop();
    if (thread_) {
        // The search thread only posts; it never waits for this thread, so waiting here ends.
        joinThread();
        FMessenger::cancelMessages(this, nullptr);
        if (isRunning()) {
            setRunning(false);
            finishSearch();
        }
    }
}

void UFinderView::update(CmObject* sender, int32_t code)
{
    auto* value = dynamic_cast<UValue*>(sender);
    if (!value || code != 1)
        return;
    switch (value->getTag()) {
    case kStartTag:
        startSearch();
        break;
    case kStopTag:
        if (finder_)
            finder_->requestStop();
        break;
    case kFilterMenuTag:
        if (editorFrame_ && filterMenu_) {
            if (UView* shown = editorFrame_->getFirstView()) {
                editorFrame_->removeView(shown);
                shown->release(); // the frame's reference
            }
            if (UView* editor = getEditorAt(value->getValue())) {
                URect client;
                editorFrame_->getBounds(client);
                const int32_t m0 = finderViewMetric(0);
                editor->setSize(URect(client.left + m0, client.top + m0, client.right - m0, client.bottom - m0), false);
                editor->retain();
                editorFrame_->addView(editor);
            }
        }
        break;
    default:
        break;
    }
}

int32_t UFinderView::handleMessage(FMessage& message)
{
    switch (message.getId()) {
    case FMessageId::kFinderStart:
        if (startButton_)
            startButton_->getValueObject()->setUserValue(1);
        return 1;
    case FMessageId::kFinderResultsChanged:
        updateRowCount();
        return 1;
    case FMessageId::kFinderSearchEnded:
        joinThread();
        finishSearch();
        setRunning(false);
        return 0;
    default:
        return UView::handleMessage(message);
    }
}
