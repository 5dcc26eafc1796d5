// The splash window and about box: picture or name, labels and the start-up status.
#include "frame/graphed/app/uaboutdialog.h"

#include <cstdio>

#include "frame/base/fcomponentregistry.h"
#include "frame/base/utranslator.h"
#include "frame/graphed/app/uapplication.h"
#include "frame/gui/controls/ubitmapresource.h"
#include "frame/gui/controls/udecor.h"
#include "frame/gui/controls/uimage.h"
#include "frame/gui/core/uctrler.h"
#include "frame/gui/core/ufont.h"
#include "platform/draw/drawsurface.h"
#include "platform/window/windowsystem.h"

namespace {
UTranslatableString gNoTitle("No Title");
UTranslatableString gAddingPlugIn("Adding Plug-In %s ...");

constexpr uint32_t kSplashBackground = 0xF4F4F4;
constexpr uint32_t kSplashText = 0x202020;

int32_t dialogStyle(bool splash, bool framed)
{
    if (!framed)
        return 0x10008200;
    return splash ? -2 : 0x280;
}

platform::PixelRect toPixels(const URect& r) { return {r.left, r.top, r.right, r.bottom}; }
} // namespace

// Tells the splash of each plug-in component the registry adds at start-up.
class UAboutDialog::ComponentListener : public FComponentListener {
public:
    explicit ComponentListener(UAboutDialog& dialog) : dialog_(dialog) {}
    void classFromCache(FModule*, const CmPlugClassInfo& info, int32_t, FDefaults*) override { tell(info); }
    void classFromModule(FModule*, const CmPlugClassInfo& info, int32_t, FDefaults*) override { tell(info); }

private:
    void tell(const CmPlugClassInfo& info)
    {
        char name[sizeof info.name + 1] = {};
        std::snprintf(name, sizeof name, "%.*s", int(sizeof info.name), info.name);
        char text[256];
        std::snprintf(text, sizeof text, gAddingPlugIn.getText(), name);
        dialog_.setStatusText(text);
    }
    UAboutDialog& dialog_;
};

UAboutDialog::UAboutDialog(bool splash, const char* title, int32_t bitmapId, bool framed)
    : UModalDialog(URect(0, 0, kNameWidth, kNameHeight), dialogStyle(splash, framed),
                   title ? title : gNoTitle.getText()),
      splash_(splash)
{
    auto* picture = new UBitmapResource(bitmapId);
    if (picture->getWidth() > 0 && picture->getHeight() > 0) {
        bitmap_ = FRef<UBitmap>::adopt(picture);
        content_ = URect(0, 0, picture->getWidth(), picture->getHeight());
        addView(new UImage(content_, picture));
    } else {
        picture->release();
        content_ = URect(0, 0, kNameWidth, kNameHeight);
        UApplication* application = UApplication::get();
        addView(new ULabel(content_, application ? application->getName().getText() : "", 0, 0));
    }
    setClientSize(UPoint(content_.getWidth(), content_.getHeight()));
    if (splash_) {
        if (FComponentRegistry* registry = FComponentRegistry::get()) {
            listener_ = std::make_unique<ComponentListener>(*this);
            registry->addListener(listener_.get());
        }
    } else {
        center();
    }
}

UAboutDialog::~UAboutDialog()
{
    if (listener_)
        if (FComponentRegistry* registry = FComponentRegistry::get())
            registry->removeListener(listener_.get());
    if (splashWindow_)
        if (platform::WindowSystem* layer = UWindow::getLayer(); layer && layer->isWindow(splashWindow_))
            layer->destroyWindow(splashWindow_);
    bitmap_.reset();
}

void UAboutDialog::open()
{
    if (splash_) {
        openSplashWindow();
        paintSplash();
        return;
    }
    show();
    runModal();
}

