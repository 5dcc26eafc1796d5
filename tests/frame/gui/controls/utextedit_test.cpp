// Text displays and text edits: the value area and its margins, the click a display reports, and
// editing in a modal dialog through the real key path: typing, Return, Esc, paste, the length
// limit, stepping keys and passwords.
#include <string>

#include <gtest/gtest.h>

#include "frame/base/fmessage.h"
#include "frame/base/fmessenger.h"
#include "frame/gui/controls/uclipboard.h"
#include "frame/gui/controls/ukeycodeedit.h"
#include "frame/gui/controls/utextdisplay.h"
#include "frame/gui/controls/utextedit.h"
#include "frame/gui/core/ukeytable.h"
#include "frame/gui/core/umodaldialog.h"
#include "frame/values/ustringvalue.h"
#include "frame/values/uvalue.h"
#include "scripteddialog.h"

namespace {

std::string textOf(UTextDisplay& display)
{
    CmCString text;
    display.getText(text);
    return text.getText() ? text.getText() : "";
}

struct Receiver : CmObject {
    int32_t clicks = 0, tag = -1, updates = 0;
    int32_t handleMessage(FMessage& message) override
    {
        if (message.isName("TD Mouse Down")) {
            ++clicks;
            tag = message.getInt("Tag");
        }
        return 1;
    }
    void update(CmObject*, int32_t code) override { updates += code == 1; }
};

TEST(TextDisplay, ANamedDisplayGetsADefaultValueAreaAndMarginsAreLimited)
{
    struct Case {
        int32_t width;
        int32_t margin;
    };
    for (const Case c : {Case{150, 100}, Case{110, 90}}) {
        UTextDisplay display(URect(0, 0, c.width, 20), 0, nullptr, "Gain", -1);
        EXPECT_EQ(display.getMargin(), c.margin) << c.width;
        EXPECT_EQ(display.getAlignment(), UTextDisplay::kLeft);
        EXPECT_EQ(display.getClientRect().right, c.margin);
    }
    UTextDisplay display(URect(0, 0, 80, 20), 0, nullptr, nullptr, 0);
    display.setMargin(500);
    EXPECT_EQ(display.getMargin(), 80);

    UTextDisplay stretching(URect(0, 0, 150, 20), UTextDisplay::kStretch, nullptr, "Gain", -1);
    stretching.setSize(URect(0, 0, 180, 20), false);
    EXPECT_EQ(stretching.getClientRect().getWidth(), 130) << "the value area takes the extra width";
}

TEST(TextDisplay, ShowsItsOwnTextValueAndHidesADisabledValue)
{
    UTextDisplay display(URect(0, 0, 100, 20), 0, nullptr, nullptr, 0);
    EXPECT_EQ(textOf(display), "");
    EXPECT_TRUE(display.setText("hello"));
    EXPECT_EQ(textOf(display), "hello");
    display.getValueObject()->setEnabled(false);
    EXPECT_EQ(textOf(display), "") << "a disabled value shows nothing";
    EXPECT_FALSE(display.setText("other"));
    display.setStyle(UTextDisplay::kShowDisabled);
    EXPECT_EQ(textOf(display), "hello");
}

TEST(TextDisplay, AClickPostsOneMessageWithTheTagOnlyWhileEnabled)
{
    Receiver receiver;
    auto* value = new UIntValue(0, 10);
    value->setTarget(&receiver, 17);
    UTextDisplay display(URect(0, 0, 100, 20), 0, value, nullptr, 0);
    EXPECT_TRUE(display.onMouseDown(UPoint(5, 5)));
    FMessenger::dispatchMessages();
    EXPECT_EQ(receiver.clicks, 1);
    EXPECT_EQ(receiver.tag, 17);
    value->setEnabled(false);
    EXPECT_FALSE(display.onMouseDown(UPoint(5, 5)));
    FMessenger::dispatchMessages();
    EXPECT_EQ(receiver.clicks, 1);
    value->setTarget(nullptr, 0);
    value->release();
}

// A dialog with an integer field and a text field.
class TextEditDialog : public ScriptedDialogTest {
protected:
    TextEditDialog() : ScriptedDialogTest("TextEditApp") {}

    void SetUp() override
    {
        ScriptedDialogTest::SetUp();
        if (HasFatalFailure())
            return;
        number = new UIntValue(0, 1000);
        number->setValue(5);
        number->setStyle(2);
        words = new UStringValue("words");
        numberEdit = new UTextEdit(URect(10, 10, 110, 32), UTextDisplay::kStretch, number, nullptr, 0);
        wordsEdit = new UTextEdit(URect(10, 40, 210, 62), UTextDisplay::kStretch, words, nullptr, 0);
        dialog->addView(numberEdit);
        dialog->addView(wordsEdit);
        dialog->addOkCancelButtons(1, 2);
    }
    void TearDown() override
    {
        if (dialog)
            dialog->release();
        dialog = nullptr;
        if (number)
            number->release();
        if (words)
            words->release();
        ScriptedDialogTest::TearDown();
    }

