// The scheme's colours, fonts and metrics by number and name, skins, the global schemes and the
// installed factory of standard controls.
#include "frame/gui/core/uscheme.h"

#include <algorithm>
#include <cstring>
#include <set>

#include "frame/base/fclass.h"
#include "frame/base/utranslator.h"
#include "frame/gui/core/ucursor.h"
#include "frame/gui/core/uwindow.h"

OX_REGISTER_CLASS(UScheme, 0)
OX_REGISTER_CLASS(UGrayScheme, 0)

namespace {

// The desktop colours a scheme starts from. There are no system colours to ask on our desktops, so
// these are the classic grey three-dimensional look, as 0xRRGGBB.
enum SystemColor : unsigned {
    kButtonFace = 0xD4D0C8,
    kButtonHighlight = 0xFFFFFF,
    kLight3D = 0xD4D0C8,
    kButtonShadow = 0x808080,
    kDarkShadow3D = 0x404040,
    kWindowFrame = 0x000000,
    kWindow = 0xFFFFFF,
    kWindowText = 0x000000,
    kGrayText = 0x808080,
    kHighlight = 0x0A246A,
    kHighlightText = 0xFFFFFF,
    kInfoBack = 0xFFFFE1,
    kInfoText = 0x000000,
    kMenu = 0xD4D0C8,
};

struct ColorDefault {
    const char* name;
    bool standard;  // the scheme's colour is a standard colour, not a desktop colour
    unsigned value; // desktop colour (0xRRGGBB) or standard colour index
    int gray;       // standard colour of the grey scheme
};

constexpr ColorDefault kColors[UScheme::kColorCount] = {
    {"buttonface", false, kButtonFace, 7},
    {"buttonhilight", false, kButtonHighlight, 4},
    {"buttontop", false, kLight3D, 4},
    {"buttonbottom", false, kButtonShadow, 10},
    {"buttontop2", false, kButtonHighlight, 1},
    {"buttonbottom2", false, kDarkShadow3D, 10},
    {"frame", false, kWindowFrame, 0},
    {"frametop", false, kButtonHighlight, 4},
    {"framebottom", false, kButtonShadow, 9},
    {"datafieldback", false, kWindow, 3},
    {"datafieldfore", false, kWindowText, 0},
    {"datafieldtop", false, kButtonShadow, 4},
    {"datafieldbottom", false, kButtonHighlight, 10},
    {"windowback", false, kButtonFace, 7},
    {"dialogback", false, kButtonFace, 7},
    {"panelback", false, kButtonFace, 7},
    {"labelcolor", false, kWindowText, 0},
    {"labelcolorinactive", false, kGrayText, 9},
    {"workarea", false, kWindow, 4},
    {"multipane", false, kWindow, 4},
    {"focus", false, kHighlight, 19},
    {"select", false, kHighlight, 12},
    {"text", false, kWindowText, 0},
    {"textselect", false, kHighlightText, 0},
    {"listback", false, kWindow, 3},
    {"listfore", false, kWindowText, 0},
    {"listselect", false, kHighlight, 18},
    {"listselecttext", false, kHighlightText, 19},
    {"tooltipback", false, kInfoBack, 25},
    {"tooltipfore", false, kInfoText, 0},
    {"menuback", false, kMenu, 4},
    {"hyperlink", true, 18, 18},
    {"preferenceheader", true, 9, 9},
    {"sortmarker", false, kButtonFace, 7},
    {"datafieldledback", true, 0, 0},
};

struct FontDefault {
    const char* name;
    const char* face;
    int32_t size;
    int16_t style;
    int16_t charsetPitch;
};

constexpr int16_t kSwiss = 0x22;  // variable pitch, sans serif
constexpr int16_t kModern = 0x31; // fixed pitch
constexpr FontDefault kFonts[UScheme::kFontCount] = {
    {"message", "MS Sans Serif", 12, 0, kSwiss},
    {"label", "MS Sans Serif", 12, 0, kSwiss},
    {"smalllabel", "Arial", 11, 0, kSwiss},
    {"tinylabel", "Arial", 9, 0, kSwiss},
    {"data", "Arial", 12, UFont::kBold, kSwiss},
    {"smalldata", "Arial", 11, 0, kSwiss},
    {"largedata", "Arial", 16, UFont::kBold, kSwiss},
    {"monospaced", "Courier New", 12, UFont::kBold, kModern},
    {"smallmonospaced", "Courier New", 10, UFont::kBold, kModern},
    {"list", "MS Sans Serif", 12, 0, kSwiss},
    {"tab", "MS Sans Serif", 12, 0, kSwiss},
    {"column", "MS Sans Serif", 11, 0, kSwiss},
    {"songpos", "Quillmark", 11, UFont::kBold, kSwiss},
    {"smallsongpos", "Quillmark", 11, 0, kSwiss},
};

constexpr const char* kMetricNames[UScheme::kMetricCount] = {
    "margin", "buttonheight", "buttonwidth", "datafieldheight", "datafieldwidth", "datafieldborder",
    "scrollbarwidth", "listrowheight", "radiobuttonheight", "checkboxheight", "texteditframe",
    "listboxframe", "tabheight", "tabwidth", "taboverlap"};

// Shared by every scheme.
int32_t gMetrics[UScheme::kMetricCount] = {8, 22, 80, 20, 80, 2, 18, 16, 20, 20, 2, 2, 20, 50, 2};

// The width of the scroll bars of our window layer.
constexpr int32_t kSystemScrollBarWidth = 18;

// Face names of skin fonts that are none of the table's: UFont does not own its face name, so each
// distinct one is kept here to the end of the program.
const char* persistentFace(const char* face)
{
    static std::set<std::string> faces;
    return faces.insert(face).first->c_str();
}

UScheme* gDefaultScheme = nullptr;
UScheme* gDialogScheme = nullptr;
UScheme* gMenuScheme = nullptr;
const USchemeDescription* gSkin = nullptr;

template <size_t N, class Row>
int32_t findName(const Row (&table)[N], const char* name, const char* Row::*field)
{
    if (!name)
        return -1;
    for (size_t i = 0; i < N; ++i)
        if (std::strcmp(table[i].*field, name) == 0)
            return static_cast<int32_t>(i);
    return -1;
}

void retainIf(UScheme* scheme)
{
    if (scheme)
        scheme->retain();
}

void releaseIf(UScheme*& scheme)
{
    if (scheme)
        scheme->release();
    scheme = nullptr;
}

} // namespace

