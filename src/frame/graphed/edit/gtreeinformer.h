// GTreeInformer, which adapts a model to a GTree (its data side, GTreeDataInformer) and to the views
// that show it, and GTreeStyle, the colours, brush, font and folder icons those views draw with.
#pragma once

#include <cstdint>

#include "collect/cmlinkedlist.h"
#include "frame/gui/core/ubrush.h"
#include "frame/gui/core/ufont.h"
#include "frame/gui/core/uview.h"
#include "frame/trees/gtreedatainformer.h"
#include "frame/values/ucolor.h"

class GTree;
class GTreeEntry;
class UBitmap;
class UColumnList;
class UDrawPort;
class URect;
class UValue;
class GSelection;

// The look of the tree views. Embedded in its informer; main thread.
class GTreeStyle {
public:
    static constexpr int32_t kColorCount = 9;
    GTreeStyle() { reset(); }
    ~GTreeStyle();
    GTreeStyle(const GTreeStyle&) = delete;
    GTreeStyle& operator=(const GTreeStyle&) = delete;

    void reset();
    const UColor& getColor(int32_t index) const { return colors_[index]; }
    void setColor(int32_t index, const UColor& color) { colors_[index] = color; }
    const UBrush& getBrush() const;
    void setBrush(const UBrush& brush);
    void setBrushColor(int32_t standardColor);
    // A shared value valid until the next call; selected rows draw their text in colour 8.
    const UFont& getFont() const;
    void setFont(const UFont& font);
    void setFolderIcons(UBitmap* closed, UBitmap* open)
    {
        closedIcon_ = closed;
        openIcon_ = open;
    }
    UBitmap* getClosedIcon() const { return closedIcon_; }
    UBitmap* getOpenIcon() const { return openIcon_ ? openIcon_ : closedIcon_; }
    // Set by the viewers while they draw a selected or highlighted entry.
    static void setDrawingSelected(bool on);
    static bool isDrawingSelected();

private:
    UColor colors_[kColorCount];
    UBitmap* closedIcon_ = nullptr; // not owned
    UBitmap* openIcon_ = nullptr;   // not owned
    UBrush* brushOverride_ = nullptr;
    UFont* fontOverride_ = nullptr;
};

// The data side's neutral answers and, for the views, icons of GModels, no columns and no cell
// edits. Reference counted like its data side; main thread. Views add and remove themselves and are
// not retained; they hear of changed entries through update (entry, kRepaint | kRebuild).
class GTreeInformer : public GTreeDataInformer {
    OX_CLASS_COMMON(GTreeInformer, GTreeDataInformer)
    GTreeInformer() : GTreeInformer(nullptr, 0) {}
    GTreeInformer(GTree* tree, int32_t options) : GTreeDataInformer(tree, options) {}

    // 1 icon given, 0 none (ask getEntryIcon), -1 no icon wanted.
    virtual int32_t getIcon(CmObject* object, bool open, UBitmap*& icon);
    virtual bool getEntryIcon(GTreeEntry* entry, bool open, UBitmap*& icon);
    virtual bool drawCell(GTreeEntry* entry, UDrawPort& port, const URect& cell, int32_t column, int32_t state);
    virtual bool getColumns(CmObject* folder, UColumnList& columns, bool folderViewer);
    // Click kind 0 plain, 1 double, 2 moved in from another cell by keyboard.
    virtual bool onEntryClick(GTreeEntry* entry, const URect& cell, int32_t column, UView* view, int32_t kind);
    virtual bool setCellValue(GTreeEntry* entry, int32_t column, UValue* value, const URect& cell);
    virtual bool convertDropObjects(CmContainer& dropped, CmContainer& out);
    virtual int32_t getNameColumn() { return 0; }
    virtual void saveSelection(GSelection* selection, CmContainer& out);
    virtual intptr_t getEntryKey(GTreeEntry* entry);
    virtual GTreeEntry* findEntryByKey(GTreeEntry* rebuilt, intptr_t key);
    virtual void restoreSelection(GTreeEntry* rebuilt, GSelection* selection, CmContainer& saved);
    virtual void selectionChanged(UView* view);
    bool collectSelectedEntries(CmContainer& out) override { return collectSelection(out, false, nullptr); }

    GTreeEntry* getHighlightEntry() const { return highlightEntry_; }
    void setHighlightEntry(GTreeEntry* entry) { highlightEntry_ = entry; }
    GTreeStyle& getStyle() { return style_; }
    void addView(UView* view) { views_.append(view); }
    void removeView(UView* view) { views_.remove(view); }
    int32_t countViews() const { return views_.getCount(); }
    UView* getView(int32_t index) const;
    bool collectSelection(CmContainer& out, bool objects, UView* view);

protected:
    // Every view hears the message; a repaint is drawn once, after all of them, in the window of the
    // first view.
    void announce(GTreeEntry* entry, int32_t message) override;

private:
    GTreeEntry* highlightEntry_ = nullptr;
    CmLinkedList views_; // not owning
    GTreeStyle style_;
};
