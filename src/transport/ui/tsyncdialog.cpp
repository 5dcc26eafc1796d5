// The synchronisation set-up dialog: its values, its own layout and what OK stores.
#include "transport/ui/tsyncdialog.h"

#include <cstdlib>
#include <cstring>
#include <string>

#include "devices/pmidiport.h"
#include "devices/pstudio.h"
#include "frame/base/fcast.h"
#include "frame/base/fclass.h"
#include "frame/base/fdefaultpool.h"
#include "frame/base/fdefaults.h"
#include "frame/base/fmessage.h"
#include "frame/base/utranslator.h"
#include "frame/gui/controls/udecor.h"
#include "frame/gui/skinned/ucheckbox.h"
#include "frame/gui/skinned/uradiogroup.h"
#include "frame/gui/skins/uidescription.h"
#include "frame/gui/skins/uielement.h"
#include "frame/gui/skins/uiviewtemplate.h"
#include "frame/gui/skins/uiwizard.h"
#include "frame/values/uvalue.h"
#include "transport/tsyncdevices.h"
#include "transport/tsyncsettings.h"
#include "transport/ttransportdevice.h"
#include "transport/ui/tmidisetupview.h"

OX_REGISTER_CLASS(TSyncDialog, 0)

namespace {
UTranslatableString gTimecodeSource("Timecode Source");
UTranslatableString gNone("None");
UTranslatableString gMidiTimecode("MIDI Timecode");
UTranslatableString gSystemLink("Zrt System Link");
UTranslatableString gSendMidiClock("Send MIDI Clock");
UTranslatableString gNoMidiPorts("No MIDI ports");
UTranslatableString gMtcSettings("MIDI Timecode Settings");
UTranslatableString gMachineControl("Machine Control");
UTranslatableString gMmcMaster("MMC Master");

constexpr int32_t kSources[] = {TSyncSettings::kNone, TSyncSettings::kMidiTimecode, TSyncSettings::kSystemLink};
const char* const kSourceNames[] = {"sourceNone", "sourceMtc", "sourceLink"};
const char* const kMachineNames[] = {"mmcNone", "mmcMaster"};

FDefaults* transportSection()
{
    FDefaultPool* pool = FDefaultPool::get();
    return pool ? pool->getSection("Transport", 0, true) : nullptr;
}

std::string portTitle(const PMidiInput* port)
{
    std::string title;
    if (auto* device = fCast<PDevice>(port->getOwner()))
        title = std::string(device->getName().getText()) + ": ";
    return title + port->getName().getText();
}

// The "Send MIDI Clock" frame at the rectangle's top left and of its width: a check box for each
// MIDI input, or a note that there is none; its height fits its rows (children sit in the frame's
// client area). Both layouts use it, since the skin cannot know the studio's ports.
UFrame* makeClockFrame(USkinDelegate* delegate, const URect& at)
{
    constexpr int32_t kRow = 20, kGap = 6;
    const int32_t width = at.getWidth();
    auto* clock = new UFrame(URect(at.left, at.top, at.right, at.top + 100), 3, gSendMidiClock.getText());
    auto* owner = fCast<TSyncDialog>(delegate->getOwner());
    int32_t ports = 0;
    for (; UValue* value = delegate->getValue(("clockPort" + std::to_string(ports)).c_str()); ++ports) {
        const int32_t y = kGap + ports * (kRow + kGap);
        const std::string title = owner ? owner->getPortTitle(ports) : "";
        clock->addView(new UCheckBox(URect(kGap, y, width - 3 * kGap, y + kRow), value, title.c_str()));
    }
    if (ports == 0)
        clock->addView(new ULabel(URect(kGap, kGap, width - 3 * kGap, kGap + kRow), gNoMidiPorts.getText(),
                                  ULabel::kAlignLeft, 0));
    clock->autoSize(-1, kGap);
    return clock;
}

// The dialog's own layout: the source buttons in one frame, a check box for each MIDI input in
// another; each frame fits its rows (children sit in the frame's client area).
UView* syncDialogMakeLayout(USkinDelegate* delegate)
{
    constexpr int32_t kWidth = 320, kRow = 20, kGap = 6;
    auto* content = new UView(URect(0, 0, kWidth, 10), "SyncSetup");
    auto* sources = new UFrame(URect(0, 0, kWidth, 100), 3, gTimecodeSource.getText());
    auto* group = new URadioGroup(URect(kGap, kGap, kWidth - 3 * kGap, kGap + 3 * (kRow + kGap)));
    const char* titles[] = {gNone.getText(), gMidiTimecode.getText(), gSystemLink.getText()};
    for (int32_t i = 0; i < 3; ++i) {
        const int32_t top = i * (kRow + kGap);
        group->addView(new URadioButton(URect(0, top, kWidth - 5 * kGap, top + kRow), delegate->getValue(kSourceNames[i]),
                                        titles[i]));
    }
    sources->addView(group);
    sources->autoSize(-1, 0);
    content->addView(sources);
    auto* owner = fCast<TSyncDialog>(delegate->getOwner());

    // The timecode reader's own settings, when there is a reader.
    int32_t top = sources->getSize().bottom + kGap;
    if (TMidiSetupView* settings = owner ? owner->makeSettingsView(URect(0, 0, kWidth - 2 * kGap, 10)) : nullptr) {
        auto* frame = new UFrame(URect(0, top, kWidth, top + 100), 3, gMtcSettings.getText());
        settings->retain(); // the dialog keeps its own reference to send "Apply"
        frame->addView(settings);
        frame->autoSize(-1, kGap);
        content->addView(frame);
        top = frame->getSize().bottom + kGap;
    }

    auto* machine = new UFrame(URect(0, top, kWidth, top + 100), 3, gMachineControl.getText());
    auto* pair = new URadioGroup(URect(kGap, kGap, kWidth - 3 * kGap, kGap + kRow));
    const char* machineTitles[] = {gNone.getText(), gMmcMaster.getText()};
    for (int32_t i = 0; i < 2; ++i) {
        const int32_t left = i * (kWidth - 3 * kGap) / 2;
        pair->addView(new URadioButton(URect(left, 0, left + (kWidth - 3 * kGap) / 2, kRow),
                                       delegate->getValue(kMachineNames[i]), machineTitles[i]));
    }
    machine->addView(pair);
    machine->autoSize(-1, kGap);
    content->addView(machine);
    top = machine->getSize().bottom + kGap;

    content->addView(makeClockFrame(delegate, URect(0, top, kWidth, top + 100)));
    content->autoSize(0, 0);
    return content;
}

void syncDialogInstallLayout()
{
    UIDescription* description = UIWizard::getInstance()->getDescription();
    if (!description || description->findTemplate(TSyncDialog::kTemplate))
        return;
    auto* layout = new UIViewTemplate(TSyncDialog::kTemplate, &syncDialogMakeLayout);
    layout->setAttribute("buttons", "ok, cancel");
    layout->setAttribute("help", "syncdialog");
    description->addTemplate(layout);
}
} // namespace