// ---- Skin description elements ------------------------------------------------------------------

USchemeElement::USchemeElement(const USchemeElement& other)
    : kind(other.kind), name(other.name), color(other.color), metric(other.metric), font(other.font)
{
    setCursor(other.cursor);
}

USchemeElement& USchemeElement::operator=(const USchemeElement& other)
{
    if (this == &other)
        return *this;
    kind = other.kind;
    name = other.name;
    color = other.color;
    metric = other.metric;
    font = other.font;
    setCursor(other.cursor);
    return *this;
}

USchemeElement::~USchemeElement() { setCursor(nullptr); }

void USchemeElement::setCursor(UCursor* newCursor)
{
    if (newCursor)
        newCursor->retain();
    if (cursor)
        cursor->release();
    cursor = newCursor;
}

const USchemeElement* USchemeDescription::find(int32_t kind, const char* name) const
{
    for (const USchemeElement& element : elements)
        if (element.kind == kind && name && element.name == name)
            return &element;
    return nullptr;
}

// ---- The scheme ---------------------------------------------------------------------------------

UScheme::UScheme(const UScheme& other)
    : FShared(other), transparentColor_(other.transparentColor_), isSkinned_(other.isSkinned_)
{
    for (int32_t i = 0; i < kColorCount; ++i) {
        pens_[i] = other.pens_[i];
        brushes_[i] = other.brushes_[i];
    }
    for (int32_t i = 0; i < kFontCount; ++i)
        fonts_[i] = other.fonts_[i];
}

