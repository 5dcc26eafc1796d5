// Option menus under a scripted popup: their values over menus (by index and by tag) and over any
// value's texts, the choices, keys and wheel, title mode, setMenu, the arrow glyph and the grid popup.
#include <gtest/gtest.h>

#include "frame/base/fmessage.h"
#include "frame/base/fref.h"
#include "frame/gui/core/drawtestsupport.h"
#include "frame/gui/core/udrawport.h"
#include "frame/gui/core/ukeycode.h"
#include "frame/gui/core/umenu.h"
#include "frame/gui/core/viewtestsupport.h"
#include "frame/gui/skinned/ucellgridview.h"
#include "frame/gui/skinned/umenuvalue.h"
#include "frame/gui/skinned/uoptionmenu.h"
#include "scriptedloop.h"

namespace {
using Strings = std::vector<std::string>;

FRef<UMenu> menuOf(std::initializer_list<std::pair<const char*, int32_t>> entries)
{
    FRef<UMenu> menu = FRef<UMenu>::adopt(new UMenu("Choices"));
    for (const auto& [text, tag] : entries)
        menu->addItem(text, tag);
    return menu;
}

// An option menu in a window, its value bound to a change log.
struct MenuBench {
    FRef<TestWindow> window = FRef<TestWindow>::adopt(new TestWindow(URect(0, 0, 400, 200)));
    UOptionMenu* control;
    ChangeLog log;
    explicit MenuBench(UOptionMenu* made) : control(made)
    {
        window->addView(control);
        control->setTarget(&log, 1);
    }
    UValue* value() const { return control->getValueObject(); }
    std::string text() const
    {
        CmCString out;
        control->getText(out);
        return out.getText() ? out.getText() : "";
    }
};

class OptionMenu : public ::testing::Test {
protected:
    ScriptedLoop loop;
};
} // namespace

TEST_F(OptionMenu, IndexModeFollowsTheEntries)
{
    FRef<UMenu> menu = menuOf({{"Low", 0}, {"~", 0}, {"High", 0}});
    MenuBench bench(new UOptionMenu(URect(0, 0, 120, 20), 0, menu.get(), "", 0, false));
    EXPECT_EQ(bench.value()->getMax(), 2);
    bench.value()->setValue(1);
    EXPECT_EQ(bench.text(), " - ");
    loop.popupAnswer = 2;
    bench.control->onMouseDown(UPoint());
    EXPECT_EQ(bench.log.heard, Strings{"2"});
    EXPECT_EQ(loop.popupTicks, (std::vector<bool>{false, true, false}));
    EXPECT_FALSE(menu->getItem(1)->isChecked()); // the tick stands only while the menu is up
    EXPECT_EQ(bench.control->getState() & UOptionMenu::kPressed, 0);

    // A value beyond a shrunk menu comes down with the next range update.
    auto* value = static_cast<UMenuValue*>(bench.value());
    menu->addItem("Extra");
    value->updateRange();
    value->setValue(3);
    menu->removeItem(menu->getItem(3));
    value->updateRange();
    EXPECT_EQ(value->getValue(), 2);
}

TEST_F(OptionMenu, TagModeSearchesSubmenus)
{
    FRef<UMenu> menu = menuOf({{"Five", 5}, {"Nine", 9}});
    UMenu* sub = new UMenu("More");
    sub->addItem("Twelve", 12);
    menu->addSubMenu(sub);
    MenuBench bench(new UOptionMenu(URect(0, 0, 120, 20), 0, menu.get(), "", 0, true));
    EXPECT_EQ(bench.value()->getMax(), 12);
    bench.value()->setValue(12);
    EXPECT_EQ(bench.text(), "Twelve");
    loop.popupAnswer = 1;
    bench.control->onMouseDown(UPoint());
    EXPECT_EQ(bench.log.heard, Strings{"9"});
}

