// TSyncDialog: the synchronisation set-up: where the transport takes its timecode from and which
// MIDI ports receive MIDI clock; stored in the settings section "Transport" on OK.
#pragma once

#include <string>
#include <vector>

#include "frame/base/fref.h"
#include "frame/gui/skinned/udialogcontroller.h"

class PMidiInput;
class UValue;

// Made and run by run() (main thread). The skin's template "SyncSetupDialog" lays it out; without
// one the dialog's own layout is installed. Values by name: "sourceNone", "sourceMtc",
// "sourceLink" (radio buttons) and "clockPort<n>" (one check box for each MIDI input of the studio).
// A skin's layout places the port list with a control of the class kClockPortsClass, which the
// dialog makes itself.
class TSyncDialog : public UDialogController {
    OX_CLASS(TSyncDialog, UDialogController)
public:
    static constexpr const char* kTemplate = "SyncSetupDialog";
    static constexpr const char* kClockPortsClass = "SyncClockPorts";
    enum Tag : int32_t { kOk = 1, kCancel = -1, kPortTag = 2000 };

    TSyncDialog();
    TSyncDialog(const TSyncDialog& other) : TSyncDialog() { (void)other; }
    ~TSyncDialog() override;

    static void run();
    // Gives the skin the dialog's own layout when it has none of its own.
    static void installTemplate();

    UValue* onButton(const char* name, int32_t tag) override;
    // The "Send MIDI Clock" frame for a skin control of the class kClockPortsClass; else null.
    UView* createView(UIViewTemplate* element, void* context) override;
    void update(CmObject* sender, int32_t code) override;
    // Stores the choices and tells the clock generator and the transport device.
    void apply();

    int32_t getSource() const { return source_; }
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
};
