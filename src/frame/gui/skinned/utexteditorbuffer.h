// UTextEditorBuffer: the text of a plain text editor (the project's notepad) with its caret
// position, kept and stored apart from any window that shows it.
#pragma once

#include <cstdint>
#include <string>

#include "collect/cmbuffer.h"

class UTextEditorView;

// Counts its own references although it is no shared object: its creator (the project document, for
// the notepad, or the archive that reads it) holds the first one. A view that shows it points back to it without a reference and
// clears that pointer when it goes. Main thread.
class UTextEditorBuffer : public CmBuffer {
    OX_CLASS(UTextEditorBuffer, CmBuffer)
public:
    UTextEditorBuffer() = default;
    // A copy has the same text and caret, no view and a count of its own (the creator's reference).
    UTextEditorBuffer(const UTextEditorBuffer& other) : CmBuffer(other), caret_(other.caret_) {}

    void retain() override { ++count_; }
    void release() override;
    int32_t getRetainCount() const override { return count_; }

    void setView(UTextEditorView* view) { view_ = view; }
    void clearView() { view_ = nullptr; }
    UTextEditorView* getView() const { return view_; }
    void setCaret(int32_t position) { caret_ = position; }
    int32_t getCaret() const { return caret_; }

    // The text up to its terminator (or the filled part when it has none).
    std::string getText() const;
    // The text with its terminator.
    void setText(const std::string& text);

    // The buffer's record, the caret and two reserved words (written 0, ignored when read). A
    // shown text is taken from its view before writing and given to it after reading.
    [[nodiscard]] bool readFrom(FArchive& archive) override;
    [[nodiscard]] bool writeTo(FArchive& archive) override;

private:
    UTextEditorView* view_ = nullptr;
    int32_t count_ = 1;
    int32_t caret_ = 0;
};
