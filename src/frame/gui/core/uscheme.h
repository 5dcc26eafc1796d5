// UScheme: the look of the user interface in one place: colours (as pens and brushes), fonts and
// metrics by number and by name, the factory of standard controls and the drawing of standard
// frames; UGrayScheme: the same with fixed greys in place of the desktop's colours.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "frame/base/cmobject.h"
#include "frame/gui/core/ubrush.h"
#include "frame/gui/core/ufont.h"
#include "frame/gui/core/upen.h"
#include "frame/gui/core/urect.h"
#include "frame/values/ucolor.h"

class UControl;
class UCursor;
class UDrawPort;
class UMenuItem;
class UValue;
class UWindow;

// The parts of a skin description the scheme reads and writes: named colours, metrics, fonts and
// cursors. Owned by whoever loaded the skin; main thread. The cursor is retained by the element.
struct USchemeElement {
    static constexpr int32_t kColor = 18;
    static constexpr int32_t kMetric = 19;
    static constexpr int32_t kFont = 27;
    static constexpr int32_t kCursor = 12;

    USchemeElement(int32_t kind, const char* name) : kind(kind), name(name ? name : "") {}
    USchemeElement(const USchemeElement& other);
    USchemeElement& operator=(const USchemeElement& other);
    ~USchemeElement();
    void setCursor(UCursor* newCursor);

    int32_t kind;
    std::string name;
    UColor color;
    int32_t metric = 0;
    UFont font; // its face name must outlive the element (a literal, or an installed face's)
    UCursor* cursor = nullptr;
};

// A node of a skin description: its elements in order.
struct USchemeDescription {
    std::vector<USchemeElement> elements;
    const USchemeElement* find(int32_t kind, const char* name) const;
};

// Reference counted (one reference at construction). The three global schemes are installed by the
// application (installSchemes) and released at the end; views do not retain the scheme they draw
// with. Main thread.
class UScheme : public FShared {
    OX_CLASS(UScheme, FShared)
public:
    static constexpr int32_t kColorCount = 35;
    static constexpr int32_t kFontCount = 14;
    static constexpr int32_t kMetricCount = 15;

    // Kinds of createControl.
    static constexpr int32_t kPushButton = 0;
    static constexpr int32_t kHelpButton = 1;
    static constexpr int32_t kCheckBox = 2;
    static constexpr int32_t kRadioButton = 3;
    static constexpr int32_t kScrollBar = 4;
    static constexpr int32_t kSlider = 5;

    UScheme() = default;
    UScheme(const UScheme& other);
    UScheme& operator=(const UScheme&) = delete;

    // Indexes are not checked: colours 0-34, fonts 0-13, metrics 0-14.
    virtual bool findColor(const char* name, UColor& out) const;
    virtual const UColor& getColor(int32_t index) const { return brushes_[index].getColor(); }
    virtual const UBrush& getBrush(int32_t index) const { return brushes_[index]; }
    virtual const UPen& getPen(int32_t index) const { return pens_[index]; }
    // Font 4 and 5 of the menu scheme are font 0.
    virtual const UFont& getFont(int32_t index) const;
    // A new control owned by the caller, or null for a kind this program does not make (or before
    // the control set installed its maker).
    virtual UControl* createControl(int32_t kind, const URect& rect, int32_t number, UValue* value,
                                    const char* title);
    // The standard controls live above this layer: their library installs the maker of them at
    // static initialisation.
    using ControlMaker = UControl* (*)(int32_t kind, const URect& rect, int32_t number, UValue* value,
                                       const char* title);
    static void setControlMaker(ControlMaker maker);
    virtual bool drawFrame(UDrawPort& port, const URect& rect, int32_t style, const char* title);
    virtual int32_t getMetric(int32_t index) const;
    virtual int32_t setMetric(int32_t index, int32_t value);
    virtual void drawScrollFrame(UDrawPort& port, const URect& rect, bool bothBars);
    virtual void drawGroupFrame(UDrawPort& port, const URect& rect, const char* title);
    virtual void drawGroupBox(UDrawPort& port, const URect& rect, const char* title);
    virtual void drawButton(UDrawPort& port, const URect& rect, const char* title);
    virtual void drawPressedButton(UDrawPort& port, const URect& rect, const char* title);
    virtual void drawDataField(UDrawPort& port, const URect& rect);
    virtual void drawDialogField(UDrawPort& port, const URect& rect);
    virtual void drawButtonFace(UDrawPort& port, const URect& rect);
    virtual void drawFlatButton(UDrawPort& port, const URect& rect);
    virtual void drawUntitledGroupFrame(UDrawPort& port, const URect& rect);
    virtual void drawTopTab(UDrawPort& port, const URect& rect, bool front, int32_t unused);
    virtual void drawBottomTab(UDrawPort& port, const URect& rect, bool front, int32_t unused);
    virtual void drawSeparator(UDrawPort& port, const URect& rect);
    virtual void drawFieldBorder(UDrawPort& port, const URect& rect, bool open);
    // The mark around a control's name beside its field: erased, and dotted while it has the focus.
    void drawNameFocus(UDrawPort& port, const URect& mark, bool show);
    virtual void drawValueBar(UDrawPort& port, const URect& rect, float fraction, const char* text);
    virtual void drawValueBarWith(UDrawPort& port, const URect& rect, float fraction, const char* text,
                                  const UBrush& barBrush, const UFont& font);
    virtual void drawHeaderCell(UDrawPort& port, const URect& rect, int32_t unused);
    virtual void drawSortArrow(UDrawPort& port, const URect& rect, bool down);
    virtual bool loadColors();
    virtual bool resetFonts();

