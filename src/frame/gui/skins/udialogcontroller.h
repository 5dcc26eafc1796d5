// UDialogController: the object behind a modal dialog whose content is a view template of the skin.
#pragma once

#include <cstdint>

#include "frame/base/cmobject.h"
#include "frame/base/uskindelegate.h"

class UControl;
class UModalDialog;
class UValue;
class UView;

// Made by the code that asks (usually a subclass holding the values of its controls), run with
// runDialog any number of times and released by its maker. The dialog exists only during a run; the
// template name is borrowed (static text that outlives the controller). Main thread.
class UDialogController : public FShared, public USkinDelegate {
    OX_CLASS(UDialogController, FShared)
public:
    UDialogController() = default;
    explicit UDialogController(const char* templateName) : templateName_(templateName) {}
    // A controller for the same template, with no dialog.
    UDialogController(const UDialogController& other) : FShared(other), USkinDelegate(other), templateName_(other.templateName_) {}
    UDialogController& operator=(const UDialogController&) = delete;

    // The value the control of that name (or tag) shows; null in the base. By convention "OK" or
    // tag 1 is the OK value and "Cancel" or tag -1 the Cancel value.
    virtual UValue* onButton(const char* name, int32_t tag);
    // Closes the running dialog (it keeps its placement and ends its loop); nothing outside a run.
    virtual void closeDialog();
    // The tag of the content control that becomes the default button (negative: none).
    virtual int32_t getFocusControlID() { return 1; }

    // Builds the template's content into a modal dialog with the buttons the template asks for,
    // runs it and releases it. `style` goes to the dialog; a null title is the translated
    // template name.
    void runDialog(int32_t style, const char* title);

    const char* getTemplateName() const { return templateName_; }
    UModalDialog* getDialog() const { return dialog_; }

    // Skin delegate: the controller itself; values by name through onButton.
    CmObject* getOwner() override { return this; }
    UValue* getValue(const char* name) override { return onButton(name, 0); }
    void retainDelegate() override { retain(); }
    void releaseDelegate() override { release(); }
    int32_t handleMessage(FMessage& message) override { return FShared::handleMessage(message); }

    // Template flags read from the attribute "buttons".
    static constexpr int32_t kOkButton = 1;
    static constexpr int32_t kCancelButton = 2;
    static int32_t parseButtons(const char* text);

private:
    const char* templateName_ = nullptr;
    UModalDialog* dialog_ = nullptr;
};
