// The view factory: one control per view element, made by the class registered under its name.
// Every control kind of the program registers here; a kind whose class is missing makes no view.
#include <algorithm>
#include <climits>
#include <cstring>
#include <map>
#include <string>

#include "frame/base/fcast.h"
#include "frame/base/flog.h"
#include "frame/base/uskindelegate.h"
#include "frame/gui/controls/ubitmapcollection.h"
#include "frame/gui/controls/udecor.h"
#include "frame/gui/controls/uimage.h"
#include "frame/gui/controls/urationalvaluebox.h"
#include "frame/gui/controls/utextdisplay.h"
#include "frame/gui/controls/utextedit.h"
#include "frame/gui/controls/uvaluebox.h"
#include "frame/gui/core/uanimatedbitmap.h"
#include "frame/gui/core/uanimation.h"
#include "frame/gui/core/ucursor.h"
#include "frame/gui/core/ufilmstrip.h"
#include "frame/gui/core/uieventcollection.h"
#include "frame/values/ustringvalue.h"
#include "frame/gui/core/uscheme.h"
#include "frame/gui/core/uview.h"
#include "frame/gui/skinned/ubitmapscrollbar.h"
#include "frame/gui/skinned/ucheckbox.h"
#include "frame/gui/skinned/uexpandableview.h"
#include "frame/gui/skinned/ugroupview.h"
#include "frame/gui/skinned/uknob.h"
#include "frame/gui/skinned/ulistbox.h"
#include "frame/gui/skinned/umeters.h"
#include "frame/gui/skinned/uoptionmenu.h"
#include "frame/gui/skinned/uoptiontoggle.h"
#include "frame/gui/skinned/uprogress.h"
#include "frame/gui/skinned/uradiogroup.h"
#include "frame/gui/skinned/urowcolumn.h"
#include "frame/gui/skinned/uscrollbar.h"
#include "frame/gui/skinned/uslider.h"
#include "frame/gui/skinned/uswitch.h"
#include "frame/gui/skinned/utextswitch.h"
#include "frame/gui/skinned/utitlebar.h"
#include "frame/gui/skinned/uupdownbox.h"
#include "frame/gui/skins/uielementfont.h"
#include "frame/gui/skins/uiskingroupfactory.h"
#include "frame/gui/skins/uiviewtemplate.h"
#include "frame/gui/skins/uiwizard.h"

