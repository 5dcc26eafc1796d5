// The splash window and about box on the headless layer: picture or name, the splash's own window
// centred on the primary monitor, status texts, and a plain click ending the about box.
#include <gtest/gtest.h>

#include "frame/base/fref.h"
#include "frame/graphed/app/uaboutdialog.h"
#include "frame/graphed/app/uapplication.h"
#include "frame/gui/controls/udecor.h"
#include "frame/gui/core/framelayertestsupport.h"
#include "platform/draw/drawsurface.h"

namespace {

constexpr int32_t kSplashPicture = 200; // drawn by the build into its resources
constexpr int32_t kNoPicture = 4999;

class AboutDialogs : public FrameOnLayerTest {
protected:
    AboutDialogs() : FrameOnLayerTest("About Dialog Test") {}
};

// Records that a click closed it.
class ClickedAbout : public UAboutDialog {
public:
    ClickedAbout() : UAboutDialog(false, "About", kNoPicture, true) {}
    bool closed = false;
    bool close() override
    {
        closed = true;
        return UAboutDialog::close();
    }
    void click(const UPoint& where) { onDialogMouseDown(where); }
};

} // namespace

TEST_F(AboutDialogs, ShowPictureOrNameAndCentreTheSplashOnThePrimaryMonitor)
{
    FRef<UApplication> application = FRef<UApplication>::adopt(new UApplication(0, "About Test", false));
    FRef<UAboutDialog> named = FRef<UAboutDialog>::adopt(new UAboutDialog(false, nullptr, kNoPicture, true));
    EXPECT_FALSE(named->hasPicture());
    EXPECT_EQ(named->getContentRect().getWidth(), 300);
    EXPECT_EQ(named->getContentRect().getHeight(), 200);
    ASSERT_NE(named->getFirstView(), nullptr);
    EXPECT_STREQ(named->getFirstView()->getName(), "About Test");

    FRef<UAboutDialog> splash = FRef<UAboutDialog>::adopt(new UAboutDialog(true, "Splash", kSplashPicture, true));
    ASSERT_TRUE(splash->hasPicture());
    EXPECT_EQ(splash->getContentRect().getWidth(), 420);
    EXPECT_EQ(splash->getContentRect().getHeight(), 260);
    splash->setStatusText("dropped"); // no status label yet
    ULabel* status = splash->addLabel(URect(220, 234, 400, 252), "", nullptr, 0);
    splash->setStatusLabel(status);
    splash->open();
    ASSERT_NE(splash->getSplashWindow(), 0u);
    const platform::PixelRect r = system->getWindowRect(splash->getSplashWindow());
    platform::PixelRect screen = system->getMonitors().front().bounds;
    for (const platform::MonitorInfo& monitor : system->getMonitors())
        if (monitor.primary)
            screen = monitor.bounds;
    EXPECT_EQ(r.right - r.left, 420);
    EXPECT_EQ(r.bottom - r.top, 260);
    EXPECT_EQ(r.left - screen.left, (screen.right - screen.left - 420) / 2);
    EXPECT_EQ(r.top - screen.top, (screen.bottom - screen.top - 260) / 2);

    splash->setStatusText("Loading");
    EXPECT_STREQ(status->getName(), "Loading");
    auto pixels = system->readPixels(splash->getSplashWindow());
    ASSERT_TRUE(pixels);
    EXPECT_EQ(pixels->getPixel(10, 10) & 0xFFFFFF, 0x14204Cu); // the picture's deep blue
    // The status is written in the picture's light band at the bottom: some pixels there are dark.
    int dark = 0;
    for (int y = 234; y < 252; ++y)
        for (int x = 220; x < 400; ++x)
            dark += (pixels->getPixel(x, y) & 0xFF) < 0x80 ? 1 : 0;
    EXPECT_GT(dark, 20);

    EXPECT_TRUE(splash->close());
    EXPECT_EQ(splash->getSplashWindow(), 0u);
}

TEST_F(AboutDialogs, PlainClickEndsTheAboutBox)
{
    FRef<ClickedAbout> about = FRef<ClickedAbout>::adopt(new ClickedAbout);
    about->show();
    about->click(UPoint(150, 100));
    EXPECT_TRUE(about->closed);
}
