// PMarkerListDef: the rows and cells of a marker list: a marker device's markers (all, the point
// markers or the cycle markers), their number, position, end, length and name, in-place editing
// as undoable commands, and the arrow at the marker at the song position.
#pragma once

#include <cstdint>

#include "frame/base/cmobjectpredicate.h"
#include "frame/base/cmcstring.h"
#include "frame/base/fref.h"
#include "frame/gui/controls/umatrixdef.h"

class MAccessor;
class MMarkerEvent;
class PMarkerDevice;
class PTimeScale;
class TTime;
class UBitmap;
class UValue;
class UView;

// Owned by the matrix view that shows it. Retains its device and time scale and is their
// dependent; receives the transport's "Locate" messages while it lives. Main thread.
class PMarkerListDef : public UMatrixDef {
public:
    enum Mode : int32_t { kAll = 0, kPoints = 1, kRanges = 2 };
    enum Column : int32_t { kArrowColumn = 0, kIdColumn, kPositionColumn, kEndColumn, kLengthColumn, kNameColumn };
    // The tags of the in-place editors.
    static constexpr int32_t kIdTag = 1001;
    static constexpr int32_t kPositionTag = 1002;
    static constexpr int32_t kNameTag = 1005;

    PMarkerListDef(PMarkerDevice* device, PTimeScale* timeScale);
    PMarkerListDef(const PMarkerListDef&) = delete;
    PMarkerListDef& operator=(const PMarkerListDef&) = delete;
    ~PMarkerListDef() override;

    // The text a cell shows (none for the arrow column); false when the row has no marker.
    bool cellText(int32_t column, int32_t row, CmCString& out);
    bool drawCell(UDrawPort& port, const URect& cell, int32_t column, int32_t row) override;
    // Column 0 locates (or recalls a cycle marker); 1, 2 and 5 open an editor.
    bool editCell(const URect& cell, int32_t column, int32_t row, bool fromKeyboard) override;
    const char* getRowText(int32_t row) override;
    void beginRows() override;
    void nextRow() override;
    void endRows() override;
    // Detaching stores the view's columns in the settings; attaching fills the rows.
    void setView(UMatrixView* view) override;

    // The device: rows again. The time scale: redraw. A finished editor: its command.
    void update(CmObject* sender, int32_t code) override;
    // "Locate": the arrow moves to the marker at the song position.
    int32_t handleMessage(FMessage& message) override;

    // The row of the last listed marker starting at or before the time; 0 before every marker;
    // -1 without a view or rows.
    int32_t rowAtTime(const TTime& time);
    // The arrow goes to the row of the time, wherever it was.
    void showRowAt(const TTime& time);
    // The marker of a row under the mode's filter; null for none.
    MMarkerEvent* markerAt(int32_t row);
    // A read accessor of the track with the mode's filter (one reference for the caller).
    MAccessor* createRowAccessor();
    CmObjectPredicate* getFilter(int32_t mode);

    int32_t getMode() const { return mode_; }
    void setMode(int32_t mode) { mode_ = mode; }
    int32_t getCurrentRow() const { return currentRow_; }
    int32_t getEditedRow() const { return editedRow_; }
    PMarkerDevice* getDevice() const { return device_.get(); }

private:
    struct PointFilter : CmObjectPredicate {
        bool accept(CmObject* object) override;
    };
    struct RangeFilter : CmObjectPredicate {
        bool accept(CmObject* object) override;
    };

    void refreshRows();
    void setCurrentRow(int32_t row);
    void editFinished(CmObject* value);
    // Opens an editor over the cell, reporting with the tag.
    void openEditor(const URect& cell, UValue* value, int32_t tag);
    // Installs the editor as the view's cell editor (the view takes it over).
    void installEditor(UView* editor);
    const char* formatTime(double trackTime, CmCString& out) const;

    int32_t currentRow_ = -1;
    int32_t mode_ = kAll;
    int32_t editedRow_ = -1;
    FRef<PMarkerDevice> device_;
    FRef<PTimeScale> timeScale_;
    FRef<MAccessor> rowAccessor_; // while a row iteration runs
    PointFilter pointFilter_;
    RangeFilter rangeFilter_;
    FRef<UBitmap> arrow_;
};