namespace {

UControlCreator& applicationFallback()
{
    static UControlCreator fallback;
    return fallback;
}

std::map<std::string, UControlCreator>& controlFactoryRegistry()
{
    static std::map<std::string, UControlCreator> classes;
    return classes;
}

UIDescription* description() { return UIWizard::getInstance()->getDescription(); }
UBitmap* bitmap(UIViewTemplate* e, const char* attribute) { return description()->getBitmap(e->getText(attribute)); }

int32_t controlFactoryMetric(int32_t index)
{
    UScheme* scheme = UScheme::getDefaultScheme();
    return scheme ? scheme->getMetric(index) : 20;
}

// The element's rectangle, or the scheme's default size for an element that sets none.
URect rectOf(UIViewTemplate* e, int32_t widthMetric = -1, int32_t heightMetric = -1)
{
    if (!e->isRectEmpty() || widthMetric < 0)
        return e->getRect();
    return URect(0, 0, controlFactoryMetric(widthMetric), controlFactoryMetric(heightMetric));
}

// The rectangle at the element's place with a picture's size; saturated at the 32-bit limits.
URect placed(const URect& at, int32_t width, int32_t height)
{
    auto add = [](int32_t a, int32_t b) { return static_cast<int32_t>(std::min<int64_t>(int64_t(a) + b, INT32_MAX)); };
    return URect(at.left, at.top, add(at.left, width), add(at.top, height));
}

UValue* valueOf(UIViewTemplate* e, USkinDelegate* d)
{
    return d && e->getType() != UIElement::kView && *e->getName() ? d->getValue(e->getName()) : nullptr;
}

int32_t flags(UIViewTemplate* e, std::initializer_list<UIWord> words)
{
    return uiReadFlags(e->getAttribute("style"), words.begin(), static_cast<int32_t>(words.size()));
}

int32_t firstWord(UIViewTemplate* e, const char* attribute, std::initializer_list<UIWord> words, int32_t fallback)
{
    return uiReadFirstWord(e->getAttribute(attribute), words.begin(), static_cast<int32_t>(words.size()), fallback);
}

const char* title(UIViewTemplate* e) { return e->getText("title"); }

constexpr std::initializer_list<UIWord> kTextStyle = {
    {"border", 1}, {"no-title", 2}, {"title-right", 4}, {"no-clipboard", 8}, {"visible-inactive", 16},
    {"size-display", 32}, {"led", 64}, {"fit-string", 128}, {"transparent", 512}, {"double-click", 1024}};

int32_t justification(UIViewTemplate* e)
{
    return uiReadFlags(e->getAttribute("just"), std::initializer_list<UIWord>{{"left", 1}, {"right", 2}, {"top", 16}, {"bottom", 32}}.begin(), 4);
}

int32_t displayWidth(UIViewTemplate* e, int32_t fallback) { return e->getAttributes().getInt("displaywidth", fallback); }

int32_t sliderStyle(UIViewTemplate* e)
{
    return flags(e, {{"horizontal", 8}, {"vertical", 1}, {"vertical-small", 1}, {"horizontal-small", 16}, {"no-reverse", 32},
                     {"jump", 64}, {"touch", 128}, {"ramp", 256}, {"border", 512}, {"lightstriplinear", 2048},
                     {"lightstripbilinear", 4096}});
}

UPoint offsetOf(UIViewTemplate* e)
{
    UPoint offset;
    if (!e->getAttributes().getPoint("offset", offset))
        offset = UPoint(0, 0);
    return offset;
}

void registerStandardClasses()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    auto add = [](const char* name, UControlCreator creator) { registerControlClass(name, std::move(creator)); };
    add("UView", [](UIViewTemplate* e, USkinDelegate*) -> UView* { return new UView(e->getRect(), nullptr); });
    add("UControl", [](UIViewTemplate* e, USkinDelegate* d) -> UView* {
        return UScheme::getDefaultScheme()->createControl(UScheme::kPushButton, rectOf(e, 2, 1), 0, valueOf(e, d), title(e));
    });
    add("UStandardCheckBox", [](UIViewTemplate* e, USkinDelegate* d) -> UView* {
        if (UView* box = UScheme::getDefaultScheme()->createControl(UScheme::kCheckBox, rectOf(e, 9, 9), 0, valueOf(e, d), title(e)))
            return box;
        // A scheme without check boxes of its own: the box it draws itself.
        return new UCustomCheckBox(rectOf(e, 9, 9), valueOf(e, d), title(e));
    });
    add("URadioButton", [](UIViewTemplate* e, USkinDelegate* d) -> UView* {
        return new URadioButton(rectOf(e, 8, 8), valueOf(e, d), title(e));
    });
    add("URadioGroup", [](UIViewTemplate* e, USkinDelegate*) -> UView* { return new URadioGroup(e->getRect()); });
    add("URadioGroupControl", [](UIViewTemplate* e, USkinDelegate* d) -> UView* {
        const int16_t orientation = firstWord(e, "align", {{"vert", 0}, {"horiz", 1}}, 0) == 1 ? 512 : 256;
        return new URadioGroupControl(e->getRect(), orientation, valueOf(e, d), description()->getBitmapCollection(e->getText("bitmaps")));
    });
    add("UScrollBar", [](UIViewTemplate* e, USkinDelegate* d) -> UView* {
        return new UScrollBar(rectOf(e, 6, 6), firstWord(e, "style", {{"horizontal", 0}, {"vertical", 1}}, 0), valueOf(e, d));
    });
    add("UBitmapScrollBar", [](UIViewTemplate* e, USkinDelegate* d) -> UView* {
        UBitmapCollection* bitmaps = description()->getBitmapCollection(e->getText("bitmaps"));
        return bitmaps ? new UBitmapScrollBar(rectOf(e, 6, 6), bitmaps, firstWord(e, "style", {{"horizontal", 0}, {"vertical", 1}}, 0),
                                              valueOf(e, d), true, 2, 4)
                       : nullptr;
    });
    add("UTitleBar", [](UIViewTemplate* e, USkinDelegate*) -> UView* { return new UTitleBar(e->getRect(), 32769, 21); });
    add("USlider", [](UIViewTemplate* e, USkinDelegate* d) -> UView* {
        auto* slider = new USlider(e->getRect(), sliderStyle(e), valueOf(e, d));
        slider->setDefaultValue(e->getAttributes().getInt("defaultval", 0));
        return slider;
    });
    add("UBitmapSlider", [](UIViewTemplate* e, USkinDelegate* d) -> UView* {
        UBitmap* handle = bitmap(e, "handle");
        UBitmap* background = bitmap(e, "background");
        if (!handle || !background)
            return nullptr;
        auto* slider = new UBitmapSlider(e->getRect(), sliderStyle(e), valueOf(e, d), handle, background, offsetOf(e));
        slider->setDefaultValue(e->getAttributes().getInt("defaultval", 0));
        if (UColor strip; e->getAttributes().getColor("stripcolor", strip))
            slider->setLightStripColor(strip);
        return slider;
    });
    const auto knobStyle = [](UIViewTemplate* e) { return flags(e, {{"popup-slider", 512}, {"rotate-handle", 4096}}); };
    add("UKnob", [knobStyle](UIViewTemplate* e, USkinDelegate* d) -> UView* {
        auto* knob = new UKnob(e->getRect(), knobStyle(e), valueOf(e, d));
        knob->setDefaultValue(e->getAttributes().getInt("defaultval", 0));
        return knob;
    });
    add("UBitmapKnob", [knobStyle](UIViewTemplate* e, USkinDelegate* d) -> UView* {
        UBitmap* background = bitmap(e, "background");
        if (!background)
            return nullptr;
        auto* knob = new UBitmapKnob(e->getRect(), knobStyle(e), valueOf(e, d), bitmap(e, "handle"), background, offsetOf(e));
        knob->setDefaultValue(e->getAttributes().getInt("defaultval", 0));
        return knob;
    });
    add("UAnimatedKnob", [knobStyle](UIViewTemplate* e, USkinDelegate* d) -> UView* {
        auto* strip = fCast<UFilmStrip>(bitmap(e, "bitmap"));
        if (!strip)
            return nullptr;
        URect rect = e->getRect();
        if (e->isRectEmpty()) {
            // A film strip knob takes the size of one frame.
            const URect frame = strip->getBounds();
            rect = placed(rect, frame.right - frame.left, frame.bottom - frame.top);
        }
        auto* knob = new UAnimatedKnob(rect, knobStyle(e), valueOf(e, d), strip);
        knob->setDefaultValue(e->getAttributes().getInt("defaultval", 0));
        return knob;
    });
    add("UTextDisplay", [](UIViewTemplate* e, USkinDelegate* d) -> UView* {
        const int32_t style = flags(e, kTextStyle);
        const URect rect = rectOf(e, 2, 1);
        if (style & 512)
            return new UTransparentTextDisplay(rect, style, valueOf(e, d), title(e), displayWidth(e, -1));
        return new UTextDisplay(rect, style, valueOf(e, d), title(e), displayWidth(e, -1));
    });
    add("UTextEdit", [](UIViewTemplate* e, USkinDelegate* d) -> UView* {
        return new UTextEdit(rectOf(e, 2, 1), flags(e, kTextStyle), valueOf(e, d), title(e), displayWidth(e, 0));
    });
    add("UValueBox", [](UIViewTemplate* e, USkinDelegate* d) -> UView* {
        const int32_t style = flags(e, kTextStyle) | flags(e, {{"no-updown", 4096}, {"popup-slider", 8192}, {"doubleclick", 16384},
                                                               {"horiz-valuebar", 65536}, {"bilinear", 131072}});
        return new UValueBox(rectOf(e, 2, 1), style, valueOf(e, d), title(e), displayWidth(e, 0));
    });
    add("URationalValueBox", [](UIViewTemplate* e, USkinDelegate* d) -> UView* {
        return new URationalValueBox(rectOf(e, 2, 1), flags(e, kTextStyle), title(e), valueOf(e, d));
    });
    add("UOptionMenu", [](UIViewTemplate* e, USkinDelegate* d) -> UView* {
        int32_t style = flags(e, kTextStyle) | flags(e, {{"nodropdown", 4096}, {"commandmenu", 16384}});
        // "nopopdown" holds the word "popdown" but means the opposite.
        std::string text = e->getText("style");
        for (size_t at; (at = text.find("nopopdown")) != std::string::npos;)
            text.erase(at, 9);
        if (text.find("popdown") != std::string::npos || std::string(e->getText("style")).find("nopopdown") == std::string::npos)
            style |= 8192;
        return new UOptionMenu(rectOf(e, 2, 1), style, valueOf(e, d), title(e), displayWidth(e, 0));
    });
    add("UListBox", [](UIViewTemplate* e, USkinDelegate* d) -> UView* {
        return new UListBox(e->getRect(), flags(e, {{"hscroll", 1}, {"vscroll", 2}, {"title", 8}, {"border", 16}, {"transparent", 64},
                                                    {"vlines", 1024}, {"hlines", 2048}, {"select", 4096}, {"exclusive", 8192}}),
                            title(e), valueOf(e, d));
    });
    add("UImage", [](UIViewTemplate* e, USkinDelegate*) -> UView* {
        UBitmap* picture = bitmap(e, "bitmap");
        if (!picture)
            return nullptr;
        URect rect = e->getRect();
        if (e->isRectEmpty())
            rect = placed(rect, picture->getWidth(), picture->getHeight());
        switch (firstWord(e, "style", {{"scale", 1}, {"hrepeat", 2}, {"vrepeat", 3}, {"animate", 4}}, 0)) {
        case 1: return new UScaledImage(rect, picture);
        case 2: return new URepeatedImage(rect, picture, 1);
        case 3: return new URepeatedImage(rect, picture, 2);
        case 4: return new UAnimatedImage(rect, picture, true);
        default: return new UImage(rect, picture);
        }
    });
    add("ULabel", [](UIViewTemplate* e, USkinDelegate* d) -> UView* {
        const char* just = e->getAttribute("just");
        const int32_t alignment = !just || std::strcmp(just, "center") == 0 ? 0 : (justification(e) ? justification(e) : 1);
        UValue* value = valueOf(e, d);
        CmCString text;
        if (value)
            value->getText(text);
        return new ULabel(rectOf(e, 4, 3), value ? text.getText() : title(e), alignment, flags(e, {{"autowidth", 1}}));
    });
    add("UFrame", [](UIViewTemplate* e, USkinDelegate*) -> UView* {
        return new UFrame(e->getRect(), firstWord(e, "style", {{"workarea", 0}, {"dialogframe", 2}, {"groupframe", 3}, {"solidrect", -1}}, 0),
                          *title(e) ? title(e) : nullptr);
    });
    add("UExpandableView", [](UIViewTemplate* e, USkinDelegate* d) -> UView* {
        UPoint position(-1, -1);
        if (!e->getAttributes().getPoint("switch-pos", position))
            position = UPoint(-1, -1);
        auto* view = new UExpandableView(e->getRect(), flags(e, {{"exchange", 2}, {"title", 1}}), title(e), bitmap(e, "switch-bitmap"),
                                         bitmap(e, "switch-icon"), position);
        view->setTemplate(e->getText("expandtemplate"), d);
        return view;
    });
    const auto rowColumn = [](UIViewTemplate* e, URowColumn* view) {
        int32_t n[4] = {0, 0, 0, 0};
        if (UIAttributeList::readNumbers(e->getAttribute("spacing"), n) == 4)
            view->setSpacing(n[0], n[1], n[2], n[3]);
        return view;
    };
    add("URowColumn", [rowColumn](UIViewTemplate* e, USkinDelegate*) -> UView* {
        return rowColumn(e, new URowColumn(e->getRect(), flags(e, {{"vertical", 2}, {"horizontal", 1}, {"noautosize", 8}, {"wordwrap", 16}, {"clip", 32}})));
    });
    add("URackView", [rowColumn](UIViewTemplate* e, USkinDelegate*) -> UView* { return rowColumn(e, new URackView(e->getRect())); });
    add("UBitmapScale", [](UIViewTemplate* e, USkinDelegate* d) -> UView* {
        UBitmap* lit = bitmap(e, "bitmap");
        UBitmap* unlit = bitmap(e, "background");
        if (!lit || !unlit)
            return nullptr;
        const int32_t style = flags(e, {{"vertical", 1}, {"manipulate", 2}});
        UValue* maximum = *e->getText("maximum") && d ? d->getValue(e->getText("maximum")) : nullptr;
        auto* scale = maximum ? new UBitmapScale(e->getRect(), valueOf(e, d), maximum, style, lit, unlit, offsetOf(e))
                              : new UBitmapScale(e->getRect(), valueOf(e, d), style, lit, unlit, offsetOf(e));
        scale->setSegmentSize(e->getAttributes().getInt("segmentsize", 1));
        return scale;
    });
    add("UProgressBar", [](UIViewTemplate* e, USkinDelegate* d) -> UView* {
        auto* bar = new UProgressBar(e->getRect(), firstWord(e, "style", {{"border", 1}, {"nodigits", 2}}, 0));
        bar->setValueObject(valueOf(e, d));
        if (*title(e))
            bar->setText(title(e));
        return bar;
    });
    const auto switchStyle = [](UIViewTemplate* e) -> int16_t {
        if (!e->getAttribute("style"))
            return 1;
        const int32_t kind = firstWord(e, "style", {{"push", 0}, {"onoff", 1}, {"on", 2}, {"menu", 4}}, 0);
        return static_cast<int16_t>(kind | flags(e, {{"immediate", 512}, {"rollover", 2048}, {"locking", 256}, {"edit", 8192}}));
    };
    // The picture switches: the strip of "bitmap", an "icon" over it, a "blink" value, and the
    // animations of the six events, each run on an animated stand-in for the picture it animates.
    const auto pictureSwitch = [switchStyle](UIViewTemplate* e, USkinDelegate* d) -> UView* {
        UBitmap* strip = bitmap(e, "bitmap");
        if (!strip)
            return nullptr;
        UBitmap* icon = bitmap(e, "icon");
        bool animated = false;
        for (const char* event : UIEventCollection::kEventNames)
            animated = animated || *e->getText(event);
        // The animated picture is the icon when there is one, else the strip.
        FRef<UAnimatedBitmap> stand;
        if (animated && icon) {
            stand = FRef<UAnimatedBitmap>::adopt(new UAnimatedBitmap(icon));
            icon = stand.get();
        } else if (animated) {
            stand = FRef<UAnimatedBitmap>::adopt(new UAnimatedBitmap(strip));
            strip = stand.get();
        }
        UValue* blink = *e->getText("blink") && d ? d->getValue(e->getText("blink")) : nullptr;
        USwitch* control = nullptr;
        if (blink)
            control = new UBlinkSwitch(e->getRect(), strip, valueOf(e, d), blink);
        else if (icon)
            control = new UIconSwitch(e->getRect(), strip, icon, switchStyle(e), valueOf(e, d));
        else
            control = new USwitch(e->getRect(), valueOf(e, d), strip, switchStyle(e));
        for (int32_t index = 0; animated && index < UIEventEntry::kEventCount; ++index) {
            const char* name = e->getText(UIEventCollection::kEventNames[index]);
            if (!*name)
                continue;
            if (UAnimation* animation = description()->createAnimation(name, control, stand.get())) {
                UIEventCollection::getInstance()->setHandler(control, index, new UAnimationExecutor(animation, stand.get()));
                animation->release();
            }
        }
        return control;
    };
    add("USwitch", pictureSwitch);
    add("UIconSwitch", pictureSwitch);
    add("UBlinkSwitch", pictureSwitch);
    add("UTextSwitch", [switchStyle](UIViewTemplate* e, USkinDelegate* d) -> UView* {
        const int16_t style = static_cast<int16_t>(switchStyle(e) | 0x400);
        UValue* caption = d ? d->getValue(title(e)) : nullptr;
        if (caption && caption->isClass<UStringValue>())
            return new UTextSwitch(rectOf(e, 2, 1), bitmap(e, "bitmap"), style, valueOf(e, d), caption);
        return new UTextSwitch(rectOf(e, 2, 1), bitmap(e, "bitmap"), title(e), style, valueOf(e, d));
    });
    const auto radioFlag = [](UIViewTemplate* e, UCheckBoxBase* box) -> UView* {
        if (flags(e, {{"radio", 2}}))
            box->setOnOnly(true);
        return box;
    };
    add("UCheckBoxBase", [radioFlag](UIViewTemplate* e, USkinDelegate* d) -> UView* {
        if (UBitmap* picture = bitmap(e, "bitmap"))
            return radioFlag(e, new UBitmapCheckBox(rectOf(e, 9, 9), valueOf(e, d), title(e), picture));
        return radioFlag(e, new UCrossCheckBox(rectOf(e, 9, 9), valueOf(e, d), title(e)));
    });
    add("UUpDownBox", [](UIViewTemplate* e, USkinDelegate* d) -> UView* {
        const int32_t style = flags(e, {{"updown", 1 | 4 | 8}, {"leftright", 2 | 16 | 32}, {"up", 4}, {"down", 8}, {"left", 16},
                                        {"right", 32}, {"transparent", 64}, {"repeat", 128}});
        return new UUpDownBox(rectOf(e, 1, 1), style, valueOf(e, d), title(e));
    });
    add("UOptionToggle", [](UIViewTemplate* e, USkinDelegate* d) -> UView* {
        return new UOptionToggle(rectOf(e, 2, 1), flags(e, kTextStyle) | flags(e, {{"locking", 4096}}), valueOf(e, d), title(e),
                                 displayWidth(e, 0));
    });
    add("UBitmapDisplay", [](UIViewTemplate* e, USkinDelegate* d) -> UView* {
        UBitmap* frames = bitmap(e, "bitmap");
        return frames ? new UBitmapDisplay(e->getRect(), valueOf(e, d), frames) : nullptr;
    });
    add("UBitmapRadioButton", [](UIViewTemplate* e, USkinDelegate* d) -> UView* {
        return new UBitmapRadioButton(rectOf(e, 8, 8), valueOf(e, d), title(e), description()->getBitmap("bmRadioButton"));
    });
    add("UGroupView", [](UIViewTemplate* e, USkinDelegate* d) -> UView* {
        int32_t style = flags(e, {{"horizontal", 1}, {"vertical", 2}, {"move", 4}, {"resize", 8}});
        auto* view = new UGroupView(e->getRect(), e->getName(), style ? style : 1);
        // Each group of the element is a page whose content is built from the skin when first shown.
        for (UIElement* child : e->getChildren()) {
            if (child->getType() != UIElement::kGroup)
                continue;
            auto maker = FRef<USkinGroupFactory>::adopt(new USkinGroupFactory(d));
            UGroup* page = view->addGroup(child->getName(), maker.get(), false);
            if (!page)
                continue;
            maker->setPage(page);
            uiApplyGroupElement(child, page);
        }
        return view;
    });
}

