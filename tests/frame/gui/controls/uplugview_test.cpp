// Plug-in editors without a display: the test module's parameters bound by name through the plug-in
// skin delegate, changes in both directions, its own view made for a template, and what the view
// passes on (sizes, idle ticks, wheel, keys).
#include <gtest/gtest.h>

#include <string>

#include "frame/base/fcast.h"
#include "frame/base/fmessage.h"
#include "frame/base/fmessageids.h"
#include "frame/base/fmodule.h"
#include "frame/base/fref.h"
#include "frame/gui/controls/uplugdialog.h"
#include "frame/gui/controls/uplugvalue.h"
#include "frame/gui/controls/uplugview.h"
#include "frame/gui/core/ukeycode.h"
#include "frame/gui/core/uscheme.h"
#include "frame/gui/core/viewtestsupport.h"
#include "frame/gui/skins/uiviewtemplate.h"
#include "frame/gui/skins/uplugskindelegate.h"
#include "frame/storage/fnpath.h"

namespace {

struct Dependent : CmObject {
    std::vector<int32_t> codes;
    void update(CmObject*, int32_t code) override { codes.push_back(code); }
};

class PlugEditor : public ::testing::Test {
protected:
    void SetUp() override
    {
        FRef<FNPath> path = FRef<FNPath>::adopt(new FNPath(OXBEAM_TEST_EDITOR, FPath::kFile));
        module = FRef<FModule>::adopt(new FModule(path.get()));
        CmPlugFactoryInterface* factory = module->getFactory();
        ASSERT_NE(factory, nullptr) << module->getLoadError().getText();
        takeLog = reinterpret_cast<const char* (*)()>(module->getProcAddress("TestEditorTakeLog"));
        change = reinterpret_cast<int (*)(const char*, int)>(module->getProcAddress("TestEditorChange"));
        ASSERT_TRUE(takeLog && change);
        CmPlugClassInfo info{};
        ASSERT_EQ(factory->getClassInfo(0, &info), cmresult::kOk);
        void* object = nullptr;
        ASSERT_EQ(factory->createInstance(info.cid, kCmEditorDescriptionIID.data(), &object), cmresult::kOk);
        auto* editor = static_cast<CmEditorDescriptionInterface*>(object);
        CmPlugControllerInterface* controller = nullptr;
        editor->getController("editor", &controller);
        editor->release();
        ASSERT_NE(controller, nullptr);
        module->retainInstance(nullptr); // the delegate gives it back
        delegate = new UPlugSkinDelegate(controller, module.get());
        controller->release();
        takeLog();
    }
    void TearDown() override
    {
        if (delegate)
            delegate->release();
    }

    FRef<FModule> module;
    UPlugSkinDelegate* delegate = nullptr;
    const char* (*takeLog)() = nullptr;
    int (*change)(const char*, int) = nullptr;
};

} // namespace

TEST_F(PlugEditor, ParametersAreBoundByNameAndChangeBothWays)
{
    UValue* gain = delegate->getValue("Gain");
    ASSERT_NE(gain, nullptr);
    EXPECT_EQ(delegate->getValue("Gain"), gain);
    EXPECT_STREQ(takeLog(), "find Gain;"); // asked once
    EXPECT_EQ(delegate->getValue("Unknown"), nullptr);
    EXPECT_EQ(gain->getMax(), 100);

    Dependent dependent;
    gain->setImmediateNotify(true);
    gain->addDependent(&dependent);
    gain->setValue(140); // clamped
    EXPECT_EQ(gain->getValue(), 100);
    EXPECT_STREQ(takeLog(), "set Gain 100;");
    gain->setValue(100); // the plug-in's own number: nobody hears
    EXPECT_STREQ(takeLog(), "");
    EXPECT_EQ(dependent.codes, (std::vector<int32_t>{1}));

    // The plug-in changes it itself and tells its listener.
    EXPECT_EQ(change("Gain", 42), 1);
    EXPECT_EQ(gain->getValue(), 42);
    EXPECT_EQ(dependent.codes, (std::vector<int32_t>{1, 1}));
    CmCString text;
    gain->getText(text);
    EXPECT_STREQ(text.getText(), "Gain 42");
    gain->removeDependent(&dependent);

    // The listener answers its own parameter by name only.
    auto* plugValue = static_cast<UPlugValue*>(gain);
    CmValueInterface* found = nullptr;
    EXPECT_EQ(plugValue->getListener()->findValue("Gain", &found), cmresult::kOk);
    EXPECT_EQ(found, plugValue->getPlugValue());
    EXPECT_EQ(plugValue->getListener()->findValue("gain", &found), cmresult::kFalse);
}

