// The dialog controller: a template's content in a modal dialog with the buttons it asks for, the
// default button, closing from the values' changes; the search by tag; the breathing routine's pace.
#include <gtest/gtest.h>

#include "dialogtestsupport.h"
#include "frame/base/fref.h"
#include "frame/gui/core/ucontrol.h"
#include "frame/gui/core/udesktop.h"
#include "frame/gui/core/unestedloop.h"
#include "frame/gui/skins/udialogcontroller.h"
#include "frame/gui/skins/uiviewtemplate.h"
#include "frame/gui/skins/uiwizard.h"
#include "frame/values/uvalue.h"
#include "scriptedloop.h"

namespace {
// A dialog with one content control bound to "Level" (tag 5); it closes on OK and Cancel.
struct LevelDialog : UDialogController {
    FRef<UIntValue> level = FRef<UIntValue>::adopt(new UIntValue(0, 10));
    int32_t focusId = 1;
    int32_t answer = 0;
    std::function<void(LevelDialog&)> whileRunning;

    explicit LevelDialog(const char* name) : UDialogController(name) { level->setTarget(this, 5); }
    UValue* onButton(const char* name, int32_t) override { return name && std::string(name) == "Level" ? level.get() : nullptr; }
    int32_t getFocusControlID() override { return focusId; }
    void update(CmObject* sender, int32_t) override
    {
        auto* value = static_cast<UValue*>(sender);
        if ((value->getTag() == 1 || value->getTag() == -1) && value->getValue() != 0) {
            answer = value->getTag();
            closeDialog();
        }
    }
};

void addTemplate(const char* name, const char* buttons, const char* help)
{
    auto* t = new UIViewTemplate(name, [](USkinDelegate* delegate) -> UView* {
        auto* content = new UView(URect(10, 10, 110, 60), "content");
        auto* control = new UControl(URect(0, 0, 50, 20), "Level", delegate->getValue("Level"));
        content->addView(control);
        return content;
    });
    if (buttons)
        t->setAttribute("buttons", buttons);
    if (help)
        t->setAttribute("help", help);
    UIWizard::getInstance()->getDescription()->addTemplate(t);
}

class DialogControllerTest : public SkinnedDialogTest {};
} // namespace

TEST_F(DialogControllerTest, TemplateGetsItsButtonsRoomAndDefault)
{
    struct Case {
        const char* buttons;
        const char* help;
        int32_t focusId;
        UPoint client;
        int32_t defaultTag; // 0: none
    };
    const Case cases[] = {
        // Content to 110 x 60 plus the margin of 8; three buttons need 3 x 80 + 4 x 8 = 272 and 22 + 16 more height.
        {"ok, cancel", "topic", 1, UPoint(272, 106), 1},
        {"ok", nullptr, 1, UPoint(118, 106), 1},
        {"ok+cancel", nullptr, 5, UPoint(184, 106), 5},
        {"ok", nullptr, -1, UPoint(118, 106), 1},
        {nullptr, nullptr, 5, UPoint(118, 68), 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.buttons ? c.buttons : "none");
        addTemplate("LevelDialog", c.buttons, c.help);
        FRef<LevelDialog> dialog = FRef<LevelDialog>::adopt(new LevelDialog("LevelDialog"));
        dialog->focusId = c.focusId;
        UPoint client, place, centred;
        int32_t defaultTag = 0;
        std::string title;
        step([&] {
            UModalDialog* running = dialog->getDialog();
            ASSERT_NE(running, nullptr);
            running->getClientSize(client);
            running->getPosition(place);
            URect frame(running->getSize());
            if (UDesktop* desktop = UDesktop::get())
                desktop->centerRect(frame);
            centred = frame.getTopLeft();
            if (UControl* button = running->getDefaultButton())
                defaultTag = button->getTag();
            title = running->getName() ? running->getName() : "";
            // The OK value, or the content's own, ends the run.
            if (UControl* ok = UControl::findByTag(running, 1))
                ok->getValueObject()->setUserValue(1);
            else
                dialog->closeDialog();
        });
        dialog->runDialog(0, nullptr);
        EXPECT_EQ(dialog->getDialog(), nullptr);
        EXPECT_EQ(client.x, c.client.x);
        EXPECT_EQ(client.y, c.client.y);
        EXPECT_EQ(defaultTag, c.defaultTag);
        // Centred with its final size, not with the empty one it was made with.
        EXPECT_EQ(place.x, centred.x);
        EXPECT_EQ(place.y, centred.y);
        EXPECT_EQ(title, "LevelDialog");
        dialog->closeDialog(); // after the run: nothing
    }
}

TEST_F(DialogControllerTest, MissingTemplateRunsAnEmptyDialogAndNoNameRunsNone)
{
    FRef<LevelDialog> missing = FRef<LevelDialog>::adopt(new LevelDialog("NoSuchTemplate"));
    int32_t children = -1;
    step([&] {
        children = missing->getDialog()->getViewCount();
        missing->closeDialog();
    });
    missing->runDialog(0, "Given title");
    EXPECT_EQ(children, 0);

    FRef<LevelDialog> unnamed = FRef<LevelDialog>::adopt(new LevelDialog(nullptr));
    unnamed->runDialog(0, nullptr);
    EXPECT_EQ(unnamed->getDialog(), nullptr);
}

TEST(DialogControllerSearch, FindsTheFirstControlDepthFirstAViewBeforeItsChildren)
{
    FRef<UView> root = FRef<UView>::adopt(new UView(URect(0, 0, 100, 100), "root"));
    auto tagged = [](const char* name, int32_t tag) {
        auto* control = new UControl(URect(0, 0, 10, 10), name, 0, 0, 1);
        control->setTag(tag);
        return control;
    };
    auto* group = new UView(URect(0, 0, 50, 50), "group");
    group->addView(tagged("inner9", 9));
    auto* outer = tagged("outer4", 4);
    outer->addView(tagged("inner4", 4));
    root->addView(group);
    root->addView(tagged("later9", 9));
    root->addView(outer);
    EXPECT_STREQ(UControl::findByTag(root.get(), 9)->getName(), "inner9");
    EXPECT_STREQ(UControl::findByTag(root.get(), 4)->getName(), "outer4");
    EXPECT_EQ(UControl::findByTag(root.get(), 77), nullptr);
}

TEST(ProcessUIEvents, TakesAMessageEvery250MillisecondsAndFlushesEvery30)
{
    ScriptedLoop loop;
    loop.tickStep = 0; // only the test moves the clock
    processUIEvents(); // the pace starts from the last message taken here
    const int32_t messages = loop.messages;
    struct Pass {
        int32_t advance, messages, flushes;
    };
    // Each pass: ticks moved on, then the messages and flushes counted since the start.
    const Pass passes[] = {{10, 0, 1}, {10, 0, 1}, {25, 0, 2}, {20, 0, 2}, {200, 1, 2}, {5, 1, 3}};
    const int32_t flushes = loop.flushes;
    for (const Pass& p : passes) {
        loop.ticks += p.advance;
        processUIEvents();
        EXPECT_EQ(loop.messages - messages, p.messages) << p.advance;
        EXPECT_EQ(loop.flushes - flushes, p.flushes) << p.advance;
    }
    // A count behind the last one (it wrapped round) is taken as long overdue.
    loop.ticks -= 1000;
    processUIEvents();
    EXPECT_EQ(loop.messages - messages, 2);
}
