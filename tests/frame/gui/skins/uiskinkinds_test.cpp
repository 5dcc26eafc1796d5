// The kinds the skin builds beside the basic controls: switches, check boxes, up-down boxes,
// toggles, displays, help buttons and group views with pages made on demand; animations, window
// shapes, fonts, background colours, pictures in other formats, skins from resources, the scheme
// written back, and the application's own control classes.
#include <gtest/gtest.h>

#include <cstring>

#include "frame/base/fmessage.h"
#include "frame/base/uresloader.h"
#include "frame/gui/controls/udecor.h"
#include "frame/gui/controls/utextdisplay.h"
#include "frame/gui/core/uanimation.h"
#include "frame/gui/core/ucontrol.h"
#include "frame/gui/core/uieventcollection.h"
#include "frame/gui/core/uscheme.h"
#include "frame/gui/core/uwindowshape.h"
#include "frame/gui/skinned/ucheckbox.h"
#include "frame/gui/skinned/ugroupborder.h"
#include "frame/gui/skinned/ugroupview.h"
#include "frame/gui/skinned/umeters.h"
#include "frame/gui/skinned/uslider.h"
#include "frame/gui/skinned/utextswitch.h"
#include "frame/gui/skins/uidescription.h"
#include "frame/gui/skins/uielement.h"
#include "frame/gui/skins/uiviewtemplate.h"
#include "frame/gui/skins/uiwizard.h"
#include "frame/values/ustringvalue.h"
#include "kindsskin.h"

namespace {

// Integer values, and a text value for the switch caption "CaptionText".
struct KindsDelegate : skintest::ValueDelegate {
    FRef<UStringValue> caption = FRef<UStringValue>::adopt(new UStringValue("From value"));
    UValue* getValue(const char* name) override
    {
        return std::strcmp(name, "CaptionText") == 0 ? caption.get() : ValueDelegate::getValue(name);
    }
};

class SkinKinds : public ::testing::Test {
protected:
    skintest::ScratchFolder folder;
    UIWizard* wizard = UIWizard::getInstance();
    KindsDelegate delegate;

    void SetUp() override
    {
        skintest::writeKindsSkin(folder.path);
        ASSERT_TRUE(wizard->loadDescription((folder.path / "skin.xml").c_str())) << wizard->getErrorText();
    }
    void TearDown() override
    {
        setApplicationControlCreator(nullptr);
        wizard->setDescription(nullptr);
        UScheme::getDefaultScheme()->resetToSystem();
    }
    UIViewTemplate* element(const char* name)
    {
        return wizard->getDescription()->findTemplate("Kinds")->findNamedView(name, false);
    }
    // The view of one element of the "Kinds" template (one reference for the caller).
    FRef<UView> build(UIViewTemplate* e) { return FRef<UView>::adopt(wizard->createControl(nullptr, e, &delegate)); }
};

TEST_F(SkinKinds, EachKindIsBuiltAsItsClassBoundToItsValue)
{
    struct Case {
        const char* name;
        const char* className; // the class the view answers with isClass
    } cases[] = {
        {"Power", "USwitch"}, {"Arm", "UIconSwitch"}, {"Rec", "UBlinkSwitch"}, {"Play", "USwitch"},
        {"Loop", "UTextSwitch"}, {"Caption", "UTextSwitch"}, {"Solo", "UCheckBoxBase"}, {"Link", "UCheckBoxBase"},
        {"Only", "UCheckBoxBase"}, {"Pick", "UCheckBoxBase"}, {"Step", "UUpDownBox"}, {"Mode", "UOptionToggle"},
        {"Meter", "UBitmapDisplay"}, {"Dock", "UGroupView"},
    };
    for (const Case& c : cases) {
        UIViewTemplate* e = element(c.name);
        ASSERT_NE(e, nullptr) << c.name;
        FRef<UView> view = build(e);
        ASSERT_TRUE(view) << c.name;
        EXPECT_TRUE(view->isClass(c.className)) << c.name << " is " << view->getClassName();
        if (auto* control = fCast<UControl>(view.get())) {
            EXPECT_EQ(control->getValueObject(), delegate.values[c.name].get()) << c.name;
        }
    }
    // A title that names a text value shows that value; another title is the caption itself.
    EXPECT_EQ(fCast<UTextSwitch>(build(element("Caption")).get())->getCaptionValue(), delegate.caption.get());
    EXPECT_NE(fCast<UTextSwitch>(build(element("Loop")).get())->getCaptionValue(), nullptr);
    // "radio" makes a box that a click never switches off.
    EXPECT_TRUE(fCast<UCheckBoxBase>(build(element("Only")).get())->isOnOnly());
    EXPECT_FALSE(fCast<UCheckBoxBase>(build(element("Solo")).get())->isOnOnly());
    // Without a picture or "cross" the check box is the scheme's own.
    EXPECT_TRUE(build(element("Plain")));
}

TEST_F(SkinKinds, PicturedSlidersTakeTheirStripColourAndScalesTheirSegmentSize)
{
    FRef<UView> fader = build(element("Fader"));
    auto* slider = fCast<UBitmapSlider>(fader.get());
    ASSERT_NE(slider, nullptr);
    EXPECT_EQ(slider->getLightStripColor().getRGB(), UColor(0xFF0000u).getRGB());
    FRef<UView> level = build(element("Level"));
    auto* scale = fCast<UBitmapScale>(level.get());
    ASSERT_NE(scale, nullptr);
    EXPECT_EQ(scale->getSegmentSize(), 4);
}

TEST_F(SkinKinds, ControlsTakeFontsAndBackgroundColoursAndUnknownClassesGoToTheApplication)
{
    FRef<UView> readout = build(element("Readout"));
    auto* text = fCast<UTextDisplay>(readout.get());
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->getOwnFont().size, 18);
    EXPECT_EQ(text->getOwnFont().style, UFont::kItalic);
    EXPECT_EQ(text->getBackgroundBrush().getColor().getRGB() & 0xFFFFFF, 0x204060u);
    // The scheme's label font comes from the skin.
    const UFont& label = UScheme::getDefaultScheme()->getFont(UScheme::findFontIndex("label"));
    EXPECT_EQ(label.size, 15);
    EXPECT_EQ(label.style, UFont::kBold);