TEST_F(PlugEditor, TheViewPassesSizesTicksWheelAndKeys)
{
    EXPECT_TRUE(delegate->hasFlag("Scope"));
    EXPECT_FALSE(delegate->hasFlag("Other"));
    UIViewTemplate scope("Scope", nullptr);
    scope.setAttribute("rect", "10,20,200,100");
    scope.setAttribute("title", "Scope view");
    UIViewTemplate other("Other", nullptr);
    EXPECT_EQ(delegate->createView(&other, nullptr), nullptr);

    FRef<TestWindow> window = FRef<TestWindow>::adopt(new TestWindow(URect(0, 0, 400, 300)));
    auto* view = fCast<UPlugView>(delegate->createView(&scope, nullptr));
    ASSERT_NE(view, nullptr);
    EXPECT_STREQ(view->getName(), "Scope view");
    EXPECT_TRUE(view->getSize().isEqual(URect(10, 20, 210, 120)));
    window->addView(view);
    takeLog();

    FRef<FMessage> idle = FRef<FMessage>::adopt(new FMessage(FMessageId::kIdle));
    EXPECT_EQ(view->handleMessage(*idle), 1);
    FRef<FMessage> wheel = FRef<FMessage>::adopt(new FMessage("Wheel"));
    wheel->setInt("Distance", -3);
    EXPECT_EQ(view->handleMessage(*wheel), 1);
    FRef<FMessage> other1 = FRef<FMessage>::adopt(new FMessage(FMessageId::kMenuItem));
    EXPECT_EQ(view->handleMessage(*other1), 0);
    UKeyCode taken, passed;
    taken.character = 'x';
    passed.character = 'y';
    EXPECT_TRUE(view->onKeyDown(taken));
    EXPECT_FALSE(view->onKeyDown(passed)); // goes on to the next receiver
    EXPECT_STREQ(takeLog(), "idle;wheel -3;key x;key y;");

    // The child window reports its size: only a new one changes the view.
    view->childSized(200, 100);
    EXPECT_STREQ(takeLog(), "");
    view->childSized(150, 60);
    EXPECT_TRUE(view->getSize().isEqual(URect(10, 20, 160, 80)));
    EXPECT_STREQ(takeLog(), "size 150x60;");
    view->childMoved(30, 40);
    EXPECT_TRUE(view->getSize().isEqual(URect(30, 40, 180, 100)));

    // A copy holds the same plug-in view with a reference of its own.
    FRef<UPlugView> copy = FRef<UPlugView>::adopt(static_cast<UPlugView*>(view->clone()));
    EXPECT_EQ(copy->getPlugView(), view->getPlugView());
    EXPECT_FALSE(copy->hasChildWindow());
}

TEST(PlugDialog, FitsItsViewAndAnswersOkOrCancel)
{
    const int32_t m = UScheme::getDefaultScheme()->getMetric(0);
    bool answer = true;
    auto* content = new UView(URect(0, 0, 300, 200), "content");
    auto* dialog = new UPlugDialog(content, &answer, nullptr);
    EXPECT_TRUE(content->getSize().isEqual(URect(m, m, m + 300, m + 200)));
    const int32_t buttons = dialog->getScheme()->getMetric(1);
    EXPECT_EQ(dialog->getClientRect().getWidth(), 300 + 2 * m);
    EXPECT_EQ(dialog->getClientRect().getHeight(), 200 + buttons + 4 * m);

    FRef<UValue> button = FRef<UValue>::adopt(new UValue);
    button->setTag(-1);
    dialog->update(button.get(), 1);
    EXPECT_FALSE(answer);
    button->setTag(1);
    dialog->update(button.get(), 1);
    EXPECT_TRUE(answer);
    button->setTag(7); // another control: no answer
    answer = false;
    dialog->update(button.get(), 1);
    EXPECT_FALSE(answer);
    dialog->release();
}
