// UFinderWindow and UFinderDialog: a finder panel in a document window that keeps its size and
// place, and in a modal dialog with "Accept" and "Close" that answers the chosen result.
#pragma once

#include <cstdint>

#include "frame/gui/core/udocwindow.h"
#include "frame/gui/core/umodaldialog.h"

class UFinder;
class UFinderView;
class UTextButton;

// A document window (made by UFinder::openWindow, shown by its creator, closed like every document
// window). Closing it ends a running search first: a threaded one is stopped and waited for; one
// running on the main thread is stopped and the window closes once that search has returned.
class UFinderWindow : public UDocWindow {
    OX_ABSTRACT_CLASS(UFinderWindow, UDocWindow)
public:
    UFinderWindow() = default;
    UFinderWindow(UFinder* finder, int32_t flags, const char* title);

    UFinderView* getPanel() const;
    int32_t handleMessage(FMessage& message) override;
    bool onKeyDown(const UKeyCode& key) override;
    bool close() override;
};

// A modal dialog run and released by UFinder::runDialog; the finder's dependent while it exists.
class UFinderDialog : public UModalDialog {
    OX_ABSTRACT_CLASS(UFinderDialog, UModalDialog)
public:
    static constexpr int32_t kAcceptTag = 1000;
    static constexpr int32_t kCloseTag = 1001;

    UFinderDialog() = default;
    UFinderDialog(UFinder* finder, int32_t flags, const char* title);
    ~UFinderDialog() override;

    UFinderView* getPanel() const { return panel_; }
    UTextButton* getAcceptButton() const { return acceptButton_; }
    UTextButton* getCloseButton() const { return closeButton_; }
    void update(CmObject* sender, int32_t code) override;
    int32_t handleMessage(FMessage& message) override;
    bool canClose() override;

private:
    // False when a search on the main thread had to be stopped first: the press is repeated by the
    // posted message once that search has returned.
    bool endSearchFirst(int32_t repeatMessage);

    UFinderView* panel_ = nullptr;
    UFinder* finder_ = nullptr; // kept alive by the panel
    UTextButton* closeButton_ = nullptr;
    UTextButton* acceptButton_ = nullptr;
};
