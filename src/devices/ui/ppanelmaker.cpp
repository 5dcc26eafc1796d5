// A device panel's maker: building the panel's view and window, and finding them again.
#include "devices/ui/ppanelmaker.h"

#include "frame/base/fcast.h"
#include "frame/base/fclass.h"
#include "frame/gui/core/ubaseview.h"
#include "frame/gui/core/udocwindow.h"
#include "frame/gui/core/uwindow.h"

OX_REGISTER_CLASS(PPanelMaker, 0)

namespace {
constexpr int32_t kDocumentStyle = 255;
constexpr int32_t kRestoreWindowState = 4;
constexpr int32_t kDocumentLeft = 100;
constexpr int32_t kDocumentTop = 100;
} // namespace

PPanelMaker::PPanelMaker(const char* name, PStudioWindows::PanelCreator create, void* userData)
    : name_(name), create_(create), userData_(userData)
{
}

// A copy makes its own view when asked: the open one stays with the maker it came from.
PPanelMaker::PPanelMaker(const PPanelMaker& other)
    : FShared(other), UWindowFactory(), name_(other.name_), create_(other.create_), userData_(other.userData_)
{
}

PPanelMaker::~PPanelMaker() { closeWindow(); }

int32_t PPanelMaker::compare(const CmObject* other) const
{
    const auto* maker = dynamic_cast<const PPanelMaker*>(other);
    if (!maker)
        return FShared::compare(other);
    const int32_t order = maker->name_.compare(name_);
    return order == 0 ? 0 : order < 0 ? 1 : -1;
}

void PPanelMaker::update(CmObject* sender, int32_t code)
{
    if (sender && sender == view_ && code == 2)
        forgetView();
}

void PPanelMaker::forgetView()
{
    if (view_)
        view_->removeDependent(this);
    view_ = nullptr;
}

UWindow* PPanelMaker::getWindow() const
{
    return view_ ? dynamic_cast<UWindow*>(view_->getWindow()) : nullptr;
}

bool PPanelMaker::ownsWindow(UWindow* window)
{
    return window && view_ && (window == view_ || window->getFirstView() == view_);
}

bool PPanelMaker::belongsTo(UWindow* window, CmObject*) { return ownsWindow(window); }

UWindow* PPanelMaker::createWindow(CmObject*)
{
    if (UWindow* open = getWindow())
        return open;
    return openWindow(false);
}

UWindow* PPanelMaker::openWindow(bool show)
{
    CmObject* made = create_ ? create_(userData_) : nullptr;
    auto* view = dynamic_cast<UView*>(made);
    if (!view) {
        if (made)
            made->release();
        return nullptr;
    }
    forgetView();
    view_ = view;
    view_->addDependent(this);
    UWindow* window = dynamic_cast<UWindow*>(view);
    if (!window) {
        if (auto* base = fCast<UBaseView>(view); base && base->restoreState(kRestoreWindowState, false))
            window = dynamic_cast<UWindow*>(view->getWindow());
    }
    if (!window && view->getWindow())
        window = dynamic_cast<UWindow*>(view->getWindow());
    if (!window) {
        // A bare view gets a document window of its own size.
        const int32_t width = view->getSize().getWidth();
        const int32_t height = view->getSize().getHeight();
        window = new UDocWindow(URect(kDocumentLeft, kDocumentTop, kDocumentLeft + width, kDocumentTop + height),
                                kDocumentStyle, view->getName());
        (void)view->setSize(URect(0, 0, width, height), false);
        (void)window->addView(view);
    }
    if (show)
        (void)window->show();
    return window;
}

void PPanelMaker::closeWindow()
{
    UWindow* window = getWindow();
    forgetView();
    if (window)
        (void)window->close();
}
