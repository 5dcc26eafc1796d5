// PPoolWindow: opening a pool's window once and recognising it by its pool.
#include "media/ui/ppoolwindow.h"

#include "frame/base/fclass.h"
#include "frame/base/finitializer.h"
#include "frame/base/fmessage.h"
#include "frame/base/utranslator.h"
#include "frame/gui/core/udesktop.h"
#include "media/ppool.h"

OX_REGISTER_CLASS(PPoolWindow, 0)

namespace {

UTranslatableString kPoolTitle("Pool");

// A resizable document window with a close box.
constexpr int32_t kWindowStyle = 0x1 | 0x4 | 0x8;

bool registerOpener()
{
    PPool::setEditorOpener(&PPoolWindow::openFor);
    return true;
}
FInitializer gStartup(&registerOpener, "PPoolWindowOpener");

} // namespace

PPoolWindow::PPoolWindow(const URect& rect, PPool* pool) :
    UDocWindow(rect, kWindowStyle, kPoolTitle.getText()), pool_(pool)
{
}

CmObject* PPoolWindow::openFor(PPool* pool, int32_t kind)
{
    if (!pool || kind != 0)
        return nullptr;
    if (UDesktop* desktop = UDesktop::get())
        if (UWindow* open = desktop->findWindow<PPoolWindow>(pool)) {
            (void)open->bringToFront();
            return open;
        }
    return new PPoolWindow(URect(120, 120, 620, 470), pool);
}

int32_t PPoolWindow::handleMessage(FMessage& message)
{
    if (message.isName("ModelCompare")) {
        CmObject* model = message.getObject("Model");
        return model && model == pool_ ? 1 : 0;
    }
    return UDocWindow::handleMessage(message);
}
