// UTextEditorView: the view that edits a text editor buffer in a multi-line field while it is in a
// window; UTextEditorWindow: the document window holding one such view (the project's notepad).
#pragma once

#include <cstdint>
#include <memory>

#include "frame/gui/core/udocwindow.h"
#include "frame/gui/core/ufont.h"
#include "frame/gui/core/uview.h"
#include "frame/gui/skinned/umultilineedit.h"

class CmBuffer;
class UTextEditorBuffer;
struct UKeyCode;

// Reference counted like every view; main thread. It does not own its buffer: the buffer outlives
// the windows that show it, and the view clears the buffer's pointer back when it goes.
class UTextEditorView : public UView {
    OX_CLASS(UTextEditorView, UView)
public:
    static constexpr int32_t kClientEdge = 0x1;

    UTextEditorView() = default;
    UTextEditorView(const UTextEditorView& other) : UView(other), flags_(other.flags_), font_(other.font_) {}
    UTextEditorView(const URect& rect, UTextEditorBuffer* buffer, int32_t flags);
    ~UTextEditorView() override;

    bool drawFrame(const URect& update) override;
    bool onMouseEnter(const UPoint& where) override;
    bool onKeyDown(const UKeyCode& key) override;
    void onFocusGained() override;
    void onFocusLost() override;
    // The field is made when the view comes into a window and the text saved when it leaves.
    void attached(UView* parent) override;
    void removed(UView* parent) override;

    void setFont(const UFont& font);
    const UFont& getFont() const { return font_; }
    void setText(const char* text);
    // The field's text with its terminator into the buffer; empty without a field.
    void getText(CmBuffer& out) const;
    int32_t getTextLength() const;
    void setCaret(int32_t position);
    int32_t getCaret() const;
    UTextEditorBuffer* getBuffer() const { return buffer_; }
    bool hasControl() const { return control_ != nullptr; }

private:
    UTextEditorBuffer* buffer_ = nullptr;
    int32_t flags_ = 0;
    UFont font_{1, 12, 0, 0, 1.0f};
    std::unique_ptr<UMultiLineEdit> control_; // while attached to a window
};

// Created with one reference, which the window system holds until the window closes. Main thread.
class UTextEditorWindow : public UDocWindow {
    OX_CLASS(UTextEditorWindow, UDocWindow)
public:
    static constexpr int32_t kStyle = 0x30FB;

    UTextEditorWindow() = default;
    UTextEditorWindow(const UTextEditorWindow& other) : UDocWindow(other) {}
    UTextEditorWindow(const URect& rect, const char* title, UTextEditorBuffer* buffer);

    // "ModelCompare": whether its "Model" is this window's buffer.
    int32_t handleMessage(FMessage& message) override;

    UTextEditorView* getEditor() const;

    // Brings the open window of the buffer to the front, or opens a new one titled "Notepad" at
    // (100, 100, 300, 300).
    static UTextEditorWindow* openNotepad(UTextEditorBuffer* buffer);
};