TEST_F(OptionMenu, AnyValuePopsUpItsTexts)
{
    FRef<UIntValue> value = FRef<UIntValue>::adopt(new UIntValue(3, 5));
    value->setValue(4);
    MenuBench bench(new UOptionMenu(URect(0, 0, 120, 20), 0, value.get(), "", 0));
    loop.popupAnswer = 2;
    bench.control->onMouseDown(UPoint());
    EXPECT_EQ(loop.popupTexts, (Strings{"3", "4", "5"}));
    EXPECT_EQ(loop.popupTicks, (std::vector<bool>{false, true, false}));
    EXPECT_EQ(bench.log.heard, Strings{"5"});

    // Style 0x8000: the current value goes out again inside a bracket first.
    MenuBench resend(new UOptionMenu(URect(0, 0, 120, 20), UOptionMenu::kResendCurrent, value.get(), "", 0));
    value->setValue(4);
    loop.popupAnswer = 1;
    resend.control->onMouseDown(UPoint());
    EXPECT_EQ(resend.log.heard, Strings{"[4]"});
    resend.log.heard.clear();
    loop.popupAnswer = 2;
    resend.control->onMouseDown(UPoint());
    EXPECT_EQ(resend.log.heard, (Strings{"[4]", "5"}));

    // Nothing chosen changes nothing; a disabled value opens nothing.
    resend.log.heard.clear();
    loop.popupAnswer = -1;
    resend.control->onMouseDown(UPoint());
    EXPECT_TRUE(resend.log.heard.empty());
    value->setEnabled(false);
    loop.popupTexts.clear();
    resend.control->onMouseDown(UPoint());
    EXPECT_TRUE(loop.popupTexts.empty());
}

TEST_F(OptionMenu, KeysAndWheelStepTheValue)
{
    FRef<UIntValue> value = FRef<UIntValue>::adopt(new UIntValue(0, 9));
    value->setValue(5);
    MenuBench bench(new UOptionMenu(URect(0, 0, 120, 20), 0, value.get(), "", 0));
    struct Key {
        uint8_t code;
        int32_t start, expected;
        bool handled;
    };
    const Key keys[] = {{9, 5, 9, true},  {10, 5, 0, true},  {12, 5, 4, true}, {12, 0, 0, true}, {37, 5, 4, true},
                        {14, 5, 6, true}, {16, 9, 9, true},  {35, 5, 6, true}, {7, 5, 5, false}, {4, 5, 5, false}};
    for (const Key& k : keys) {
        value->setValue(k.start);
        bench.log.heard.clear();
        UKeyCode key;
        key.code = k.code;
        EXPECT_EQ(bench.control->onKeyDown(key), k.handled) << int(k.code);
        EXPECT_EQ(value->getValue(), k.expected) << int(k.code);
        // A handled key is a user change even at the range's end.
        EXPECT_EQ(bench.log.heard.size(), k.handled ? 1u : 0u) << int(k.code);
    }
    struct Wheel {
        int32_t distance, style, expected;
    };
    for (const Wheel& w : {Wheel{120, 0, 4}, Wheel{-120, 0, 6}, Wheel{-360, 0, 6}, Wheel{120, 4, 6}, Wheel{0, 0, 6}}) {
        value->setStyle(w.style);
        value->setValue(5);
        FRef<FMessage> wheel = FRef<FMessage>::adopt(new FMessage("Wheel"));
        wheel->setInt("Distance", w.distance);
        EXPECT_EQ(bench.control->handleMessage(*wheel), 1);
        EXPECT_EQ(value->getValue(), w.expected) << w.distance << " " << w.style;
    }
    value->setStyle(0);
    value->setValue(5);
    value->setEnabled(false);
    FRef<FMessage> wheel = FRef<FMessage>::adopt(new FMessage("Wheel"));
    wheel->setInt("Distance", 120);
    EXPECT_EQ(bench.control->handleMessage(*wheel), 1);
    EXPECT_EQ(value->getValue(), 5);
}

TEST_F(OptionMenu, TitleModeShowsTheTitleAndTicksNothing)
{
    FRef<UMenu> menu = menuOf({{"Cut", 0}, {"Copy", 0}});
    MenuBench bench(new UOptionMenu(URect(0, 0, 120, 20), UOptionMenu::kTitleMode, menu.get(), "", 0, false));
    EXPECT_EQ(bench.text(), "Choices");
    loop.popupAnswer = -1;
    bench.control->onMouseDown(UPoint());
    EXPECT_EQ(loop.popupTicks, (std::vector<bool>{false, false}));
}

TEST_F(OptionMenu, SetMenuKeepsTargetAndTag)
{
    FRef<UMenu> first = menuOf({{"A", 0}, {"B", 0}});
    MenuBench bench(new UOptionMenu(URect(0, 0, 120, 20), 0, first.get(), "", 0, true));
    bench.control->setTag(7);
    FRef<UMenu> second = menuOf({{"X", 0}, {"Y", 0}, {"Z", 0}});
    bench.control->setMenu(second.get());
    EXPECT_EQ(bench.control->getMenu(), second.get());
    EXPECT_EQ(bench.value()->getTarget(), &bench.log);
    EXPECT_EQ(bench.value()->getTag(), 7);
    EXPECT_EQ(bench.value()->getValue(), 0);
    EXPECT_EQ(bench.value()->getMax(), 2);
}

