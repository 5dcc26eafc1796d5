// PStudioSetupDialog: the modal "Device Setup" window: the studio's devices on the left; on the right
// the selected device's setup view ("Setup" page, with Apply and Reset) or the device classes that
// can be added ("Add/Remove" page); "Reset All" reopens every device. Closing stores the setup.
#pragma once

#include "frame/gui/core/umodaldialog.h"

class PDevice;
class UControl;
class UMultiPane;
class UStringList;
class UView;

// Made by the studio for the application, which runs it modally and releases it. Main thread. A
// dependent of the studio and of the shown setup view.
class PStudioSetupDialog : public UModalDialog {
    OX_CLASS(PStudioSetupDialog, UModalDialog)
public:
    enum Tag : int32_t {
        kOk = 1,
        kCancel = -1,
        kResetAll = 1000,
        kApply = 1001,
        kReset = 1002,
        kAdd = 1003,
        kRemove = 1004,
        kDeviceList = 1005,
        kClassList = 1006,
    };

    PStudioSetupDialog();
    PStudioSetupDialog(const PStudioSetupDialog& other) : UModalDialog(other) {}
    ~PStudioSetupDialog() override;

    bool showDevice(PDevice* device);
    PDevice* getShownDevice() const { return shownDevice_; }
    bool setSelectedClass(int32_t index);
    int32_t getSelectedClass() const { return selectedClass_; }
    // Grows the dialog, its pages and the shown setup view; negative parts count as 0.
    void grow(int32_t dx, int32_t dy);
    // The last selected row of the device list, kept between dialogs.
    static int32_t getRememberedRow();

    UStringList* getDeviceList() const { return deviceList_; }
    UStringList* getClassList() const { return classList_; }
    UMultiPane* getPane() const { return pane_; }
    UControl* getApplyButton() const { return applyButton_; }
    bool isModified() const { return modified_; }

    void update(CmObject* sender, int32_t code) override;

private:
    void fillDeviceList();
    void addSelectedClass();
    void removeSelectedDevices();
    void showRememberedRow();
    void forgetEditor();
    UControl* addButton(UView* parent, const URect& rect, const char* title, int32_t tag);

    PDevice* shownDevice_ = nullptr; // not retained: the studio holds it
    int32_t selectedClass_ = -1;
    UView* editor_ = nullptr;        // the shown device's setup view, held by the setup area
    UMultiPane* pane_ = nullptr;
    UView* setupArea_ = nullptr;
    UView* setupPage_ = nullptr;
    UView* addRemovePage_ = nullptr;
    UStringList* classList_ = nullptr;
    UStringList* deviceList_ = nullptr;
    UControl* applyButton_ = nullptr;
    bool modified_ = false;
};
