// The "Project Setup" dialog: four groups of labelled rows built in code from the dialog scheme's
// metrics, and OK that stores the values, makes them the new projects' defaults and applies them.
#include "project/parrsetupdialog.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "frame/base/fcast.h"
#include "frame/base/fclass.h"
#include "frame/base/utranslator.h"
#include "frame/gui/controls/udecor.h"
#include "frame/gui/core/uscheme.h"
#include "frame/gui/skinned/uoptionmenu.h"
#include "frame/values/ustringvalue.h"
#include "frame/values/uvalue.h"
#include "audio/paudiodevice.h"
#include "devices/pstudio.h"
#include "project/parrange.h"
#include "transport/tgtransport.h"
#include "transport/ttimedomain.h"
#include "transport/ttimedomainvalue.h"
#include "transport/ttimevalue.h"
#include "transport/ui/ttimecontrol.h"

OX_REGISTER_CLASS(PArrangeSetupDialog, 0)

namespace {
UTranslatableString gTitle("Project Setup");
UTranslatableString gStartPosition("Start Position");
UTranslatableString gLength("Length");
UTranslatableString gFrameRate("Frame Rate");
UTranslatableString gDisplayFormat("Display Format");
UTranslatableString gDisplayOffset("Display Offset");
UTranslatableString gSampleRate("Sample Rate");
UTranslatableString gRecordFormat("Record Format");
UTranslatableString g16Bit("16 Bit");
UTranslatableString g24Bit("24 Bit");
UTranslatableString gStereoPanLaw("Stereo Pan Law");

constexpr int32_t kLabelWidth = 90;
constexpr double kMinimumLength = 15.0; // seconds

// Adds the control under its label as the next row of the group; the group grows with its rows.
struct Group {
    UFrame* frame;
    int32_t margin, row, y;
    void add(const char* label, UView* control, int32_t width)
    {
        frame->addView(new ULabel(URect(margin, y, margin + kLabelWidth, y + row), label, ULabel::kAlignLeft, 0));
        (void)control->setSize(URect(margin + kLabelWidth, y, margin + kLabelWidth + width, y + row), false);
        frame->addView(control);
        y += row + margin;
    }
};

// The option menu over the value; the menu holds the value from here on.
UOptionMenu* menuOn(UValue* value, int32_t tag, CmObject* target)
{
    value->setTarget(target, tag);
    auto* menu = new UOptionMenu(URect(0, 0, 10, 10), 0, value, nullptr, 0);
    value->release();
    return menu;
}
} // namespace

PArrangeSetupDialog::PArrangeSetupDialog() = default;

PArrangeSetupDialog::PArrangeSetupDialog(const PArrangeSetupDialog& other) : UModalDialog(other) {}

PArrangeSetupDialog::~PArrangeSetupDialog() = default;

