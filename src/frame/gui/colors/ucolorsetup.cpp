// The colour set-up dialog's controller: named values and special views for the skin, the colour
// shown in every editor, and the edits of the working copy.
#include "frame/gui/colors/ucolorsetup.h"

#include <cstring>
#include <string>

#include "frame/base/fcast.h"
#include "frame/base/fclass.h"
#include "frame/base/fmessage.h"
#include "frame/base/utranslator.h"
#include "frame/gui/colors/ucolorcell.h"
#include "frame/gui/colors/ucolorpickers.h"
#include "frame/gui/colors/ucolorsetcontroller.h"
#include "frame/gui/controls/udecor.h"
#include "frame/gui/controls/udialogcontrol.h"
#include "frame/gui/controls/uvaluebox.h"
#include "frame/gui/core/ucolorset.h"
#include "frame/gui/core/umodaldialog.h"
#include "frame/gui/skins/uiviewtemplate.h"
#include "frame/gui/skins/uiwizard.h"
#include "frame/values/ucolor.h"
#include "frame/values/uvalue.h"

OX_REGISTER_CLASS(UColorSetupController, 0)

namespace {

constexpr int32_t kPaletteSize = 30;

} // namespace

UColorSetupController::UColorSetupController() = default;

UColorSetupController::UColorSetupController(UColorSet* standardSet, UColorSet* editedSet, const char* templateName)
    : UDialogController(templateName),
      standardSet_(standardSet ? FRef<UColorSet>::retain(standardSet) : FRef<UColorSet>::adopt(makeStandardColors())),
      editedSet_(FRef<UColorSet>::retain(editedSet)),
      workingSet_(FRef<UColorSet>::adopt(editedSet ? static_cast<UColorSet*>(editedSet->clone()) : nullptr))
{
    if (templateName && std::strcmp(templateName, kDefaultTemplate) == 0)
        installDefaultTemplate();
}

UColorSetupController::UColorSetupController(const UColorSetupController& other)
    : UColorSetupController(other.standardSet_.get(), other.editedSet_.get(), other.getTemplateName())
{
}

UColorSetupController::~UColorSetupController()
{
    for (CmObject* object : {static_cast<CmObject*>(redValue_), static_cast<CmObject*>(greenValue_),
                             static_cast<CmObject*>(blueValue_), static_cast<CmObject*>(hueValue_),
                             static_cast<CmObject*>(satValue_), static_cast<CmObject*>(lumValue_),
                             static_cast<CmObject*>(applyValue_), static_cast<CmObject*>(resetValue_),
                             static_cast<CmObject*>(insertValue_), static_cast<CmObject*>(removeValue_)})
        if (object) {
            static_cast<UValue*>(object)->setTarget(nullptr, 0);
            object->release();
        }
    standardController_.reset();
    customController_.reset();
}

UColorSet* UColorSetupController::makeStandardColors()
{
    auto* set = new UColorSet("Standard Colors");
    for (int i = 0; i < kPaletteSize; ++i)
        set->setColor(UTranslator::get().translate(UColor::getColorName(i)), UColor(i), -1);
    return set;
}

void UColorSetupController::getTitle(CmCString& out) const
{
    const UTranslator& translator = UTranslator::get();
    std::string title;
    if (!workingSet_ || workingSet_->getName().isEmpty())
        title = translator.translate("Color");
    else
        title = translator.translate(workingSet_->getName().getText());
    title += " ";
    title += translator.translate("Setup");
    out.assign(title.c_str());
}

// ---- values and views for the skin --------------------------------------------------------------