TSyncDialog::TSyncDialog() : UDialogController(kTemplate), source_(TSyncSettings::kNone)
{
    allPorts_ = findStudioMidiInputs();
    FDefaults* settings = transportSection();
    if (!settings)
        return;
    const TSyncSettings stored = syncsettings::read(*settings);
    source_ = stored.source;
    machineControlMaster_ = stored.machineControlMaster;
    portValues_.reserve(allPorts_.size());
    for (size_t i = 0; i < allPorts_.size(); ++i) {
        const TPortName name{fCast<PDevice>(allPorts_[i]->getOwner()) ? fCast<PDevice>(allPorts_[i]->getOwner())->getName().getText() : "",
                             allPorts_[i]->getName().getText()};
        FRef<UValue> value = FRef<UValue>::adopt(new UValue);
        for (const TPortName& chosen : stored.clockPorts)
            if (chosen == name)
                value->setValue(1);
        value->setTarget(this, kPortTag + int32_t(i));
        portValues_.push_back(value);
    }
    for (int32_t i = 0; i < 3; ++i) {
        sourceValues_[i] = FRef<UValue>::adopt(new UValue);
        sourceValues_[i]->setValue(source_ == kSources[i] ? 1 : 0);
        sourceValues_[i]->setTarget(this, kSources[i]);
    }
    for (int32_t i = 0; i < 2; ++i) {
        machineValues_[i] = FRef<UValue>::adopt(new UValue);
        machineValues_[i]->setValue(machineControlMaster_ == (i == 1) ? 1 : 0);
        machineValues_[i]->setTarget(this, kNoMachineControl + i);
    }
}

TSyncDialog::~TSyncDialog()
{
    for (FRef<UValue>& value : portValues_)
        value->setTarget(nullptr, 0);
    for (FRef<UValue>& value : sourceValues_)
        if (value)
            value->setTarget(nullptr, 0);
    for (FRef<UValue>& value : machineValues_)
        if (value)
            value->setTarget(nullptr, 0);
}

