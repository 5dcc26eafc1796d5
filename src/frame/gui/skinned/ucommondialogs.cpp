// The common question boxes: their layout in the dialog scheme's metrics, their modal run and the
// copying out of the answers.
#include "frame/gui/skinned/ucommondialogs.h"

#include "frame/base/cmcstring.h"
#include "frame/base/fclass.h"
#include "frame/base/fref.h"
#include "frame/base/utranslator.h"
#include "frame/gui/controls/udecor.h"
#include "frame/gui/controls/utextedit.h"
#include "frame/gui/controls/uvaluebox.h"
#include "frame/gui/core/umenu.h"
#include "frame/gui/core/uscheme.h"
#include "frame/gui/skinned/ucombobox.h"
#include "frame/values/ustringvalue.h"
#include "frame/values/uvalue.h"

OX_REGISTER_CLASS(UCommonDialog, 0)

namespace {
UTranslatableString gNoTitleText("No Title");
UTranslatableString gCommonDialogsNameText("Name");
UTranslatableString gPasswordText("Password");

UCommonDialog* gRunning = nullptr;

struct Metrics {
    int32_t m0, m1, m3;
};

Metrics metricsOf(UModalDialog* dialog)
{
    UScheme* scheme = dialog->getScheme();
    return {scheme->getMetric(0), scheme->getMetric(1), scheme->getMetric(3)};
}

// The frame that holds the fields, above the buttons.
UFrame* addFieldFrame(UCommonDialog* dialog, const Metrics& m)
{
    URect r(0, 0, dialog->getWidth(), dialog->getHeight() - m.m1 - m.m0);
    r.inset(m.m0, m.m0);
    auto* frame = new UFrame(r, 3, nullptr);
    dialog->addView(frame);
    return frame;
}

// The one field of a box, centred in the frame's height.
URect singleFieldRect(UFrame* frame, const Metrics& m)
{
    const int32_t top = (frame->getHeight() - m.m3) / 2;
    return URect(m.m0, top, frame->getWidth() - m.m0, top + m.m3);
}

std::string textOf(UTextDisplay* field)
{
    CmCString text;
    field->getText(text);
    return text.getText() ? text.getText() : "";
}
} // namespace

UCommonDialog::UCommonDialog() : UCommonDialog(URect(150, 150, 350, 300), "") {}

UCommonDialog::UCommonDialog(const URect& rect, const char* title) : UModalDialog(rect, kStyle, title) {}

void UCommonDialog::update(CmObject* sender, int32_t code)
{
    (void)code;
    if (!sender || !sender->isKindOf<UValue>())
        return;
    auto* value = static_cast<UValue*>(sender);
    if (value->getValue() == 0)
        return;
    if (value->getTag() == kOkTag) {
        accepted_ = true;
        close();
    } else if (value->getTag() == kCancelTag) {
        close();
    }
}

UCommonDialog* UCommonDialog::getRunning() { return gRunning; }

void UCommonDialog::runBox(UCommonDialog* dialog, UView* focus)
{
    dialog->addOkCancelButtons(kOkTag, kCancelTag);
    if (focus)
        dialog->setFocusView(focus);
    UCommonDialog* outer = gRunning;
    gRunning = dialog;
    dialog->runModal();
    gRunning = outer;
}

int32_t UCommonDialog::askNumber(const char* title, const char* prompt, int32_t value, int32_t min, int32_t max)
{
    auto dialog = FRef<UCommonDialog>::adopt(new UCommonDialog(URect(150, 150, 400, 250), title));
    const Metrics m = metricsOf(dialog.get());
    UFrame* frame = addFieldFrame(dialog.get(), m);
    auto* field = new UValueBox(singleFieldRect(frame, m), 1, value, min, max, prompt, 45);
    frame->addView(field);
    runBox(dialog.get(), field);
    return dialog->isAccepted() ? field->getValue() : 0;
}

bool UCommonDialog::askText(const char* title, const char* prompt, const char* initial, CmCString& out, bool masked)
{
    auto dialog = FRef<UCommonDialog>::adopt(new UCommonDialog(URect(150, 150, 500, 240), title));
    const Metrics m = metricsOf(dialog.get());
    UFrame* frame = addFieldFrame(dialog.get(), m);
    const URect r = singleFieldRect(frame, m);
    UTextEdit* field = masked ? new UPasswordDisplay(r, 1, "", prompt, 150) : new UTextEdit(r, 1, "", prompt, 150);
    field->setAlignment(1);
    if (initial)
        field->setText(initial);
    frame->addView(field);
    runBox(dialog.get(), field);
    if (!dialog->isAccepted())
        return false;
    field->leaveField(); // text still being typed belongs to the answer
    out.assign(textOf(field).c_str());
    return true;
}

