// Draw ports: mapping through the transform, clipping to the visible part of the view, frame
// coordinates, font scaling and the copy out of an off-screen buffer, over stand-in views.
#include <gtest/gtest.h>

#include "drawtestsupport.h"
#include "frame/base/fref.h"
#include "frame/gui/core/udrawport.h"
#include "frame/gui/core/udrawviewlink.h"

namespace {

// What the port asks of a view, as plain data.
struct FakeView {
    UPoint windowOffset;
    URect visible;
    URect visibleFrame;
    URect client;
    FakeView* parent = nullptr;
    UPhysicalDrawDevice* device = nullptr; // the device the view draws on
    UDrawDevice* ownDevice = nullptr;      // set by an off-screen buffer while it lives
};

FakeView* fake(UView* view) { return reinterpret_cast<FakeView*>(view); }
UView* asView(FakeView& view) { return reinterpret_cast<UView*>(&view); }

class UDrawPortTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        saved_ = getDrawViewLink();
        UDrawViewLink link;
        link.getDrawDevice = [](UView* v, UPoint& offset) -> UPhysicalDrawDevice* {
            FakeView* view = fake(v);
            UPhysicalDrawDevice* device =
                view->ownDevice ? static_cast<UPhysicalDrawDevice*>(view->ownDevice) : view->device;
            if (device)
                device->retain();
            offset = view->windowOffset;
            return device;
        };
        link.localToWindowOffset = [](UView* v) { return fake(v)->windowOffset; };
        link.getVisibleRect = [](UView* v) { return fake(v)->visible; };
        link.getVisibleFrameRect = [](UView* v) { return fake(v)->visibleFrame; };
        link.getClientRect = [](UView* v) { return fake(v)->client; };
        link.getParent = [](UView* v) { return reinterpret_cast<UView*>(fake(v)->parent); };
        link.getBackgroundBrush = [](UView*) { return UBrush(7); };
        link.setDrawDevice = [](UView* v, UDrawDevice* d) { fake(v)->ownDevice = d; };
        setDrawViewLink(link);
        ASSERT_TRUE(UOffscreen::createSharedBuffer(200, 100));
    }
    void TearDown() override
    {
        setDrawViewLink(saved_); // the view tree's own link, for the tests that run after
        UOffscreen::deleteSharedBuffer();
    }
    UDrawViewLink saved_;
};

TEST_F(UDrawPortTest, MapsThroughTheViewOffset)
{
    DrawCanvas canvas(100, 100);
    FakeView view{UPoint(30, 40), URect(0, 0, 50, 50), URect(-2, -2, 52, 52), URect(2, 2, 52, 52)};
    view.device = canvas.device;
    URect before;
    canvas.device->getClipRect(before);
    {
        UDrawPort port(asView(view));
        port.setBrush(0);
        port.fillRect(URect(0, 0, 10, 10));
        port.moveTo(UPoint(0, 0));
        port.moveBy(UPoint(5, 5));
        EXPECT_EQ(canvas.device->getPosition().x, 35);
        EXPECT_EQ(canvas.device->getPosition().y, 45);

        int32_t coords[] = {0, 20, 10, 20};
        port.drawLines(coords, 4);
        EXPECT_EQ(coords[0], 30);
        EXPECT_EQ(coords[1], 60);

        // Larger than the view: only the visible part.
        port.setClipRect(URect(-100, -100, 500, 500));
        URect clip;
        port.getClipRect(clip);
        EXPECT_TRUE(clip.isEqual(URect(0, 0, 50, 50)));
        port.fillRect(URect(45, 45, 200, 200));

        port.enterFrame();
        port.enterFrame();
        port.leaveFrame();
        port.fillRect(URect(0, 30, 1, 31)); // client coordinates again
    }
    EXPECT_EQ(canvas.count(0, URect(30, 40, 40, 50)), 100);
    EXPECT_EQ(canvas.pixel(29, 40), 0xFFFFFFu);
    EXPECT_EQ(canvas.pixel(35, 60), 0u); // the segment
    EXPECT_EQ(canvas.count(0, URect(75, 85, 100, 100)), 25); // (45..50) x (45..50) of the view
    EXPECT_EQ(canvas.pixel(30, 70), 0u);
    URect restored;
    canvas.device->getClipRect(restored);
    EXPECT_TRUE(restored.isEqual(before)); // given back when the port ends
    canvas.save("port-offset");
}

