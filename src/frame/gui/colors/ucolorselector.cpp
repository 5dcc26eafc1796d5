// The colour selector, the colour value and the selector's dialog with its standard colours,
// brightness, red, green and blue controls, preview and colour field.
#include "frame/gui/colors/ucolorselector.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "frame/base/fcast.h"
#include "frame/base/fclass.h"
#include "frame/base/utranslator.h"
#include "frame/gui/colors/ucolorcell.h"
#include "frame/gui/controls/udecor.h"
#include "frame/gui/controls/udialogcontrol.h"
#include "frame/gui/controls/utextedit.h"
#include "frame/gui/controls/uvaluebox.h"
#include "frame/gui/core/uscheme.h"
#include "frame/gui/skinned/uslider.h"

OX_REGISTER_CLASS(UColorSelector, 0)
OX_REGISTER_CLASS(UColorValue, 0)
OX_REGISTER_CLASS(UColorSelectorDialog, 0)

namespace {

// The scale between the 16-bit components of UColor and 8-bit numbers, taken from white.
constexpr float kWhite16 = 65280.0f;

int32_t to8(int component16) { return static_cast<int32_t>(static_cast<float>(component16) * 255.0f / kWhite16); }
int32_t to8Rounded(int component16) { return static_cast<int32_t>(std::lround(static_cast<float>(component16) * 255.0f / kWhite16)); }
int largest(const UColor& c) { return std::max<int>(c.red, std::max<int>(c.green, c.blue)); }
bool isBlack(const UColor& c) { return c.red == 0 && c.green == 0 && c.blue == 0; }

// One flag for all dialogs: only one modal dialog runs at a time.
bool gRescaling = false;

} // namespace

// ---- UColorSelector -----------------------------------------------------------------------------

UColorSelector::UColorSelector(int32_t useSystemDialog) : color_(0), useSystemDialog_(useSystemDialog) {}

UColorSelector::UColorSelector(const UColor& color, int32_t useSystemDialog) : UColorSelector(useSystemDialog)
{
    setColor(color);
}

void UColorSelector::setColor(const UColor& color)
{
    color_ = color;
    changed(1);
}

bool UColorSelector::run()
{
    const UColor before = color_;
    auto* dialog = new UColorSelectorDialog(URect(0, 0, 400, 310), this);
    dialog->runModal();
    dialog->release();
    return useSystemDialog_ == 0 || !before.isEqual(color_) || before.index != color_.index;
}

// ---- UColorValue --------------------------------------------------------------------------------

void UColorValue::getText(CmCString& out) const
{
    char text[16];
    std::snprintf(text, sizeof text, "#%06X", static_cast<unsigned>(getValue()));
    out.assign(text);
}

void UColorValue::setText(const char* text)
{
    if (!text || !*text)
        return;
    const bool hex = text[0] == '#';
    const char* digits = hex ? text + 1 : text;
    char* end = nullptr;
    errno = 0;
    const long long number = std::strtoll(digits, &end, hex ? 16 : 10);
    if (end == digits)
        return; // no number: nothing changes
    const long long limited = errno == ERANGE ? (number < 0 ? getMin() : getMax()) : std::clamp<long long>(number, getMin(), getMax());
    setUserValue(static_cast<int32_t>(limited));
}

void UColorValue::getColor(UColor& out) const
{
    const auto packed = static_cast<unsigned>(getValue());
    out = UColor(static_cast<int>(((packed >> 16) & 0xFF) * 256), static_cast<int>(((packed >> 8) & 0xFF) * 256),
                 static_cast<int>((packed & 0xFF) * 256));
}

void UColorValue::setColor(const UColor& color)
{
    setValue((color.red / 256) * 65536 + (color.green / 256) * 256 + color.blue / 256);
}

// ---- UColorSelectorDialog -----------------------------------------------------------------------

UColorSelectorDialog::UColorSelectorDialog(const URect& rect, UColorSelector* selector)
    : UModalDialog(rect, 210, UTranslator::get().translate("Color Selector")), selector_(selector), baseColor_(1)
{
    build();
}

UColorSelectorDialog::~UColorSelectorDialog()
{
    for (UValue* owned : {static_cast<UValue*>(standardIndex_), static_cast<UValue*>(colorText_)})
        if (owned) {
            owned->setTarget(nullptr, 0);
            owned->release();
        }
    for (UValue* shown : {static_cast<UValue*>(brightness_), static_cast<UValue*>(red_), static_cast<UValue*>(green_),
                          static_cast<UValue*>(blue_)})
        if (shown)
            shown->setTarget(nullptr, 0); // the controls may outlive this dialog by a moment
    if (valueSlider_)
        valueSlider_->getValueObject()->setTarget(nullptr, 0);
}

