// The metronome set-up dialog: values made from the stored settings, the reactions that act at
// once (port, test notes, click volume, sound files, the count-in signature's alternatives) and
// storing on OK.
#include "transport/ui/tmetronomedialog.h"

#include <cstring>
#include <vector>

#include "audiofile/audiofile.h"
#include "collect/cmlinkedlist.h"
#include "devices/pmidiport.h"
#include "devices/pstudio.h"
#include "frame/base/fcast.h"
#include "frame/base/fclass.h"
#include "frame/base/fdefaultpool.h"
#include "frame/base/fdefaults.h"
#include "frame/base/utranslator.h"
#include "frame/gui/controls/udecor.h"
#include "frame/gui/controls/udialogcontrol.h"
#include "frame/gui/controls/utextdisplay.h"
#include "frame/gui/controls/uvaluebox.h"
#include "frame/gui/core/umenu.h"
#include "frame/gui/skinned/ucheckbox.h"
#include "frame/gui/skinned/ufileselector.h"
#include "frame/gui/skinned/umenuvalue.h"
#include "frame/gui/skinned/uoptionmenu.h"
#include "frame/gui/skins/uidescription.h"
#include "frame/gui/skins/uiviewtemplate.h"
#include "frame/gui/skins/uiwizard.h"
#include "frame/storage/ffiletype.h"
#include "frame/storage/fnpath.h"
#include "frame/values/ustringvalue.h"
#include "frame/values/uvalue.h"
#include "transport/tgtransport.h"
#include "transport/tsyncdevices.h"
#include "transport/tsyncsettings.h"
#include "transport/ttimevalue.h"
#include "transport/ttransportdevice.h"
#include "transport/ui/ttimecontrol.h"
#include "vurovo/vurovo.h"

OX_REGISTER_CLASS(TMetronomeDialog, 0)

namespace {
UTranslatableString gMidiClick("MIDI Click");
UTranslatableString gOutput("Output");
UTranslatableString gChannel("Channel");
UTranslatableString gHighNote("High Note");
UTranslatableString gHighVelocity("High Velocity");
UTranslatableString gLowNote("Low Note");
UTranslatableString gLowVelocity("Low Velocity");
UTranslatableString gAudioClick("Audio Click");
UTranslatableString gVolume("Volume");
UTranslatableString gPrecount("Precount");
UTranslatableString gBars("Bars");
UTranslatableString gUseMaster("Use Signature of the Song");
UTranslatableString gUseSignature("Use Own Signature");
UTranslatableString gSignature("Signature");
UTranslatableString gUseCountBase("Use Count Base");
UTranslatableString gCountBase("Count Base");
UTranslatableString gSignatureBase("Signature Denominator");
UTranslatableString gCountBaseUnit("Count Base Denominator");
UTranslatableString gInPlay("Click in Play");
UTranslatableString gInRecord("Click in Record");
UTranslatableString gNotConnected("Not Connected");
UTranslatableString gBeep("Beep");
UTranslatableString gCustom("Custom Sounds");
UTranslatableString gHighSound("High Sound");
UTranslatableString gHighSoundVolume("High Sound Volume");
UTranslatableString gLowSound("Low Sound");
UTranslatableString gLowSoundVolume("Low Sound Volume");
UTranslatableString gBrowse("Browse...");
UTranslatableString gChooseSound("Choose Metronome Sound");
UTranslatableString gPreRoll("Pre-roll");
UTranslatableString gPostRoll("Post-roll");

// Where the sound browser starts and what it remembers (section "Default Paths").
constexpr const char* kMediaPathKey = "Media Path";

FDefaults* settingsOf(const std::string& name)
{
    FDefaultPool* pool = FDefaultPool::get();
    return pool && !name.empty() ? pool->getSection(name.c_str(), 0, true) : nullptr;
}
} // namespace

struct TMetronomeDialog::Entry {
    const char* name;
    int32_t min, max, tag;
    int32_t TMetronomeSettings::*member;
    int32_t shownOffset; // what the value shows above the stored number (the channel shows 1..16)
};

namespace {
using Settings = TMetronomeSettings;
constexpr int32_t kBig = 0x7FFF;
} // namespace

