// The text editor view and window: the field made while the view is in a window, its text handed
// to and from the buffer, and the notepad window found again by its buffer.
#include "frame/gui/skinned/utexteditorwindow.h"

#include "collect/cmarray.h"
#include "frame/base/fcast.h"
#include "frame/base/fclass.h"
#include "frame/base/finitializer.h"
#include "frame/base/fmessage.h"
#include "frame/base/utranslator.h"
#include "frame/gui/core/uctrler.h"
#include "frame/gui/core/ucursor.h"
#include "frame/gui/core/udesktop.h"
#include "frame/gui/core/udrawport.h"
#include "frame/gui/core/ukeycode.h"
#include "frame/gui/core/uscheme.h"
#include "frame/gui/skinned/utexteditorbuffer.h"

OX_REGISTER_CLASS(UTextEditorView, 0)
OX_REGISTER_CLASS(UTextEditorWindow, 0)

namespace {
UTranslatableString gNotepadText("Notepad");
constexpr int32_t kTextCursor = 2;
} // namespace

UTextEditorView::UTextEditorView(const URect& rect, UTextEditorBuffer* buffer, int32_t flags)
    : UView(rect, nullptr), buffer_(buffer), flags_(flags)
{
    if (buffer_)
        buffer_->setView(this);
    setWantsFocus(true);
}

UTextEditorView::~UTextEditorView()
{
    // A window that closes releases its views without removing them first: keep the text then too.
    if (control_ && buffer_) {
        getText(*buffer_);
        buffer_->setCaret(control_->getSelectionEnd());
    }
    if (buffer_ && buffer_->getView() == this)
        buffer_->clearView();
}

void UTextEditorView::attached(UView* parent)
{
    if (getWindow()) {
        control_ = std::make_unique<UMultiLineEdit>();
        control_->font = font_;
        if (buffer_) {
            control_->setText(buffer_->getText());
            control_->setCaret(buffer_->getCaret());
        }
    }
    UView::attached(parent);
}

void UTextEditorView::removed(UView* parent)
{
    if (control_ && buffer_) {
        getText(*buffer_);
        buffer_->setCaret(control_->getSelectionEnd());
    }
    control_.reset();
    UView::removed(parent);
}

bool UTextEditorView::drawFrame(const URect&)
{
    if (!control_)
        return true;
    UDrawPort port(this);
    port.enterFrame();
    URect area(0, 0, getSize().getWidth(), getSize().getHeight());
    if (flags_ & kClientEdge) {
        getScheme()->drawFrame(port, area, 3, nullptr);
        area.inset(2);
    }
    port.setClipRect(area);
    control_->draw(port, area, hasFocus());
    return true;
}

bool UTextEditorView::onMouseEnter(const UPoint&)
{
    if (UController* controller = UController::get())
        controller->setCursor(UCursor::get(kTextCursor), this);
    return true;
}

bool UTextEditorView::onKeyDown(const UKeyCode& key)
{
    // Every key belongs to the text, so key commands never see what is typed here.
    if (control_ && control_->handleKey(key))
        invalidate();
    return true;
}

void UTextEditorView::onFocusGained()
{
    invalidate();
    UView::onFocusGained();
}

void UTextEditorView::onFocusLost()
{
    invalidate();
    UView::onFocusLost();
}

void UTextEditorView::setFont(const UFont& font)
{
    font_ = font;
    if (control_) {
        control_->font = font;
        invalidate();
    }
}

void UTextEditorView::setText(const char* text)
{
    if (control_ && text) {
        control_->setText(text);
        invalidate();
    }
}

void UTextEditorView::getText(CmBuffer& out) const
{
    if (!control_)
        return;
    out.setSize(0);
    const std::string& text = control_->getText();
    if (text.empty())
        return;
    out.setSize(static_cast<uint32_t>(text.size() + 1));
    (void)out.append(text.data(), static_cast<uint32_t>(text.size()));
    (void)out.appendByte(0);
}

int32_t UTextEditorView::getTextLength() const
{
    return control_ ? static_cast<int32_t>(control_->getText().size()) : 0;
}

void UTextEditorView::setCaret(int32_t position)
{
    if (control_) {
        control_->setCaret(position);
        invalidate();
    }
}

int32_t UTextEditorView::getCaret() const { return control_ ? control_->getSelectionEnd() : 0; }

UTextEditorWindow::UTextEditorWindow(const URect& rect, const char* title, UTextEditorBuffer* buffer)
    : UDocWindow(rect, kStyle, title)
{
    auto* editor = new UTextEditorView(URect(0, 0, getWidth(), getHeight()), buffer, 0);
    editor->setAttachment(0xF00);
    addView(editor);
    setFocusView(editor);
}

UTextEditorView* UTextEditorWindow::getEditor() const
{
    UView* first = getFirstView();
    return fCast<UTextEditorView>(first);
}

int32_t UTextEditorWindow::handleMessage(FMessage& message)
{
    if (message.isName("ModelCompare")) {
        UTextEditorView* editor = getEditor();
        CmObject* model = message.getObject("Model");
        return editor && model && model == editor->getBuffer() ? 1 : 0;
    }
    return UDocWindow::handleMessage(message);
}

UTextEditorWindow* UTextEditorWindow::openNotepad(UTextEditorBuffer* buffer)
{
    if (UDesktop* desktop = UDesktop::get()) {
        CmArray windows;
        desktop->collectWindows("UTextEditorWindow", windows);
        FMessage compare("ModelCompare");
        compare.setObject("Model", buffer, false);
        for (int32_t i = 0; i < windows.getCount(); ++i) {
            auto* window = static_cast<UTextEditorWindow*>(windows.at(i));
            if (window->handleMessage(compare)) {
                window->bringToFront();
                return window;
            }
        }
    }
    auto* window = new UTextEditorWindow(URect(100, 100, 300, 300), gNotepadText.getText(), buffer);
    window->show();
    return window;
}

namespace {
bool startTextEditor() { return true; }
bool stopTextEditor() { return true; }
FInitializer gTextEditorInit(startTextEditor, "UTextEditorWindow");
FTerminator gTextEditorTerm(stopTextEditor, "UTextEditorWindow");
} // namespace