bool UScheme::findColor(const char* name, UColor& out) const
{
    if (!gSkin)
        return false;
    const USchemeElement* element = gSkin->find(USchemeElement::kColor, name);
    if (!element)
        return false;
    out = element->color;
    return true;
}

const UFont& UScheme::getFont(int32_t index) const
{
    if ((index == 4 || index == 5) && isMenuScheme())
        return fonts_[0];
    return fonts_[index];
}

namespace {
UScheme::ControlMaker& controlMaker()
{
    static UScheme::ControlMaker maker = nullptr;
    return maker;
}
} // namespace

void UScheme::setControlMaker(ControlMaker maker) { controlMaker() = maker; }

UControl* UScheme::createControl(int32_t kind, const URect& rect, int32_t number, UValue* value, const char* title)
{
    return controlMaker() ? controlMaker()(kind, rect, number, value, title) : nullptr;
}

int32_t UScheme::getMetric(int32_t index) const { return gMetrics[index]; }

int32_t UScheme::setMetric(int32_t index, int32_t value)
{
    setSharedMetric(index, value);
    return index;
}

void UScheme::setSharedMetric(int32_t index, int32_t value) { gMetrics[index] = value; }

bool UScheme::isMenuScheme() const { return gMenuScheme == this; }

void UScheme::setColor(int32_t index, const UColor& color)
{
    pens_[index] = UPen(color);
    brushes_[index] = UBrush(color);
}

bool UScheme::loadColors()
{
    for (int32_t i = 0; i < kColorCount; ++i) {
        const ColorDefault& row = kColors[i];
        setColor(i, row.standard ? UColor(static_cast<int>(row.value)) : UColor(row.value));
    }
    return true;
}

bool UGrayScheme::loadColors()
{
    for (int32_t i = 0; i < kColorCount; ++i)
        setColor(i, UColor(kColors[i].gray));
    return true;
}

bool UScheme::resetFonts()
{
    for (int32_t i = 0; i < kFontCount; ++i) {
        const FontDefault& row = kFonts[i];
        UFont& font = fonts_[i];
        font.setColor(UColor(0));
        font.setFaceName(row.charsetPitch, row.face);
        font.setSize(row.size);
        font.setStyle(i == 4 && isLanguage("jp") ? int16_t(0) : row.style);
    }
    setSharedMetric(6, kSystemScrollBarWidth);
    return true;
}

bool UScheme::resetToSystem()
{
    isSkinned_ = false;
    loadColors();
    resetFonts();
    return true;
}

void UScheme::findColorOrScheme(const char* name, int32_t index, UColor& out) const
{
    if (!findColor(name, out))
        out = getColor(index);
}

void UScheme::findColorOrStandard(const char* name, int32_t standardIndex, UColor& out) const
{
    if (!findColor(name, out))
        out.setIndex(standardIndex);
}

void UScheme::findColorOrRGB(const char* name, unsigned rgb, UColor& out) const
{
    if (!findColor(name, out))
        out.setRGB(rgb);
}

void UScheme::applyBackground(UWindow& window, int32_t index) const { window.setBackgroundBrush(getBrush(index)); }

int32_t UScheme::findColorIndex(const char* name) { return findName(kColors, name, &ColorDefault::name); }
int32_t UScheme::findFontIndex(const char* name) { return findName(kFonts, name, &FontDefault::name); }

int32_t UScheme::findMetricIndex(const char* name)
{
    if (!name)
        return -1;
    for (int32_t i = 0; i < kMetricCount; ++i)
        if (std::strcmp(kMetricNames[i], name) == 0)
            return i;
    return -1;
}

const char* UScheme::getColorName(int32_t index) { return kColors[index].name; }
const char* UScheme::getFontName(int32_t index) { return kFonts[index].name; }
const char* UScheme::getMetricName(int32_t index) { return kMetricNames[index]; }

