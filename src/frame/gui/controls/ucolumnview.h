// UColumnView: the header row of a list: one cell per visible column with its title and sort arrow,
// and the mouse gestures that resize, sort, reorder, show and hide columns.
#pragma once

#include <cstdint>

#include "frame/base/fref.h"
#include "frame/gui/core/ufont.h"
#include "frame/gui/core/uview.h"

class UColumn;
class UColumnList;
class UDrawPort;
class USprite;

// A view (reference counted, main thread). Holds one reference to its column list and is its
// dependent; it changes only the list, whose other dependents follow its announcements.
class UColumnView : public UView {
    OX_CLASS(UColumnView, UView)
public:
    // Command values of the context menu.
    static constexpr int32_t kShowAll = 100;
    static constexpr int32_t kHideAll = 101;
    static constexpr int32_t kColumnItem = 102;

    UColumnView();
    // Zero wide, just above the origin, for the owner to place.
    UColumnView(int32_t height, UColumnList* list, UView* owner);
    UColumnView(const URect& frame, UColumnList* list, UView* owner);
    UColumnView(const UColumnView& other);
    ~UColumnView() override;

    UColumnList* getColumnList() const { return list_.get(); }
    void setColumnList(UColumnList* list);
    void setFont(const UFont& font) { font_ = font; }
    UView* getOwner() const { return owner_; }
    UColumn* getResizeColumn() const { return resizeColumn_; }
    UColumn* getClickColumn() const { return clickColumn_; }

    void update(CmObject* sender, int32_t code) override;
    int32_t handleMessage(FMessage& message) override;
    bool draw(const URect& update) override;
    bool onMouseDown(const UPoint& where) override;
    bool onMouseMove(const UPoint& where) override;
    bool onMouseEnter(const UPoint& where) override;
    bool onMouseExit(const UPoint& where) override;

private:
    void attachList(UColumnList* list);
    void refresh();
    void drawTitle(UDrawPort& port, const UColumn& column, const URect& box);
    bool reactsToClicks(const UColumn& column) const;
    void resize(UColumn& column);
    void click(UColumn& column, const UPoint& where);
    void reorder(UColumn& column, const UPoint& where);
    static void drawDraggedCell(UDrawPort& port, USprite& sprite);

    UView* owner_ = nullptr; // not retained
    UColumn* resizeColumn_ = nullptr;
    UColumn* clickColumn_ = nullptr;
    FRef<UColumnList> list_;
    UFont font_;
    int32_t trackState_ = 0;
};
