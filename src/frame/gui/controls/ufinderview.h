// UFinderView: the panel of every finder window and dialog (the chosen filter's editor, the filter
// menu, "Start" and "Stop", the result list and a status line) and the search thread it starts.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

#include "frame/base/fref.h"
#include "frame/base/fthread.h"
#include "frame/gui/core/uview.h"

class CmObjectFilter;
class UControl;
class UFinder;
class UFinderView;
class UFrame;
class ULabel;
class UMatrixView;
class UStringListValue;
class UTextButton;

// Runs one search of a panel on the "Finder Thread" and posts its end to the panel. Owned by the
// panel, which waits for it to end before it deletes it.
class UFinderSearchThread : public FThread {
public:
    explicit UFinderSearchThread(UFinderView* view) : view_(view) {}
    int32_t run() override;
    const char* getName() const override { return "Finder Thread"; }

private:
    UFinderView* view_;
};

// A view (reference counted, main thread) that retains its finder and is the finder's view while it
// exists. It ends a search that is still running before it goes: it asks the finder to stop and
// waits for the search thread, so the thread never touches a panel that no longer exists.
class UFinderView : public UView {
    OX_ABSTRACT_CLASS(UFinderView, UView) // owns its editors and its thread: a panel is not copied
public:
    // Finder flags.
    static constexpr int32_t kStartAtOnce = 0x1;
    static constexpr int32_t kThreadedSearch = 0x2;
    static constexpr int32_t kDraggableResults = 0x4;
    static constexpr int32_t kDoubleClickAccepts = 0x8;
    static constexpr int32_t kStatusLine = 0x10;
    static constexpr int32_t kMultipleSelection = 0x20;
    // Tags of the panel's controls.
    static constexpr int32_t kStartTag = 2000;
    static constexpr int32_t kStopTag = 2001;
    static constexpr int32_t kFilterMenuTag = 2002;
    // State bits.
    static constexpr int16_t kRunning = 0x1;

    UFinderView();
    UFinderView(const URect& rect, UFinder* finder, int32_t flags);
    ~UFinderView() override;

    CmObjectFilter* getCurrentFilter() const;
    void update(CmObject* sender, int32_t code) override;
    int32_t handleMessage(FMessage& message) override;

    bool prepareSearch();
    void runSearch();
    void finishSearch();
    void updateRowCount();
    // Asks a running search to stop and, when it runs on the search thread, waits for its end.
    void endRunningSearch();

    bool isRunning() const { return (state_.load(std::memory_order_acquire) & kRunning) != 0; }
    // A search runs on the main thread, in a call below the current one.
    bool isSearchingHere() const { return searchingHere_; }

    UFinder* getFinder() const { return finder_.get(); }
    UMatrixView* getResultList() const { return resultList_; }
    UTextButton* getStartButton() const { return startButton_; }
    UTextButton* getStopButton() const { return stopButton_; }
    ULabel* getStatusLine() const { return statusLine_; }
    UFrame* getEditorFrame() const { return editorFrame_; }
    UControl* getFilterMenu() const { return filterMenu_; }
    UView* getEditorAt(int32_t index) const;

private:
    void startSearch();
    void joinThread();
    void setRunning(bool running);

    FRef<UFinder> finder_; // retained
    UMatrixView* resultList_ = nullptr;
    UTextButton* startButton_ = nullptr;
    UTextButton* stopButton_ = nullptr;
    ULabel* statusLine_ = nullptr;
    std::vector<UView*> editors_; // one reference each, null for filters without settings
    UControl* filterMenu_ = nullptr;
    UFrame* editorFrame_ = nullptr;
    int32_t searchIndex_ = 0; // the filter of the search that runs or ran last
    std::atomic<int16_t> state_{0};
    bool searchingHere_ = false;
    std::unique_ptr<UFinderSearchThread> thread_;
};