bool UCommonDialog::askPassword(const char* title, const char* prompt, const char* initial, CmCString& out)
{
    return askText(title, prompt, initial, out, true);
}

bool UCommonDialog::askChoice(const char* title, const char* prompt, const char* initial, CmCString& out,
                              UStringListValue* choices)
{
    auto dialog = FRef<UCommonDialog>::adopt(new UCommonDialog(URect(150, 150, 500, 240), title));
    const Metrics m = metricsOf(dialog.get());
    auto menu = FRef<UMenu>::adopt(new UMenu(gNoTitleText.getText(), 0));
    if (choices) {
        const int32_t count = choices->getCount();
        for (int32_t i = 0; i < count; ++i) {
            choices->setValue(i);
            CmCString text;
            choices->getText(text);
            menu->addItem(text.getText());
        }
    }
    const int32_t top = (90 - m.m3 - m.m1 - m.m0) / 2;
    auto* box = new UComboBox(URect(m.m0, top, 350 - m.m0, top + m.m3), 0, prompt, menu.get());
    box->setAlignment(1);
    if (initial)
        box->setText(initial);
    dialog->addView(box);
    runBox(dialog.get(), box);
    if (!dialog->isAccepted())
        return false;
    if (UTextEdit* edit = box->getEdit())
        edit->leaveField();
    out.assign(textOf(box).c_str());
    return true;
}

bool UCommonDialog::askNameAndPassword(const char* title, const char* message, const char* initialName,
                                       const char* initialPassword, CmCString& outName, CmCString& outPassword)
{
    auto dialog = FRef<UCommonDialog>::adopt(new UCommonDialog(URect(150, 150, 500, 300), title));
    const Metrics m = metricsOf(dialog.get());
    dialog->setClientSize(UPoint(350, 3 * m.m3 + m.m1 + 7 * m.m0));
    UFrame* frame = addFieldFrame(dialog.get(), m);
    URect row(m.m0, 0, frame->getWidth() - m.m0, m.m3);
    if (message && *message)
        frame->addView(new ULabel(row, message, 1, 1));
    row.offset(0, m.m3 + m.m0);
    auto* name = new UTextEdit(row, 1, "", gCommonDialogsNameText.getText(), 150);
    name->setAlignment(1);
    if (initialName)
        name->setText(initialName);
    frame->addView(name);
    row.offset(0, m.m3 + m.m0);
    auto* password = new UPasswordDisplay(row, 1, "", gPasswordText.getText(), 150);
    password->setAlignment(1);
    if (initialPassword)
        password->setText(initialPassword);
    frame->addView(password);
    runBox(dialog.get(), name);
    if (!dialog->isAccepted())
        return false;
    name->leaveField();
    password->leaveField();
    outName.assign(textOf(name).c_str());
    outPassword.assign(textOf(password).c_str());
    return true;
}

bool UCommonDialog::askTextNative(UView* parent, const char* title, const char* prompt, CmCString& text)
{
    auto dialog = FRef<UCommonDialog>::adopt(new UCommonDialog(URect(150, 150, 450, 260), title));
    if (parent) {
        UPoint corner(0, 0);
        parent->localToScreen(corner);
        URect r = dialog->getSize();
        r.offset(corner.x + 20 - r.left, corner.y + 40 - r.top);
        dialog->setSize(r, false);
    }
    const Metrics m = metricsOf(dialog.get());
    UFrame* frame = addFieldFrame(dialog.get(), m);
    frame->addView(new ULabel(URect(m.m0, m.m0, frame->getWidth() - m.m0, m.m0 + m.m3), prompt ? prompt : "", 1, 0));
    const int32_t top = 2 * m.m0 + m.m3;
    auto* field = new UTextEdit(URect(m.m0, top, frame->getWidth() - m.m0, top + m.m3), 1, "", nullptr, 0);
    field->setAlignment(1);
    field->setText(text.getText() ? text.getText() : "");
    frame->addView(field);
    runBox(dialog.get(), field);
    if (!dialog->isAccepted())
        return false;
    field->leaveField();
    text.assign(textOf(field).c_str());
    return true;
}