namespace {
// The stored settings the dialog shows, in the order it tests the names.
const TMetronomeDialog::Entry kEntries[] = {
    {"midiClick", 0, 1, 1001, &Settings::midiClick, 0},
    {"channel", 1, 16, TMetronomeDialog::kChannel, &Settings::channel, 1},
    {"highNote", 0, 127, TMetronomeDialog::kHighNote, &Settings::highNote, 0},
    {"highVel", 0, 127, TMetronomeDialog::kHighVelocity, &Settings::highVelocity, 0},
    {"lowNote", 0, 127, TMetronomeDialog::kLowNote, &Settings::lowNote, 0},
    {"lowVel", 0, 127, TMetronomeDialog::kLowVelocity, &Settings::lowVelocity, 0},
    {"audioClick", 0, 1, 1006, &Settings::audioClick, 0},
    {"beep", 0, 1, 1008, &Settings::beep, 0},
    {"beepVolume", 0, kBig, TMetronomeDialog::kVolume, &Settings::beepVolume, 0},
    {"custom", 0, 1, 1010, &Settings::customClick, 0},
    {"highSoundVol", 0, kBig, 1012, &Settings::highSoundVolume, 0},
    {"lowSoundVol", 0, kBig, 1014, &Settings::lowSoundVolume, 0},
    {"precount", 0, 1, 1015, &Settings::precount, 0},
    {"precountBars", 1, 16, TMetronomeDialog::kStored, &Settings::precountBars, 0},
    {"useSignature", 0, 1, TMetronomeDialog::kUseSignature, &Settings::useSignature, 0},
    {"signatureN", 1, 16, TMetronomeDialog::kStored, &Settings::signatureN, 0},
    {"signatureD", 1, 16, TMetronomeDialog::kStored, &Settings::signatureD, 0},
    {"useCountBase", 0, 1, TMetronomeDialog::kStored, &Settings::useCountBase, 0},
    {"countBaseN", 1, 16, TMetronomeDialog::kStored, &Settings::countBaseN, 0},
    {"countBaseD", 1, 16, TMetronomeDialog::kStored, &Settings::countBaseD, 0},
    {"inPlay", 0, 1, TMetronomeDialog::kStored, &Settings::inPlay, 0},
    {"inRecord", 0, 1, TMetronomeDialog::kStored, &Settings::inRecord, 0},
};
} // namespace

