// On a real X server (Xvfb): a document window shows every scheme drawing style, a titled frame,
// labels and push buttons, and each standard cursor; each cursor is also set on the window; the
// screenshot is written as PNG for a person to look at.
#include <gtest/gtest.h>

#include <X11/Xcursor/Xcursor.h>

#include <chrono>
#include <cstdio>

#include "frame/base/fdefaultpool.h"
#include "frame/gui/controls/udecor.h"
#include "frame/gui/controls/udialogcontrol.h"
#include "frame/gui/core/ubitmap.h"
#include "frame/gui/core/uctrler.h"
#include "frame/gui/core/ucursor.h"
#include "frame/gui/core/udesktop.h"
#include "frame/gui/core/udocwindow.h"
#include "frame/gui/core/udrawport.h"
#include "frame/gui/core/uframewindow.h"
#include "frame/gui/core/ulayerqueue.h"
#include "frame/gui/core/uscheme.h"
#include "platform/registry/registry.h"
#include "platform/window/windowsystem.h"
#include "support/x11frametest.h"
#include "support/xtestsupport.h"

namespace {

constexpr int32_t kCell = 70;

// The cursor theme's picture of a layer shape, for showing it; null without a theme.
XcursorImage* themeImage(platform::PointerShape shape)
{
    using platform::PointerShape;
    const char* name = "left_ptr";
    switch (shape) {
    case PointerShape::Cross: name = "crosshair"; break;
    case PointerShape::IBeam: name = "xterm"; break;
    case PointerShape::Hand: name = "hand2"; break;
    case PointerShape::SizeAll: name = "fleur"; break;
    case PointerShape::SizeWE: name = "sb_h_double_arrow"; break;
    case PointerShape::SizeNS: name = "sb_v_double_arrow"; break;
    case PointerShape::Wait: name = "watch"; break;
    default: break;
    }
    return XcursorLibraryLoadImage(name, nullptr, 32);
}

// Every drawing style of the scheme by number, the other drawings, and the standard cursors.
struct Gallery : UView {
    explicit Gallery(const URect& rect) : UView(rect, "gallery") {}

    bool drawFrame(const URect&) override
    {
        UScheme* scheme = getScheme();
        UDrawPort port(this);
        port.enterFrame();
        port.setBrush(scheme->getBrush(14));
        port.fillRect(URect(0, 0, getSize().getWidth(), getSize().getHeight()));
        UFont small(scheme->getFont(3));
        for (int32_t style = -1; style <= 14; ++style) {
            const int32_t i = style + 1;
            const URect cell(8 + (i % 8) * kCell, 8 + (i / 8) * 60, 8 + (i % 8) * kCell + kCell - 10, 8 + (i / 8) * 60 + 40);
            port.setBrush(UBrush(UColor(0xC0E0C0u))); // what style -1 fills with
            scheme->drawFrame(port, cell, style, style >= 2 && style <= 5 ? "Title" : nullptr);
            char number[8];
            std::snprintf(number, sizeof number, "%d", style);
            port.setFont(small);
            port.drawText(number, URect(cell.left, cell.bottom + 1, cell.right, cell.bottom + 14), 0, 0);
        }
        int32_t y = 140;
        scheme->drawSeparator(port, URect(8, y, 200, y + 2));
        scheme->drawSeparator(port, URect(210, y - 10, 212, y + 30));
        scheme->drawFieldBorder(port, URect(220, y - 10, 300, y + 10), false);
        scheme->drawFieldBorder(port, URect(310, y - 10, 390, y + 10), true);
        scheme->drawHeaderCell(port, URect(400, y - 10, 480, y + 10), 0);
        scheme->drawSortArrow(port, URect(470, y - 6, 480, y + 4), true);
        scheme->drawHeaderCell(port, URect(484, y - 10, 564, y + 10), 0);
        scheme->drawSortArrow(port, URect(554, y - 6, 564, y + 4), false);
        y = 160;
        const float fractions[] = {-1.0f, 0.0f, 0.3f, 1.0f};
        for (int32_t i = 0; i < 4; ++i) {
            char text[16];
            std::snprintf(text, sizeof text, "%.1f", static_cast<double>(fractions[i]));
            scheme->drawValueBar(port, URect(8 + i * 110, y, 108 + i * 110, y + 16), fractions[i], text);
        }
        drawCursors(port, *scheme, 190);
        return true;
    }

