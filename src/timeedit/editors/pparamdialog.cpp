// PParamDialog: the "Repeat Events" and "Lock Event Attributes" dialogs, and the preference that
// gives the lock mask when nothing is locked yet.
#include "timeedit/editors/pparamdialog.h"

#include "frame/base/fcast.h"
#include "frame/base/fclass.h"
#include "frame/base/finitializer.h"
#include "frame/base/utranslator.h"
#include "frame/graphed/app/gpreference.h"
#include "frame/graphed/app/gpreferencevalue.h"
#include "frame/gui/controls/udecor.h"
#include "frame/gui/controls/uvaluebox.h"
#include "frame/gui/core/ucontrol.h"
#include "frame/gui/core/uscheme.h"
#include "frame/gui/skinned/ucheckbox.h"
#include "frame/values/uvalue.h"
#include "timeedit/editors/mlockvalue.h"

OX_REGISTER_CLASS(PParamDialog, 0)

namespace {

UTranslatableString repeatTitle("Repeat Events");
UTranslatableString countLabel("Count");
UTranslatableString sharedCopiesLabel("Shared Copies");
UTranslatableString lockTitle("Lock Event Attributes");
UTranslatableString positionLabel("Position Locked");
UTranslatableString sizeLabel("Size Locked");
UTranslatableString othersLabel("Others Locked");
UTranslatableString paramDialogEditingPage("Editing");

constexpr const char* kParamDialogSection = "PEventEdit";
constexpr const char* kLockKey = "Lock Event Attributes";
constexpr int32_t kRepeatHeight = 135;
constexpr int32_t kWindowStyle = 0x400F2;
constexpr int32_t kCountLabelWidth = 45;

PParamDialog::Runner runner = nullptr;

} // namespace

// The lock mask as a preference: a number row holding the mask, 7 (every lock) by default.
class PLockPreference : public GPreferenceValue {
    OX_ABSTRACT_CLASS(PLockPreference, GPreferenceValue)
public:
    PLockPreference() : GPreferenceValue(&lockTitle, kNumber, makeValue()) {}

private:
    static UValue* makeValue()
    {
        auto* value = new MLockValue(true);
        value->setValue(PParamDialog::kDefaultLockMask);
        return value;
    }
};

OX_REGISTER_CLASS(PLockPreference, 0)

namespace {

FInitializer lockPreferenceStartup(PParamDialog::registerLockPreference, "PParamDialog", "MTimeEditController");

struct Metrics {
    int32_t m0, m1, m2, m3;
};

Metrics dialogMetrics()
{
    UScheme* scheme = UScheme::getDialogScheme();
    return {scheme->getMetric(0), scheme->getMetric(1), scheme->getMetric(2), scheme->getMetric(3)};
}

// The dialog keeps the value; the box shows it: the scheme's own, else the skinned one.
UControl* makeCheckBox(const URect& rect, const char* label, bool on, UValue*& valueOut)
{
    auto* value = new UValue;
    value->setMax(1);
    value->setValue(on ? 1 : 0);
    valueOut = value;
    if (UControl* box = UScheme::getDialogScheme()->createControl(UScheme::kCheckBox, rect, 0, value, label))
        return box;
    return new UCheckBox(rect, value, label);
}

} // namespace

PParamDialog::PParamDialog(const URect& rect, const char* title) : UModalDialog(rect, kWindowStyle, title) {}

bool PParamDialog::registerLockPreference()
{
    GPreferenceManager* manager = GPreferenceManager::get();
    if (!manager || manager->find(kParamDialogSection, kLockKey))
        return true;
    auto* preference = new PLockPreference;
    preference->setStorageKey(kParamDialogSection, kLockKey);
    manager->addPreference(preference, paramDialogEditingPage.getText(), 0);
    return true;
}

void PParamDialog::setRunner(Runner run) { runner = run; }

void PParamDialog::addRowValue(UValue* value)
{
    if (rowCount_ < 3)
        rows_[rowCount_++] = FRef<UValue>::adopt(value);
}

UValue* PParamDialog::getRowValue(int32_t index) const
{
    return index >= 0 && index < rowCount_ ? rows_[index].get() : nullptr;
}

int32_t PParamDialog::getLockMask() const
{
    int32_t mask = 0;
    for (int32_t i = 0; i < rowCount_; ++i)
        if (rows_[i] && rows_[i]->getValue() != 0)
            mask |= 1 << i;
    return mask;
}