    EXPECT_FALSE(build(element("Custom")));
    setApplicationControlCreator([](UIViewTemplate* e, USkinDelegate*) -> UView* {
        return std::strcmp(e->getText("class"), "AppOnly") == 0 ? new UView(e->getRect(), "made by the application") : nullptr;
    });
    FRef<UView> custom = build(element("Custom"));
    ASSERT_TRUE(custom);
    EXPECT_STREQ(custom->getName(), "made by the application");
}

TEST_F(SkinKinds, SwitchEventsRunTheSkinsAnimations)
{
    FRef<UView> play = build(element("Play"));
    ASSERT_TRUE(play);
    UIEventCollection* events = UIEventCollection::getInstance();
    auto* over = fCast<UAnimationExecutor>(events->getHandler(play.get(), UIEventCollection::kMouseOver));
    auto* down = fCast<UAnimationExecutor>(events->getHandler(play.get(), UIEventCollection::kMouseDown));
    ASSERT_NE(over, nullptr);
    ASSERT_NE(down, nullptr);
    EXPECT_EQ(events->getHandler(play.get(), UIEventCollection::kMouseUp), nullptr);
    // The skin's animation steps through its film strip with the element's mode bits.
    auto* strip = fCast<UFilmStripAnimation>(over->getAnimation());
    ASSERT_NE(strip, nullptr);
    EXPECT_EQ(strip->getFlags() & 0xFF, UAnimation::kForward | UAnimation::kInterrupt | 1);
    EXPECT_EQ(strip->getTarget(), play.get());
    EXPECT_TRUE(down->getAnimation()->isKindOf("UBlendAnimation"));
    // A switch without events has none.
    FRef<UView> power = build(element("Power"));
    EXPECT_FALSE(events->hasHandlers(power.get()));
    EXPECT_EQ(wizard->getDescription()->createAnimation("nosuch", nullptr, nullptr), nullptr);
}

TEST_F(SkinKinds, ShapesAreTheOpaquePartsOfMaskedBitmaps)
{
    UIDescription* d = wizard->getDescription();
    auto* badge = static_cast<UWindowShapeComposer*>(d->getShape("badge"));
    ASSERT_NE(badge, nullptr);
    // Only the masked icon counts: the photo has no mask colour and "nosuch" is no bitmap.
    ASSERT_EQ(badge->getContainer()->getViewCount(), 1);
    auto* part = static_cast<URegionView*>(badge->getContainer()->getFirstView());
    EXPECT_TRUE(part->getRegion()->contains(UPoint(6, 6)));
    EXPECT_FALSE(part->getRegion()->contains(UPoint(0, 0)));
    EXPECT_EQ(d->getShape("badge"), badge);
    auto* plain = static_cast<UWindowShapeComposer*>(d->getShape("plain"));
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->getContainer()->getViewCount(), 0);
    EXPECT_EQ(d->getShape("empty"), nullptr);
    EXPECT_EQ(d->getShape("nosuch"), nullptr);
}

TEST_F(SkinKinds, PicturesInJpegAndBmpLoad)
{
    UIDescription* d = wizard->getDescription();
    UBitmap* photo = d->getBitmap("photo");
    ASSERT_NE(photo, nullptr);
    EXPECT_EQ(photo->getWidth(), 32);
    EXPECT_EQ(photo->getHeight(), 24);
    UBitmap* icon = d->getBitmap("icon");
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->getWidth(), 12);
    EXPECT_TRUE(icon->hasTransparentColor());
}