    // A one-pixel 3-D frame, raised or sunken.
    void drawFrame3D(UDrawPort& port, const URect& rect, bool raised);

    // Owner-drawn menu items in the scheme's font 1 and colours (uschememenu.cpp). Flags: 0x01 check
    // mark, 0x02 default (bold), 0x04 disabled, 0x08 greyed, 0x10 selected.
    void measureMenuItem(const UMenuItem& item, UPoint& out, int32_t flags = 0) const;
    void drawMenuItem(const UMenuItem& item, UDrawPort& port, const URect& rect, int32_t flags) const;
    // The menu check glyph of a frame-control state (1: check mark) drawn transparent into the rectangle.
    static void drawMenuCheck(UDrawPort& port, const URect& rect, int32_t state);
    // Lets the layer's menus measure and draw items through the menu scheme (the default scheme
    // when none is set). Done at start-up.
    static void installMenuPainter();

    static void setScrollBarWidth(int16_t width) { setSharedMetric(6, width); }
    UColor& getTransparentColor() { return transparentColor_; }
    void setTransparentColor(const UColor& color) { transparentColor_ = color; }
    void findColorOrScheme(const char* name, int32_t index, UColor& out) const;
    void findColorOrStandard(const char* name, int32_t standardIndex, UColor& out) const;
    void findColorOrRGB(const char* name, unsigned rgb, UColor& out) const;
    void applyBackground(UWindow& window, int32_t index) const;
    // Sets pen and brush of a colour together.
    void setColor(int32_t index, const UColor& color);
    void setFont(int32_t index, const UFont& font) { fonts_[index] = font; }

    static int32_t findColorIndex(const char* name);
    static int32_t findFontIndex(const char* name);
    static int32_t findMetricIndex(const char* name);
    static const char* getColorName(int32_t index);
    static const char* getFontName(int32_t index);
    static const char* getMetricName(int32_t index);

    // Skins: the description of the skin now in use (null: none; not owned), applying one, writing
    // the scheme into one, and going back to the desktop's colours and the default fonts.
    static void setSkinDescription(const USchemeDescription* description);
    static const USchemeDescription* getSkinDescription();
    bool applyDescription(const USchemeDescription& node);
    void exportColors(USchemeDescription& node, bool clear) const;
    void exportMetrics(USchemeDescription& node, bool clear) const;
    void exportFonts(USchemeDescription& node, bool clear) const;
    bool resetToSystem();
    bool isSkinned() const { return isSkinned_; }

    // The global schemes. installSchemes retains each (null for the menu scheme: the default one
    // serves menus), then loads colours and fonts once per distinct scheme. The getters make and
    // install one plain scheme when none was installed, so that views always have a look.
    static void installSchemes(UScheme* defaultScheme, UScheme* dialogScheme, UScheme* menuScheme);
    static void releaseSchemes();
    static UScheme* getDefaultScheme();
    static UScheme* getDialogScheme();
    static UScheme* getMenuScheme();

protected:
    static void setSharedMetric(int32_t index, int32_t value);
    bool isMenuScheme() const;

private:
    // Pens and brushes of a colour are set together; pens start black, brushes white.
    UPen pens_[kColorCount];
    UBrush brushes_[kColorCount];
    UFont fonts_[kFontCount];
    UColor transparentColor_{1};
    bool isSkinned_ = false;
};

// A scheme of fixed greys; same owner and thread as UScheme.
class UGrayScheme : public UScheme {
    OX_CLASS(UGrayScheme, UScheme)
public:
    UGrayScheme() = default;
    UGrayScheme(const UGrayScheme& other) = default;
    bool loadColors() override;
};