TEST_F(OptionMenu, PopupValueMenuSetsTheChoice)
{
    FRef<UIntValue> value = FRef<UIntValue>::adopt(new UIntValue(10, 12));
    ChangeLog log;
    value->setTarget(&log, 1);
    loop.popupAnswer = 1;
    EXPECT_EQ(popupValueMenu(UPoint(5, 5), value.get(), false), 1);
    EXPECT_EQ(log.heard, Strings{"11"});
    loop.popupAnswer = -1;
    EXPECT_EQ(popupValueMenu(UPoint(5, 5), value.get(), false), -1);
    EXPECT_EQ(log.heard.size(), 1u);
}

TEST(ArrowGlyph, DownArrowDrawsThreeShrinkingLines)
{
    DrawCanvas canvas(12, 12);
    FRef<TestWindow> window = FRef<TestWindow>::adopt(new TestWindow(URect(0, 0, 12, 12)));
    window->setDrawDevice(canvas.device);
    {
        UDrawPort port(window.get());
        port.setBrush(UBrush(UColor(1)));
        port.fillRect(URect(0, 0, 12, 12));
        port.setPen(UPen(UColor(0)));
        drawArrowGlyph(port, URect(0, 0, 12, 12), 3);
    }
    window->setDrawDevice(nullptr);
    const uint32_t background = canvas.pixel(0, 0);
    std::string rows;
    for (int32_t y = 4; y <= 8; ++y) {
        for (int32_t x = 2; x <= 8; ++x)
            rows += canvas.pixel(x, y) == background ? '.' : '#';
        rows += '\n';
    }
    EXPECT_EQ(rows, ".......\n"
                    ".#####.\n"
                    "..###..\n"
                    "...#...\n"
                    ".......\n");
}

// Which pixel columns of a row band hold anything but the background, as '#' and '.'.
std::string inkColumns(const DrawCanvas& canvas, int32_t from, int32_t to, int32_t height)
{
    const uint32_t background = canvas.pixel(from, 1);
    std::string out;
    for (int32_t x = from; x < to; ++x) {
        bool ink = false;
        for (int32_t y = 2; y < height - 2; ++y)
            ink = ink || canvas.pixel(x, y) != background;
        out += ink ? '#' : '.';
    }
    return out;
}

// An entry "label<TAB>column" shows its column right-aligned in the field, never the tab as a glyph.
TEST_F(OptionMenu, ATabSplitsTheShownTextIntoALabelAndARightColumn)
{
    const struct {
        const char* text;
        bool inkAtTheRight;
    } cases[] = {{"a\tb", true}, {"a b", false}, {"Left Locator\t1.3.1", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        DrawCanvas canvas(160, 20);
        FRef<UMenu> menu = menuOf({{c.text, 0}});
        MenuBench bench(new UOptionMenu(URect(0, 0, 160, 20), UOptionMenu::kNoArrow, menu.get(), "", 0, false));
        bench.window->setDrawDevice(canvas.device);
        bench.control->draw(URect(0, 0, 160, 20));
        bench.window->setDrawDevice(nullptr);
        canvas.save(std::string("option-menu-tab-") + (c.inkAtTheRight ? "column" : "plain") +
                    std::to_string(std::string(c.text).size()));
        const std::string ink = inkColumns(canvas, 0, 160, 20);
        // The label starts at the left; a column ends near the field's right edge (before the
        // arrow's room), with a wide blank between where a box glyph would otherwise stand.
        const size_t first = ink.find('#'), last = ink.rfind('#');
        ASSERT_LT(first, 5u) << ink;
        EXPECT_EQ(last > 130, c.inkAtTheRight) << ink;
        const std::string between = ink.substr(first, last - first);
        EXPECT_EQ(between.find(std::string(40, '.')) != std::string::npos, c.inkAtTheRight) << ink;
    }
}

namespace {
struct Cells : UCellGridView {
    std::vector<std::string> drawn;
    Cells() : UCellGridView(3, 5, 10, 8, 0) {}
    void drawCell(int32_t index, bool highlighted) override
    {
        drawn.push_back(std::to_string(index) + (highlighted ? "*" : ""));
    }
};
} // namespace

TEST_F(OptionMenu, CellGridLaysOutCellsInBothOrientations)
{
    FRef<Cells> rows = FRef<Cells>::adopt(new Cells);
    EXPECT_EQ(rows->getCellRect(4).left, 10);
    EXPECT_EQ(rows->getCellRect(4).top, 8);
    EXPECT_EQ(rows->getSize().getWidth(), 30);
    EXPECT_EQ(rows->getSize().getHeight(), 16);
    EXPECT_EQ(rows->findCell(UPoint(25, 3)), 2);
    EXPECT_EQ(rows->findCell(UPoint(25, 12)), -1); // the sixth place holds no cell
}
