// PZoomPresetsDialog: the list of preset names with "Delete" and "Rename", on a copy of the preset
// list that OK puts back.
#include "timeedit/editors/pzoompresetsdialog.h"

#include <algorithm>
#include <string>

#include "frame/base/fcast.h"
#include "frame/base/fclass.h"
#include "frame/base/utranslator.h"
#include "frame/gui/core/ucontrol.h"
#include "frame/gui/core/uscheme.h"
#include "frame/gui/skinned/ucommondialogs.h"
#include "frame/gui/skinned/ustringlist.h"
#include "frame/storage/fpresetlist.h"
#include "frame/values/uvalue.h"

OX_REGISTER_CLASS(PZoomPresetsDialog, 0)

namespace {

UTranslatableString gTitle("Organize Zoom Presets");
UTranslatableString gListTitle("Zoom Presets");
UTranslatableString gDelete("Delete");
UTranslatableString gRename("Rename");
UTranslatableString gNamePrompt("Type In Preset Name");
UTranslatableString gNameLabel("Name");

constexpr int32_t kWidth = 180;
constexpr int32_t kHeight = 250;
constexpr int32_t kStyle = 0x2000;
constexpr int32_t kListStyle = 0x1012;

} // namespace

PZoomPresetsDialog::PZoomPresetsDialog() = default;

PZoomPresetsDialog::PZoomPresetsDialog(FPresetList* list)
    : UModalDialog(URect(0, 0, kWidth, kHeight), kStyle, gTitle.getText()), list_(list)
{
    if (list)
        copy_ = FRef<FPresetList>::adopt(new FPresetList(*list));
    UScheme* scheme = getScheme();
    const int32_t m = scheme->getMetric(0);
    const int32_t h = scheme->getMetric(1);
    const int32_t w = getWidth();
    const int32_t bottom = getHeight() - 2 * m - h;
    names_ = new UStringList(URect(m, m, w - m, bottom - m - h), kListStyle, gListTitle.getText());
    if (copy_)
        for (int32_t i = 0; i < copy_->getPresetCount(); ++i)
            names_->addString(copy_->getPresetName(i));
    addView(names_);
    const int32_t half = (w - 3 * m) / 2;
    URect button(m, bottom - h, m + half, bottom);
    for (auto [text, tag] : {std::pair{&gDelete, kDeleteTag}, std::pair{&gRename, kRenameTag}}) {
        UControl* control = scheme->createControl(UScheme::kPushButton, button, 1, nullptr, text->getText());
        control->setTarget(this, tag);
        addView(control);
        button.offset(half + m, 0);
    }
    addOkCancelButtons(kOkTag, kCancelTag);
}

PZoomPresetsDialog::~PZoomPresetsDialog() = default;

void PZoomPresetsDialog::update(CmObject* sender, int32_t)
{
    auto* value = fCast<UValue>(sender);
    if (!value || value->getValue() == 0)
        return;
    switch (value->getTag()) {
    case kDeleteTag:
        deleteSelected();
        break;
    case kRenameTag:
        renameSelected();
        break;
    case kOkTag:
        accept();
        close();
        break;
    case kCancelTag:
        close();
        break;
    default:
        break;
    }
}

void PZoomPresetsDialog::deleteSelected()
{
    if (!copy_ || !names_)
        return;
    for (int32_t row = names_->countStrings() - 1; row >= 0; --row)
        if (names_->isRowSelected(row)) {
            names_->removeString(row);
            copy_->removePreset(row);
        }
}

void PZoomPresetsDialog::renameSelected()
{
    if (!names_)
        return;
    const int32_t row = names_->getSelection();
    if (row < 0 || row >= names_->countStrings())
        return;
    CmCString name;
    if (UCommonDialog::askText(gNamePrompt.getText(), gNameLabel.getText(), names_->getString(row), name, false))
        renameEntry(row, name.getText());
}

bool PZoomPresetsDialog::renameEntry(int32_t index, const char* name)
{
    if (!copy_ || !name || !*name || index < 0 || index >= copy_->getPresetCount())
        return false;
    if (!copy_->renamePreset(index, name))
        return false;
    if (names_ && index < names_->countStrings())
        names_->setString(index, name);
    return true;
}

void PZoomPresetsDialog::accept()
{
    if (!list_ || !copy_)
        return;
    // The copy shares the preset objects: the list lets go of its own before taking the copy's.
    while (list_->getPresetCount() > 0)
        if (!list_->removePreset(list_->getPresetCount() - 1))
            return;
    for (int32_t i = 0; i < copy_->getPresetCount(); ++i) {
        CmObject* object = copy_->getPresetObject(i);
        if (!object)
            continue;
        object->retain();
        list_->addPreset(object, copy_->getPresetName(i), copy_->isPresetModifiable(i), -1);
    }
}