PArrangeSetupDialog::PArrangeSetupDialog(PArrangement& document)
    : UModalDialog(URect(0, 0, 290, 350), 0, gTitle.getText()), document_(FRef<PArrangement>::retain(&document))
{
    PArrangeSetup& setup = *document.getSetup();
    UScheme* scheme = getScheme();
    const int32_t m = scheme->getMetric(0), buttonHeight = scheme->getMetric(1), buttonWidth = scheme->getMetric(2),
                  row = scheme->getMetric(3);
    const int32_t controlWidth = 140;

    auto* outer = new UFrame(URect(m, m, 290 - m, 350 - m - buttonHeight - m), 2, nullptr);
    addView(outer);
    std::vector<Group> groups;
    int32_t top = m;
    auto newGroup = [&]() -> Group& {
        auto* frame = new UFrame(URect(m, top, m + kLabelWidth + controlWidth + 2 * m, top + 10), 3, nullptr);
        outer->addView(frame);
        groups.push_back(Group{frame, m, row, m});
        return groups.back();
    };
    auto closeGroup = [&](Group& group) {
        URect size = group.frame->getSize();
        size.bottom = size.top + group.y;
        (void)group.frame->setSize(size, false);
        top = size.bottom + m;
    };

    // Start and length: absolute times in seconds that never go below zero.
    start_ = FRef<TTimeValue>::adopt(new TTimeValue(TTimeDomain::seconds(), false));
    start_->setAbsolute(true);
    start_->setTime(setup.start);
    length_ = FRef<TTimeValue>::adopt(new TTimeValue(TTimeDomain::seconds(), false));
    length_->setAbsolute(true);
    length_->setMinimum(TTime(TTimeDomain::seconds(), kMinimumLength));
    length_->setTime(setup.length);
    Group& times = newGroup();
    times.add(gStartPosition.getText(), new TTimeControl(URect(), start_.get(), nullptr), controlWidth);
    times.add(gLength.getText(), new TTimeControl(URect(), length_.get(), nullptr), controlWidth);
    closeGroup(times);

    frameRate_ = new UStringListValue;
    for (int32_t kind = TTimeDomain::kFrames24; kind <= TTimeDomain::kFrames30Drop; ++kind)
        frameRate_->addString(TTimeDomain::getKindName(kind));
    frameRate_->setValue(std::clamp(setup.frameType, 2, 7) - 2);
    Group& rates = newGroup();
    rates.add(gFrameRate.getText(), menuOn(frameRate_, kFrameRate, this), controlWidth);
    closeGroup(rates);

    TGTransport* transport = TGTransport::get();
    displayFormat_ = FRef<TTimeDomainValue>::adopt(transport ? new TTimeDomainValue(transport->getDisplayDomain())
                                                             : new TTimeDomainValue);
    displayFormat_->setKind(setup.timeFormat);
    formatMenu_ = new UStringListValue;
    for (int32_t index = 0; index <= TTimeDomainValue::kSamplesIndex; ++index)
        formatMenu_->addString(TTimeDomainValue::getFormatName(index == TTimeDomainValue::kSamplesIndex
                                                                   ? int32_t(TTimeDomain::kSamples)
                                                                   : index));
    formatMenu_->setValue(displayFormat_->getValue());
    auto* offset = new TTimeValue(TTimeDomain::seconds(), true);
    offset->setAbsolute(true);
    offset->setTime(setup.displayOffset);
    offset_ = offset;
    Group& display = newGroup();
    display.add(gDisplayFormat.getText(), menuOn(formatMenu_, kDisplayFormat, this), controlWidth);
    display.add(gDisplayOffset.getText(), new TTimeControl(URect(), offset, nullptr), controlWidth);
    offset->release(); // its control holds it
    closeGroup(display);

    // The rates the audio device's driver runs; without a device there is none to offer.
    sampleRate_ = new UStringListValue;
    if (auto* device = fCast<PAudioDevice>(PStudio::getInstance().findDeviceOfClass("PAudioDevice")))
        for (int32_t i = 0; i < device->getSampleRateCount(); ++i)
            rates_.push_back(device->getSampleRateAt(i));
    for (int32_t rate : rates_) {
        char text[32];
        std::snprintf(text, sizeof text, "%.3f kHz", rate / 1000.0); // not translated
        sampleRate_->addString(text);
        if (float(rate) == setup.sampleRate)
            sampleRate_->setValue(sampleRate_->getCount() - 1);
    }
    recordFormat_ = new UStringListValue;
    recordFormat_->addString(g16Bit.getText());
    recordFormat_->addString(g24Bit.getText());
    recordFormat_->setValue(setup.sampleSize == 24 ? 1 : 0);
    panLaw_ = new UStringListValue;
    for (const char* law : {"-6dB", "-3dB", "0dB"}) // not translated
        panLaw_->addString(law);
    panLaw_->setValue(setup.panLaw == 1 ? 0 : setup.panLaw == 2 ? 1 : 2);
    Group& audio = newGroup();
    audio.add(gSampleRate.getText(), menuOn(sampleRate_, kSampleRate, this), controlWidth);
    audio.add(gRecordFormat.getText(), menuOn(recordFormat_, kRecordFormat, this), controlWidth);
    audio.add(gStereoPanLaw.getText(), menuOn(panLaw_, kPanLaw, this), controlWidth);
    closeGroup(audio);

    // One width for the groups: the widest, and at least three buttons.
    int32_t width = 3 * buttonWidth;
    for (const Group& group : groups)
        width = std::max(width, group.frame->getSize().getWidth());
    for (Group& group : groups) {
        URect size = group.frame->getSize();
        size.right = size.left + width;
        (void)group.frame->setSize(size, false);
    }
    (void)outer->setSize(URect(m, m, m + width + 2 * m, m + top), false);
    (void)setClientSize(UPoint(m + width + 3 * m, m + top + buttonHeight + 3 * m));
    addHelpButton("project setup");
    addOkCancelButtons(1, -1);
    setTimeDisplayKind(frameRate_->getValue() + 2);
}

bool PArrangeSetupDialog::runFor(PArrangement& document)
{
    (void)document.refreshSetup();
    auto* dialog = new PArrangeSetupDialog(document);
    (void)dialog->runModal();
    const bool applied = !dialog->isCancelled();
    dialog->release();
    return applied;
}

void PArrangeSetupDialog::setTimeDisplayKind(int32_t kind)
{
    TGTransport* transport = TGTransport::get();
    TTimeDomain domain;
    if (kind == TTimeDomain::kMusical)
        domain = TTimeDomain(transport ? transport->getTempoTrack() : nullptr,
                             transport ? transport->getSignatureTrack() : nullptr);
    else if (kind == TTimeDomain::kSamples)
        domain = TTimeDomain::samples(transport ? transport->getSampleRate() : 44100.0);
    else
        domain = TTimeDomain(kind, 1.0);
    for (TTimeValue* value : {start_.get(), length_.get(), offset_})
        if (value)
            value->setDomain(domain);
}

void PArrangeSetupDialog::update(CmObject* sender, int32_t code)
{
    auto* value = fCast<UValue>(sender);
    if (!value) {
        (void)code;
        return;
    }
    switch (value->getTag()) {
    case -1:
        cancelled_ = true;
        (void)close();
        break;
    case 1:
        apply();
        (void)close();
        break;
    case kFrameRate:
        setTimeDisplayKind(frameRate_->getValue() + 2);
        break;
    default:
        break; // the other menus take effect with OK
    }
}

void PArrangeSetupDialog::apply()
{
    PArrangeSetup& setup = *document_->getSetup();
    (void)setup.start.assign(start_->getTime());
    (void)setup.length.assign(length_->getTime());
    if (offset_)
        (void)setup.displayOffset.assign(offset_->getTime());
    const int32_t rate = sampleRate_->getValue();
    if (rate >= 0 && rate < int32_t(rates_.size()))
        setup.sampleRate = float(rates_[size_t(rate)]);
    setup.sampleSize = recordFormat_->getValue() == 1 ? 24 : 16;
    const int32_t law = panLaw_->getValue();
    setup.panLaw = law == 0 ? 1 : law == 1 ? 2 : 4;
    setup.frameType = frameRate_->getValue() + 2;
    displayFormat_->setValue(formatMenu_->getValue());
    setup.timeFormat = displayFormat_->getDomain().getKind();
    setup.saveAsDefaults();
    (void)document_->applySetup(true);
    document_->setModified();
}
