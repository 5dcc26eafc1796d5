// On a real X server (Xvfb): one document window with each skinned control (scroll bars of both
// kinds, a sorted string list, a list box, a form with separators, radio groups, a row-column, a
// rack with an open section, a title bar, meters and scales, an icon view and a rubber band); the
// screenshot is written as PNG for a person to look at.
#include <gtest/gtest.h>

#include <cstdio>

#include "frame/gui/controls/ubitmapcollection.h"
#include "frame/gui/controls/udecor.h"
#include "frame/gui/core/ubitmap.h"
#include "frame/gui/core/udesktop.h"
#include "frame/gui/core/udocwindow.h"
#include "frame/gui/core/udrawport.h"
#include "frame/gui/core/uframewindow.h"
#include "frame/gui/core/uscheme.h"
#include "frame/gui/core/uscrollview.h"
#include "frame/gui/skinned/ubitmapscrollbar.h"
#include "frame/gui/skinned/uexpandableview.h"
#include "frame/gui/skinned/uformlayouter.h"
#include "frame/gui/skinned/uiconview.h"
#include "frame/gui/skinned/ulistbox.h"
#include "frame/gui/skinned/umeters.h"
#include "frame/gui/skinned/uradiogroup.h"
#include "frame/gui/skinned/urowcolumn.h"
#include "frame/gui/skinned/uscrollbar.h"
#include "frame/gui/skinned/useparator.h"
#include "frame/gui/skinned/ustringlist.h"
#include "frame/gui/skinned/utitlebar.h"
#include "frame/values/uscrollvalue.h"
#include "platform/draw/drawsurface.h"
#include "support/x11frametest.h"
#include "support/xtestsupport.h"

