// UColorSetupController: the colour set-up dialog, editing a working copy of a colour set with the
// standard colours, the colour circle, the lightness bar and RGB and HLS number fields.
#pragma once

#include <cstdint>

#include "frame/base/fref.h"
#include "frame/gui/skins/udialogcontroller.h"

class CmCString;
class UColor;
class UColorCell;
class UColorSet;
class UColorSetController;
class UIntValue;
class ULumSelector;
class URoundSelector;
class UValue;

// Made by the command that edits a set, run once through runDialog, read (`isAccepted`) and released
// by it. Retains the standard and the edited set and owns the working copy, the two grid controllers
// and its ten values; the dialog's views belong to the dialog window. Main thread.
class UColorSetupController : public UDialogController {
    OX_CLASS(UColorSetupController, UDialogController)
public:
    static constexpr const char* kDefaultTemplate = "ColorSetupDialog";
    static constexpr int32_t kApplyTag = 14514;
    static constexpr int32_t kResetTag = 14515;
    static constexpr int32_t kInsertTag = 14516;
    static constexpr int32_t kRemoveTag = 14517;
    static constexpr int32_t kRgbTag = 14518;
    static constexpr int32_t kHlsTag = 14519;

    UColorSetupController();
    // A null standard set is replaced by makeStandardColors. The template name is borrowed.
    UColorSetupController(UColorSet* standardSet, UColorSet* editedSet, const char* templateName);
    UColorSetupController(const UColorSetupController& other);
    UColorSetupController& operator=(const UColorSetupController&) = delete;
    ~UColorSetupController() override;

    // The palette of the first 30 standard colours under their translated names (one reference for
    // the caller).
    static UColorSet* makeStandardColors();
    // Puts the built-in layout of the dialog into the skin when the skin has none of that name.
    static void installDefaultTemplate();

    void getTitle(CmCString& out) const;
    void showColor(const UColor& color);
    bool isAccepted() const { return accepted_ != 0; }

    UColorSet* getWorkingSet() const { return workingSet_.get(); }
    UColorSet* getStandardSet() const { return standardSet_.get(); }
    UColorSetController* getStandardController() const { return standardController_.get(); }
    UColorSetController* getCustomController() const { return customController_.get(); }
    UColorCell* getChooseCell() const { return chooseCell_; }
    URoundSelector* getRoundSelector() const { return roundSelector_; }
    ULumSelector* getLumSelector() const { return lumSelector_; }

    void update(CmObject* sender, int32_t code) override;
    int32_t handleMessage(FMessage& message) override;
    UValue* getValue(const char* name) override;
    UView* createView(UIViewTemplate* element, void* context) override;

private:
    // The selectors follow a hue, lightness and saturation.
    void showHls(int32_t h, int32_t l, int32_t s);
    void setRgbValues(unsigned packed);
    static void setNumber(UIntValue* value, int32_t number);
    int32_t valueNumber(UIntValue* value, int32_t fallback) const;

    UColorCell* chooseCell_ = nullptr;
    ULumSelector* lumSelector_ = nullptr;
    URoundSelector* roundSelector_ = nullptr;
    FRef<UColorSet> standardSet_;
    FRef<UColorSetController> standardController_;
    FRef<UColorSet> editedSet_;
    FRef<UColorSet> workingSet_;
    FRef<UColorSetController> customController_;
    uint8_t accepted_ = 0;
    UIntValue* redValue_ = nullptr;
    UIntValue* blueValue_ = nullptr;
    UIntValue* greenValue_ = nullptr;
    UIntValue* hueValue_ = nullptr;
    UIntValue* satValue_ = nullptr;
    UIntValue* lumValue_ = nullptr;
    UValue* applyValue_ = nullptr;
    UValue* resetValue_ = nullptr;
    UValue* insertValue_ = nullptr;
    UValue* removeValue_ = nullptr;
};