namespace {
// The dialog's own layout: a check box, or a label and a control, on each row, in three frames
// that fit their rows (children sit in the frame's client area).
UView* makeLayout(USkinDelegate* delegate)
{
    constexpr int32_t kLabel = 160, kControl = 180, kRow = 20, kGap = 5, kWidth = kLabel + kControl + 4 * kGap;
    auto* content = new UView(URect(0, 0, kWidth, 10), "MetronomeSetup");
    auto* owner = fCast<TMetronomeDialog>(delegate->getOwner());
    int32_t top = 0;
    auto addFrame = [&](const char* title, std::initializer_list<std::pair<const char*, const char*>> rows) {
        auto* frame = new UFrame(URect(0, top, kWidth, top + 100), 3, title);
        int32_t y = kGap;
        for (const auto& [name, label] : rows) {
            if (TTimeValue* time = owner ? owner->getRollValue(name) : nullptr) {
                frame->addView(new ULabel(URect(kGap, y, kGap + kLabel, y + kRow), label, ULabel::kAlignLeft, 0));
                frame->addView(new TTimeControl(URect(kGap + kLabel, y, kGap + kLabel + 110, y + kRow), time, name));
                y += kRow + kGap;
                continue;
            }
            UValue* value = delegate->getValue(name);
            if (!value)
                continue;
            const URect field(kGap + kLabel, y, kGap + kLabel + kControl, y + kRow);
            const URect labelRect(kGap, y, kGap + kLabel, y + kRow);
            if (auto* text = fCast<UStringValue>(value)) {
                // A sound file: its path, and the button that browses for it ("highBrowse").
                constexpr int32_t kButton = 70;
                const std::string browse = std::string(name, std::strlen(name) - 5) + "Browse";
                frame->addView(new ULabel(labelRect, label, ULabel::kAlignLeft, 0));
                constexpr int32_t kStyle = UTextDisplay::kFramed | UTextDisplay::kShowDisabled | UTextDisplay::kShorten;
                frame->addView(new UTextDisplay(URect(field.left, y, field.right - kButton - kGap, y + kRow), kStyle,
                                                text, nullptr, 0));
                frame->addView(new UTextButton(URect(field.right - kButton, y, field.right, y + kRow), 0,
                                               delegate->getValue(browse.c_str()), gBrowse.getText()));
            } else if (auto* menu = fCast<UMenuValue>(value)) {
                frame->addView(new ULabel(URect(kGap, y, kGap + kLabel, y + kRow), label, ULabel::kAlignLeft, 0));
                frame->addView(new UOptionMenu(field, 0, menu, nullptr, 0));
            } else if (value->getMax() == 1 && value->getMin() == 0) {
                frame->addView(new UCheckBox(URect(kGap, y, kGap + kLabel + kControl, y + kRow), value, label));
            } else {
                frame->addView(new ULabel(URect(kGap, y, kGap + kLabel, y + kRow), label, ULabel::kAlignLeft, 0));
                frame->addView(new UValueBox(URect(field.left, y, field.left + 70, y + kRow), 0, value, nullptr, 0));
            }
            y += kRow + kGap;
        }
        frame->autoSize(-1, 0);
        content->addView(frame);
        top = frame->getSize().bottom + kGap;
    };
    addFrame(gMidiClick.getText(), {{"midiClick", gMidiClick.getText()}, {"midiOutput", gOutput.getText()},
                                    {"channel", gChannel.getText()}, {"highNote", gHighNote.getText()},
                                    {"highVel", gHighVelocity.getText()}, {"lowNote", gLowNote.getText()},
                                    {"lowVel", gLowVelocity.getText()}});
    addFrame(gAudioClick.getText(), {{"audioClick", gAudioClick.getText()}, {"beep", gBeep.getText()},
                                     {"beepVolume", gVolume.getText()}, {"custom", gCustom.getText()},
                                     {"highSound", gHighSound.getText()}, {"highSoundVol", gHighSoundVolume.getText()},
                                     {"lowSound", gLowSound.getText()}, {"lowSoundVol", gLowSoundVolume.getText()}});
    addFrame(gPrecount.getText(), {{"precount", gPrecount.getText()}, {"precountBars", gBars.getText()},
                                   {"useMaster", gUseMaster.getText()}, {"useSignature", gUseSignature.getText()},
                                   {"signatureN", gSignature.getText()}, {"signatureD", gSignatureBase.getText()},
                                   {"useCountBase", gUseCountBase.getText()}, {"countBaseN", gCountBase.getText()},
                                   {"countBaseD", gCountBaseUnit.getText()}, {"inPlay", gInPlay.getText()},
                                   {"inRecord", gInRecord.getText()}, {"preroll", gPreRoll.getText()},
                                   {"postroll", gPostRoll.getText()}});
    content->autoSize(0, 0);
    return content;
}

void installLayout()
{
    UIDescription* description = UIWizard::getInstance()->getDescription();
    if (!description || description->findTemplate(TMetronomeDialog::kTemplate))
        return;
    auto* layout = new UIViewTemplate(TMetronomeDialog::kTemplate, &makeLayout);
    layout->setAttribute("buttons", "ok, cancel");
    description->addTemplate(layout);
}
} // namespace

TMetronomeDialog::TMetronomeDialog() : UDialogController(kTemplate), metronome_(TMetronomeDevice::get())
{
    if (metronome_)
        section_ = metronome_->getName().getText();
    ports_ = findStudioMidiInputs();
    if (FDefaults* settings = settingsOf(section_)) {
        const char* device = settings->getString("OutputDevice");
        const char* port = settings->getString("OutputPort");
        if (findStudioMidiInput(device, port)) {
            outputDevice_ = device;
            outputPort_ = port;
        }
    }
}

TMetronomeDialog::~TMetronomeDialog()
{
    for (auto& [name, value] : values_)
        value->setTarget(nullptr, 0);
}

FRef<UValue> TMetronomeDialog::makeOtherValue(const char* name)
{
    const bool high = std::strncmp(name, "high", 4) == 0;
    if (std::strcmp(name, "highSound") == 0 || std::strcmp(name, "lowSound") == 0) {
        FDefaults* settings = settingsOf(section_);
        const char* stored = settings ? settings->getString(high ? "HighSound" : "LowSound") : nullptr;
        FRef<UValue> value = FRef<UValue>::adopt(new UStringValue(stored ? stored : ""));
        value->setEnabled(false); // shows the file; only Browse changes it
        return value;
    }
    if (std::strcmp(name, "highBrowse") == 0 || std::strcmp(name, "lowBrowse") == 0)
        return FRef<UValue>::adopt(new UIntValue(0, 1));
    return nullptr;
}