UValue* UColorSetupController::getValue(const char* name)
{
    if (!name)
        return nullptr;
    struct Number {
        const char* name;
        UIntValue* UColorSetupController::*slot;
        int32_t tag;
        int32_t initial;
    };
    static const Number numbers[] = {
        {"red", &UColorSetupController::redValue_, kRgbTag, 255},
        {"green", &UColorSetupController::greenValue_, kRgbTag, 255},
        {"blue", &UColorSetupController::blueValue_, kRgbTag, 255},
        {"hue", &UColorSetupController::hueValue_, kHlsTag, 0},
        {"sat", &UColorSetupController::satValue_, kHlsTag, 0},
        {"lum", &UColorSetupController::lumValue_, kHlsTag, 255},
    };
    for (const Number& n : numbers)
        if (std::strcmp(name, n.name) == 0) {
            UIntValue*& slot = this->*n.slot;
            if (!slot) {
                slot = new UIntValue(0, 255);
                slot->setValue(n.initial);
                slot->setTarget(this, n.tag);
            }
            return slot;
        }
    struct Command {
        const char* name;
        UValue* UColorSetupController::*slot;
        int32_t tag;
        bool needsFreeSet;
    };
    static const Command commands[] = {
        {"apply", &UColorSetupController::applyValue_, kApplyTag, false},
        {"reset", &UColorSetupController::resetValue_, kResetTag, false},
        {"insert", &UColorSetupController::insertValue_, kInsertTag, true},
        {"remove", &UColorSetupController::removeValue_, kRemoveTag, true},
    };
    for (const Command& c : commands)
        if (std::strcmp(name, c.name) == 0) {
            UValue*& slot = this->*c.slot;
            if (!slot) {
                slot = new UValue();
                slot->setTarget(this, c.tag);
                if (c.needsFreeSet)
                    slot->setEnabled(workingSet_ && !workingSet_->isFixed());
            }
            return slot;
        }
    return nullptr;
}

UView* UColorSetupController::createView(UIViewTemplate* element, void*)
{
    const std::string kind = colorElementClass(element);
    const URect rect = colorElementRect(element);
    if (kind == "BasicColors" || kind == "CustomColors") {
        const bool basic = kind == "BasicColors";
        FRef<UColorSetController>& slot = basic ? standardController_ : customController_;
        UColorSet* set = basic ? standardSet_.get() : workingSet_.get();
        slot = FRef<UColorSetController>::adopt(new UColorSetController(set));
        UView* view = slot->createSetupView(rect);
        view->setSize(rect, false);
        return view;
    }
    if (kind == "BasicSetName" || kind == "CustomSetName") {
        UColorSet* set = kind == "BasicSetName" ? standardSet_.get() : workingSet_.get();
        const char* name = set ? set->getName().getText() : "";
        return new ULabel(rect, UTranslator::get().translate(name), 1, 1);
    }
    if (kind == "ChooseColorCell")
        return chooseCell_ = new UColorCell(rect, UColor(1), 3);
    if (kind == "RoundSelector") {
        UBitmap* circle = UIWizard::getInstance()->getDescription()->getBitmap("bmColorCircle");
        return roundSelector_ = new URoundSelector(rect, circle);
    }
    if (kind == "LumSelector")
        return lumSelector_ = new ULumSelector(rect);
    return nullptr;
}

// ---- showing a colour ---------------------------------------------------------------------------

void UColorSetupController::setNumber(UIntValue* value, int32_t number)
{
    if (value)
        value->setValue(number);
}

int32_t UColorSetupController::valueNumber(UIntValue* value, int32_t fallback) const
{
    return value ? value->getValue() : fallback;
}

void UColorSetupController::setRgbValues(unsigned packed)
{
    setNumber(redValue_, static_cast<int32_t>(packed / 65536));
    setNumber(greenValue_, static_cast<int32_t>((packed >> 8) & 0xFF));
    setNumber(blueValue_, static_cast<int32_t>(packed & 0xFF));
}

void UColorSetupController::showHls(int32_t h, int32_t l, int32_t s)
{
    if (lumSelector_) {
        if (lumSelector_->lum != l) {
            lumSelector_->lum = l;
            lumSelector_->moveMarker();
        }
        if (lumSelector_->hue != h || lumSelector_->sat != s) {
            lumSelector_->hue = h;
            lumSelector_->sat = s;
            static_cast<UView*>(lumSelector_)->redraw();
        }
    }
    if (roundSelector_ && (roundSelector_->hue != h || roundSelector_->sat != s)) {
        roundSelector_->hue = h;
        roundSelector_->sat = s;
        roundSelector_->moveMarker();
    }
}

void UColorSetupController::showColor(const UColor& color)
{
    if (chooseCell_)
        chooseCell_->setColor(color);
    int h = 0, l = 0, s = 0;
    color.getHLS(h, l, s);
    setNumber(hueValue_, h);
    setNumber(satValue_, s);
    setNumber(lumValue_, l);
    showHls(h, l, s);
    setRgbValues(color.getRGB());
}

// ---- edits --------------------------------------------------------------------------------------