// The registered class that makes the element's kind: chosen by tag and, where a tag has several
// forms, by the pictures the element names.
std::string classFor(UIViewTemplate* e)
{
    switch (e->getType()) {
    case UIElement::kView: return "UView";
    case UIElement::kControl: return e->getText("class");
    case UIElement::kGroupView: return "UGroupView";
    case UIElement::kButton: return "UControl";
    case UIElement::kHelpButton: return "UHelpButton";
    case UIElement::kSwitch:
        if (*e->getText("title"))
            return "UTextSwitch";
        if (*e->getText("blink"))
            return "UBlinkSwitch";
        return *e->getText("icon") ? "UIconSwitch" : "USwitch";
    case UIElement::kCheckBox:
        return *e->getText("bitmap") || std::strstr(e->getText("style"), "cross") ? "UCheckBoxBase" : "UStandardCheckBox";
    case UIElement::kRadioButton: return "URadioButton";
    case UIElement::kRadioGroup: return *e->getText("bitmaps") ? "URadioGroupControl" : "URadioGroup";
    case UIElement::kScrollBar: return *e->getText("bitmaps") ? "UBitmapScrollBar" : "UScrollBar";
    case UIElement::kTitleBar: return "UTitleBar";
    case UIElement::kSlider: return *e->getText("handle") && *e->getText("background") ? "UBitmapSlider" : "USlider";
    case UIElement::kKnob:
        if (fCast<UFilmStrip>(description()->getBitmap(e->getText("bitmap"))))
            return "UAnimatedKnob";
        return *e->getText("background") ? "UBitmapKnob" : "UKnob";
    case UIElement::kText: return "UTextDisplay";
    case UIElement::kEdit: return "UTextEdit";
    case UIElement::kValueBox: return "UValueBox";
    case UIElement::kRationalBox: return "URationalValueBox";
    case UIElement::kUpDownBox: return "UUpDownBox";
    case UIElement::kOptionMenu: return "UOptionMenu";
    case UIElement::kOptionToggle: return "UOptionToggle";
    case UIElement::kImage: return "UImage";
    case UIElement::kLabel: return "ULabel";
    case UIElement::kExpandable: return "UExpandableView";
    case UIElement::kRowCol: return "URowColumn";
    case UIElement::kRack: return "URackView";
    case UIElement::kBitmapScale: return "UBitmapScale";
    case UIElement::kBitmapDisplay: return "UBitmapDisplay";
    case UIElement::kDecor: return "UFrame";
    case UIElement::kListBox: return "UListBox";
    case UIElement::kProgressBar: return "UProgressBar";
    case UIElement::kBitmapRadioButton: return "UBitmapRadioButton";
    default: return "";
    }
}

} // namespace