void UScheme::setSkinDescription(const USchemeDescription* description) { gSkin = description; }
const USchemeDescription* UScheme::getSkinDescription() { return gSkin; }

bool UScheme::applyDescription(const USchemeDescription& node)
{
    isSkinned_ = true;
    for (const USchemeElement& element : node.elements) {
        const char* name = element.name.c_str();
        switch (element.kind) {
        case USchemeElement::kColor:
            if (const int32_t i = findColorIndex(name); i >= 0)
                setColor(i, element.color);
            break;
        case USchemeElement::kMetric:
            if (const int32_t i = findMetricIndex(name); i >= 0)
                setSharedMetric(i, element.metric);
            break;
        case USchemeElement::kFont:
            if (const int32_t i = findFontIndex(name); i >= 0 && element.font.faceName) {
                UFont font = element.font;
                font.faceName = persistentFace(font.faceName);
                fonts_[i] = font;
            }
            break;
        case USchemeElement::kCursor:
            if (const int32_t i = UCursor::findCursorIndex(name); i >= 0 && element.cursor)
                UCursor::setStandardCursor(i, element.cursor);
            break;
        default:
            break;
        }
    }
    return true;
}

void UScheme::exportColors(USchemeDescription& node, bool clear) const
{
    if (clear)
        std::erase_if(node.elements, [](const USchemeElement& e) { return e.kind == USchemeElement::kColor; });
    for (int32_t i = 0; i < kColorCount; ++i) {
        USchemeElement element(USchemeElement::kColor, getColorName(i));
        element.color = getColor(i);
        node.elements.push_back(element);
    }
}

void UScheme::exportMetrics(USchemeDescription& node, bool clear) const
{
    if (clear)
        std::erase_if(node.elements, [](const USchemeElement& e) { return e.kind == USchemeElement::kMetric; });
    for (int32_t i = 0; i < kMetricCount; ++i) {
        USchemeElement element(USchemeElement::kMetric, getMetricName(i));
        element.metric = getMetric(i);
        node.elements.push_back(element);
    }
}

void UScheme::exportFonts(USchemeDescription& node, bool clear) const
{
    if (clear)
        std::erase_if(node.elements, [](const USchemeElement& e) { return e.kind == USchemeElement::kFont; });
    for (int32_t i = 0; i < kFontCount; ++i) {
        USchemeElement element(USchemeElement::kFont, getFontName(i));
        element.font = getFont(i);
        node.elements.push_back(element);
    }
}

// ---- The global schemes -------------------------------------------------------------------------

void UScheme::installSchemes(UScheme* defaultScheme, UScheme* dialogScheme, UScheme* menuScheme)
{
    retainIf(defaultScheme);
    retainIf(dialogScheme);
    retainIf(menuScheme);
    releaseSchemes();
    gDefaultScheme = defaultScheme;
    gDialogScheme = dialogScheme;
    gMenuScheme = menuScheme;
    // Each distinct scheme once.
    UScheme* loaded[3] = {};
    int32_t count = 0;
    for (UScheme* scheme : {gDefaultScheme, gDialogScheme, gMenuScheme}) {
        if (!scheme || std::find(loaded, loaded + count, scheme) != loaded + count)
            continue;
        scheme->loadColors();
        scheme->resetFonts();
        loaded[count++] = scheme;
    }
}

void UScheme::releaseSchemes()
{
    releaseIf(gDefaultScheme);
    releaseIf(gDialogScheme);
    releaseIf(gMenuScheme);
}

UScheme* UScheme::getDefaultScheme()
{
    if (!gDefaultScheme) {
        auto* scheme = new UScheme;
        installSchemes(scheme, gDialogScheme ? gDialogScheme : scheme, gMenuScheme);
        scheme->release();
    }
    return gDefaultScheme;
}

UScheme* UScheme::getDialogScheme()
{
    if (!gDialogScheme)
        getDefaultScheme();
    return gDialogScheme ? gDialogScheme : gDefaultScheme;
}

UScheme* UScheme::getMenuScheme() { return gMenuScheme; }