TEST_F(SkinKinds, GroupViewPagesAreBuiltFromTheSkinBoundToBothDelegates)
{
    FRef<UView> view = build(element("Dock"));
    auto* dock = fCast<UGroupView>(view.get());
    ASSERT_NE(dock, nullptr);
    EXPECT_EQ(dock->getStyle(), UGroupView::kHorizontal | UGroupView::kSeparators);
    ASSERT_EQ(dock->getGroupCount(), 2);
    UGroup* tools = dock->findGroup("Tools");
    ASSERT_NE(tools, nullptr);
    EXPECT_STREQ(tools->getTitle(), "Tool Box");
    EXPECT_EQ(tools->getFlags(), UGroup::kHideable | UGroup::kDraggable);
    EXPECT_EQ(tools->getSizeLimits(), URect(40, 30, 400, 200));
    EXPECT_STREQ(dock->findGroup("Both")->getTitle(), "Both");
    // Both pages are shown: a group of one control is that control, bound to the view's delegate.
    ASSERT_TRUE(tools->isShown());
    auto* go = fCast<UControl>(tools->getBorderView()->getContent());
    ASSERT_NE(go, nullptr);
    EXPECT_EQ(go->getValueObject(), delegate.values["Go"].get());
    UGroup* both = dock->findGroup("Both");
    ASSERT_TRUE(both->isShown());
    EXPECT_EQ(both->getBorderView()->getContent()->getViewCount(), 2);
    EXPECT_EQ(wizard->createGroupView("NoSuchGroup", &delegate), nullptr);
}

TEST_F(SkinKinds, ChangingTheTemplateKeepsTheGroupLayout)
{
    UView* base = wizard->createView("Dock:Wide", &delegate, nullptr);
    ASSERT_NE(base, nullptr);
    wizard->registerBaseView(base, "Dock:Wide", &delegate);
    auto dockOf = [&] { return fCast<UGroupView>(base->getFirstView()); };
    ASSERT_NE(dockOf(), nullptr);
    dockOf()->hideGroup(dockOf()->findGroup("Both"));
    ASSERT_FALSE(dockOf()->findGroup("Both")->isShown());
    FMessage change("ChangeTemplate");
    change.setObject("BaseView", base, false);
    change.setInt("Selection", 1);
    EXPECT_EQ(wizard->handleMessage(change), 1);
    EXPECT_EQ(base->getSize(), URect(0, 0, 160, 260));
    ASSERT_NE(dockOf(), nullptr);
    EXPECT_FALSE(dockOf()->isHorizontal());
    // The hidden group stays hidden in the new tree; the other is shown.
    EXPECT_FALSE(dockOf()->findGroup("Both")->isShown());
    EXPECT_TRUE(dockOf()->findGroup("Tools")->isShown());
    wizard->unregisterBaseView(base);
    base->release();
}

TEST_F(SkinKinds, TheSchemeIsWrittenIntoTheDescriptionAndSkinsLoadFromResources)
{
    UIDescription* d = wizard->getDescription();
    d->exportScheme(nullptr);
    UIElement* scheme = d->getSection(UIElement::kScheme);
    int32_t counts[3] = {};
    for (UIElement* child : scheme->getChildren())
        counts[child->getType() == UIElement::kColor ? 0 : child->getType() == UIElement::kSize ? 1 : 2]++;
    EXPECT_EQ(counts[0], UScheme::kColorCount);
    EXPECT_EQ(counts[1], UScheme::kMetricCount);
    EXPECT_EQ(counts[2], UScheme::kFontCount);
    const UIElement* label = UIElement::findChild(scheme, "label", UIElement::kFont, false);
    ASSERT_NE(label, nullptr);
    EXPECT_STREQ(label->getText("size"), "15");
    EXPECT_STREQ(label->getText("style"), "bold");

    // A skin shipped as a data resource replaces or joins the description; a missing one changes nothing.
    UResLoader& loader = UResLoader::getDefault();
    const std::string module = loader.getModule();
    loader.setModule(folder.path.string() + "/");
    skintest::writeFile(folder.path / "data" / "901-skin.xml", "<skin><template name=\"FromResource\"/></skin>");
    skintest::writeFile(folder.path / "data" / "902-skin.xml", "<skin><template name=\"Joined\"/></skin>");
    EXPECT_FALSE(wizard->loadDescriptionResource(999, false));
    EXPECT_NE(wizard->getDescription()->findTemplate("Kinds"), nullptr);
    EXPECT_TRUE(wizard->loadDescriptionResource(901, false)) << wizard->getErrorText();
    EXPECT_EQ(wizard->getDescription()->findTemplate("Kinds"), nullptr);
    EXPECT_TRUE(wizard->loadDescriptionResource(902, true)) << wizard->getErrorText();
    EXPECT_NE(wizard->getDescription()->findTemplate("FromResource"), nullptr);
    EXPECT_NE(wizard->getDescription()->findTemplate("Joined"), nullptr);
    loader.setModule(module);
}

} // namespace