namespace {

UBitmap* solid(int32_t w, int32_t h, uint32_t color, uint32_t edge)
{
    auto* b = new UBitmap(UPoint(w, h));
    b->getHandle()->fillRect({0, 0, w, h}, edge);
    b->getHandle()->fillRect({1, 1, w - 1, h - 1}, color);
    return b;
}

UBitmapCollection* barBitmaps()
{
    auto* c = new UBitmapCollection;
    const uint32_t arrow = 0x3060A0, track = 0x202830, middle = 0x50A0E0, cap = 0x80C0F0;
    c->addBitmap(solid(14, 28, arrow, 0x102040));
    c->addBitmap(solid(14, 28, arrow, 0x102040));
    c->addBitmap(solid(14, 8, track, track));
    c->addBitmap(solid(14, 4, middle, middle));
    c->addBitmap(solid(14, 5, cap, 0x204060));
    c->addBitmap(solid(14, 5, cap, 0x204060));
    c->addBitmap(solid(28, 14, arrow, 0x102040));
    c->addBitmap(solid(28, 14, arrow, 0x102040));
    c->addBitmap(solid(8, 14, track, track));
    c->addBitmap(solid(4, 14, middle, middle));
    c->addBitmap(solid(5, 14, cap, 0x204060));
    c->addBitmap(solid(5, 14, cap, 0x204060));
    return c;
}

void paintLevel(int32_t part, UBarScale*, UDrawPort& port, const URect& rect)
{
    port.setBrush(UBrush(UColor(part == UBarScale::kFilled ? 0x00C000u : part == UBarScale::kUnfilled ? 0x203020u : 0x000000u)));
    if (part == UBarScale::kBorder)
        port.frameRect(rect);
    else
        port.fillRect(rect);
}

// Named items for the radio group control.
struct Choices : UIntValue {
    Choices() : UIntValue(0, 2) {}
    void getText(CmCString& out) const override
    {
        static const char* const names[] = {"Mono", "Stereo", "Surround"};
        out.assign(names[std::clamp(getValue(), 0, 2)]);
    }
};

class SkinnedGallery : public xtest::X11FrameTest {
protected:
    SkinnedGallery() : X11FrameTest("Skinned Gallery Tests", "OxbeamXSkinned") {}
};

TEST_F(SkinnedGallery, ShowsEverySkinnedControl)
{
    ASSERT_TRUE(frame.create(*system, UDesktop::getScreenBounds()));
    ASSERT_TRUE(frame.show());
    auto* window = new UDocWindow(URect(10, 10, 790, 590), UWindow::kResizable, "Skinned controls");

    // A title bar across the top.
    window->addView(new UTitleBar(URect(0, 0, 780, 20), UTitleBar::kIcon | UTitleBar::kActive, 0x15));

    // A scroll view with the standard bars over a tall content, scrolled a little.
    auto* content = new ULabel(URect(0, 0, 400, 800), "Scrolled content", ULabel::kAlignLeft, 0);
    auto* scroller = new UScrollView(URect(8, 28, 188, 168), UScrollView::kVerticalBar | UScrollView::kHorizontalBar | UScrollView::kBorder, content, 0);
    window->addView(scroller);
    scroller->setVerticalPosition(120);

    // Bitmap scroll bars, vertical and horizontal.
    FRef<UBitmapCollection> bitmaps = FRef<UBitmapCollection>::adopt(barBitmaps());
    auto* value = new UScrollValue(0, 100);
    value->setPageSize(25);
    value->setValue(40);
    window->addView(new UBitmapScrollBar(URect(196, 28, 210, 168), bitmaps.get(), 1, value, true, 2, 4));
    window->addView(new UBitmapScrollBar(URect(8, 176, 208, 190), bitmaps.get(), 0, value, false, 2, 4));
    value->release();

    // A sorted string list with a selection, and a list box over a value's range.
    auto* list = new UStringList(URect(220, 28, 400, 168), UScrollView::kVerticalBar | UScrollView::kBorder, "Tracks");
    for (const char* name : {"Strings", "Drums", "Bass", "Piano", "Vocals", "Guitar", "Brass", "Organ", "Pads", "Choir"})
        list->addStringSorted(name);
    window->addView(list);
    list->selectRow(2);
    auto* choice = new UIntValue(1, 6);
    choice->setValue(3);
    window->addView(new UListBox(URect(410, 28, 530, 168), UScrollView::kBorder, nullptr, choice));
    choice->release();

    // A form built in code with a separator and buttons at the bottom.
    auto* panel = new UFrame(URect(540, 28, 780, 200), 1, nullptr);
    window->addView(panel);
    UFormLayouter form(panel);
    form.addLabel("Missing files", 0);
    form.newLine();
    form.addEditField(2, "path", "/home/user/audio", 0);
    form.addSeparator();
    form.moveToBottom(-1);
    form.setAlignment(2);
    form.addButton("Locate", 0, 1);
    form.addButton("Skip", 0, 2);

    // Radio buttons in a group, and a radio group control over named items.
    auto* group = new URadioGroup(URect(8, 200, 130, 270));
    for (int32_t i = 0; i < 3; ++i) {
        char title[16];
        std::snprintf(title, sizeof title, "Option %d", i + 1);
        group->addView(new URadioButton(URect(0, i * 22, 110, i * 22 + 20), nullptr, title));
    }
    window->addView(group);
    group->setSelected(1);
    FRef<Choices> choices = FRef<Choices>::adopt(new Choices);
    choices->setValue(2);
    window->addView(new URadioGroupControl(URect(140, 200, 400, 222), URadioGroupControl::kSideBySide, choices.get(), nullptr));

    // A wrapping row-column of boxes and a rack with one open section.
    auto* flow = new URowColumn(URect(140, 230, 400, 290), URowColumn::kWordWrap | URowColumn::kFramed);
    window->addView(flow);
    flow->setSpacing(4, 4, 4, 4);
    for (int32_t i = 0; i < 9; ++i)
        flow->addView(new USeparator(URect(0, 0, 2, 20)));
    auto* rack = new URackView(URect(410, 210, 530, 220));
    window->addView(rack);
    FRef<UBitmap> switchBitmap = FRef<UBitmap>::adopt(solid(14, 14, 0xD0D0D0, 0x606060));
    FRef<UBitmap> switchIcon = FRef<UBitmap>::adopt(solid(6, 6, 0x303030, 0x303030));
    UExpandableView* sections[3];
    for (auto& section : sections) {
        section = new UExpandableView(URect(0, 0, 120, 18), UExpandableView::kTitle, "Section", switchBitmap.get(), switchIcon.get(),
                                      UPoint(-1, -1));
        section->setContent(new ULabel(URect(0, 0, 120, 40), "Open content", ULabel::kAlignLeft, 0));
        rack->addView(section);
    }
    rack->expandOnly(sections[1], true);
    auto* box = new UExpansionBox(URect(540, 210, 560, 230), nullptr, UExpansionBox::kFilled);
    window->addView(box);

    // Meters: eight bitmap scales with peaks, a bar scale with a marker, a bitmap display.
    FRef<UBitmap> lit = FRef<UBitmap>::adopt(new UBitmap(UPoint(10, 120)));
    for (int32_t y = 0; y < 120; y += 4)
        lit->getHandle()->fillRect({0, y, 10, y + 3}, y < 30 ? 0xFF3030u : y < 60 ? 0xFFD030u : 0x30FF30u);
    FRef<UBitmap> unlit = FRef<UBitmap>::adopt(solid(10, 120, 0x202020, 0x202020));
    std::vector<FRef<UIntValue>> levels;
    for (int32_t i = 0; i < 8; ++i) {
        auto level = FRef<UIntValue>::adopt(new UIntValue(0, 100));
        auto peak = FRef<UIntValue>::adopt(new UIntValue(0, 100));
        level->setValue(10 + i * 11);
        peak->setValue(20 + i * 10);
        window->addView(new UBitmapScale(URect(8 + i * 14, 300, 18 + i * 14, 420), level.get(), peak.get(), UBitmapScale::kVertical,
                                         lit.get(), unlit.get(), UPoint()));
        levels.push_back(level);
        levels.push_back(peak);
    }
    auto barLevel = FRef<UIntValue>::adopt(new UIntValue(0, 100));
    auto marker = FRef<UIntValue>::adopt(new UIntValue(0, 100));
    barLevel->setValue(60);
    marker->setValue(80);
    window->addView(new UBarScale(URect(130, 300, 330, 316), 0, paintLevel, barLevel.get(), marker.get()));
    FRef<UBitmap> strip = FRef<UBitmap>::adopt(new UBitmap(UPoint(40, 80)));
    for (int32_t i = 0; i < 4; ++i)
        strip->getHandle()->fillRect({0, i * 20, 40, i * 20 + 20}, 0x404040u + 0x303030u * static_cast<uint32_t>(i));
    auto frameValue = FRef<UIntValue>::adopt(new UIntValue(0, 3));
    frameValue->setValue(2);
    window->addView(new UBitmapDisplay(URect(130, 330, 170, 350), frameValue.get(), strip.get()));

    // An icon view, and a rubber band dragged out over the window.
    FRef<UBitmap> icon = FRef<UBitmap>::adopt(solid(16, 16, 0xA0A0FF, 0x000080));
    window->addView(new UIconView(URect(180, 330, 230, 380), icon.get()));
    window->show();
    run(300);

    FRef<URubberBand> band = FRef<URubberBand>::adopt(new URubberBand(window, URect(250, 330, 250, 330), UPoint(250, 330), 0x8 | 0x20));
    band->show();
    band->track(UPoint(380, 400));
    run(50);

    auto shot = system->readPixels(frame.getFrameWindow());
    ASSERT_TRUE(shot);
    const auto png = xtest::outputFolder() / "skinned-gallery.png";
    EXPECT_TRUE(shot->writePng(png.c_str()));
    EXPECT_GT(std::filesystem::file_size(png), 1000u);
    band->hide();
}

} // namespace