void UAboutDialog::openSplashWindow()
{
    platform::WindowSystem* layer = UWindow::getLayer();
    if (!layer || splashWindow_)
        return;
    // Centred on the primary monitor (the first one when none says it is).
    platform::PixelRect screen{0, 0, 1024, 768};
    const std::vector<platform::MonitorInfo> monitors = layer->getMonitors();
    for (size_t i = 0; i < monitors.size(); ++i)
        if (monitors[i].primary || i == 0)
            screen = monitors[i].bounds;
    const int32_t width = content_.getWidth();
    const int32_t height = content_.getHeight();
    const int32_t left = screen.left + (screen.right - screen.left - width) / 2;
    const int32_t top = screen.top + (screen.bottom - screen.top - height) / 2;
    platform::WindowDesc desc;
    desc.kind = platform::WindowKind::Popup;
    desc.rect = {left, top, left + width, top + height};
    desc.title = getName() ? getName() : "";
    splashWindow_ = layer->createWindow(desc);
    if (splashWindow_)
        layer->showWindow(splashWindow_, true);
}

void UAboutDialog::paintSplash()
{
    platform::WindowSystem* layer = UWindow::getLayer();
    if (!splashWindow_ || !layer)
        return;
    platform::DrawSurface* surface = layer->getSurface(splashWindow_);
    if (!surface)
        return;
    surface->resetClip();
    surface->fillRect(surface->getBounds(), kSplashBackground);
    if (bitmap_) {
        if (platform::DrawSurface* pixels = bitmap_->getHandle())
            surface->bitBlt(toPixels(content_), *pixels, 0, 0, platform::BlitRop::SrcCopy);
    }
    // The labels: the name (without a picture), the program's own, and the status.
    surface->setBackOpaque(false);
    surface->setTextColor(kSplashText);
    for (UView* view = getFirstView(); view; view = getNextView(view)) {
        if (!view->isKindOf<ULabel>() || !view->getName() || !*view->getName())
            continue;
        const URect r = view->getSize();
        surface->setFont(static_cast<ULabel*>(view)->getFont().createHFONT());
        surface->setTextAlign(platform::TextAlign::Top);
        const int32_t textWidth = surface->textWidth(view->getName());
        const bool centred = !bitmap_ && view != status_;
        const int32_t x = centred ? r.left + (r.getWidth() - textWidth) / 2 : r.left;
        const int32_t y = centred ? r.top + (r.getHeight() - surface->textMetrics().height) / 2 : r.top;
        surface->setClip(toPixels(r));
        surface->textOut(x, y, view->getName());
        surface->resetClip();
    }
    layer->invalidate(splashWindow_);
    layer->presentAll();
}

ULabel* UAboutDialog::addLabel(const URect& rect, const char* text, const UFont* font, int32_t alignment)
{
    auto* label = new ULabel(rect, text, alignment, ULabel::kAutoSize);
    if (font)
        label->setFont(*font);
    label->autoSize(0, 0);
    addView(label);
    return label;
}

ULabel* UAboutDialog::addLabelInset(const char* text, const UFont* font, int32_t flags, int32_t dx, int32_t dy)
{
    URect r = content_;
    if (flags & kInsetLeft)
        r.left += dx;
    if (flags & kInsetRight)
        r.right -= dx;
    if (flags & kInsetTop)
        r.top += dy;
    if (flags & kInsetBottom)
        r.bottom -= dy;
    return addLabel(r, text, font, flags);
}

void UAboutDialog::setStatusText(const char* text)
{
    if (!status_)
        return;
    status_->setName(text);
    status_->invalidate();
    if (splash_)
        paintSplash();
    else
        paint(false);
}

bool UAboutDialog::close()
{
    if (listener_) {
        if (FComponentRegistry* registry = FComponentRegistry::get())
            registry->removeListener(listener_.get());
        listener_.reset();
    }
    if (splashWindow_) {
        if (platform::WindowSystem* layer = UWindow::getLayer(); layer && layer->isWindow(splashWindow_))
            layer->destroyWindow(splashWindow_);
        splashWindow_ = 0;
        return true;
    }
    return UModalDialog::close();
}

void UAboutDialog::onDialogMouseDown(const UPoint& where)
{
    UView* view = findViewAt(where, false);
    if (view && view != this && !view->isKindOf<UImage>() && !view->isKindOf<ULabel>()) {
        UModalDialog::onDialogMouseDown(where);
        return;
    }
    UController* controller = UController::get();
    if (controller && controller->detectDrag())
        return; // a drag is not a click: the about box stays
    close();
}
