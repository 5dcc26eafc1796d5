// UDialogWindow: the base of the program's small modal dialogs, a window of the layer inside the frame
// with a drawn caption and border (no buttons) that moves by its caption, and framed push buttons.
#pragma once

#include "frame/gui/core/uwindow.h"
#include "frame/gui/core/uwindowframe.h"

class UDrawPort;

// Made by the dialog classes on the main thread; the modal run that shows it closes it.
class UDialogWindow : public UWindow {
    OX_ABSTRACT_CLASS(UDialogWindow, UWindow)
public:
    UDialogWindow() = default;
    UDialogWindow(const UDialogWindow& other) : UWindow(other) {}

    // Presses on the caption or the border move the dialog; others go to onDialogMouseDown.
    bool onMouseDown(const UPoint& where) override;
    bool onMouseMove(const UPoint& where) override;
    bool onMouseUp(const UPoint& where) override;
    // Border and caption with the title, without buttons.
    void drawLayerFrame(platform::DrawSurface& surface) override { frame_.draw(surface); }

protected:
    // `client` is the dialog's content area; the window grows by its caption and borders around it and
    // is shown in the frame, in front of the document windows.
    UDialogWindow(const URect& client, const char* title);
    // The same with a style word of the dialog's own.
    UDialogWindow(const URect& client, int32_t style, const char* title);

    // A press inside the dialog's content, in local coordinates.
    virtual void onDialogMouseDown(const UPoint& where) = 0;
    // A push button: its frame and its centred label.
    static void drawButton(UDrawPort& port, const URect& box, const char* label);

private:
    UWindowFrame frame_{*this, false};
};
