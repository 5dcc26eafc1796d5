// The one-line text display: its look, its name label, its layout and the click it reports.
#include "frame/gui/controls/utextdisplay.h"

#include <algorithm>
#include <string>

#include "frame/base/fclass.h"
#include "frame/base/fmessage.h"
#include "frame/base/fmessenger.h"
#include "frame/gui/controls/utextlayout.h"
#include "frame/gui/core/udrawport.h"
#include "frame/gui/core/uoffscreen.h"
#include "frame/gui/core/upen.h"
#include "frame/gui/core/uscheme.h"
#include "frame/gui/core/uwindow.h"
#include "frame/values/ustringvalue.h"

OX_REGISTER_CLASS(UTextDisplay, 0)

namespace {
constexpr uint8_t kOwnBrush = 0x01;
constexpr uint8_t kOwnFont = 0x02;
constexpr int32_t kFrameInset = 5; // scheme metric: the room of a field frame
constexpr int32_t kMaxDrawnCharacters = 200;
constexpr int32_t kColumnGap = 8; // between a label and the column after its tab

bool textDisplayHasText(const char* text) { return text && *text; }

UValue* ownTextValue(UValue* given) { return given ? given : new UStringValue(); }
} // namespace

UTextDisplay::UTextDisplay() = default;

UTextDisplay::UTextDisplay(const URect& rect, int32_t style, UValue* value, const char* name, int32_t margin)
    : UControl(rect, name, ownTextValue(value)), style_(style), margin_(margin)
{
    if (!value)
        getValueObject()->release(); // the control holds the one reference it needs
    UTextDisplay::initialize();
}

bool UTextDisplay::initialize()
{
    UScheme* scheme = getScheme();
    brush_ = scheme->getBrush(isLed() ? 34 : 9);
    font_ = scheme->getFont(isLed() ? 2 : 5);
    font_.setColor(scheme->getColor(10));
    font_.setMode(1);
    if (textDisplayHasText(getName()) && margin_ < 0) {
        margin_ = std::min(100, getSize().getWidth() - 20);
        alignment_ = kLeft;
    }
    updateClientRect();
    return true;
}

void UTextDisplay::updateClientRect()
{
    const int32_t w = getSize().getWidth(), h = getSize().getHeight();
    URect client(0, 0, w, h);
    if (isFramed()) {
        if (isLed()) {
            client.right -= 1;
            client.bottom -= 1;
        } else {
            const int32_t inset = getScheme()->getMetric(kFrameInset);
            client = URect(inset, inset, w - inset, h - inset);
        }
    }
    if (margin_ > 0) {
        if (style_ & kValueRight)
            client.left = client.right - margin_;
        else
            client.right = client.left + margin_;
    }
    setClientRect(client);
}

void UTextDisplay::setFont(const UFont& font)
{
    font_ = font;
    font_.setMode(1);
    ownAttributes_ |= kOwnFont;
}

void UTextDisplay::setBrush(const UBrush& brush)
{
    brush_ = brush;
    ownAttributes_ |= kOwnBrush;
}

void UTextDisplay::setMargin(int32_t width)
{
    margin_ = std::min(width, getSize().getWidth());
    updateClientRect();
}

bool UTextDisplay::valueShown() { return getValueObject()->isEnabled() || (style_ & kShowDisabled); }

void UTextDisplay::getText(CmCString& out)
{
    if (valueShown())
        getValueObject()->getText(out);
    else
        out.assign("");
}

bool UTextDisplay::setText(const char* text)
{
    UValue* value = getValueObject();
    if (!value->isEnabled())
        return false;
    // A text the value cannot read leaves it as it was; the display shows what it then holds.
    value->setText(text ? text : "");
    return true;
}

UFont UTextDisplay::getDrawFont()
{
    UScheme* scheme = getScheme();
    const bool own = (ownAttributes_ & kOwnFont) || isLed();
    if (getValueObject()->isEnabled() || !(style_ & kShowDisabled)) {
        if (own)
            return font_;
        UFont font(scheme->getFont(5));
        font.setColor(scheme->getColor(10));
        font.setMode(1);
        return font;
    }
    UFont font(own ? font_ : scheme->getFont(5));
    font.setColor(scheme->getColor(17));
    font.setMode(1);
    return font;
}

