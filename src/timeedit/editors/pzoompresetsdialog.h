// PZoomPresetsDialog, the dialog that renames and deletes an editor kind's zoom presets; it works on
// a copy of the list and puts the copy back only when closed with OK.
#pragma once

#include <cstdint>

#include "frame/base/fref.h"
#include "frame/gui/core/umodaldialog.h"

class FPresetList;
class UStringList;

// Made, run and released by the zoom button; holds its copy of the list. The list it was opened on
// belongs to the preset pool and outlives it. Main thread.
class PZoomPresetsDialog : public UModalDialog {
    OX_CLASS(PZoomPresetsDialog, UModalDialog)
public:
    static constexpr int32_t kOkTag = 96547;
    static constexpr int32_t kCancelTag = 96548;
    static constexpr int32_t kRenameTag = 96549;
    static constexpr int32_t kDeleteTag = 96550;

    PZoomPresetsDialog();
    explicit PZoomPresetsDialog(FPresetList* list);
    ~PZoomPresetsDialog() override;

    void update(CmObject* sender, int32_t code) override;

    // Removes the selected entries from the copy.
    void deleteSelected();
    // Asks for a new name of the selected entry ("Type In Preset Name").
    void renameSelected();
    // Gives the entry a new name in the copy; false for an index outside it or an empty name.
    bool renameEntry(int32_t index, const char* name);
    // The copy's presets become the list's.
    void accept();

    UStringList* getNameList() const { return names_; }
    FPresetList* getCopy() const { return copy_.get(); }

private:
    FPresetList* list_ = nullptr; // the pool's
    FRef<FPresetList> copy_;
    UStringList* names_ = nullptr; // in the dialog's view tree
};
