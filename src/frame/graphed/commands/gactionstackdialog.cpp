// The edit history window: its layout, the rows over both stacks, drawing with the dividing line,
// and moving the line by keys and by dragging, undoing and redoing on the way.
#include "frame/graphed/commands/gactionstackdialog.h"

#include <algorithm>

#include "collect/cmlinkedlist.h"
#include "frame/base/cmstring.h"
#include "frame/base/fclass.h"
#include "frame/base/utranslator.h"
#include "frame/graphed/actions/gaction.h"
#include "frame/graphed/actions/gactionprocessor.h"
#include "frame/gui/controls/ucolumnlist.h"
#include "frame/gui/controls/umatrixclient.h"
#include "frame/gui/core/uctrler.h"
#include "frame/gui/core/udrawport.h"
#include "frame/gui/core/upen.h"
#include "frame/gui/core/uscale.h"
#include "frame/gui/core/uscheme.h"
#include "frame/gui/core/uscrollview.h"
#include "frame/gui/core/uwindow.h"
#include "frame/values/uvalue.h"

OX_REGISTER_CLASS(GActionStackDialog, 0)
OX_REGISTER_CLASS(GActionStackView, 0)
OX_REGISTER_CLASS(UStackView, 0)
OX_UNREGISTERED_CLASS(GActionStackDef)

namespace {
UTranslatableString gTitle("Edit History");
UTranslatableString gActionColumn("Action");

constexpr uint8_t kEnd = 9, kHome = 10, kUp = 12, kDown = 14;
constexpr int32_t kPerformedBrush = 4, kUndoneBrush = 7;
constexpr int32_t kLineColor = 18;
constexpr int32_t kPage = 10;

int32_t metric(UView* view, int32_t index, int32_t fallback)
{
    UScheme* scheme = view ? view->getScheme() : nullptr;
    return scheme ? scheme->getMetric(index) : fallback;
}

void showHistoryWindow(GActionProcessor& processor)
{
    auto* dialog = new GActionStackDialog(&processor, &processor.getUndoStack(), &processor.getRedoStack());
    dialog->runModal();
    dialog->release();
}
[[maybe_unused]] const bool gInstalled = (GActionProcessor::setHistoryWindow(&showHistoryWindow), true);
} // namespace

// --- The rows ---

GActionStackDef::GActionStackDef(GActionProcessor* processor, CmStack* undoStack, CmStack* redoStack)
    : processor_(processor), undoStack_(undoStack), redoStack_(redoStack)
{
    position_ = (redoStack_ ? redoStack_->getCount() : 0) - 1;
}

int32_t GActionStackDef::countRows() const
{
    return (undoStack_ ? undoStack_->getCount() : 0) + (redoStack_ ? redoStack_->getCount() : 0);
}

GAction* GActionStackDef::getAction(int32_t row) const
{
    if (row < 0 || !undoStack_ || !redoStack_)
        return nullptr;
    const int32_t r = redoStack_->getCount();
    CmObject* element = row < r ? redoStack_->at(r - 1 - row) : undoStack_->at(row - r);
    return element && element->isKindOf<GAction>() ? static_cast<GAction*>(element) : nullptr;
}

const char* GActionStackDef::getRowText(int32_t row)
{
    GAction* action = getAction(row);
    return action ? action->getTitle().getText() : nullptr;
}

bool GActionStackDef::drawCell(UDrawPort& port, const URect& rect, int32_t column, int32_t row)
{
    GAction* action = getAction(row);
    if (column > 1 || !action)
        return false;
    UScheme* scheme = UScheme::getDialogScheme();
    port.setBrush(scheme->getBrush(row > position_ ? kPerformedBrush : kUndoneBrush));
    port.fillRect(rect);
    if (column == 0) {
        port.drawText(action->getTitle().getText(), rect, 1, 0);
    } else {
        CmString description;
        if (action->getDescription(description))
            port.drawText(description.getText(), rect, 1, 0);
    }
    if (row == position_ || row == position_ + 1) {
        UPen pen(kLineColor);
        pen.width = 2;
        port.setPen(pen);
        const int32_t y = row == position_ ? rect.bottom - 1 : rect.top;
        port.moveTo(UPoint(rect.left, y));
        port.lineTo(UPoint(rect.right, y));
    }
    return true;
}

void GActionStackDef::setPosition(int32_t newPosition)
{
    const int32_t p = std::clamp(newPosition, -1, countRows() - 1);
    if (p == position_)
        return;
    const int32_t old = position_;
    position_ = p;
    UMatrixView* view = getView();
    if (!view || !view->getScale() || !processor_)
        return;
    for (int32_t n = old - p; n != 0;) {
        if (n < 0) {
            processor_->undo();
            ++n;
        } else {
            processor_->redo();
            --n;
        }
    }
    // Only the rows between both lines change their look.
    if (UMatrixClient* client = view->getMatrixClient()) {
        UScale* scale = view->getScale();
        const int32_t height = view->getRowHeight();
        const int32_t top = static_cast<int32_t>(scale->getPosition(std::min(old, p) + 1)) - height;
        const int32_t bottom = static_cast<int32_t>(scale->getPosition(std::max(old, p) + 1)) + height;
        URect strip;
        client->getVisibleRect(strip);
        strip.top = std::max(strip.top, top);
        strip.bottom = std::min(strip.bottom, bottom);
        if (strip.bottom > strip.top)
            client->invalidate(strip);
    }
}

