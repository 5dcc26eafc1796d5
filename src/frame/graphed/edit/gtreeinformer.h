// GTreeInformer, which adapts a model to a GTree and to the views that show it, and GTreeStyle, the
// colours, brush, font and folder icons those views draw with.
#pragma once

#include <cstdint>

#include "collect/cmlinkedlist.h"
#include "frame/gui/core/ubrush.h"
#include "frame/gui/core/ufont.h"
#include "frame/gui/core/uview.h"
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

// Neutral answers for every question of the tree and its views: names and icons of GModels,
// removals and moves allowed, everything that needs a model refused. Reference counted; holds one
// reference to its tree; main thread. Views add and remove themselves and are not retained.
class GTreeInformer : public FShared {
    OX_CLASS_COMMON(GTreeInformer, FShared)
    // An informer belongs to one tree and is installed in it: it is not copied.
    CmObject* clone() const override { return nullptr; }

    static constexpr int32_t kNoRename = 0x01;
    static constexpr int32_t kNoMove = 0x02;
    static constexpr int32_t kNoActivation = 0x04;
    static constexpr int32_t kCopyAllowed = 0x08;
    static constexpr int32_t kSpanParents = 0x10;
    // Messages the views receive through update (entry, code).
    static constexpr int32_t kRepaint = 0x100;
    static constexpr int32_t kRebuild = 0x200;

    GTreeInformer() : GTreeInformer(nullptr, 0) {}
    GTreeInformer(GTree* tree, int32_t options);
    GTreeInformer(const GTreeInformer&) = delete;
    GTreeInformer& operator=(const GTreeInformer&) = delete;
    ~GTreeInformer() override;

    virtual const char* getText(CmObject* object);
    virtual bool renameEntry(GTreeEntry* entry, const char* text);
    // 1 icon given, 0 none (ask getEntryIcon), -1 no icon wanted.
    virtual int32_t getIcon(CmObject* object, bool open, UBitmap*& icon);
    virtual bool getEntryIcon(GTreeEntry* entry, bool open, UBitmap*& icon);
    virtual bool drawCell(GTreeEntry* entry, UDrawPort& port, const URect& cell, int32_t column, int32_t state);
    virtual bool getColumns(CmObject* folder, UColumnList& columns, bool folderViewer);
    // Click kind 0 plain, 1 double, 2 moved in from another cell by keyboard.
    virtual bool onEntryClick(GTreeEntry* entry, const URect& cell, int32_t column, UView* view, int32_t kind);
    virtual bool setCellValue(GTreeEntry* entry, int32_t column, UValue* value, const URect& cell);
    virtual bool canHaveSubEntries(CmObject* object);
    virtual bool acceptEntry(GTreeEntry* entry);
    // Hint bits out: 0x1 inverts the sorting, 0x2 the objects come in their final order.
    virtual bool getSubObjects(CmObject* object, CmContainer& out, int32_t& hints);
    // 1 yes, 0 no, -1 cannot tell.
    virtual int32_t hasSubObjects(CmObject* object, bool foldersOnly);
    virtual bool insertObjects(CmContainer& objects, GTreeEntry* parent);
    virtual bool removeObjects(CmContainer& objects, CmObject* parent);
    virtual bool moveObjects(CmContainer& objects, CmObject* oldParent, CmObject* newParent);
    // 1 deleted here, 0 not handled (the viewer removes the entries), other values: nothing deleted.
    virtual int32_t deleteEntries(CmContainer& entries);
    virtual bool convertDropObjects(CmContainer& dropped, CmContainer& out);
    virtual bool canInsertInto(CmObject* object, CmObject* target);
    virtual bool canRemoveObject(CmObject* object, bool deep);
    virtual bool canRename(CmObject* object);
    virtual int32_t getNameColumn() { return 0; }
    virtual int32_t compareEntries(const GTreeEntry* a, const GTreeEntry* b);
    virtual void saveSelection(GSelection* selection, CmContainer& out);
    virtual intptr_t getEntryKey(GTreeEntry* entry);
    virtual GTreeEntry* findEntryByKey(GTreeEntry* rebuilt, intptr_t key);
    virtual void restoreSelection(GTreeEntry* rebuilt, GSelection* selection, CmContainer& saved);
    virtual void selectionChanged(UView* view);

    GTree* getTree() const { return tree_; }
    int32_t getOptions() const { return options_; }
    void setOptions(int32_t options) { options_ = options; }
    GTreeEntry* getHighlightEntry() const { return highlightEntry_; }
    void setHighlightEntry(GTreeEntry* entry) { highlightEntry_ = entry; }
    GTreeStyle& getStyle() { return style_; }
    void addView(UView* view) { views_.append(view); }
    void removeView(UView* view) { views_.remove(view); }
    int32_t countViews() const { return views_.getCount(); }
    UView* getView(int32_t index) const;
    bool collectSelection(CmContainer& out, bool objects, UView* view);
    void entryChanged(CmObject* thing, bool repaint, bool rebuild);

private:
    GTree* tree_ = nullptr; // retained
    GTreeEntry* highlightEntry_ = nullptr;
    int32_t options_ = 0;
    CmLinkedList views_; // not owning
    GTreeStyle style_;
};
