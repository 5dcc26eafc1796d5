// UModalDialog: the base of the program's modal dialogs: run in the controller's nested loop, with
// the OK, Cancel and help buttons, Return and Esc, the dialog scheme, and their size and place kept.
#pragma once

#include <cstdint>

#include "frame/base/fref.h"
#include "frame/gui/core/udialogwindow.h"

class UControl;

// Made by the code that asks (usually a subclass that builds its content in its constructor), run
// with runModal and released by its maker afterwards. Holds one reference to its default button.
// Main thread.
class UModalDialog : public UDialogWindow {
    OX_CLASS(UModalDialog, UDialogWindow)
public:
    // Style bits of the dialog (besides those of UWindow).
    static constexpr int32_t kButtonsLeftOfScrollBar = 0x800;
    static constexpr int32_t kNoDialogFrame = 0x10000000;
    static constexpr int32_t kCaptionOnly = -2;
    static constexpr int32_t kNoCancel = -2;

    // A dialog without a window (creation by class name).
    UModalDialog();
    // `rect` is the client area (place on the screen and size); the dialog is centred on the desktop
    // until a stored place is applied as it opens.
    UModalDialog(const URect& rect, int32_t style, const char* title);
    UModalDialog(const UModalDialog& other);
    ~UModalDialog() override;

    // Runs the nested loop until close; true. The dialog's answer is what its update recorded.
    virtual bool runModal();
    // The OK button (the default one) and, unless cancelResult is kNoCancel, the Cancel button right
    // of it at the bottom right; both bound to the dialog with their result as tag. `okPlace`, when
    // given, receives the OK button's top-left corner.
    void addOkCancelButtons(int32_t okResult, int32_t cancelResult, UPoint* okPlace = nullptr);
    // A help button for the topic at the bottom left, made by the maker the online help installs
    // (nothing without one).
    void addHelpButton(const char* topic);
    using HelpButtonMaker = UControl* (*)(const URect& rect, const char* topic);
    static void setHelpButtonMaker(HelpButtonMaker maker);
    // The button Return presses (null: none); retained.
    void setDefaultButton(UControl* button);
    UControl* getDefaultButton() const { return defaultButton_.get(); }

    // A button's value tells the dialog; the window's controller hears of it.
    void update(CmObject* sender, int32_t code) override;
    UScheme* getScheme() override;
    // Return presses the default button, Esc asks to close.
    bool onKeyDown(const UKeyCode& key) override;
    bool canClose() override { return true; }
    // Keeps "Size" and "Location" as the style asks and ends the loop; the window stays.
    bool close() override;

protected:
    // Presses inside the content go to the views under them.
    void onDialogMouseDown(const UPoint& where) override { UWindow::onMouseDown(where); }

private:
    static int32_t windowStyle(int32_t style);

    FRef<UControl> defaultButton_;
};