    UIntValue* number = nullptr;
    UStringValue* words = nullptr;
    UTextEdit* numberEdit = nullptr;
    UTextEdit* wordsEdit = nullptr;
};

TEST_F(TextEditDialog, AClickOpensTheFieldTypingAndReturnCommitAndMoveOn)
{
    bool openedWithAllSelected = false;
    clickOn(numberEdit);
    step([&] {
        UNativeEdit* edit = numberEdit->getCell().getEdit();
        openedWithAllSelected = edit && edit->getSelectedText() == "5";
    });
    type("12");
    step([&] {
        EXPECT_EQ(number->getValue(), 5) << "nothing is committed while typing";
    });
    key(kReturn);
    step([&] {
        EXPECT_FALSE(numberEdit->getCell().isOpen());
        EXPECT_EQ(controller.getFocusView(), wordsEdit) << "Return moves to the next field of a dialog";
        EXPECT_TRUE(wordsEdit->getCell().isOpen());
    });
    finish();
    EXPECT_TRUE(openedWithAllSelected);
    EXPECT_EQ(number->getValue(), 12);
}

TEST_F(TextEditDialog, EscapeRestoresTheOldText)
{
    clickOn(wordsEdit);
    type("typed");
    key(kEscape);
    step([&] { EXPECT_EQ(std::string(words->getString().getText()), "words"); });
    clickOn(numberEdit);
    type("77");
    key(kEscape);
    finish();
    EXPECT_EQ(std::string(words->getString().getText()), "words");
    EXPECT_EQ(number->getValue(), 5);
    EXPECT_EQ(numberEdit->getCellText(), "5") << "the field shows the value's text again";
}

TEST_F(TextEditDialog, PasteTheLimitAndUpArrowWhileEditing)
{
    UClipboard::putText("pasted text");
    wordsEdit->setMaxLength(6);
    clickOn(wordsEdit);
    key('v', kControl);
    step([&] { EXPECT_EQ(wordsEdit->getCell().getText(), "pasted"); });
    type("z");
    key(kReturn);
    clickOn(numberEdit);
    key(kUp);
    step([&] {
        EXPECT_EQ(number->getValue(), 6) << "the value steps while the field is open";
        EXPECT_EQ(numberEdit->getCell().getText(), "6");
    });
    finish();
    EXPECT_EQ(std::string(words->getString().getText()), "pasted");
}

TEST_F(TextEditDialog, AVeryLongTextIsCommittedWhole)
{
    const std::string longText(400, 'q');
    clickOn(wordsEdit);
    step([&] { wordsEdit->getCell().getEdit()->setText(longText); });
    key(kReturn);
    finish();
    EXPECT_EQ(std::string(words->getString().getText()), longText);
}

TEST_F(TextEditDialog, APasswordIsMaskedWhenDrawnAndItsKeptCopyWiped)
{
    wordsEdit->setPassword(true);
    clickOn(wordsEdit);
    type("pw");
    key(kReturn);
    finish();
    EXPECT_EQ(std::string(words->getString().getText()), "pw");
    EXPECT_EQ(wordsEdit->getCellText(), "") << "the cell keeps no copy of a committed password";
    EXPECT_EQ(textOf(*wordsEdit), "pw") << "the value still reads it";
}

} // namespace

namespace {

class KeyCodeEditDialog : public ScriptedDialogTest {
protected:
    KeyCodeEditDialog() : ScriptedDialogTest("KeyCodeEditApp") {}
    static constexpr uint32_t kTab = 0xff09, kShiftKey = 0xffe1;
};

TEST_F(KeyCodeEditDialog, KeysAreCapturedAsTextWhileTabAndModifiersPass)
{
    auto* edit = new UKeyCodeEdit(URect(10, 10, 150, 32), UTextDisplay::kStretch, "", nullptr, 0);
    auto* other = new UTextEdit(URect(10, 40, 150, 62), UTextDisplay::kStretch, "x", nullptr, 0);
    dialog->addView(edit);
    dialog->addView(other);
    UKeyCode beforeOpen;
    step([&] {
        UKeyCode key;
        key.set('q', 0, 0);
        EXPECT_FALSE(edit->onKeyDown(key)) << "a closed field captures nothing";
        edit->getKeyCode(beforeOpen);
    });
    clickOn(edit);
    key('a', kShiftKey);
    std::string shifted;
    UKeyCode captured;
    step([&] {
        shifted = edit->getCell().getText();
        edit->getKeyCode(captured);
    });
    key(kTab, kControl);
    std::string withCtrl;
    step([&] { withCtrl = edit->getCell().getText(); });
    key(kTab);
    UView* focusAfterTab = nullptr;
    step([&] { focusAfterTab = controller.getFocusView(); });
    finish();
    EXPECT_TRUE(beforeOpen.isEmpty());
    UKeyCode shiftA;
    shiftA.set('A', 0, UKeyCode::kShift);
    EXPECT_EQ(shifted, shiftA.toText(true));
    EXPECT_EQ(captured.character, 'A');
    UKeyCode ctrlTab;
    ctrlTab.set(0, UKeys::kTab, UKeyCode::kCtrl);
    EXPECT_EQ(withCtrl, ctrlTab.toText(true)) << "shown with the translated names";
    EXPECT_EQ(focusAfterTab, other) << "plain Tab still moves the focus";
}

} // namespace
