// PSaveToFolderOptions: the controller of the dialog "Save to Folder Options" that comes before a
// project is saved into a new folder or its tracks are written as a track archive.
#pragma once

#include <cstdint>

#include "frame/base/fref.h"
#include "frame/gui/skins/udialogcontroller.h"

class UStringValue;
class UValue;

// Made by the operation that asks, run once, read and released. The three switches are read from
// the settings section "Save to Folder Options" when made and written back when it goes, but only
// after OK; the name is never stored. Main thread.
class PSaveToFolderOptions : public UDialogController {
public:
    static constexpr const char* kTemplate = "Save to Folder Options";
    static constexpr const char* kSection = "Save to Folder Options";

    PSaveToFolderOptions();
    PSaveToFolderOptions(const PSaveToFolderOptions&) = delete;
    ~PSaveToFolderOptions() override;

    // "minimize", "freeze", "removeUnused" and "name"; null for any other name.
    [[nodiscard]] UValue* getValue(const char* name) override;
    UValue* onButton(const char* name, int32_t tag) override { (void)tag; return getValue(name); }
    // The skin's flag "nameNeeded" is off; every other flag is on.
    bool hasFlag(const char* name) override;
    // OK closes only with a name; Cancel closes.
    void update(CmObject* sender, int32_t code) override;

    [[nodiscard]] bool isCancelled() const { return cancelled_; }
    [[nodiscard]] bool isMinimize() const;
    [[nodiscard]] bool isFreeze() const;
    [[nodiscard]] bool isRemoveUnused() const;
    // The project name typed, as it stands.
    [[nodiscard]] const char* getName() const;
    void setName(const char* name);

private:
    FRef<UValue> minimizeValue_;
    FRef<UValue> freezeValue_;
    FRef<UValue> pruneValue_;
    FRef<UStringValue> nameValue_;
    bool cancelled_ = true;
};