void GActionStackDef::moveTo(int32_t newPosition)
{
    UMatrixView* view = getView();
    UView* client = view ? view->getClient() : nullptr;
    if (client && client->getWindow())
        setPosition(newPosition);
}

void GActionStackDef::trackMouse()
{
    UMatrixView* view = getView();
    UView* client = view ? view->getClient() : nullptr;
    UScale* scale = view ? view->getScale() : nullptr;
    if (!client || !scale)
        return;
    UController* controller = UController::get();
    for (;;) {
        UPoint mouse;
        client->getMousePosition(mouse);
        const int32_t row = scale->getIndexAt(mouse.y);
        const int64_t rowTop = scale->getPosition(row);
        const int64_t nextTop = scale->getPosition(row + 1);
        const int32_t p = (mouse.y - rowTop) < (nextTop - mouse.y) ? row - 1 : row;
        const int32_t height = view->getRowHeight();
        URect visible;
        client->getVisibleRect(visible);
        client->makeRectVisible(URect(visible.left, mouse.y - height, visible.right, mouse.y + height));
        setPosition(p);
        if (!controller || client->getMouseButtons() == 0 || UController::isQuitting())
            break;
        controller->flushPaintAndTimers();
    }
}

// --- The list ---

GActionStackDef* UStackView::stackDef() const
{
    UMatrixDef* def = getMatrixDef();
    return def && def->isKindOf<GActionStackDef>() ? static_cast<GActionStackDef*>(def) : nullptr;
}

bool UStackView::onKeyDown(const UKeyCode& key)
{
    GActionStackDef* def = stackDef();
    if (!def)
        return false;
    const int32_t position = def->getPosition();
    switch (key.code) {
    case kEnd:
        def->moveTo(def->countRows() - 1);
        return true;
    case kHome:
        def->moveTo(-1);
        return true;
    case kUp:
        def->moveTo(position - 1);
        return true;
    case kDown:
        def->moveTo(position + 1);
        return true;
    case UKeyCode::kPageUp:
        def->moveTo(position - kPage);
        return true;
    case UKeyCode::kPageDown:
        def->moveTo(position + kPage);
        return true;
    default:
        return false;
    }
}

bool UStackView::onMouseDown(const UPoint& where)
{
    GActionStackDef* def = stackDef();
    UView* clip = getClipView();
    if (def && clip) {
        // The press is in this view's coordinates, where the clip view's frame lies.
        if (clip->getSize().pointInside(where)) {
            if (countRows() == 0)
                return true;
            def->trackMouse();
        }
    }
    return UView::onMouseDown(where);
}

// --- The view and the dialog ---

GActionStackView::GActionStackView(GActionProcessor* processor, CmStack* undoStack, CmStack* redoStack)
    : UView(URect(0, 0, 350, 320), nullptr)
{
    const int32_t width = getWidth();
    auto* columns = new UColumnList(2);
    columns->addColumn(width / 3, gActionColumn.getText(), 10, 0);
    columns->addColumn(width * 2, nullptr, 10, 0);
    def_ = new GActionStackDef(processor, undoStack, redoStack);
    list_ = new UStackView(URect(0, 0, width, getHeight()), 0x1b, def_, columns, 16);
    if (UView* client = list_->getClient())
        client->setWantsFocus(false);
    list_->setWantsFocus(true);
    list_->setRowCount(def_->countRows());
    list_->setAttachment(0xf00);
    addView(list_);
}

GActionStackDialog::GActionStackDialog(GActionProcessor* processor, CmStack* undoStack, CmStack* redoStack)
    : UModalDialog(URect(0, 0, 100, 100), 0x3001, gTitle.getText()), processor_(processor),
      undoStack_(undoStack), redoStack_(redoStack)
{
    buildContent();
    UWindow::setCloseDuringModal(true);
}

GActionStackDialog::~GActionStackDialog() { UWindow::setCloseDuringModal(false); }

void GActionStackDialog::buildContent()
{
    while (UView* child = getFirstView()) {
        removeView(child);
        child->release();
    }
    const int32_t m = metric(this, 0, 8);
    const int32_t b = metric(this, 1, 22);
    view_ = new GActionStackView(processor_, undoStack_, redoStack_);
    URect frame = view_->getSize();
    frame.offset(m, m);
    view_->setSize(frame, false);
    addView(view_);
    setClientSize(UPoint(frame.right + m, frame.bottom + 2 * m + b));
    view_->setAttachment(0xf00);
    addHelpButton("edit/history");
    addOkCancelButtons(1, kNoCancel);
}

void GActionStackDialog::update(CmObject* sender, int32_t code)
{
    (void)code;
    if (sender && sender->isKindOf<UValue>() && static_cast<UValue*>(sender)->getTag() == 1)
        onCloseRequest();
}
