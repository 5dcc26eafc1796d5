// The finder's search loop, its results and how it reports them to its view: at once on the main
// thread, or by posted messages from the search thread.
#include "frame/gui/controls/ufinder.h"

#include <cstdio>
#include <mutex>

#include "frame/base/cmstring.h"
#include "frame/base/fclass.h"
#include "frame/base/fmessage.h"
#include "frame/base/fmessageids.h"
#include "frame/base/fmessenger.h"
#include "frame/base/fref.h"
#include "frame/base/utranslator.h"
#include "frame/gui/controls/cmobjectfilter.h"
#include "frame/gui/controls/udecor.h"
#include "frame/gui/controls/ufinderdef.h"
#include "frame/gui/controls/ufinderview.h"
#include "frame/gui/controls/ufinderwindow.h"
#include "frame/gui/controls/umatrixview.h"
#include "frame/gui/core/uctrler.h"

OX_REGISTER_CLASS(UFinder, 0)

namespace {
UTranslatableString gFoundText("%d file(s) found");
} // namespace

UFinder::UFinder()
{
    results_.ownership = CmOwnership::kNone;
    filters_.ownership = CmOwnership::kOwns;
}

UFinder::UFinder(const UFinder& other) : FShared(other), flags_(other.getFlags() & kThreaded)
{
    results_.ownership = CmOwnership::kNone;
    filters_.ownership = CmOwnership::kOwns;
    for (int32_t i = 0; i < other.results_.getCount(); ++i)
        results_.append(other.results_.at(i));
    for (int32_t i = 0; i < other.filters_.getCount(); ++i)
        if (CmObject* copy = other.filters_.at(i)->clone())
            filters_.append(copy);
}

UFinder::~UFinder() { FMessenger::cancelMessages(this); }

void UFinder::beginSearch(CmObjectFilter*) {}
void UFinder::endSearch() {}
UFinderDef* UFinder::createMatrixDef() { return new UFinderDef(this); }
UColumnList* UFinder::createColumns() { return nullptr; }
const char* UFinder::getResultText(CmObject*) { return nullptr; }

bool UFinder::addFilter(CmObjectFilter* filter) { return filter && filters_.append(filter); }

CmObjectFilter* UFinder::getFilterAt(int32_t index) const
{
    return static_cast<CmObjectFilter*>(filters_.at(index));
}

void UFinder::setThreaded(bool threaded)
{
    if (threaded)
        flags_.fetch_or(kThreaded, std::memory_order_acq_rel);
    else
        flags_.fetch_and(~kThreaded, std::memory_order_acq_rel);
}

int32_t UFinder::countResults()
{
    std::lock_guard<FLock> guard(resultsLock_);
    return results_.getCount();
}

CmObject* UFinder::getResultAt(int32_t index)
{
    std::lock_guard<FLock> guard(resultsLock_);
    return results_.at(index);
}

void UFinder::search(CmObjectFilter* filter, UView*)
{
    if (!filter)
        return;
    flags_.fetch_and(~kStopRequested, std::memory_order_acq_rel);
    setStatusText(nullptr);
    clearResults();
    beginSearch(filter);
    while (CmObject* candidate = nextCandidate()) {
        if (filter->matches(candidate))
            addResult(candidate);
        if (isStopRequested())
            break;
    }
    endSearch();
    if (!isThreaded())
        FMessenger::skipNextDispatch();
    char text[64];
    std::snprintf(text, sizeof text, gFoundText.getText(), countResults());
    setStatusText(text);
}

void UFinder::resultsChanged()
{
    if (view_) {
        if (isThreaded()) {
            FMessenger::postMessage(view_, new FMessage(FMessageId::kFinderResultsChanged));
        } else {
            view_->updateRowCount();
            if (UController* controller = UController::get())
                controller->processMessage();
        }
    }
    // The dependents hear it on the main thread whichever thread searches.
    deferChanged(1);
}

std::vector<CmObject*> UFinder::detachResults()
{
    std::vector<CmObject*> detached;
    std::lock_guard<FLock> guard(resultsLock_);
    for (int32_t i = 0; i < results_.getCount(); ++i)
        detached.push_back(results_.at(i));
    results_.removeAll();
    return detached;
}

void UFinder::clearResults()
{
    {
        std::lock_guard<FLock> guard(resultsLock_);
        results_.removeAll();
    }
    resultsChanged();
}

bool UFinder::addResult(CmObject* object)
{
    {
        std::lock_guard<FLock> guard(resultsLock_);
        if (!object || !results_.append(object))
            return false;
    }
    resultsChanged();
    return true;
}

void UFinder::setStatusText(const char* text)
{
    if (!view_ || !view_->getStatusLine())
        return;
    if (isThreaded()) {
        auto* message = new FMessage(FMessageId::kFinderStatusText);
        message->setObject("Loc", new CmString(text ? text : ""), true);
        FMessenger::postMessage(this, message);
        return;
    }
    view_->getStatusLine()->setName(text ? text : "");
    if (UController* controller = UController::get())
        controller->flushPaintAndTimers();
}

int32_t UFinder::handleMessage(FMessage& message)
{
    if (!message.isId(FMessageId::kFinderStatusText))
        return 0;
    auto* text = dynamic_cast<CmString*>(message.getObject("Loc"));
    if (text && view_ && view_->getStatusLine())
        view_->getStatusLine()->setName(text->getText());
    return 1;
}

CmObject* UFinder::getSelectedResult()
{
    UMatrixView* list = view_ ? view_->getResultList() : nullptr;
    if (!list)
        return nullptr;
    std::lock_guard<FLock> guard(resultsLock_);
    for (int32_t row = 0; row < results_.getCount(); ++row)
        if (list->isRowSelected(row))
            return results_.at(row);
    return nullptr;
}

bool UFinder::collectSelectedResults(CmContainer& container)
{
    UMatrixView* list = view_ ? view_->getResultList() : nullptr;
    if (!list)
        return false;
    bool added = false;
    std::lock_guard<FLock> guard(resultsLock_);
    for (int32_t row = 0; row < results_.getCount(); ++row)
        if (list->isRowSelected(row) && container.add(results_.at(row)))
            added = true;
    return added;
}

UWindow* UFinder::openWindow(const char* title, int32_t flags)
{
    if (flags & kThreaded)
        setThreaded(true);
    if (countFilters() == 0)
        return nullptr;
    return new UFinderWindow(this, flags, title);
}

CmObject* UFinder::runDialog(const char* title, int32_t flags)
{
    if (flags & kThreaded)
        setThreaded(true);
    auto dialog = FRef<UFinderDialog>::adopt(new UFinderDialog(this, flags, title));
    dialog->runModal();
    CmObject* result = getSelectedResult();
    return result;
}
