// The panel strip: a column of equally wide buttons, one per studio panel, at the screen's right edge.
#include "devices/ui/ppanelstrip.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "devices/pstudio.h"
#include "frame/base/fcast.h"
#include "frame/base/fclass.h"
#include "frame/base/utranslator.h"
#include "frame/gui/controls/udecor.h"
#include "frame/gui/controls/udialogcontrol.h"
#include "frame/gui/core/udesktop.h"
#include "frame/gui/core/uscheme.h"
#include "frame/gui/skinned/urowcolumn.h"
#include "frame/values/uvalue.h"

OX_REGISTER_CLASS(PPanelStrip, 0)

namespace {
UTranslatableString gTitle("Devices");
constexpr int32_t kStripStyle = 8402;
constexpr int32_t kButtonWidth = 100;
constexpr int32_t kSpacing = 2;
constexpr int32_t kFrameStyle = 2;
constexpr int32_t kBelowScreenTop = 100;
} // namespace

PPanelStrip::PPanelStrip() : UPanel(URect(0, 400, 100, 800), kStripStyle, gTitle.getText())
{
    PStudio& studio = PStudio::getInstance();
    const int32_t count = studio.countPanels();
    const int32_t buttonHeight = getScheme()->getMetric(1);
    std::vector<UTextButton*> buttons;
    int32_t widest = 0;
    for (int32_t i = 0; i < count; ++i) {
        CmCString name;
        (void)studio.getPanelName(i, name);
        FRef<UValue> value = fAdopt(new UValue);
        auto* button = new UTextButton(URect(0, 0, kButtonWidth, buttonHeight), 0, value.get(),
                                       UTranslator::get().translate(name.getText()));
        button->autoSize(0, 0);
        button->setTarget(this, kFirstButtonTag + i);
        widest = std::max(widest, button->getSize().getWidth());
        buttons.push_back(button);
    }
    // Stacked, equally wide, with the spacing around and between them.
    const int32_t width = widest + 2 * kSpacing;
    const int32_t height = count * buttonHeight + std::max(count - 1, 0) * kSpacing + 2 * kSpacing;
    const URect r(0, 0, width, height);
    addView(new UFrame(r, kFrameStyle, nullptr));
    auto* column = new URowColumn(r, URowColumn::kVertical | URowColumn::kNoAutoSize);
    column->setSpacing(kSpacing, kSpacing);
    for (UTextButton* button : buttons) {
        (void)button->setSize(URect(0, 0, widest, buttonHeight), false);
        (void)column->addView(button);
    }
    addView(column);
    (void)setClientSize(UPoint(width, height));
    const URect screen = UDesktop::getScreenBounds();
    (void)setPosition(UPoint(screen.right - width, screen.top + kBelowScreenTop));
    (void)show();
}

void PPanelStrip::update(CmObject* sender, int32_t code)
{
    auto* value = fCast<UValue>(sender);
    if (value && value->getTag() >= kFirstButtonTag) {
        (void)PStudio::getInstance().showPanel(value->getTag() - kFirstButtonTag);
        return;
    }
    UPanel::update(sender, code);
}

PPanelStripFactory& PPanelStripFactory::get()
{
    static PPanelStripFactory factory;
    return factory;
}

bool PPanelStripFactory::ownsWindow(UWindow* window)
{
    return window && std::strcmp(window->getClassName(), "PPanelStrip") == 0;
}

UWindow* PPanelStripFactory::createWindow(CmObject*)
{
    UDesktop* desktop = UDesktop::get();
    if (UWindow* open = desktop ? desktop->findWindow("PPanelStrip", nullptr) : nullptr)
        return open;
    PStudio::getInstance().showPanelStrip();
    return desktop ? desktop->findWindow("PPanelStrip", nullptr) : nullptr;
}

namespace {
// Registered with the window manager before any layout is applied.
[[maybe_unused]] PPanelStripFactory& gFactory = PPanelStripFactory::get();
} // namespace