void registerControlClass(const char* className, UControlCreator creator)
{
    if (className && *className && creator)
        controlFactoryRegistry().emplace(className, std::move(creator));
}

void setApplicationControlCreator(UControlCreator creator) { applicationFallback() = std::move(creator); }

bool isControlClassRegistered(const char* className)
{
    registerStandardClasses();
    return className && controlFactoryRegistry().count(className) != 0;
}

UView* UIWizard::createControl(UView* parent, UIViewTemplate* element, USkinDelegate* delegate)
{
    registerStandardClasses();
    if (!element || element->getType() == UIElement::kTemplate)
        return nullptr;
    UView* view = nullptr;
    // The delegate may make any view or control itself.
    if (delegate)
        view = delegate->createView(element, nullptr);
    if (!view && element->getType() == UIElement::kView) {
        if (UIViewTemplate* nested = getDescription()->findTemplate(element->getName())) {
            USkinDelegate* sub = *element->getText("data") && delegate ? delegate->getSubDelegate(element->getText("data")) : nullptr;
            view = buildView(nested, sub ? sub : delegate, nullptr);
            if (view && !element->isRectEmpty())
                view->setSize(element->getRect(), true);
        }
    }
    if (!view) {
        const std::string className = classFor(element);
        const auto found = controlFactoryRegistry().find(className);
        if (found == controlFactoryRegistry().end() && element->getType() == UIElement::kControl && applicationFallback()) {
            // A class the skin engine does not know may be the application's own.
            view = applicationFallback()(element, delegate);
        } else if (found == controlFactoryRegistry().end()) {
            fLog(FLog::kGeneral, "skin: Line %d: no control class \"%s\" for <%s name=\"%s\">", element->getLine(), className.c_str(),
                 UIElement::getTagName(element->getType()), element->getName());
            return nullptr;
        } else {
            view = found->second(element, delegate);
        }
    }
    if (!view)
        return nullptr;
    UFont font;
    const bool hasFont = uiEnclosingFont(element, font);
    if (auto* text = fCast<UTextDisplay>(view); text && element->getType() != UIElement::kLabel) {
        if (const int32_t just = justification(element))
            text->setAlignment(just);
        if (hasFont)
            text->setFont(font);
        const int32_t type = element->getType();
        UColor background;
        if (((type >= UIElement::kText && type <= UIElement::kOptionToggle) || type == UIElement::kControl) &&
            element->getAttributes().getColor("bgcolor", background))
            text->setBrush(UBrush(background));
    }
    if (auto* label = fCast<ULabel>(view); label && hasFont)
        label->setFont(font);
    if (auto* frame = fCast<UFrame>(view); frame && element->getType() == UIElement::kDecor) {
        UColor background;
        if (element->getAttributes().getColor("bgcolor", background))
            frame->setBrush(UBrush(background));
    }
    switch (element->getType()) {
    case UIElement::kScrollBar: case UIElement::kTitleBar: case UIElement::kSlider: case UIElement::kKnob:
    case UIElement::kImage: case UIElement::kBitmapScale: case UIElement::kBitmapDisplay:
        // These show their title as their name.
        if (*element->getText("title"))
            view->setName(element->getText("title"));
        break;
    default:
        break;
    }
    if (const char* tip = element->getAttribute("tip"); tip && *tip)
        view->setTooltip(tip);
    if (element->getAttach())
        view->setAttachment(element->getAttach());
    if (element->isRectEmpty() && element->getType() != UIElement::kKnob && element->getType() != UIElement::kImage) {
        view->setFixedChildren(true);
        view->autoSize(0, 0);
        view->setFixedChildren(false);
    }
    if (delegate)
        view = delegate->checkView(view, element);
    if (view && parent) {
        // A skin cursor shows over the control through a cursor area just below it.
        if (UCursor* cursor = getDescription()->getCursor(element->getText("cursor")))
            parent->addView(new UCursorView(view->getSize(), cursor, nullptr));
        parent->addView(view);
    }
    return view;
}
