// A skin template run as a modal dialog on the headless window layer, driven by a script: it shows
// the template's controls bound to the delegate, takes the template's outline, and returns once
// closed.
#include <gtest/gtest.h>

#include "frame/gui/controls/scripteddialog.h"
#include "frame/gui/core/udesktop.h"
#include "frame/gui/core/uscheme.h"
#include "frame/gui/core/uwindow.h"
#include "frame/gui/core/udialog.h"
#include "frame/gui/skins/uidescription.h"
#include "frame/gui/skins/uiwizard.h"
#include "kindsskin.h"

namespace {

class TemplateDialog : public ScriptedDialogTest {
protected:
    TemplateDialog() : ScriptedDialogTest("Template Dialog Tests") {}

    void TearDown() override
    {
        UIWizard::getInstance()->setDescription(nullptr);
        UScheme::getDefaultScheme()->resetToSystem();
        ScriptedDialogTest::TearDown();
    }
};

UView* findOfClass(UView* in, const char* className)
{
    return in->findView([](UView* view, void* name) { return view->isKindOf(static_cast<const char*>(name)); },
                        const_cast<char*>(className));
}

TEST_F(TemplateDialog, RunsTheTemplateModallyUntilClosed)
{
    skintest::ScratchFolder folder;
    skintest::writeKindsSkin(folder.path);
    UIWizard* wizard = UIWizard::getInstance();
    ASSERT_TRUE(wizard->loadDescription((folder.path / "skin.xml").c_str())) << wizard->getErrorText();
    skintest::ValueDelegate delegate;

    UWindow* shown = nullptr;
    bool wasModal = false;
    step([&] { wasModal = UDesktop::get()->getFrontModalWindow() == shown; });
    // A click on the check box ticks the delegate's value.
    step([&] {
        UView* box = findOfClass(shown, "UCheckBoxBase");
        ASSERT_NE(box, nullptr);
        UPoint p(box->getSize().left + 6, box->getSize().top + box->getHeight() / 2);
        box->getParent()->localToScreen(p);
        system->headless()->click(p.x, p.y);
    });
    step([] {});
    step([&] { shown->onCloseRequest(); });
    const bool ran = wizard->runTemplateDialog("Ask", &delegate, 0, "Ask", -1, [&](UWindow* dialog) {
        shown = dialog;
        EXPECT_STREQ(dialog->getName(), "Ask");
        // The outline of the template's shape, and the controls inside the margin.
        EXPECT_EQ(dialog->getShape(), wizard->getDescription()->getShape("badge"));
        const URect size = dialog->getSize();
        EXPECT_GE(size.right - size.left, 60 + UScheme::getDefaultScheme()->getMetric(0));
    });
    EXPECT_TRUE(ran);
    EXPECT_TRUE(wasModal);
    EXPECT_EQ(delegate.values["Agree"]->getValue(), 100); // on is the value's maximum
    EXPECT_FALSE(wizard->runTemplateDialog("NoSuchTemplate", &delegate, 0, "None", -1));
}

TEST_F(TemplateDialog, ChangingTheTemplateKeepsTheWindowsPlaceAndSize)
{
    skintest::ScratchFolder folder;
    skintest::writeKindsSkin(folder.path);
    UIWizard* wizard = UIWizard::getInstance();
    ASSERT_TRUE(wizard->loadDescription((folder.path / "skin.xml").c_str())) << wizard->getErrorText();
    skintest::ValueDelegate delegate;
    UView* base = wizard->createView("Dock:Wide", &delegate, nullptr);
    ASSERT_NE(base, nullptr);
    auto* window = new UDialog(URect(50, 60, 450, 260), 0x20, "Dock");
    window->addView(base);
    window->show();
    drain();
    ASSERT_TRUE(window->setPosition(UPoint(120, 90)));
    drain();
    UPoint before;
    window->getPosition(before);
    const URect sizeBefore = window->getSize();

    EXPECT_TRUE(wizard->changeTemplate(base, wizard->getDescription()->findTemplate("Dock:Tall"), &delegate));
    drain();
    UPoint after;
    window->getPosition(after);
    EXPECT_EQ(after.x, before.x);
    EXPECT_EQ(after.y, before.y);
    EXPECT_EQ(window->getSize(), sizeBefore);
    EXPECT_EQ(base->getSize(), URect(0, 0, 160, 260));
    window->close();
    drain();
}

} // namespace