namespace {
// The transport's pre-roll or post-roll, switched to bars and beats of the current project.
TTimeValue* transportRoll(bool post)
{
    TTransportDevice* device = TTransportDevice::get();
    auto* value = device ? fCast<TTimeValue>(device->getParameter(post ? TTransportDevice::kPostRoll
                                                                       : TTransportDevice::kPreRoll))
                         : nullptr;
    if (!value)
        return nullptr;
    value->setFollowDisplayFormat(false);
    if (TGTransport* transport = TGTransport::get())
        value->setDomain(transport->getMusicalDomain());
    return value;
}
} // namespace

TTimeValue* TMetronomeDialog::getRollValue(const char* name)
{
    if (!name || (std::strcmp(name, "preroll") != 0 && std::strcmp(name, "postroll") != 0))
        return nullptr;
    FRef<TTimeValue>& shared = rolls_[name];
    if (!shared)
        shared = FRef<TTimeValue>::retain(transportRoll(name[1] == 'o'));
    return shared.get();
}

UView* TMetronomeDialog::createView(UIViewTemplate* description, void*)
{
    TTimeValue* value = description ? getRollValue(description->getName()) : nullptr;
    return value ? new TTimeControl(description->getRect(), value, description->getName()) : nullptr;
}

CmLinkedList* TMetronomeDialog::soundFileTypes()
{
    auto* types = new CmLinkedList;
    types->ownership = CmOwnership::kOwns;
    std::vector<FFileType> audioTypes;
    AudioFile::collectFileTypes(audioTypes, 0, 0);
    for (const FFileType& type : audioTypes)
        types->add(new FFileType(type));
    return types;
}

void TMetronomeDialog::browseSound(bool high)
{
    FRef<CmLinkedList> types = FRef<CmLinkedList>::adopt(soundFileTypes());
    FRef<FNPath> start = FRef<FNPath>::adopt(new FNPath(FPath::kFolder));
    UFileSelector selector(UFileSelector::kOpen, gChooseSound.getText(), types.get(), 0,
                           start->loadDefault(kMediaPathKey) ? start.get() : nullptr);
    if (selector.run() <= 0)
        return;
    FNPath* chosen = selector.getPath(0);
    CmCString full, folder;
    if (!chosen || !chosen->getFullPath(full))
        return;
    if (chosen->getFolder(folder))
        FNPath(folder.getText(), FPath::kFolder).storeDefault(kMediaPathKey);
    if (auto* text = fCast<UStringValue>(onButton(high ? "highSound" : "lowSound", 0)))
        text->setString(full.getText());
}

void TMetronomeDialog::installTemplate() { installLayout(); }

void TMetronomeDialog::run()
{
    installLayout();
    FRef<TMetronomeDialog> dialog = FRef<TMetronomeDialog>::adopt(new TMetronomeDialog);
    dialog->runDialog(8192, UTranslator::get().translate("Metronome Setup"));
}

UValue* TMetronomeDialog::makeValue(const Entry& entry)
{
    TMetronomeSettings stored;
    if (FDefaults* settings = settingsOf(section_))
        stored = syncsettings::readMetronome(*settings);
    auto* value = new UIntValue(entry.min, entry.max);
    value->setValue(stored.*entry.member + entry.shownOffset);
    return value;
}

UValue* TMetronomeDialog::onButton(const char* name, int32_t)
{
    if (!name)
        return nullptr;
    auto found = values_.find(name);
    if (found != values_.end())
        return found->second.get();
    FRef<UValue> value = makeOtherValue(name);
    int32_t tag = kStored;
    for (const Entry& entry : kEntries)
        if (std::strcmp(name, entry.name) == 0) {
            value = FRef<UValue>::adopt(makeValue(entry));
            tag = entry.tag;
        }
    if (std::strcmp(name, "highBrowse") == 0 || std::strcmp(name, "lowBrowse") == 0)
        tag = name[0] == 'h' ? kBrowseHigh : kBrowseLow;
    if (!value && std::strcmp(name, "useMaster") == 0) {
        // The song's signature and the dialog's own are alternatives.
        TMetronomeSettings stored;
        if (FDefaults* settings = settingsOf(section_))
            stored = syncsettings::readMetronome(*settings);
        value = FRef<UValue>::adopt(new UIntValue(0, 1));
        value->setValue(stored.useSignature ? 0 : 1);
        tag = kUseMaster;
    }
    if (!value && std::strcmp(name, "midiOutput") == 0) {
        FRef<UMenu> menu = FRef<UMenu>::adopt(new UMenu("Output"));
        menu->addItem(gNotConnected.getText(), 0);
        int32_t chosen = 0;
        for (size_t i = 0; i < ports_.size(); ++i) {
            auto* device = fCast<PDevice>(ports_[i]->getOwner());
            const std::string deviceName = device ? device->getName().getText() : "";
            menu->addItem((deviceName + ": " + ports_[i]->getName().getText()).c_str(), int32_t(i) + 1);
            if (deviceName == outputDevice_ && outputPort_ == ports_[i]->getName().getText())
                chosen = int32_t(i) + 1;
        }
        value = FRef<UValue>::adopt(new UMenuValue(menu.get(), false));
        value->setValue(chosen);
        tag = kOutput;
    }
    if (!value)
        return nullptr;
    value->setTarget(this, tag);
    values_[name] = value;
    return value.get();
}