PParamDialog* PParamDialog::createRepeatDialog()
{
    const Metrics m = dialogMetrics();
    const int32_t width = 5 * m.m0 + 3 * m.m2;
    auto* dialog = new PParamDialog(URect(150, 150, 150 + width, 150 + kRepeatHeight), repeatTitle.getText());
    UPoint client;
    dialog->getClientSize(client);
    auto* frame = new UFrame(URect(m.m0, m.m0, client.x - m.m0, client.y - (m.m1 + m.m0) - m.m0), 3, nullptr);
    dialog->addView(frame);
    const int32_t frameWidth = frame->getSize().getWidth();
    const int32_t half = frame->getSize().getHeight() / 2;
    URect row(2 * m.m0, (half - m.m3) / 2, 2 * m.m0 + frameWidth - 4 * m.m0, (half - m.m3) / 2 + m.m3);
    auto* count = new UValueBox(row, 1, 1, 1, kMaxRepeatCount, countLabel.getText(), kCountLabelWidth);
    if (UValue* value = count->getValueObject()) {
        value->setFlag8000(true);
        value->retain();
        dialog->addRowValue(value);
    }
    frame->addView(count);
    row.offset(0, half);
    UValue* shared = nullptr;
    if (UControl* box = makeCheckBox(row, sharedCopiesLabel.getText(), false, shared))
        frame->addView(box);
    dialog->addRowValue(shared);
    dialog->addHelpButton("edit/repeat");
    dialog->addOkCancelButtons(kOk, kCancel);
    dialog->setFocusView(count);
    dialog->setPosition(UPoint(150, 150));
    return dialog;
}

PParamDialog* PParamDialog::createLockDialog(int32_t mask)
{
    const Metrics m = dialogMetrics();
    const int32_t width = 5 * m.m0 + 3 * m.m2;
    auto* dialog = new PParamDialog(URect(150, 150, 150 + width, 150 + 100), lockTitle.getText());
    auto* frame = new UFrame(URect(m.m0, m.m0, width - m.m0, m.m0 + 3 * m.m3), 3, nullptr);
    URect row(m.m0, m.m0, width - 3 * m.m0, m.m0 + m.m3);
    UControl* first = nullptr;
    UTranslatableString* labels[] = {&positionLabel, &sizeLabel, &othersLabel};
    for (int32_t bit = 0; bit < 3; ++bit) {
        UValue* value = nullptr;
        if (UControl* box = makeCheckBox(row, labels[bit]->getText(), (mask >> bit) & 1, value)) {
            frame->addView(box);
            if (!first)
                first = box;
        }
        dialog->addRowValue(value);
        row.offset(0, m.m3);
    }
    frame->autoSize(m.m0, m.m0);
    URect frameRect = frame->getSize();
    frameRect.right = frameRect.left + width - 2 * m.m0;
    frame->setSize(frameRect, false);
    dialog->addView(frame);
    dialog->setClientSize(UPoint(width, frameRect.bottom + m.m0 + m.m0 + m.m1));
    dialog->addHelpButton("edit/lock events");
    dialog->addOkCancelButtons(kOk, kCancel);
    if (first)
        dialog->setFocusView(first);
    dialog->setPosition(UPoint(150, 150));
    return dialog;
}

bool PParamDialog::run()
{
    if (runner)
        runner(*this);
    else
        runModal();
    return confirmed_;
}

bool PParamDialog::runRepeatDialog(int32_t& count, bool& sharedCopies)
{
    count = 0;
    sharedCopies = false;
    FRef<PParamDialog> dialog = FRef<PParamDialog>::adopt(createRepeatDialog());
    if (!dialog->run())
        return false;
    UValue* countValue = dialog->getRowValue(0);
    UValue* sharedValue = dialog->getRowValue(1);
    count = countValue ? countValue->getValue() : 1;
    sharedCopies = sharedValue && sharedValue->getValue() != 0;
    return true;
}

bool PParamDialog::runLockDialog(int32_t& mask)
{
    if (mask == 0)
        if (GPreferenceManager* manager = GPreferenceManager::get())
            if (auto* preference = fCast<GPreferenceValue>(manager->find(kParamDialogSection, kLockKey))) {
                mask = preference->getValue() ? preference->getValue()->getValue() : kDefaultLockMask;
                return true;
            }
    FRef<PParamDialog> dialog = FRef<PParamDialog>::adopt(createLockDialog(mask));
    if (!dialog->run())
        return false;
    mask = dialog->getLockMask();
    return true;
}

void PParamDialog::update(CmObject* sender, int32_t code)
{
    auto* value = fCast<UValue>(sender);
    if (!value || value->getValue() == 0)
        return UModalDialog::update(sender, code);
    if (value->getTag() == kOk) {
        confirmed_ = true;
        close();
    } else if (value->getTag() == kCancel) {
        close();
    }
}
