// Controls bound to shared values, the schemes' tables and skins, key codes in their three forms,
// and cursors by name and from cursor files.
#include <cstdio>
#include <fstream>
#include <vector>

#include <gtest/gtest.h>

#include "frame/base/fmessage.h"
#include "frame/base/utranslator.h"
#include "frame/gui/core/ucontrol.h"
#include "frame/gui/core/ucursor.h"
#include "frame/gui/core/ukeycode.h"
#include "frame/gui/core/uscheme.h"
#include "frame/values/uvalue.h"

namespace {

struct Target : CmObject {
    int32_t updates = 0;
    void update(CmObject*, int32_t code) override { updates += code == 1; }
};

int32_t controlWheel(UControl& control, int32_t distance)
{
    FMessage message("Wheel");
    message.setInt("Distance", distance);
    return control.handleMessage(message);
}

TEST(Controls, AValueSharedByTwoControlsReachesBothAndOutlivesThem)
{
    auto* value = new UIntValue(0, 10);
    value->setImmediateNotify(true);
    auto* a = new UControl(URect(0, 0, 10, 10), "a", value);
    auto* b = new UControl(URect(0, 0, 10, 10), "b", value);
    a->setValue(7);
    EXPECT_EQ(b->getValue(), 7);
    b->setEnabled(false);
    EXPECT_FALSE(a->isEnabled());
    value->changed(1);
    EXPECT_FALSE(static_cast<UView*>(a)->isEnabled()) << "the view follows the value's enabled state";
    a->setTag(42);
    EXPECT_EQ(b->getTag(), 42);
    a->release();
    b->release();
    EXPECT_EQ(value->getRetainCount(), 1);
    value->release();
}

TEST(Controls, ADyingValueLeavesAFreshDefault)
{
    auto* value = new UIntValue(5, 9);
    UControl control(URect(0, 0, 10, 10), "c", value);
    control.setValueObject(nullptr);
    EXPECT_EQ(control.getMin(), 0);
    EXPECT_EQ(control.getMax(), 100);
    value->release();

    auto* dying = new UIntValue(1, 2);
    control.setValueObject(dying);
    dying->release(); // the control's reference remains
    dying->release(); // gone: the control is told and takes a fresh value
    EXPECT_EQ(control.getMax(), 100);
    EXPECT_EQ(control.getValue(), 0);
}

TEST(Controls, TheWheelStepsNarrowRangesAndSlidesWideOnes)
{
    struct Case {
        int32_t min, max, start, style, distance, expected;
    };
    const Case cases[] = {
        {0, 127, 10, 0, 3, 11},    // narrow: one step whatever the distance
        {0, 127, 10, 0, -2, 9},
        {0, 1000, 500, 0, -2, 480}, // wide: 0.01 of the range per notch
        {0, 1000, 500, 4, -2, 520}, // style 4 runs the other way
        {0, 1000, 5, 0, -1, 0},     // clamped at the bottom
        {0, 127, 10, 0, 0, 10},     // a partial notch has no direction: nothing moves
    };
    for (const Case& c : cases) {
        auto* value = new UIntValue(c.min, c.max);
        value->setValue(c.start);
        value->setStyle(c.style);
        Target target;
        value->setTarget(&target, 1);
        UControl control(URect(0, 0, 10, 10), "w", value);
        EXPECT_EQ(controlWheel(control, c.distance), 1);
        EXPECT_EQ(control.getValue(), c.expected) << c.max << " " << c.distance;
        EXPECT_EQ(target.updates, c.distance != 0 ? 1 : 0) << "the target hears of the user change";
        value->setTarget(nullptr, 0);
        value->release();
    }
}

TEST(Controls, DisabledAndOnOffValuesIgnoreTheWheel)
{
    UControl disabled(URect(0, 0, 10, 10), "d", 3, 0, 10);
    disabled.setEnabled(false);
    EXPECT_EQ(controlWheel(disabled, 1), 0);
    EXPECT_EQ(disabled.getValue(), 3);

    UControl onOff(URect(0, 0, 10, 10), "o", 0, 0, 1);
    onOff.getValueObject()->setStyle(1);
    EXPECT_EQ(controlWheel(onOff, 1), 0);
    EXPECT_EQ(onOff.getValue(), 0);
    FMessage other("Other");
    EXPECT_EQ(onOff.handleMessage(other), 0);
}

// ---- Schemes ------------------------------------------------------------------------------------

TEST(Schemes, NamesMetricsAndTheGreyScheme)
{
    EXPECT_EQ(UScheme::findColorIndex("select"), 21);
    EXPECT_EQ(UScheme::findColorIndex("Select"), -1);
    EXPECT_EQ(UScheme::findFontIndex("monospaced"), 7);
    EXPECT_EQ(UScheme::findMetricIndex("taboverlap"), 14);

    auto* fresh = new UScheme;
    EXPECT_EQ(fresh->getPen(0).color.getRGB(), 0x000000u) << "unloaded pens are black";
    EXPECT_EQ(fresh->getBrush(0).getColor().getRGB(), 0xFFFFFFu) << "unloaded brushes are white";
    auto* gray = new UGrayScheme;
    gray->loadColors();
    EXPECT_EQ(gray->getColor(21).getRGB(), 0xFF0000u);
    EXPECT_EQ(gray->getColor(26).getRGB(), 0x0000FFu);
    const int32_t old = fresh->getMetric(0);
    gray->setMetric(0, 11);
    EXPECT_EQ(fresh->getMetric(0), 11) << "metrics are shared";
    gray->setMetric(0, old);
    EXPECT_EQ(fresh->createControl(6, URect(), 0, nullptr, nullptr), nullptr);
    EXPECT_EQ(fresh->createControl(-1, URect(), 0, nullptr, nullptr), nullptr);
    gray->release();
    fresh->release();
}

TEST(Schemes, SkinsReplaceByNameAndResetGoesBack)
{
    auto* scheme = new UScheme;
    scheme->loadColors();
    scheme->resetFonts();
    const unsigned face = scheme->getColor(0).getRGB();
    USchemeDescription skin;
    skin.elements.emplace_back(USchemeElement::kColor, "buttonface");
    skin.elements.back().color = UColor(0x123456u);
    skin.elements.emplace_back(USchemeElement::kColor, "nosuchcolour");
    skin.elements.emplace_back(USchemeElement::kMetric, "scrollbarwidth");
    skin.elements.back().metric = 30;
    EXPECT_TRUE(scheme->applyDescription(skin));
    EXPECT_TRUE(scheme->isSkinned());
    EXPECT_EQ(scheme->getPen(0).color.getRGB(), 0x123456u);
    EXPECT_EQ(scheme->getBrush(0).getColor().getRGB(), 0x123456u);
    EXPECT_EQ(scheme->getMetric(6), 30);

    UColor found(3);
    EXPECT_FALSE(scheme->findColor("buttonface", found)) << "no skin in use";
    scheme->findColorOrStandard("lightstrip", 15, found);
    EXPECT_EQ(found.getRGB(), UColor(15).getRGB());
    UScheme::setSkinDescription(&skin);
    EXPECT_TRUE(scheme->findColor("buttonface", found));
    EXPECT_EQ(found.getRGB(), 0x123456u);
    UScheme::setSkinDescription(nullptr);

    scheme->resetToSystem();
    EXPECT_FALSE(scheme->isSkinned());
    EXPECT_EQ(scheme->getColor(0).getRGB(), face);
    EXPECT_NE(scheme->getMetric(6), 30);
    scheme->release();
}

TEST(Schemes, TheMenuSchemeAnswersFontZeroForTheDataFonts)
{
    auto* scheme = new UScheme;
    UScheme::installSchemes(scheme, scheme, scheme);
    EXPECT_EQ(&scheme->getFont(4), &scheme->getFont(0));
    UScheme::installSchemes(scheme, scheme, nullptr);
    EXPECT_NE(&scheme->getFont(4), &scheme->getFont(0));
    EXPECT_EQ(scheme->getFont(4).style & UFont::kBold, UFont::kBold);
    UScheme::releaseSchemes();
    scheme->release();
}

// ---- Key codes ----------------------------------------------------------------------------------

TEST(KeyCodes, CharacterKeysDifferByCharacterNamedKeysByNumber)
{
    const UKeyCode ctrlA{'a', 0, UKeyCode::kCtrl}, ctrlB{'b', 0, UKeyCode::kCtrl}, ctrlUpperA{'A', 0, UKeyCode::kCtrl};
    EXPECT_FALSE(ctrlA.isEqual(ctrlB)) << "two character keys are not equal because neither has a key number";
    EXPECT_TRUE(ctrlA.isEqual(ctrlUpperA));
    const UKeyCode f5a{'a', 44, 0}, f5b{'A', 44, 0}, f6{'a', 45, 0};
    EXPECT_TRUE(f5a.isEqual(f5b));
    EXPECT_TRUE(f5a != f6);
}

TEST(KeyCodes, RoundTripThroughPackedEnglishAndTranslatedText)
{
    UTranslator::get().addTranslation("Esc[Key]", "Echap");
    UTranslator::get().addTranslation("Ctrl", "Strg");
    struct Case {
        UKeyCode key;
        const char* english;
    };
    const Case cases[] = {
        {{'a', 0, UKeyCode::kCtrl | UKeyCode::kShift}, "Ctrl+Shift+A"},
        {{0, 44, UKeyCode::kAlt}, "Alt+F5"},
        {{'+', 0, UKeyCode::kCtrl}, "Ctrl++"},
        {{0, 6, UKeyCode::kCtrl}, "Ctrl+Esc"},
        {{0, 35, UKeyCode::kMeta}, "Meta+Pad +"},
        {{0, 4, 0}, "Return"},
        {{'z', 0, 0}, "Z"},
    };
    for (const Case& c : cases) {
        UKeyCode unpacked;
        unpacked.fromInt(c.key.toInt());
        EXPECT_TRUE(unpacked.isEqual(c.key)) << c.english;
        EXPECT_EQ(c.key.toText(false, false), c.english);
        EXPECT_TRUE(UKeyCode::fromText(c.english).isEqual(c.key)) << c.english;
        const std::string shown = c.key.toText(true, false);
        EXPECT_TRUE(UKeyCode::fromText(shown.c_str(), true).isEqual(c.key)) << shown;
    }
    EXPECT_EQ(UKeyCode({0, 6, UKeyCode::kCtrl}).toText(true, false), "Strg+Echap");
    const UKeyCode ctrlShiftReturn{0, 4, 5};
    EXPECT_EQ(static_cast<uint32_t>(ctrlShiftReturn.toInt()), 0x05040000u);
    EXPECT_EQ(UKeyCode({0, 0, 5}).toText(false, false), "");
    EXPECT_EQ(UKeyCode({0, 0, 5}).toText(false, true), "Ctrl+Shift");
    const UKeyCode shift = UKeyCode::fromText("Shift");
    EXPECT_EQ(shift.modifiers, 0);
    EXPECT_EQ(shift.code, 54);
}

// ---- Cursors ------------------------------------------------------------------------------------

std::vector<uint8_t> cursorFile(uint8_t width, uint8_t colors, uint16_t hotX, uint16_t hotY, uint16_t type = 2)
{
    std::vector<uint8_t> f = {0, 0, uint8_t(type), 0, 1, 0, width, width, colors, 0, uint8_t(hotX), uint8_t(hotX >> 8),
                              uint8_t(hotY), uint8_t(hotY >> 8), 0x30, 1, 0, 0, 22, 0, 0, 0};
    f.resize(22 + 48, 0);
    // XOR mask all clear; AND mask: every row transparent but the file's last row (the top row).
    std::vector<uint8_t> andMask(128, 0xFF);
    for (int i = 0; i < 4; ++i)
        andMask[31 * 4 + i] = 0;
    f.insert(f.end(), 128, 0);
    f.insert(f.end(), andMask.begin(), andMask.end());
    return f;
}

UCursor* load(const std::vector<uint8_t>& bytes)
{
    const std::string path = testing::TempDir() + "cursor.cur";
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    return UCursor::loadFile(path.c_str());
}

TEST(Cursors, NamesCacheAndOurPictures)
{
    EXPECT_EQ(UCursor::findCursorIndex("erasor"), 12);
    EXPECT_EQ(UCursor::findCursorIndex("Arrow"), -1);
    EXPECT_EQ(UCursor::getByName("nothing"), nullptr);
    UCursor* split = UCursor::get(8);
    UCursor* again = UCursor::get(8);
    EXPECT_EQ(split, again);
    for (int32_t n = 0; n < UCursor::kStandardCount; ++n) {
        UCursor* cursor = UCursor::get(n);
        EXPECT_FALSE(cursor->isEmpty()) << UCursor::getName(n) << ": every standard cursor has a shape";
        if (const auto& picture = cursor->getPicture()) {
            EXPECT_EQ(picture->width, 32);
            EXPECT_LT(picture->hotX, 32);
        }
        cursor->release();
    }
    split->release();
    again->release();
}

TEST(Cursors, CursorFilesAreCheckedAndReplaceStandardOnes)
{
    UCursor* file = load(cursorFile(32, 2, 3, 4));
    ASSERT_NE(file, nullptr);
    ASSERT_TRUE(file->getPicture());
    EXPECT_EQ(file->getPicture()->hotX, 3);
    EXPECT_EQ(file->getPicture()->hotY, 4);
    EXPECT_EQ(file->getPicture()->argb[0], 0xFF000000u) << "the file's last row is the top row";
    EXPECT_EQ(file->getPicture()->argb[32 * 5], 0u);

    UCursor::setStandardCursor(5, file);
    UCursor* five = UCursor::get(5);
    EXPECT_EQ(five, file);
    five->release();
    UCursor::setStandardCursor(5, nullptr);
    file->release();

    struct Bad {
        std::vector<uint8_t> bytes;
        bool arrow;
    };
    std::vector<uint8_t> truncated = cursorFile(32, 2, 0, 0);
    truncated.resize(100);
    const Bad bad[] = {
        {cursorFile(16, 2, 0, 0), true},     // no 32 x 32 picture: the arrow
        {cursorFile(32, 2, 0, 0, 1), false}, // an icon file: nothing
        {cursorFile(32, 2, 40, 0), false},   // hot spot outside
        {cursorFile(32, 16, 0, 0), false},   // not monochrome
        {truncated, false},                  // masks past the end
    };
    for (const Bad& b : bad) {
        UCursor* cursor = load(b.bytes);
        ASSERT_NE(cursor, nullptr);
        EXPECT_FALSE(cursor->getPicture());
        EXPECT_EQ(cursor->hasShape(), b.arrow);
        cursor->release();
    }
    EXPECT_EQ(UCursor::loadFile("/nonexistent/x.cur"), nullptr);
}

} // namespace
