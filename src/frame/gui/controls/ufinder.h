// UFinder: the search model behind the find windows and dialogs: search criteria (object filters),
// the walk over the candidates a concrete finder supplies, and the list of results.
#pragma once

#include <atomic>
#include <cstdint>
#include <vector>

#include "collect/cmlinkedlist.h"
#include "frame/base/cmobject.h"
#include "frame/base/flock.h"

class CmContainer;
class CmObjectFilter;
class UColumnList;
class UFinderDef;
class UFinderView;
class UView;
class UWindow;

// Reference counted: made by its owner with its filters, retained by the one view that shows it.
// Set up on the main thread. A threaded finder's search (the candidate walk, the filter and
// addResult) runs on the "Finder Thread" and reaches the views only by posted messages; the
// results are guarded by the results lock, which the main thread takes while it reads them.
class UFinder : public FShared {
    OX_ABSTRACT_CLASS(UFinder, FShared)
public:
    static constexpr int32_t kStopRequested = 1;
    static constexpr int32_t kThreaded = 2;

    UFinder();
    ~UFinder() override;

    virtual void beginSearch(CmObjectFilter* filter);
    virtual void endSearch();
    // The next candidate, null at the end.
    virtual CmObject* nextCandidate() = 0;
    virtual void clearResults();
    virtual bool addResult(CmObject* object);
    // A new definition of the result list (owned by the list that shows it).
    virtual UFinderDef* createMatrixDef();
    // The columns of the result list with one reference for the caller; null: one column.
    virtual UColumnList* createColumns();
    // The text the base definition draws for a result; null: nothing.
    virtual const char* getResultText(CmObject* result);

    // Runs one whole search with the filter on the calling thread.
    void search(CmObjectFilter* filter, UView* editor);
    // A finder window (not yet shown) over this finder; null without filters.
    UWindow* openWindow(const char* title, int32_t flags);
    // Runs a finder dialog; the result chosen (the finder's own object), or null.
    CmObject* runDialog(const char* title, int32_t flags);
    void setStatusText(const char* text);
    // The result of the first selected row, or null.
    CmObject* getSelectedResult();
    // Adds the results of the selected rows to the container; true when one was added.
    bool collectSelectedResults(CmContainer& container);
    int32_t handleMessage(FMessage& message) override;

    // The filters, owned by the finder; add them before a view is built.
    bool addFilter(CmObjectFilter* filter);
    const CmLinkedList& getFilters() const { return filters_; }
    int32_t countFilters() const { return filters_.getCount(); }
    CmObjectFilter* getFilterAt(int32_t index) const;

    // Results: read under the lock on the main thread while a search thread may append.
    FLock& getResultsLock() { return resultsLock_; }
    int32_t countResults();
    // Not retained: valid while the lock is held or no search runs.
    CmObject* getResultAt(int32_t index);
    const CmLinkedList& getResults() const { return results_; }

    int32_t getFlags() const { return flags_.load(std::memory_order_acquire); }
    bool isThreaded() const { return (getFlags() & kThreaded) != 0; }
    bool isStopRequested() const { return (getFlags() & kStopRequested) != 0; }
    void requestStop() { flags_.fetch_or(kStopRequested, std::memory_order_acq_rel); }
    void setThreaded(bool threaded);

    UFinderView* getView() const { return view_; }
    void setView(UFinderView* view) { view_ = view; }

protected:
    UFinder(const UFinder& other);
    // The result list changed: the view hears of it, then the dependents (deferred change 1).
    void resultsChanged();
    // Empties the result list under the lock without telling anyone; the results it held.
    std::vector<CmObject*> detachResults();

private:
    CmLinkedList results_; // not owned (a subclass owns what it adds)
    CmLinkedList filters_; // owned
    std::atomic<int32_t> flags_{0};
    UFinderView* view_ = nullptr; // set by the view while it exists
    FLock resultsLock_{"FLock"};
};
