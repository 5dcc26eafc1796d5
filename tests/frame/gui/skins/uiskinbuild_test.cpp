// Building views from the test skin: every registered control kind bound to its value, missing
// classes and templates answered with no view, template families, and writing the description
// back as text that xmllint accepts and that reads back the same.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "frame/base/fmessage.h"
#include "frame/gui/core/ucontrol.h"
#include "frame/gui/core/uscheme.h"
#include "frame/gui/core/uview.h"
#include "frame/gui/skins/uidescription.h"
#include "frame/gui/skins/uielement.h"
#include "frame/gui/skins/uiviewtemplate.h"
#include "frame/gui/skins/uiwizard.h"
#include "support/missingtool.h"
#include "testskin.h"

namespace {

// The first view below `in` that is of the class.
UView* skinBuildFindOfClass(UView* in, const char* className)
{
    return in->findView([](UView* view, void* name) { return view->isKindOf(static_cast<const char*>(name)); },
                        const_cast<char*>(className));
}

class SkinBuild : public ::testing::Test {
protected:
    skintest::ScratchFolder folder;
    UIWizard* wizard = UIWizard::getInstance();
    skintest::ValueDelegate delegate;

    void SetUp() override
    {
        skintest::writeSkin(folder.path);
        ASSERT_TRUE(wizard->loadDescription((folder.path / "skin.xml").c_str())) << wizard->getErrorText();
    }
    void TearDown() override
    {
        wizard->setDescription(nullptr);
        UScheme::getDefaultScheme()->resetToSystem();
    }
};

TEST_F(SkinBuild, EveryRegisteredKindIsBuiltAndBoundAndMissingClassesGiveNoView)
{
    UIViewTemplate* all = wizard->getDescription()->findTemplate("AllKinds");
    ASSERT_NE(all, nullptr);
    // A class nobody registered makes no view, and nothing breaks.
    const char* missing[] = {"control:Lost"};
    int32_t built = 0;
    for (UIElement* child : all->getChildren()) {
        auto* element = static_cast<UIViewTemplate*>(child);
        std::string kind = UIElement::getTagName(element->getType());
        if (std::strcmp(element->getName(), "Lost") == 0)
            kind += ":Lost";
        const bool isMissing = std::find_if(std::begin(missing), std::end(missing), [&](const char* m) { return kind == m; }) !=
                               std::end(missing);
        UView* view = wizard->createControl(nullptr, element, &delegate);
        EXPECT_EQ(view == nullptr, isMissing) << kind;
        if (!view)
            continue;
        ++built;
        if (auto* control = fCast<UControl>(view); control && *element->getName() && element->getType() != UIElement::kView) {
            EXPECT_EQ(control->getValueObject(), delegate.values[element->getName()].get()) << kind;
        }
        view->release();
    }
    EXPECT_EQ(built, 31);
    EXPECT_EQ(wizard->createView("NoSuchTemplate", &delegate, nullptr), nullptr);
}

TEST_F(SkinBuild, ATemplateBuildsItsTreeWithLayoutsAndVariants)
{
    UView* mixer = wizard->createView("Mixer", &delegate, nullptr);
    ASSERT_NE(mixer, nullptr);
    // The background image holds the controls and gives the template its size.
    EXPECT_EQ(mixer->getSize(), URect(0, 0, 260, 200));
    ASSERT_EQ(mixer->getViewCount(), 1);
    UView* image = mixer->getFirstView();
    EXPECT_TRUE(image->isKindOf("UImage"));
    // Label, two sliders, two knobs (one with its cursor area), the switch and the row: the
    // variant fails.
    EXPECT_EQ(image->getViewCount(), 8);
    EXPECT_NE(skinBuildFindOfClass(image, "UCursorView"), nullptr);
    auto* level = fCast<UControl>(skinBuildFindOfClass(image, "USlider"));
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(level->getValueObject(), delegate.values["Level"].get());
    UView* drive = skinBuildFindOfClass(image, "UAnimatedKnob");
    ASSERT_NE(drive, nullptr);
    EXPECT_EQ(drive->getSize(), URect(164, 40, 204, 80));
    mixer->release();

    delegate.flags["Wide"] = true;
    mixer = wizard->createView("Mixer", &delegate, nullptr);
    EXPECT_EQ(mixer->getFirstView()->getViewCount(), 9);

    // A base view is rebuilt in place from another template of its family.
    wizard->registerBaseView(mixer, "Mixer", &delegate);
    UView* panel = wizard->createView("Panel:Small", &delegate, nullptr);
    wizard->registerBaseView(panel, "Panel:Small", &delegate);
    FMessage change("ChangeTemplate");
    change.setObject("BaseView", panel, false);
    change.setInt("Selection", 1);
    EXPECT_EQ(wizard->handleMessage(change), 1);
    EXPECT_EQ(panel->getSize(), URect(0, 0, 200, 100));
    change.setInt("Selection", 5);
    EXPECT_EQ(wizard->handleMessage(change), 1);
    EXPECT_EQ(panel->getSize(), URect(0, 0, 200, 100));
    // Reloading reads the files again and rebuilds what is registered.
    ASSERT_TRUE(wizard->reloadDescription());
    EXPECT_EQ(panel->getSize(), URect(0, 0, 200, 100));
    EXPECT_EQ(mixer->getFirstView()->getViewCount(), 9);
    wizard->unregisterBaseView(panel);
    wizard->unregisterBaseView(mixer);
    panel->release();
    mixer->release();
}

TEST_F(SkinBuild, WrittenTextPassesXmllintAndReadsBackTheSame)
{
    UIDescription* d = wizard->getDescription();
    const std::string text = d->writeXml();
    const auto path = folder.path / "written.xml";
    ASSERT_TRUE(d->saveXml(path.c_str()));
    EXPECT_FALSE(std::filesystem::exists(path.string() + ".writing"));
    if (std::system("command -v xmllint > /dev/null") != 0)
        SKIP_FOR_MISSING_TOOL() << "xmllint is not installed (scripts/deps installs it)";
    EXPECT_EQ(std::system(("xmllint --noout '" + path.string() + "'").c_str()), 0);

    UIWizard::setIncludesEnabled(false);
    skintest::writeFile(folder.path / "again" / "skin.xml", text);
    const bool read = wizard->loadDescription((folder.path / "again" / "skin.xml").c_str());
    UIWizard::setIncludesEnabled(true);
    ASSERT_TRUE(read) << wizard->getErrorText();
    EXPECT_EQ(wizard->getDescription()->writeXml(), text);
}

TEST(SkinSizes, SizeExpressionsEvaluateLeftToRightWithoutOverflow)
{
    struct Case {
        const char* size;
        URect expected;
    } cases[] = {
        {"10,20,100,*", URect(10, 20, 110, 20 + UIViewTemplate::kMaxCoordinate)},
        {"0,0,ok.width+4,ok.height", URect(0, 0, 64, 20)},
        {"other.right+2,0,50,width/2", URect(42, 0, 92, 25)},
        {"-5,10-20+5,10/0,2*3+1", URect(-5, -5, 5, 2)},
        {"0,0,2147483647*4,0-2147483647-5", URect(0, 0, UIViewTemplate::kMaxCoordinate, 0)},
        {"0,0,scheme.buttonwidth,scheme.nosuchmetric", URect(0, 0, UScheme::getDefaultScheme()->getMetric(2), 0)},
        {"0,0,missing.width+1,1", URect(0, 0, 1, 1)},
    };
    for (const Case& c : cases) {
        std::string text = "<template name=\"T\"><view name=\"ok\" size=\"0,0,60,20\"/><view name=\"other\" size=\"10,0,30,5\"/>"
                           "<view name=\"subject\" size=\"";
        text += c.size;
        text += "\"/></template>";
        UIWizard::getInstance()->setDescription(nullptr);
        ASSERT_TRUE(UIWizard::getInstance()->addDescriptionText(text.c_str())) << c.size;
        UIViewTemplate* subject = UIWizard::getInstance()->getDescription()->findTemplate("T")->findNamedView("subject", false);
        EXPECT_EQ(subject->getRect(), c.expected) << c.size;
    }
    // Views whose sizes refer to each other keep their expressions.
    UIWizard::getInstance()->setDescription(nullptr);
    ASSERT_TRUE(UIWizard::getInstance()->addDescriptionText(
        "<template name=\"T\"><view name=\"a\" size=\"b.right,0,1,1\"/><view name=\"b\" size=\"a.right,0,1,1\"/></template>"));
    EXPECT_EQ(UIWizard::getInstance()->getDescription()->findTemplate("T")->findNamedView("a", false)->getSizeExpression(), "b.right,0,1,1");
    EXPECT_EQ(UIWizard::getInstance()->getDescription()->findUnresolvedSizes().size(), 2u);
    UIWizard::getInstance()->setDescription(nullptr);
}

// Every frame below the view, in its parent's coordinates.
void collectFrames(UView* view, std::vector<URect>& frames)
{
    for (UView* child = view->getFirstView(); child; child = view->getNextView(child)) {
        frames.push_back(child->getSize());
        collectFrames(child, frames);
    }
}

TEST(SkinSizes, SizesNearTheIntegerLimitsOrNegativeAreClampedAndLaidOutWithoutOverflow)
{
    // Rows and columns of views whose sizes lie at the 32-bit limits, a column whose own width,
    // height and margin do, and a group of a negative width.
    UIWizard* wizard = UIWizard::getInstance();
    wizard->setDescription(nullptr);
    ASSERT_TRUE(wizard->addDescriptionText(
        "<template name=\"Huge\">"
        "<row><view name=\"a\" size=\"2147483647,0,2147483647,5\"/><view name=\"b\" size=\"-2147483648,0,*,*\" attach=\"all\"/>"
        "<view name=\"c\" size=\"0,0,2000000000,1\"/></row>"
        "<col width=\"-2147483648\" height=\"2147483647\" margin=\"2147483647\"><view name=\"d\" size=\"0,0,*,*\"/>"
        "<view name=\"e\" size=\"0,0,*,*\"/></col>"
        "<view name=\"f\" size=\"0,0,-2147483648,-100\" attach=\"right|bottom\"/>"
        "<group name=\"G\"><view name=\"g\" size=\"0,0,-2147483647,5\"/><view name=\"h\" size=\"-5,0,10,*\" attach=\"all\"/></group>"
        "</template>"));
    const int64_t limit = 8 * int64_t(UIViewTemplate::kMaxCoordinate);
    auto expectSane = [&](UView* view, const char* what) {
        std::vector<URect> frames{view->getSize()};
        collectFrames(view, frames);
        for (const URect& frame : frames) {
            for (int32_t edge : {frame.left, frame.top, frame.right, frame.bottom})
                EXPECT_LE(std::abs(int64_t(edge)), limit) << what;
            EXPECT_GE(frame.getWidth(), 0) << what;
            EXPECT_GE(frame.getHeight(), 0) << what;
        }
    };
    skintest::ValueDelegate delegate;
    UView* huge = wizard->createView("Huge", &delegate, nullptr);
    ASSERT_NE(huge, nullptr);
    expectSane(huge, "built");
    UIViewTemplate* a = wizard->getDescription()->findTemplate("Huge")->findNamedView("a", false);
    EXPECT_EQ(a->getRect(), URect(UIViewTemplate::kMaxCoordinate, 0, 2 * UIViewTemplate::kMaxCoordinate, 5));
    // Views attached to the edges follow the parent's new size.
    huge->setSize(URect(0, 0, 1, 1), true);
    huge->setSize(URect(0, 0, 640, 480), true);
    expectSane(huge, "resized");
    huge->release();

    UView* group = wizard->createGroupView("G", &delegate);
    ASSERT_NE(group, nullptr);
    expectSane(group, "group");
    group->setSize(URect(0, 0, 300, 200), true);
    expectSane(group, "group resized");
    group->release();
    wizard->setDescription(nullptr);
}

} // namespace