TEST_F(UDrawPortTest, ScaleFontAndFrame)
{
    DrawCanvas canvas(100, 100);
    FakeView view{UPoint(10, 20), URect(0, 0, 40, 40), URect(-3, -3, 43, 43), URect(3, 3, 43, 43)};
    view.device = canvas.device;
    UDrawPort port(asView(view));
    port.scaleBy(UPoint(2, 2));
    UPoint scale;
    port.getScale(scale);
    EXPECT_EQ(scale.x, 2);
    UPoint p(3, 4);
    port.getTransform().apply(p);
    EXPECT_EQ(p.x, 16);
    EXPECT_EQ(p.y, 28);
    canvas.device->setClipRect(URect(16, 28, 36, 48));
    URect back;
    port.getClipRect(back);
    EXPECT_TRUE(back.isEqual(URect(3, 4, 13, 14)));

    UFont font(1, 11, 0, 0, 1.0f);
    port.setFont(font);
    EXPECT_EQ(canvas.device->getFont().size, 22);
    EXPECT_EQ(font.size, 11);
    URect bounds;
    port.getTextBounds("HH", bounds); // device pixels, not scaled back
    EXPECT_EQ(bounds.right, canvas.device->getTextWidth("HH"));

    port.getTransform().reset();
    port.getTransform().translate(UPoint(10, 20));
    port.enterFrame();
    EXPECT_EQ(port.getTransform().offsetX, 7);
    port.setClipRect(URect(-100, -100, 100, 100));
    URect frameClip;
    port.getClipRect(frameClip);
    EXPECT_TRUE(frameClip.isEqual(URect(-3, -3, 43, 43)));
    port.leaveFrame();
    EXPECT_EQ(port.getTransform().offsetX, 10);
}

TEST_F(UDrawPortTest, OffscreenPictureIsCopiedToTheParentDevice)
{
    DrawCanvas screen(200, 100);
    FakeView window{UPoint(0, 0), URect(0, 0, 200, 100), URect(0, 0, 200, 100), URect(0, 0, 200, 100)};
    window.device = screen.device;
    FakeView child{UPoint(100, 50), URect(0, 0, 20, 10), URect(0, 0, 20, 10), URect(0, 0, 20, 10), &window};
    child.device = screen.device;
    screen.device->setClipRect(URect(0, 0, 150, 100));
    {
        // The buffer covers more than the view sees; the copy is limited to the visible part.
        UDrawPort port(asView(child), new UOffscreen(asView(child), URect(0, 0, 40, 40)), nullptr, 0);
        EXPECT_NE(child.ownDevice, nullptr);
        port.setBrush(12);
        port.fillRect(URect(-50, -50, 100, 100));
        EXPECT_EQ(screen.count(0xFF0000, URect(0, 0, 200, 100)), 0); // nothing on the screen yet
    }
    EXPECT_EQ(child.ownDevice, nullptr);
    EXPECT_EQ(screen.count(0xFF0000, URect(0, 0, 200, 100)), 20 * 10);
    EXPECT_EQ(screen.pixel(100, 50), 0xFF0000u);
    URect clip;
    screen.device->getClipRect(clip);
    EXPECT_TRUE(clip.isEqual(URect(0, 0, 150, 100)));
    screen.save("port-offscreen");
}

TEST_F(UDrawPortTest, RefusedBufferDrawsDirectlyWithinItsArea)
{
    DrawCanvas screen(200, 100);
    FakeView child{UPoint(10, 10), URect(0, 0, 50, 50), URect(0, 0, 50, 50), URect(0, 0, 50, 50)};
    child.device = screen.device;
    FRef<UOffscreen> outer = FRef<UOffscreen>::adopt(new UOffscreen(nullptr, URect(0, 0, 5, 5)));
    ASSERT_TRUE(outer->initialize());
    {
        UDrawPort port(asView(child), new UOffscreen(asView(child), URect(0, 0, 20, 20)), nullptr, 0);
        port.setBrush(12);
        port.fillRect(URect(0, 0, 50, 50));
    }
    EXPECT_EQ(screen.count(0xFF0000, URect(0, 0, 200, 100)), 20 * 20);
}

TEST_F(UDrawPortTest, PortWithoutDeviceDoesNothing)
{
    FakeView lone{};
    UDrawPort port(asView(lone));
    EXPECT_EQ(port.getDevice(), nullptr);
    port.fillRect(URect(0, 0, 10, 10));
    port.setPen(3);
    port.drawText("x", UPoint(0, 0));
    EXPECT_EQ(port.getTextWidth("abc"), 0);
    URect clip(1, 1, 1, 1);
    port.getClipRect(clip);
    EXPECT_TRUE(clip.isEmpty());
}

} // namespace
