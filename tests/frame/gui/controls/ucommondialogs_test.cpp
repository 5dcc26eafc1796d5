// The common question boxes run modally: each answers what was typed when "OK" ends it and leaves
// the caller's strings alone when "Cancel" does.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "collect/cmlinkedlist.h"
#include "frame/base/cmcstring.h"
#include "frame/base/fref.h"
#include "frame/gui/skinned/ucommondialogs.h"
#include "frame/gui/controls/udialogcontrol.h"
#include "frame/gui/controls/utextedit.h"
#include "frame/gui/controls/uvaluebox.h"
#include "frame/gui/core/umenu.h"
#include "frame/gui/core/umenuitem.h"
#include "frame/gui/skinned/ucombobox.h"
#include "frame/values/ustringvalue.h"
#include "frame/values/uvalue.h"
#include "scripteddialog.h"

namespace {
class CommonDialogTest : public ScriptedDialogTest {
protected:
    CommonDialogTest() : ScriptedDialogTest("Common Dialog Tests") {}

    template <typename T>
    static std::vector<T*> views(const char* className)
    {
        std::vector<T*> out;
        UCommonDialog* d = UCommonDialog::getRunning();
        if (!d)
            return out;
        CmLinkedList found;
        d->collectViews(className, found);
        for (int32_t i = 0; i < found.getCount(); ++i)
            out.push_back(static_cast<T*>(found.at(i)));
        return out;
    }
    static void press(int32_t tag)
    {
        for (UTextButton* b : views<UTextButton>("UTextButton"))
            if (b->getTag() == tag)
                b->getValueObject()->setUserValue(1);
    }
    // Types the texts into the text fields in order, then presses the button.
    void answer(std::vector<std::string> texts, int32_t tag)
    {
        step([texts, tag] {
            auto fields = views<UTextEdit>("UTextEdit");
            for (size_t i = 0; i < texts.size() && i < fields.size(); ++i)
                fields[i]->setText(texts[i].c_str());
            press(tag);
        });
    }
};
} // namespace

TEST_F(CommonDialogTest, TextAndPasswordBoxesAnswerOkAndLeaveTheStringOnCancel)
{
    for (bool masked : {false, true}) {
        CmCString out("before");
        answer({"typed"}, UCommonDialog::kCancelTag);
        EXPECT_FALSE(UCommonDialog::askText("Title", "Prompt", "initial", out, masked));
        EXPECT_STREQ(out.getText(), "before");
        std::string drawnAs;
        step([&] {
            auto fields = views<UTextEdit>("UTextEdit");
            ASSERT_EQ(fields.size(), 1u);
            fields[0]->setText("secret");
            if (auto* p = dynamic_cast<UPasswordDisplay*>(fields[0])) {
                p->setStyle(p->getStyle() | UPasswordDisplay::kMaskText);
                CmCString shown;
                p->getText(shown);
                drawnAs = shown.getText();
                p->setStyle(p->getStyle() & ~UPasswordDisplay::kMaskText);
            }
            press(UCommonDialog::kOkTag);
        });
        EXPECT_TRUE(UCommonDialog::askText("Title", "Prompt", nullptr, out, masked));
        EXPECT_STREQ(out.getText(), "secret"); // the clear text, also from a password box
        EXPECT_EQ(drawnAs, masked ? "******" : "");
    }
}

TEST_F(CommonDialogTest, NumberBoxAnswersTheNumberOrZero)
{
    step([] {
        auto boxes = views<UValueBox>("UValueBox");
        ASSERT_EQ(boxes.size(), 1u);
        boxes[0]->getValueObject()->setValue(42);
        press(UCommonDialog::kOkTag);
    });
    EXPECT_EQ(UCommonDialog::askNumber("Title", "Count", 7, 0, 100), 42);
    step([] { press(UCommonDialog::kCancelTag); });
    EXPECT_EQ(UCommonDialog::askNumber("Title", "Count", 7, 0, 100), 0);
}

TEST_F(CommonDialogTest, ChoiceBoxOffersTheChoicesAndTakesAnyTypedText)
{
    const char* texts[] = {"Left", "Centre", "Right", nullptr};
    auto choices = FRef<UStringListValue>::adopt(new UStringListValue(texts));
    std::vector<std::string> offered;
    step([&] {
        auto boxes = views<UComboBox>("UComboBox");
        ASSERT_EQ(boxes.size(), 1u);
        UMenu* menu = boxes[0]->getMenu();
        for (int32_t i = 0; i < menu->countItems(); ++i)
            offered.push_back(menu->getItem(i)->getText().getText());
        boxes[0]->setText("Somewhere");
        press(UCommonDialog::kOkTag);
    });
    CmCString out;
    EXPECT_TRUE(UCommonDialog::askChoice("Title", "Where", "Left", out, choices.get()));
    EXPECT_EQ(offered, (std::vector<std::string>{"Left", "Centre", "Right"}));
    EXPECT_STREQ(out.getText(), "Somewhere");

    CmCString untouched("kept");
    step([] { press(UCommonDialog::kCancelTag); });
    EXPECT_FALSE(UCommonDialog::askChoice("Title", "Where", nullptr, untouched, nullptr));
    EXPECT_STREQ(untouched.getText(), "kept");
}

TEST_F(CommonDialogTest, NameAndPasswordBoxAnswersBothOrNeither)
{
    CmCString name("n"), password("p");
    answer({"alice", "pw"}, UCommonDialog::kCancelTag);
    EXPECT_FALSE(UCommonDialog::askNameAndPassword("Login", nullptr, nullptr, nullptr, name, password));
    EXPECT_STREQ(name.getText(), "n");
    EXPECT_STREQ(password.getText(), "p");
    answer({"alice", "pw"}, UCommonDialog::kOkTag);
    EXPECT_TRUE(UCommonDialog::askNameAndPassword("Login", "Server asks", "bob", "old", name, password));
    EXPECT_STREQ(name.getText(), "alice");
    EXPECT_STREQ(password.getText(), "pw");
}

TEST_F(CommonDialogTest, NativeTextBoxKeepsLongTextsWhole)
{
    // No fixed buffer: a text longer than the old 254 characters comes back whole.
    const std::string longText(300, 'x');
    CmCString text("start");
    answer({longText}, UCommonDialog::kOkTag);
    EXPECT_TRUE(UCommonDialog::askTextNative(nullptr, "Name", "New name:", text));
    EXPECT_EQ(std::string(text.getText()), longText);
    answer({"other"}, UCommonDialog::kCancelTag);
    EXPECT_FALSE(UCommonDialog::askTextNative(nullptr, "Name", "New name:", text));
    EXPECT_EQ(std::string(text.getText()), longText);
}
