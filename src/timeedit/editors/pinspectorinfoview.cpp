// The inspector panel: the view component made for the inspected object, its background, and the
// open rows of its rack kept per class name in the state store.
#include "timeedit/editors/pinspectorinfoview.h"

#include "collect/cmbitset.h"
#include "frame/base/fcast.h"
#include "frame/base/fclass.h"
#include "frame/base/fcomponentregistry.h"
#include "frame/gui/core/udrawport.h"
#include "frame/gui/core/uwindow.h"
#include "frame/gui/skinned/urowcolumn.h"
#include "frame/storage/fattributes.h"

OX_UNREGISTERED_CLASS(PInspectorInfoView)

namespace {
constexpr int32_t kRackBits = 32;
} // namespace

PInspectorInfoView::PInspectorInfoView(const URect& rect, FAttributes* stateStore)
    : UFrame(rect, 0, nullptr), store_(FRef<FAttributes>::retain(stateStore))
{
    updateClientRect();
}

PInspectorInfoView::~PInspectorInfoView()
{
    if (store_)
        storeRackState();
    while (UView* child = getFirstView()) {
        removeView(child);
        child->release();
    }
}

void PInspectorInfoView::setBackground(const UBrush* brush)
{
    if (!brush) {
        brush_.reset();
        return;
    }
    if (!brush_)
        brush_ = std::make_unique<UBrush>(*brush);
    else
        *brush_ = *brush;
}

bool PInspectorInfoView::draw(const URect& update)
{
    if (brush_) {
        UDrawPort port(this);
        port.setBrush(*brush_);
        port.fillRect(update);
    }
    return UView::draw(update);
}

bool PInspectorInfoView::setObject(CmObject* object)
{
    if (object == object_.get())
        return true;
    UWindow* window = fCast<UWindow>(getWindow());
    const bool wasDeferred = window && window->isDrawingDeferred();
    if (window)
        window->setDeferDrawing(true);
    if (UView* child = getFirstView()) {
        storeRackState();
        removeView(child);
        child->release();
    }
    object_ = FRef<CmObject>::retain(object);
    if (object_) {
        CmObject* made = FComponentRegistry::get()->createView(object_.get(), nullptr, "Inspector View", 0);
        if (auto* view = fCast<UView>(made)) {
            addView(view);
            restoreRackState();
            view->setSize(URect(0, 0, getWidth(), getHeight()), false);
            view->setAttachment(0xf00);
        } else if (made) {
            made->release();
        }
    }
    if (window) {
        window->setDeferDrawing(wasDeferred);
        if (!wasDeferred)
            window->paint(false);
    }
    return true;
}

void PInspectorInfoView::setStateStore(FAttributes* store)
{
    store_ = FRef<FAttributes>::retain(store);
    restoreRackState();
}

void PInspectorInfoView::storeRackState()
{
    UView* view = getFirstView();
    auto* rack = view ? fCast<URackView>(view->getFirstView()) : nullptr;
    if (!rack || !object_ || !store_)
        return;
    CmBitSet bits(kRackBits);
    rack->saveExpansion(bits);
    (void)store_->setObjectState(object_->getClassName(), bits);
}

void PInspectorInfoView::restoreRackState()
{
    UView* view = getFirstView();
    auto* rack = view ? fCast<URackView>(view->getFirstView()) : nullptr;
    if (!rack || !object_)
        return;
    CmBitSet bits(kRackBits);
    if (!store_ || !store_->getObjectState(object_->getClassName(), bits)) {
        bits.clearAll();
        bits.set(0); // a class never seen opens its first row only
    }
    rack->restoreExpansion(bits);
}