void UColorSelectorDialog::build()
{
    UScheme* scheme = getScheme();
    const int32_t D = scheme ? scheme->getMetric(0) : 8, E = scheme ? scheme->getMetric(3) : 20;
    const int32_t BH = scheme ? scheme->getMetric(1) : 22, BW = scheme ? scheme->getMetric(2) : 80;
    const int32_t W = getWidth(), H = getHeight();
    const UColor start = selector_ ? selector_->getColor() : UColor(0);
    const UTranslator& translator = UTranslator::get();

    auto* frame = new UFrame(URect(D, D, W - D, H - BH - 2 * D), 3, nullptr);
    addView(frame);
    const int32_t FW = frame->getWidth(), FH = frame->getHeight();

    frame->addView(new ULabel(URect(D, D, W - 3 * D, E), translator.translate("Standard Colors"), 1, 1));
    standardIndex_ = new UIntValue(0, 32);
    standardIndex_->setTarget(this, kStandardTag);
    standardArray_ = new UColorCellArray(URect(D, D + E, W - 3 * D, D + 3 * E), standardIndex_);
    frame->addView(standardArray_);

    brightness_ = new UIntValue(0, 255);
    brightness_->setValue(to8(largest(start)));
    frame->addView(new ULabel(URect(D, 3 * D + 3 * E, W - 3 * D, 3 * D + 4 * E), translator.translate("Value"), 1, 1));
    int32_t top = 2 * D + 3 * E + 6;
    valueBox_ = new UValueBox(URect(55, top, 110, top + E), 1, brightness_, "", 0);
    valueBox_->setTarget(this, kBrightnessTag);
    frame->addView(valueBox_);
    auto* sliderValue = new UIntValue(0, 255);
    sliderValue->setValue(brightness_->getValue());
    valueSlider_ = new USlider(URect(110, top, FW - D, top + E), 0x200, sliderValue);
    sliderValue->release();
    valueSlider_->setDefaultValue(255);
    valueSlider_->setAttachment(0x400);
    valueSlider_->setTarget(this, kSliderTag);
    frame->addView(valueSlider_);
    brightness_->release(); // the box and the slider hold it now

    struct Row {
        const char* label;
        UIntValue** slot;
        int component;
    };
    const Row rows[] = {{"Red", &red_, start.red}, {"Green", &green_, start.green}, {"Blue", &blue_, start.blue}};
    for (const Row& row : rows) {
        top += E + D;
        frame->addView(new ULabel(URect(D, top, D + 50, top + E), translator.translate(row.label), 1, 1));
        auto* value = new UIntValue(0, 255);
        value->setValue(to8Rounded(row.component));
        value->setTarget(this, kComponentTag);
        frame->addView(new UValueBox(URect(55, top, 110, top + E), 1, value, "", 0));
        auto* slider = new USlider(URect(110, top, FW - D, top + E), 0x200, value);
        slider->setAttachment(0x400);
        frame->addView(slider);
        *row.slot = value;
        value->release();
    }

    top += E + D;
    const int32_t left = (FW - 100) / 2;
    auto* previewFrame = new UFrame(URect(left, top, left + 100, top + 50), 3, nullptr);
    frame->addView(previewFrame);
    preview_ = new UColorCell(URect(0, 0, 94, 44), start, 0);
    previewFrame->addView(preview_);

    colorText_ = new UColorValue;
    colorText_->setColor(start);
    colorText_->setTarget(this, kTextTag);
    frame->addView(new UTextEdit(URect(FW - BW - D, FH - BH - D, FW - D, FH - D), 3, colorText_, nullptr, 0));

    struct Button {
        const char* title;
        int32_t tag;
        int32_t steps;
    };
    for (const Button& b : {Button{"Cancel", kCancelTag, 0}, Button{"OK", kOkTag, 1}, Button{"Apply", kApplyTag, 2}}) {
        const int32_t right = W - D - b.steps * (BW + D);
        auto* button = new UTextButton(URect(right - BW, H - BH - D, right, H - D), 0, nullptr, translator.translate(b.title));
        button->setTarget(this, b.tag);
        addView(button);
    }
}

UColor UColorSelectorDialog::componentsColor() const
{
    return UColor(red_->getValue() * 256, green_->getValue() * 256, blue_->getValue() * 256);
}

void UColorSelectorDialog::showComponents(const UColor& color)
{
    red_->setValue(to8Rounded(color.red));
    green_->setValue(to8Rounded(color.green));
    blue_->setValue(to8Rounded(color.blue));
}

void UColorSelectorDialog::giveSelectorColor()
{
    if (selector_)
        selector_->setColor(componentsColor());
}

void UColorSelectorDialog::rescale()
{
    const int m = largest(baseColor_);
    const float f = m == 0 ? 0.0f : static_cast<float>(brightness_->getValue()) / static_cast<float>(m);
    gRescaling = true;
    red_->setValue(static_cast<int32_t>(std::lround(baseColor_.red * f)));
    green_->setValue(static_cast<int32_t>(std::lround(baseColor_.green * f)));
    blue_->setUserValue(static_cast<int32_t>(std::lround(baseColor_.blue * f)));
    gRescaling = false;
}

void UColorSelectorDialog::update(CmObject* sender, int32_t code)
{
    auto* value = fCast<UValue>(sender);
    if (!value || code != 1)
        return;
    switch (value->getTag()) {
    case kOkTag:
        giveSelectorColor();
        close();
        break;
    case kApplyTag:
        giveSelectorColor();
        break;
    case kCancelTag:
        close();
        break;
    case kStandardTag: {
        const UColor c(standardIndex_->getValue());
        baseColor_ = isBlack(c) ? UColor(1) : c;
        brightness_->setUserValue(to8(largest(c)));
        showComponents(c);
        preview_->setColor(c);
        colorText_->setColor(c);
        break;
    }
    case kSliderTag:
        brightness_->setValue(valueSlider_->getValue());
        rescale();
        break;
    case kBrightnessTag:
        valueSlider_->setValue(brightness_->getValue());
        rescale();
        break;
    case kComponentTag: {
        const UColor c = componentsColor();
        preview_->setColor(c);
        colorText_->setColor(c);
        if (!gRescaling) {
            baseColor_ = isBlack(c) ? UColor(1) : c;
            brightness_->setUserValue(to8Rounded(largest(c)));
        }
        break;
    }
    case kTextTag: {
        UColor c;
        colorText_->getColor(c);
        brightness_->setValue(to8(largest(c)));
        valueSlider_->setValue(brightness_->getValue());
        showComponents(c);
        preview_->setColor(c);
        baseColor_ = isBlack(c) ? UColor(1) : c;
        break;
    }
    default:
        break;
    }
}