int32_t TMetronomeDialog::valueOf(const char* name, int32_t fallback) const
{
    auto found = values_.find(name);
    return found != values_.end() ? found->second->getValue() : fallback;
}

void TMetronomeDialog::choosePort(int32_t index)
{
    if (index >= 1 && index <= int32_t(ports_.size())) {
        PMidiInput* port = ports_[size_t(index - 1)];
        if (auto* device = fCast<PDevice>(port->getOwner())) {
            outputDevice_ = device->getName().getText();
            outputPort_ = port->getName().getText();
            return;
        }
    }
    outputDevice_ = outputPort_ = kNotConnected;
}

void TMetronomeDialog::playTestNote(bool high)
{
    PMidiOutput* output = metronome_ ? metronome_->getMidiOutput() : nullptr;
    if (!output)
        return;
    TMetronomeSettings stored;
    if (FDefaults* settings = settingsOf(section_))
        stored = syncsettings::readMetronome(*settings);
    const int32_t channel = valueOf("channel", stored.channel + 1) - 1;
    const int32_t note = high ? valueOf("highNote", stored.highNote) : valueOf("lowNote", stored.lowNote);
    const int32_t velocity = high ? valueOf("highVel", stored.highVelocity) : valueOf("lowVel", stored.lowVelocity);
    // Sent at once; the note-off follows after the click's length.
    (void)output->sendMessage(uint8_t(0x90 | (channel & 0x0F)), uint8_t(note & 0x7F), uint8_t(velocity & 0x7F), -1.0);
    ++testNotes_;
}

void TMetronomeDialog::update(CmObject* sender, int32_t code)
{
    auto* value = sender ? fCast<UValue>(sender) : nullptr;
    if (!value) {
        UDialogController::update(sender, code);
        return;
    }
    const int32_t on = value->getValue();
    switch (value->getTag()) {
    case kOk:
        if (on) {
            save();
            closeDialog();
        }
        break;
    case kCancel:
        if (on)
            closeDialog();
        break;
    case kOutput: choosePort(on); break;
    case kHighNote:
    case kHighVelocity:
    case kChannel: playTestNote(true); break;
    case kLowNote:
    case kLowVelocity: playTestNote(false); break;
    case kVolume: (void)SM_setClickVolume(TEngineClick::engineVolume(on)); break;
    case kBrowseHigh:
    case kBrowseLow:
        if (on) {
            value->setValue(0); // the button is up again while the selector runs
            browseSound(value->getTag() == kBrowseHigh);
        }
        break;
    case kUseMaster:
        if (on)
            if (UValue* other = onButton("useSignature", 0); other->getValue())
                other->setValue(0);
        break;
    case kUseSignature:
        if (on)
            if (UValue* other = onButton("useMaster", 0); other->getValue())
                other->setValue(0);
        break;
    default: break;
    }
}

void TMetronomeDialog::save()
{
    FDefaults* settings = settingsOf(section_);
    if (!settings)
        return;
    TMetronomeSettings chosen = syncsettings::readMetronome(*settings);
    for (const Entry& entry : kEntries)
        chosen.*entry.member = valueOf(entry.name, chosen.*entry.member + entry.shownOffset) - entry.shownOffset;
    if (values_.count("useMaster"))
        chosen.useSignature = valueOf("useMaster", 1) ? 0 : 1;
    syncsettings::storeMetronome(*settings, chosen);
    for (const char* name : {"highSound", "lowSound"})
        if (auto found = values_.find(name); found != values_.end()) {
            CmCString text;
            found->second->getText(text);
            settings->setString(name[0] == 'h' ? "HighSound" : "LowSound", text.getText());
        }
    settings->setString("OutputDevice", outputDevice_.c_str());
    settings->setString("OutputPort", outputPort_.c_str());
    if (metronome_)
        (void)metronome_->reopenPorts();
}