void UColorSetupController::update(CmObject* sender, int32_t code)
{
    UValue* value = fCast<UValue>(sender);
    if (!value) {
        UDialogController::update(sender, code);
        return;
    }
    const int32_t tag = value->getTag();
    switch (tag) {
    case 1:
        closeDialog();
        accepted_ = 1;
        if (editedSet_ && workingSet_) {
            editedSet_->suspendNotify(true);
            editedSet_->removeAll();
            for (int32_t i = 0; i < workingSet_->countColors(); ++i)
                editedSet_->setColor(workingSet_->getColorName(i).getText(), UColor(static_cast<unsigned>(workingSet_->getPacked(i))), -1);
            editedSet_->suspendNotify(false);
        }
        break;
    case -1:
        if (UModalDialog* dialog = getDialog())
            dialog->close();
        accepted_ = 0;
        break;
    case kApplyTag: {
        const int32_t index = customController_ ? customController_->getSelectedIndex() : -1;
        if (index < 0 || !workingSet_)
            break;
        if (chooseCell_) {
            workingSet_->replaceColor(index, UColor(chooseCell_->getColor()));
        } else if (standardController_ && standardController_->getSelectedIndex() >= 0) {
            const UColor chosen(standardSet_->getColor(standardController_->getSelectedIndex()));
            workingSet_->replaceColor(index, chosen);
        }
        break;
    }
    case kResetTag: {
        if (!workingSet_)
            break;
        int32_t index = customController_ ? customController_->getSelectedIndex() : -1;
        workingSet_->revert();
        if (index >= workingSet_->countColors())
            index = workingSet_->countColors() - 1;
        if (index >= 0 && customController_->selectCell(index))
            showColor(UColor(workingSet_->getColor(index)));
        break;
    }
    case kInsertTag: {
        if (!customController_ || !workingSet_)
            break;
        int32_t index = customController_->getSelectedIndex();
        if (index < 0)
            index = workingSet_->countColors();
        const UColor color = chooseCell_ ? UColor(chooseCell_->getColor()) : UColor(1);
        workingSet_->setColor("New Color", color, index);
        if (customController_->selectCell(index))
            showColor(UColor(workingSet_->getColor(index)));
        break;
    }
    case kRemoveTag: {
        if (!customController_ || !workingSet_)
            break;
        int32_t index = customController_->getSelectedIndex();
        if (index >= 0)
            workingSet_->removeColor(index);
        if (index >= workingSet_->countColors())
            index = workingSet_->countColors() - 1;
        if (index >= 0 && customController_->selectCell(index))
            showColor(UColor(workingSet_->getColor(index)));
        break;
    }
    case kRgbTag: {
        const unsigned packed = static_cast<unsigned>(valueNumber(redValue_, 0) * 65536 + valueNumber(greenValue_, 0) * 256 +
                                                      valueNumber(blueValue_, 0));
        const UColor color(packed);
        if (chooseCell_)
            chooseCell_->setColor(color);
        int h = 0, l = 0, s = 0;
        color.getHLS(h, l, s);
        setNumber(hueValue_, h);
        setNumber(lumValue_, l);
        setNumber(satValue_, s);
        showHls(h, l, s);
        break;
    }
    case kHlsTag: {
        const int32_t h = valueNumber(hueValue_, 0), l = valueNumber(lumValue_, 255), s = valueNumber(satValue_, 0);
        UColor color;
        color.setHLS(h, l, s);
        setRgbValues(color.getRGB());
        showHls(h, l, s);
        if (chooseCell_)
            chooseCell_->setColor(color);
        break;
    }
    default:
        break;
    }
    UDialogController::update(sender, code);
}

int32_t UColorSetupController::handleMessage(FMessage& message)
{
    if (message.isName("ColorCell Selected")) {
        if (auto* set = fCast<UColorSet>(message.getObject("ColorSet")))
            showColor(UColor(set->getColor(message.getInt("Index"))));
        return 1;
    }
    if (message.isName("HLS Change")) {
        int32_t l = 0;
        if (lumSelector_ && message.getObject("Sender") == lumSelector_) {
            l = message.getInt("Lum");
            setNumber(lumValue_, l);
        } else {
            setNumber(hueValue_, message.getInt("Hue"));
            setNumber(satValue_, message.getInt("Sat"));
            l = valueNumber(lumValue_, 255);
            showHls(message.getInt("Hue"), l, message.getInt("Sat"));
        }
        UColor color;
        color.setHLS(message.getInt("Hue"), l, message.getInt("Sat"));
        setRgbValues(color.getRGB());
        if (chooseCell_)
            chooseCell_->setColor(color);
    }
    return UDialogController::handleMessage(message) ? 1 : 0;
}
