// UColorSetController: one colour set shown as a grid of colour cells (optionally with a name field
// beside each), kept in step with the set, writing the user's edits back and reporting cell clicks.
#pragma once

#include <cstdint>
#include <vector>

#include "frame/base/cmobject.h"
#include "frame/base/fref.h"
#include "frame/base/uskindelegate.h"
#include "frame/gui/core/urect.h"

class UColorCell;
class UColorSet;
class UIntValue;
class UTextEdit;
class UView;

// Owned (one reference) by the set-up dialog's controller; retains its set and is its dependent for
// its whole life. The cells and name fields belong to the dialog's views: the lists hold plain
// references, valid while those views live. Main thread.
class UColorSetController : public FShared, public USkinDelegate {
    OX_CLASS(UColorSetController, FShared)
public:
    static constexpr int32_t kColorTag = 14560; // + entry index: the entry's packed colour
    static constexpr int32_t kNameTag = 1456;   // + entry index: the entry's name
    static constexpr int32_t kMaxEntries = 10000;
    static constexpr uint16_t kNamesBuilt = 0x01;
    static constexpr uint16_t kPlainBuilt = 0x02;
    static constexpr uint16_t kOwnEcho = 0x04;
    static constexpr int32_t kCellSize = 22;
    static constexpr int32_t kNameWidth = 96;

    UColorSetController(); // made by class name: no set, builds empty grids
    explicit UColorSetController(UColorSet* set);
    UColorSetController(const UColorSetController& other);
    UColorSetController& operator=(const UColorSetController&) = delete;
    ~UColorSetController() override;

    // A skin template named "<set name> SetupView" when the skin has one, else the plain grid; in a
    // scroll view when it is taller than the rectangle.
    UView* createSetupView(const URect& rect);
    UView* createStdView(URect rect);
    UView* createNamesView(URect rect);
    void addCell(UView* container, bool withNames);
    // A new value (one reference for the caller) of entry i's colour, bound to this controller.
    UIntValue* makeCellValue(int32_t index);
    int32_t getSelectedIndex() const;
    bool selectCell(int32_t index);

    UView* getSetupView() const { return setupView_; }
    UColorSet* getColorSet() const { return colorSet_.get(); }
    int32_t countCells() const { return static_cast<int32_t>(cells_.size()); }
    UColorCell* getCell(int32_t index) const;
    UTextEdit* getNameEdit(int32_t index) const;
    uint16_t getLayoutFlags() const { return layoutFlags_; }

    void update(CmObject* sender, int32_t code) override;
    int32_t handleMessage(FMessage& message) override;

    // Skin delegate.
    void retainDelegate() override { retain(); }
    void releaseDelegate() override { release(); }
    CmObject* getOwner() override { return this; }
    UValue* getValue(const char*) override { return nullptr; }
    UView* createView(UIViewTemplate* element, void* context) override;

private:
    struct Geometry {
        int32_t gap;
        int32_t margin;
        int32_t fieldHeight;
    };
    static Geometry geometry();
    int32_t columns(int32_t width, bool withNames) const;
    void resizeGrid();

    UView* setupView_ = nullptr;      // not retained: belongs to the dialog
    UColorCell* selectedCell_ = nullptr;
    std::vector<UColorCell*> cells_;
    std::vector<UTextEdit*> nameEdits_;
    FRef<UColorSet> colorSet_; // retained
    uint16_t layoutFlags_ = 0;
};

// The class name and rectangle of a skin element as the colour dialogs read them: the attribute
// "class" (else the element's name) and the attribute "rect" as "left,top,right,bottom".
const char* colorElementClass(UIViewTemplate* element);
URect colorElementRect(UIViewTemplate* element);
