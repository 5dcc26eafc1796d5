// On a real X server (Xvfb): text copied from a text view and text selected in an edit field are
// read by another program (xclip) from the clipboard and the primary selection, another program's
// clipboard text is pasted, and a dialog with a value box, its popup slider, an edit field and an
// alert is shown and its screenshot written as PNG for a person to look at.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <future>
#include <string>

#include "frame/base/fdefaultpool.h"
#include "frame/base/fmessage.h"
#include "frame/gui/controls/ualert.h"
#include "frame/gui/controls/uclipboard.h"
#include "frame/gui/controls/upopupslider.h"
#include "frame/gui/controls/utextedit.h"
#include "frame/gui/controls/utextview.h"
#include "frame/gui/controls/uvaluebox.h"
#include "frame/gui/core/uctrler.h"
#include "frame/gui/core/udesktop.h"
#include "frame/gui/core/udocwindow.h"
#include "frame/gui/core/uframewindow.h"
#include "frame/gui/core/ulayerqueue.h"
#include "frame/gui/core/umodaldialog.h"
#include "frame/values/uvalue.h"
#include "platform/registry/registry.h"
#include "platform/window/windowsystem.h"
#include "support/missingtool.h"
#include "support/x11clipboardtest.h"
#include "support/xtestsupport.h"

namespace {

class TextControls : public xtest::X11ClipboardTest {
protected:
    TextControls() : X11ClipboardTest("Text Control Tests", "OxbeamXText") {}
};

TEST_F(TextControls, CopiedAndSelectedTextsReachOtherProgramsAndTheirsReachUs)
{
    auto* window = new UDocWindow(URect(10, 10, 420, 200), UWindow::kResizable, "Texts");
    const char* message = "Copied from a text view: äöü and a second line\nwith more words";
    auto* view = new UTextView(URect(8, 8, 300, 60), message, 1);
    window->addView(view);
    window->show();
    run(100);

    FMessage chosen(1002);
    chosen.setInt("Tag", UTextView::kCopyTag);
    EXPECT_EQ(view->handleMessage(chosen), 1);
    EXPECT_EQ(readWithXclip("clipboard"), message);

    UNativeEdit edit(URect(0, 0, 200, 16), "select me please", UNativeEdit::kAlignLeft, false);
    edit.setSelection(7, 9);
    EXPECT_EQ(readWithXclip("primary"), "me");

    UNativeEdit password(URect(0, 0, 200, 16), "hidden", UNativeEdit::kAlignLeft, true);
    password.setSelection(0, -1);
    EXPECT_EQ(readWithXclip("primary"), "me") << "a password never becomes the selection";

    // xclip -i keeps serving the text from a process of its own; the loop must not be blocked.
    ASSERT_EQ(std::system("printf 'from another program' | xclip -i -selection clipboard"), 0);
    std::string pasted;
    for (int i = 0; i < 50 && pasted.empty(); ++i) {
        run(20);
        UClipboard::getText(pasted);
    }
    EXPECT_EQ(pasted, "from another program");
}

TEST_F(TextControls, ADialogWithAValueBoxAnEditFieldAndAnAlert)
{
    auto* dialog = new UModalDialog(URect(40, 40, 420, 240), 0, "Text controls");
    auto* gain = new UValueBox(URect(16, 16, 100, 38), UTextDisplay::kFramed | UValueBox::kValueBar, 40, 0, 100,
                               "Gain", -1);
    gain->getValueObject()->setImmediateNotify(true);
    dialog->addView(gain);
    auto* name = new UTextEdit(URect(16, 60, 216, 82), UTextDisplay::kFramed | UTextDisplay::kStretch,
                               "Track name", nullptr, 0);
    dialog->addView(name);
    auto* led = new UTextDisplay(URect(230, 60, 340, 82), UTextDisplay::kLed | UTextDisplay::kFramed, nullptr,
                                 nullptr, 0);
    UFont ledFont(led->getOwnFont());
    ledFont.setColor(UColor(0x40FF40u)); // a skin gives the LED look its colours
    led->setFont(ledFont);
    led->setText("-6.0");
    led->setUnitText("dB");
    dialog->addView(led);
    auto* wrapped = new UTextView(URect(16, 100, 340, 140),
                                  "A text view wraps its text into the lines that fit its width, word by word.", 1);
    dialog->addView(wrapped);
    dialog->addOkCancelButtons(1, 2);
    dialog->show();
    run(100);
    controller.setFocusView(name);
    name->setSelection(6, -1);
    run(100);
    EXPECT_TRUE(name->getCell().isOpen());

    int32_t result = 0;
    bool doNotShow = false;
    auto* alert = new UAlert(&result, "The file could not be saved.\nTry another folder?", "Retry", "Cancel", nullptr,
                             &doNotShow);
    // Shown without its modal run, below the dialog, to be looked at beside it.
    UPoint place;
    dialog->getPosition(place);
    alert->setPosition(UPoint(place.x + 60, place.y + dialog->getSize().getHeight() + 10));
    static_cast<UWindow*>(alert)->show();
    // The popup slider as a value box opens it, beside the box (not tracked here).
    UPoint anchor(gain->getClientRect().getWidth() + 10, -20);
    gain->localToScreen(anchor);
    auto* popup = new UPopupSlider(anchor, gain->getValueObject(), "Gain", UPopupSlider::kVertical);
    popup->show();
    run(300);

    auto shot = system->readPixels(frame.getFrameWindow());
    ASSERT_TRUE(shot);
    const auto png = xtest::outputFolder() / "text-controls.png";
    EXPECT_TRUE(shot->writePng(png.c_str()));
    EXPECT_GT(std::filesystem::file_size(png), 1000u);
    // Each control drew itself: the value box its number, the LED its green digits, the field and
    // the text view their text.
    EXPECT_TRUE(showsDrawing(*gain));
    EXPECT_TRUE(showsColour(*led, 0x40FF40u, 8, 0x30)) << "the LED's green digits";
    EXPECT_TRUE(showsDrawing(*name));
    EXPECT_TRUE(showsDrawing(*wrapped));
    popup->close();
    alert->close();
    dialog->close();
    run(50);
    alert->release(); // modal dialogs stay after closing: their maker lets them go
    dialog->release();
}

} // namespace