const UBrush& UTextDisplay::getBackgroundBrush()
{
    if (ownAttributes_ & kOwnBrush)
        return brush_;
    return getScheme()->getBrush(isLed() ? 34 : 9);
}

void UTextDisplay::drawText(UDrawPort& port, const URect& rect)
{
    CmCString value;
    getText(value);
    std::string text = value.getText() ? value.getText() : "";
    if (valueShown() && unitText_.getLength() > 0) {
        text += ' ';
        text += unitText_.getText();
    }
    const UFont font = getDrawFont();
    text = UTextLayout::firstCharacters(text, kMaxDrawnCharacters);
    port.setBrush(getBackgroundBrush());
    port.setFont(font);
    const UTextLayout::Columns columns = UTextLayout::splitAtTab(text);
    if (columns.hasColumn) {
        drawColumns(port, rect, font, columns);
        return;
    }
    if (style_ & kShorten)
        text = UTextLayout::shortenToFit(font, text, rect.getWidth() - 2);
    const int32_t inset = alignment_ == kLeft && isFramed() ? 3 : 1;
    port.drawText(text.c_str(), rect, alignment_, inset);
}

void UTextDisplay::drawColumns(UDrawPort& port, const URect& rect, const UFont& font,
                               const UTextLayout::Columns& columns)
{
    const int32_t inset = isFramed() ? 3 : 1;
    const int32_t columnWidth = port.getTextWidth(columns.column.c_str());
    std::string label = columns.label;
    if (style_ & kShorten)
        label = UTextLayout::shortenToFit(font, label,
                                          std::max(0, rect.getWidth() - 2 * inset - kColumnGap - columnWidth));
    port.drawText(label.c_str(), rect, kLeft, inset);
    const int32_t labelEnd = rect.left + inset + port.getTextWidth(label.c_str());
    const int32_t x = UTextLayout::columnStart(labelEnd, rect.right - inset - 1, columnWidth, kColumnGap);
    // A column that finds no room is cut at the text's area rather than drawn over the frame.
    URect savedClip;
    port.getClipRect(savedClip);
    port.setClipRect(rect);
    port.drawText(columns.column.c_str(), URect(x, rect.top, rect.right, rect.bottom), kLeft, 0);
    port.setClipRect(savedClip);
}

bool UTextDisplay::draw(const URect&)
{
    UDrawPort port(this);
    const URect area(0, 0, getWidth(), getHeight());
    port.setBrush(getBackgroundBrush());
    port.fillRect(area);
    drawText(port, area);
    return true;
}

bool UTextDisplay::redraw(const URect& rect)
{
    // Drawn at once over a fresh background, so a shorter text leaves nothing of a longer one.
    if (!isVisible())
        return true;
    if (isDrawingDeferred()) {
        invalidate(rect);
        return true;
    }
    draw(rect);
    return true;
}

URect UTextDisplay::labelRect(const URect& area, int32_t nameWidth) const
{
    if (style_ & kValueRight) {
        const int32_t left = area.left + const_cast<UTextDisplay*>(this)->getScheme()->getMetric(kFrameInset) -
                             nameWidth - 3;
        return URect(left, area.top, left + nameWidth, area.bottom);
    }
    return URect(area.right, area.top, area.right + nameWidth + 3, area.bottom);
}

bool UTextDisplay::drawFrame(const URect&)
{
    UScheme* scheme = getScheme();
    UDrawPort port(this);
    port.enterFrame();
    URect area(getClientRect());
    if (isFramed()) {
        if (isLed()) {
            port.setPen(UPen(UColor(8)));
            port.moveTo(UPoint(area.left, area.bottom));
            port.lineTo(UPoint(area.right, area.bottom));
            port.lineTo(UPoint(area.right, area.top - 1));
        } else {
            const int32_t inset = scheme->getMetric(kFrameInset);
            area = URect(area.left - inset, area.top - inset, area.right + inset, area.bottom + inset);
            scheme->drawFrame(port, area, getValueObject()->isEnabled() ? 6 : 7, nullptr);
        }
    }
    if (textDisplayHasText(getName())) {
        UFont font(scheme->getFont(isLed() ? 2 : 1));
        UColor color;
        if (isLed()) {
            if (!scheme->findColor("ledLabelColor", color))
                color = UColor(3);
        } else {
            color = scheme->getColor(getValueObject()->isEnabled() ? 16 : 17);
        }
        font.setColor(color);
        font.setMode(0);
        port.setFont(font);
        const int32_t nameWidth = port.getTextWidth(getName());
        const URect label = labelRect(area, nameWidth);
        if (style_ & kValueRight)
            port.drawText(getName(), label, kRight, 0);
        else
            port.drawText(getName(), URect(label.left, label.top, label.right + 3, label.bottom), kLeft, 3);
    }
    return true;
}

