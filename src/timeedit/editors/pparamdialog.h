// PParamDialog, the small modal dialog through which editing commands ask for their parameters: the
// "Repeat Events" count and the "Lock Event Attributes" mask.
#pragma once

#include <cstdint>

#include "frame/base/fref.h"
#include "frame/gui/core/umodaldialog.h"
#include "frame/values/uvalue.h"

// Made, run and released by one of its static runs; main thread.
class PParamDialog : public UModalDialog {
    OX_CLASS(PParamDialog, UModalDialog)
public:
    static constexpr int32_t kOk = 1;
    static constexpr int32_t kCancel = -1;
    static constexpr int32_t kMaxRepeatCount = 10000;
    static constexpr int32_t kDefaultLockMask = 7;

    PParamDialog() = default;
    PParamDialog(const URect& rect, const char* title);

    // Asks how many copies and whether they share their data; false after Cancel (both then 0).
    static bool runRepeatDialog(int32_t& count, bool& sharedCopies);
    // Asks which attributes to lock (bit 0 position, 1 size, 2 others). An empty mask takes the
    // "Lock Event Attributes" preference without asking; false after Cancel, the mask unchanged.
    static bool runLockDialog(int32_t& mask);

    // What the runs show, built but not run (one reference for the caller).
    static PParamDialog* createRepeatDialog();
    static PParamDialog* createLockDialog(int32_t mask);
    // The values of the rows in the order they were added (count and shared copies; position,
    // size and others); null past the last.
    UValue* getRowValue(int32_t index) const;
    // The lock mask the three rows give.
    int32_t getLockMask() const;
    bool isConfirmed() const { return confirmed_; }

    // OK (tag 1) confirms and closes, Cancel (tag -1) closes.
    void update(CmObject* sender, int32_t code) override;

    // The "Lock Event Attributes" preference ("PEventEdit"); made on the first call, the pool's.
    static bool registerLockPreference();
    // Installed in tests and by other front ends: runs the built dialog in place of the modal loop.
    using Runner = void (*)(PParamDialog& dialog);
    static void setRunner(Runner runner);

private:
    void addRowValue(UValue* value);
    bool run();

    FRef<UValue> rows_[3];
    int32_t rowCount_ = 0;
    bool confirmed_ = false;
};
