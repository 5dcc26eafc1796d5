// The name dialog of window layouts: the modal run, typing, the two buttons and the queued answers.
#include "frame/gui/core/unewlayoutdialog.h"

#include <deque>

#include "frame/base/fclass.h"
#include "frame/gui/core/uctrler.h"
#include "frame/gui/core/udrawport.h"
#include "frame/gui/core/ukeycode.h"

OX_UNREGISTERED_CLASS(UNewLayoutDialog)

namespace {
struct Answer {
    bool accepted;
    bool hasName;
    std::string name;
};
std::deque<Answer>& answers()
{
    static std::deque<Answer> queue;
    return queue;
}

constexpr int32_t kWidth = 350, kHeight = 90;
constexpr uint8_t kBackspace = 1, kReturn = 4, kEscape = 6, kEnter = 19;
} // namespace

UNewLayoutDialog::UNewLayoutDialog(const char* title, const std::string& name)
    : UDialogWindow(URect(150, 150, 150 + kWidth, 150 + kHeight), title), text_(name)
{
    updateSize();
    updateClientRect();
}

void UNewLayoutDialog::queueAnswer(bool accepted, const char* name)
{
    answers().push_back({accepted, name != nullptr, name ? name : ""});
}

void UNewLayoutDialog::clearAnswers() { answers().clear(); }

bool UNewLayoutDialog::ask(const char* title, std::string& name)
{
    if (!answers().empty()) {
        const Answer answer = answers().front();
        answers().pop_front();
        if (answer.accepted && answer.hasName)
            name = answer.name;
        return answer.accepted;
    }
    UController* controller = UController::get();
    if (!controller || !controller->getMessageSource())
        return false; // nobody to ask: as if cancelled
    auto* dialog = new UNewLayoutDialog(title, name);
    controller->runModal(dialog);
    const bool accepted = dialog->isAccepted();
    if (accepted)
        name = dialog->getText();
    dialog->close(); // releases the reference made here
    return accepted;
}

void UNewLayoutDialog::finish(int32_t result)
{
    if (result != 1 && result != -1)
        return; // other values are not the buttons'
    accepted_ = result == 1;
    if (UController* controller = UController::get())
        controller->endModal(this);
}

bool UNewLayoutDialog::onKeyDown(const UKeyCode& key)
{
    if (key.code == kReturn || key.code == kEnter) {
        finish(1);
    } else if (key.code == kEscape) {
        finish(-1);
    } else if (key.code == kBackspace) {
        // Whole characters go: continuation bytes first, then the lead byte.
        while (!text_.empty() && (static_cast<uint8_t>(text_.back()) & 0xC0) == 0x80)
            text_.pop_back();
        if (!text_.empty())
            text_.pop_back();
    } else if (key.code == 0 && key.character >= 0x20 && key.character < 0x7F &&
               !(key.modifiers & (UKeyCode::kCtrl | UKeyCode::kAlt | UKeyCode::kMeta))) {
        text_.push_back(static_cast<char>(key.character));
    } else {
        return false;
    }
    URect all;
    invalidate(getBounds(all));
    return true;
}

URect UNewLayoutDialog::okButton() { return URect(kWidth - 170, kHeight - 28, kWidth - 90, kHeight - 6); }
URect UNewLayoutDialog::cancelButton() { return URect(kWidth - 84, kHeight - 28, kWidth - 4, kHeight - 6); }

void UNewLayoutDialog::onDialogMouseDown(const UPoint& where)
{
    if (okButton().pointInside(where))
        finish(1);
    else if (cancelButton().pointInside(where))
        finish(-1);
}

bool UNewLayoutDialog::drawWindow(const URect& update)
{
    UDialogWindow::drawWindow(update);
    UDrawPort port(this);
    port.setPen(0); // black text and lines
    port.drawText("Layout Name", URect(8, 14, 150, 34), 0x1, 0);
    const URect field(150, 12, kWidth - 8, 36);
    port.setBrush(UBrush(1));
    port.fillRect(field);
    port.frameRect(field);
    port.drawText(text_.c_str(), field, 0x1, 3);
    drawButton(port, okButton(), "OK");
    drawButton(port, cancelButton(), "Cancel");
    return true;
}