    void drawCursors(UDrawPort& port, UScheme& scheme, int32_t top)
    {
        const uint32_t back = scheme.getColor(14).getRGB();
        for (int32_t n = 0; n < UCursor::kStandardCount; ++n) {
            const int32_t x = 8 + (n % 10) * 56, y = top + (n / 10) * 56;
            UCursor* cursor = UCursor::get(n);
            auto* bitmap = new UBitmap(UPoint(32, 32));
            platform::DrawSurface* surface = bitmap->getHandle();
            XcursorImage* theme = cursor->getPicture() ? nullptr : themeImage(cursor->getShape());
            for (int32_t py = 0; py < 32; ++py)
                for (int32_t px = 0; px < 32; ++px) {
                    uint32_t argb = 0;
                    if (const auto& picture = cursor->getPicture()) {
                        if (px < picture->width && py < picture->height)
                            argb = picture->argb[size_t(py * picture->width + px)];
                    } else if (theme && px < int32_t(theme->width) && py < int32_t(theme->height)) {
                        argb = theme->pixels[py * int32_t(theme->width) + px]; // premultiplied
                        const uint32_t a = argb >> 24;
                        if (a)
                            argb = (a << 24) | (((argb >> 16 & 0xFF) * 255 / a) << 16) |
                                   (((argb >> 8 & 0xFF) * 255 / a) << 8) | ((argb & 0xFF) * 255 / a);
                    }
                    const uint32_t a = argb >> 24;
                    auto mix = [&](int shift) {
                        return (((argb >> shift) & 0xFF) * a + ((back >> shift) & 0xFF) * (255 - a)) / 255 << shift;
                    };
                    surface->setPixel(px, py, mix(16) | mix(8) | mix(0));
                }
            if (theme)
                XcursorImageDestroy(theme);
            port.drawBitmapAt(bitmap, UPoint(x + 8, y), 4);
            bitmap->release();
            port.setPen(scheme.getPen(8));
            port.frameRect(URect(x + 7, y - 1, x + 41, y + 33));
            port.setFont(UFont(scheme.getFont(3)));
            port.drawText(UCursor::getName(n), URect(x - 4, y + 34, x + 52, y + 48), 0, 0);
            cursor->release();
        }
    }
};

class SchemeGallery : public xtest::X11FrameTest {
protected:
    SchemeGallery() : X11FrameTest("Scheme Gallery Tests", "OxbeamXGallery") {}
};

TEST_F(SchemeGallery, ShowsEveryStyleAndEveryCursor)
{
    ASSERT_TRUE(frame.create(*system, UDesktop::getScreenBounds()));
    ASSERT_TRUE(frame.show());
    auto* window = new UDocWindow(URect(10, 10, 620, 440), UWindow::kResizable, "Scheme drawing");
    window->addView(new Gallery(URect(0, 0, 600, 320)));
    auto* group = new UFrame(URect(8, 322, 300, 400), 2, "Group frame");
    window->addView(group);
    auto* label = new ULabel(URect(310, 330, 400, 346), "A label that sizes itself", ULabel::kAlignLeft, ULabel::kAutoSize);
    window->addView(label);
    auto* button = new UTextButton(URect(310, 360, 390, 382), 1, nullptr, "OK");
    button->setDefault(true);
    window->addView(button);
    window->addView(new UTextButton(URect(400, 360, 480, 382), 1, nullptr, "Cancel"));
    auto* disabled = new UTextButton(URect(490, 360, 570, 382), 1, nullptr, "Disabled");
    disabled->setEnabled(false);
    window->addView(disabled);
    window->show();
    run(300);
    ASSERT_NE(button->getNativeControl(), nullptr) << "the button has its native control while shown";
    EXPECT_GT(label->getSize().getWidth(), 90) << "the label grew to its text";

    // Each cursor goes to the server once, pictures through Xcursor.
    for (int32_t n = 0; n < UCursor::kStandardCount; ++n) {
        controller.setCursor(UCursor::get(n), window);
        run(10);
    }
    controller.setCursor(nullptr, nullptr);

    auto shot = system->readPixels(frame.getFrameWindow());
    ASSERT_TRUE(shot);
    const auto png = xtest::outputFolder() / "scheme-gallery.png";
    EXPECT_TRUE(shot->writePng(png.c_str()));
    EXPECT_GT(std::filesystem::file_size(png), 1000u);
}

} // namespace
