// PColorMenuController, the "Colorize" menu over a colour set, and PEventColorSetupController,
// the set-up dialog that can make the edited set the default for new projects.
#pragma once

#include <cstdint>

#include "frame/base/fref.h"
#include "frame/base/uskindelegate.h"
#include "frame/gui/colors/ucolorsetup.h"

class FMessage;
class UColorSet;
class UMenu;
class UMenuValue;
class UValue;

// Held by the editor or window that shows the menu; retains its colour set and is its dependent
// for its whole life. Main thread.
class PColorMenuController : public FShared, public USkinDelegate {
    OX_ABSTRACT_CLASS(PColorMenuController, FShared)
public:
    static constexpr int32_t kSetupTag = 2088;
    static constexpr int32_t kDefaultColorTag = 2089;
    static constexpr int32_t kFirstColorTag = 2090;

    PColorMenuController() : PColorMenuController(nullptr) {}
    explicit PColorMenuController(UColorSet* colors);
    PColorMenuController(const PColorMenuController&) = delete;
    PColorMenuController& operator=(const PColorMenuController&) = delete;
    ~PColorMenuController() override;

    // "colorMenu" → the menu value (made on first use); other names null.
    UValue* getValue(const char* name) override;
    int32_t handleMessage(FMessage& message) override;
    // A change of the colour set rebuilds the menu.
    void update(CmObject* sender, int32_t code) override;

    CmObject* getOwner() override { return this; }
    void retainDelegate() override { retain(); }
    void releaseDelegate() override { release(); }

    UColorSet* getColors() const { return colors_.get(); }
    // The item text of a colour name: the default names follow the user's language.
    static void getItemText(const char* name, CmCString& out);

private:
    void buildMenu(UMenu& menu);
    // Runs the set-up dialog; true when it closed with OK.
    bool runSetup();

    FRef<UColorSet> colors_;
    FRef<UMenuValue> menuValue_;
};

// Lives for one run of the dialog; main thread.
class PEventColorSetupController : public UColorSetupController {
    OX_ABSTRACT_CLASS(PEventColorSetupController, UColorSetupController)
public:
    static constexpr int32_t kAsDefaultTag = 45223;

    PEventColorSetupController() = default;
    PEventColorSetupController(UColorSet* standardSet, UColorSet* editedSet, const char* templateName);
    PEventColorSetupController(const PEventColorSetupController&) = delete;
    PEventColorSetupController& operator=(const PEventColorSetupController&) = delete;
    ~PEventColorSetupController() override;

    // "asDefault" → the switch (made on first use); other names as the set-up dialog.
    UValue* getValue(const char* name) override;
    // OK with "asDefault" on stores a copy of the edited colours as the default.
    void update(CmObject* sender, int32_t code) override;

private:
    FRef<UValue> asDefault_;
};