TMidiSetupView* TSyncDialog::makeSettingsView(const URect& rect)
{
    if (!settingsView_)
        if (auto* reader = fCast<TSyncDevice>(PStudio::getInstance().findDevice("MTC Reader")))
            settingsView_ = FRef<TMidiSetupView>::adopt(new TMidiSetupView(rect, reader));
    return settingsView_.get();
}

UView* TSyncDialog::createView(UIViewTemplate* description, void*)
{
    if (!description)
        return nullptr;
    // A skin's layout leaves the port list to the dialog: a control of the class kClockPortsClass.
    if (description->getType() == UIElement::kControl && std::strcmp(description->getText("class"), kClockPortsClass) == 0)
        return makeClockFrame(this, description->getRect());
    if (std::strcmp(description->getName(), kSettingsView) != 0)
        return nullptr;
    TMidiSetupView* view = makeSettingsView(description->getRect());
    if (view)
        view->retain(); // one reference for the skin
    return view;
}

void TSyncDialog::installTemplate() { syncDialogInstallLayout(); }

void TSyncDialog::run()
{
    syncDialogInstallLayout();
    FRef<TSyncDialog> dialog = FRef<TSyncDialog>::adopt(new TSyncDialog);
    dialog->runDialog(0, UTranslator::get().translate("Synchronization Setup"));
}

UValue* TSyncDialog::onButton(const char* name, int32_t)
{
    if (!name)
        return nullptr;
    for (int32_t i = 0; i < 3; ++i)
        if (std::strcmp(name, kSourceNames[i]) == 0)
            return sourceValues_[i].get();
    for (int32_t i = 0; i < 2; ++i)
        if (std::strcmp(name, kMachineNames[i]) == 0)
            return machineValues_[i].get();
    if (std::strncmp(name, "clockPort", 9) == 0 && name[9] >= '0' && name[9] <= '9') {
        const long index = std::strtol(name + 9, nullptr, 10);
        return index < long(portValues_.size()) ? portValues_[size_t(index)].get() : nullptr;
    }
    return nullptr;
}

std::string TSyncDialog::getPortTitle(int32_t index) const
{
    return index >= 0 && index < countPorts() ? portTitle(allPorts_[size_t(index)]) : std::string();
}

UValue* TSyncDialog::sourceValue(int32_t source)
{
    for (int32_t i = 0; i < 3; ++i)
        if (kSources[i] == source)
            return sourceValues_[i].get();
    return nullptr;
}

void TSyncDialog::update(CmObject* sender, int32_t code)
{
    auto* value = sender ? fCast<UValue>(sender) : nullptr;
    if (!value) {
        UDialogController::update(sender, code);
        return;
    }
    const int32_t tag = value->getTag();
    if ((tag == kNoMachineControl || tag == kMmcMaster) && value->getValue() != 0) {
        machineControlMaster_ = tag == kMmcMaster;
        FRef<UValue>& other = machineValues_[tag == kMmcMaster ? 0 : 1];
        if (other && other->getValue() != 0)
            other->setValue(0);
        return;
    }
    if (tag == kOk || tag == kCancel) {
        if (value->getValue() == 0)
            return;
        if (tag == kOk)
            apply();
        closeDialog();
        return;
    }
    if (sourceValue(tag) && value->getValue() != 0) {
        source_ = tag;
        // The buttons are alternatives: the others go off.
        for (FRef<UValue>& other : sourceValues_)
            if (other.get() != value && other->getValue() != 0)
                other->setValue(0);
    }
}

void TSyncDialog::apply()
{
    FDefaults* settings = transportSection();
    if (!settings)
        return;
    if (settingsView_) {
        FMessage message("Apply");
        (void)settingsView_->handleMessage(message);
    }
    TSyncSettings chosen;
    chosen.source = source_;
    chosen.machineControlMaster = machineControlMaster_;
    for (size_t i = 0; i < allPorts_.size() && i < portValues_.size(); ++i)
        if (portValues_[i]->getValue() != 0)
            if (auto* device = fCast<PDevice>(allPorts_[i]->getOwner()))
                chosen.clockPorts.push_back({device->getName().getText(), allPorts_[i]->getName().getText()});
    syncsettings::store(*settings, chosen);
    if (auto* clock = fCast<TSyncDevice>(PStudio::getInstance().findDevice("MIDI Clock Generator")))
        (void)clock->reopenPorts();
    if (TTransportDevice* device = TTransportDevice::get()) {
        FMessage message("SyncSetupChange");
        (void)device->handleMessage(message);
    }
}
