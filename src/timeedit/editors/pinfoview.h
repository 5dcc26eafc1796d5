// PInfoView, the framed strip of an editor's info line, and PSelectionInfoView, the info line of
// every time editor: it shows the range selection's row, the fields of the selected events or a
// message.
#pragma once

#include <cstdint>

#include "frame/gui/controls/udecor.h"
#include "transport/ttimedomain.h"

class CmObject;
class GSelection;
class MEditContextOwner;
class PRangeSelection;
class TTime;

// Reference counted like every view; made by the editor controller for its frame. The range
// selection, the selection and the context owner are not retained: whoever shows them hands the
// info line a new one (or null) before they go. Main thread.
class PInfoView : public UFrame {
    OX_CLASS(PInfoView, UFrame)
public:
    PInfoView() : PInfoView(URect()) {}
    explicit PInfoView(const URect& rect);
    PInfoView(const PInfoView& other) = default;

    bool drawFrame(const URect& update) override;
    void updateClientRect() override;

    // Each answers true when the call is done with (nothing further to do).
    virtual bool setDisplayDomain(const TTimeDomain& domain);
    // True (nothing to do) for the range already shown unless forced; else stores it and forgets
    // the selection.
    virtual bool setRangeSelection(PRangeSelection* range, const TTime& origin, bool force);
    // Stores both and forgets the range selection; false.
    virtual bool setSelection(GSelection* selection, MEditContextOwner* owner);

    const TTimeDomain& getDisplayDomain() const { return domain_; }
    PRangeSelection* getRangeSelection() const { return range_; }
    GSelection* getSelection() const { return selection_; }
    MEditContextOwner* getContextOwner() const { return owner_; }

protected:
    TTimeDomain domain_;
    PRangeSelection* range_ = nullptr;
    GSelection* selection_ = nullptr;
    MEditContextOwner* owner_ = nullptr;
};

// Its one child is replaced on every change of what is shown. Main thread.
class PSelectionInfoView : public PInfoView {
    OX_CLASS(PSelectionInfoView, PInfoView)
public:
    PSelectionInfoView() : PSelectionInfoView(URect()) {}
    explicit PSelectionInfoView(const URect& rect) : PInfoView(rect) {}
    PSelectionInfoView(const PSelectionInfoView& other) = default;

    // Passed on to the child.
    void update(CmObject* sender, int32_t code) override;
    bool draw(const URect& update) override;
    bool setDisplayDomain(const TTimeDomain& domain) override;
    bool setRangeSelection(PRangeSelection* range, const TTime& origin, bool force) override;
    // The same first object of a selection of the same kind only refreshes the text colour; any
    // other selection rebuilds the row.
    bool setSelection(GSelection* selection, MEditContextOwner* owner) override;

    // A one-line message in place of the fields.
    void showMessage(const char* text);
    // Light yellow text for several objects, the scheme's for one.
    void updateTextColor(GSelection* selection, bool invalidate);

    UView* getShownView() const { return getFirstView(); }
    int32_t getShownCount() const { return shownCount_; }

private:
    void removeShownView();

    CmObject* firstObject_ = nullptr; // not retained: only compared
    int32_t shownCount_ = -1;
};