bool UTextDisplay::showFocus(bool show)
{
    if (isLed() || !textDisplayHasText(getName()))
        return true;
    UScheme* scheme = getScheme();
    const int32_t inset = scheme->getMetric(kFrameInset);
    const URect& client = getClientRect();
    const URect grown(client.left - inset, client.top - inset, client.right + inset, client.bottom + inset);
    const int32_t nameWidth = UOffscreen::getTextWidthForFont(scheme->getFont(1), getName());
    const int32_t x = (style_ & kValueRight) ? grown.left - nameWidth - 2 : grown.right + 3;
    const URect mark(x - 1, 0, x + nameWidth + 1, getSize().getHeight() - 1);
    UDrawPort port(this);
    scheme->drawNameFocus(port, mark, show);
    return true;
}

void UTextDisplay::autoSize(int32_t, int32_t)
{
    if (!textDisplayHasText(getName()))
        return;
    updateClientRect();
    UScheme* scheme = getScheme();
    int32_t width = getClientRect().getWidth() +
                    UOffscreen::getTextWidthForFont(scheme->getFont(isLed() ? 2 : 1), getName()) + 4;
    if (isFramed())
        width += isLed() ? 1 : 2 * scheme->getMetric(kFrameInset);
    const URect& size = getSize();
    if (size.getWidth() == width)
        return;
    URect rect(size);
    if (style_ & kValueRight)
        rect.left = rect.right - width;
    else
        rect.right = rect.left + width;
    if (UView* parent = getParent())
        parent->setChildSize(this, rect, true);
    else
        UView::setSize(rect, false);
}

bool UTextDisplay::setSize(const URect& frame, bool invalidate)
{
    if (style_ & kStretch)
        margin_ += frame.getWidth() - getSize().getWidth();
    return UControl::setSize(frame, invalidate);
}

void UTextDisplay::sizeChanged(const URect& oldClientRect)
{
    UControl::sizeChanged(oldClientRect);
    if (!oldClientRect.isEqual(getClientRect()) && alignment_ != kLeft)
        invalidate(URect(0, 0, getWidth(), getHeight()));
}

void UTextDisplay::setName(const char* name)
{
    if (textDisplayHasText(getName()))
        invalidateInParent();
    UControl::setName(name);
    if (textDisplayHasText(name))
        invalidateInParent();
}

void UTextDisplay::enable(bool enabled)
{
    const bool was = isEnabled();
    UControl::enable(enabled);
    if (was != isEnabled() && isVisible() && textDisplayHasText(getName()))
        invalidateInParent();
}

bool UTextDisplay::onMouseDown(const UPoint& where)
{
    if (UControl::onMouseDown(where))
        return true;
    UValue* value = getValueObject();
    if (!value->getTarget() || !value->isEnabled())
        return false;
    auto* message = new FMessage("TD Mouse Down");
    message->setInt("Tag", value->getTag());
    FMessenger::postMessage(value->getTarget(), message);
    return true;
}

int32_t UTextDisplay::handleMessage(FMessage& message)
{
    if (message.isName("Wheel"))
        return 0;
    return UControl::handleMessage(message);
}

// ---- The transparent variant --------------------------------------------------------------------

UFont UTransparentTextDisplay::getDrawFont()
{
    UFont font = UTextDisplay::getDrawFont();
    font.setMode(0);
    return font;
}

bool UTransparentTextDisplay::draw(const URect&)
{
    UDrawPort port(this);
    drawText(port, URect(0, 0, getWidth(), getHeight()));
    return true;
}

bool UTransparentTextDisplay::redraw(const URect& rect)
{
    // The parent's background has to come first: the whole window paints the area.
    if (!isVisible())
        return true;
    invalidate(rect);
    if (!isDrawingDeferred())
        if (auto* window = dynamic_cast<UWindow*>(getWindow()))
            window->paint(false);
    return true;
}
