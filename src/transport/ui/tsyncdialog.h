// TSyncDialog: the synchronisation set-up: where the transport takes its timecode from, the
// timecode reader's MIDI input, machine control and which MIDI ports receive MIDI clock; stored in
// the settings section "Transport" (the reader's input in its own section) on OK.
#pragma once

#include <string>
#include <vector>

#include "frame/base/fref.h"
#include "frame/gui/skins/udialogcontroller.h"

class PMidiInput;
class TMidiSetupView;
class UIViewTemplate;
class URect;
class UValue;

// Made and run by run() (main thread). The skin's template "SyncSetupDialog" lays it out; without
// one the dialog's own layout is installed. Values by name: "sourceNone", "sourceMtc",
// "sourceLink", "mmcNone", "mmcMaster" (radio buttons) and "clockPort<n>" (one check box for each
// MIDI input of the studio); the view "mtcSettings" is the timecode reader's settings view. A
// skin's layout places the port list with a control of the class kClockPortsClass, which the dialog
// makes itself.
class TSyncDialog : public UDialogController {
    OX_CLASS(TSyncDialog, UDialogController)
public:
    static constexpr const char* kTemplate = "SyncSetupDialog";
    enum Tag : int32_t { kOk = 1, kCancel = -1, kNoMachineControl = 1003, kMmcMaster = 1004, kPortTag = 2000 };
    static constexpr const char* kSettingsView = "mtcSettings";
    static constexpr const char* kClockPortsClass = "SyncClockPorts";

    TSyncDialog();
    TSyncDialog(const TSyncDialog& other) : TSyncDialog() { (void)other; }
    ~TSyncDialog() override;

    static void run();
    // Gives the skin the dialog's own layout when it has none of its own.
    static void installTemplate();

    UValue* onButton(const char* name, int32_t tag) override;
    // The reader's settings view for a view named kSettingsView, the "Send MIDI Clock" frame for a
    // control of the class kClockPortsClass; else null.
    UView* createView(UIViewTemplate* description, void* context) override;
    // The reader's settings view, made once for the dialog's run; null without a device "MTC Reader".
    TMidiSetupView* makeSettingsView(const URect& rect);
    TMidiSetupView* getSettingsView() const { return settingsView_.get(); }
    void update(CmObject* sender, int32_t code) override;
    // Stores the choices and tells the clock generator and the transport device.
    void apply();

    int32_t getSource() const { return source_; }
    bool isMachineControlMaster() const { return machineControlMaster_; }
    int32_t countPorts() const { return int32_t(allPorts_.size()); }
    // "Device: Port" of the n-th MIDI input.
    std::string getPortTitle(int32_t index) const;

private:
    UValue* sourceValue(int32_t source);

    int32_t source_;
    bool machineControlMaster_ = false;
    std::vector<PMidiInput*> allPorts_; // not owned: the studio's
    std::vector<FRef<UValue>> portValues_;
    FRef<UValue> sourceValues_[3];
    FRef<UValue> machineValues_[2]; // "mmcNone", "mmcMaster"
    FRef<TMidiSetupView> settingsView_;
};
