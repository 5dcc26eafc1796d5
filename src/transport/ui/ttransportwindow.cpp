// The transport panel: its parts built in code from the transport device's values, the context
// menu of parts and layouts, the input commands and the kept state.
#include "transport/ui/ttransportwindow.h"

#include "frame/base/fcast.h"
#include "frame/base/fclass.h"
#include "frame/base/fdefaultpool.h"
#include "frame/base/fdefaults.h"
#include "frame/base/fmessage.h"
#include "frame/base/fmessageids.h"
#include "frame/base/fmessenger.h"
#include "frame/base/utranslator.h"
#include "frame/graphed/actions/gaction.h"
#include "frame/gui/core/uctrler.h"
#include "frame/gui/core/umenu.h"
#include "frame/gui/core/umenuitem.h"
#include "frame/storage/fattributes.h"
#include "frame/storage/fstream.h"
#include "transport/ttransportdevice.h"
#include "transport/ui/ttimecontrol.h"
#include "transport/ui/ttransportviews.h"

OX_REGISTER_CLASS(TTransportWindow, 0)

namespace {
UTranslatableString gTitle("Transport");
UTranslatableString gRecordModePart("Record Mode");
UTranslatableString gLocatorsPart("Locators");
UTranslatableString gPrePostPart("Pre/Postroll");
UTranslatableString gMainPart("Main Transport");
UTranslatableString gMasterSyncPart("Master + Sync");
UTranslatableString gActivityPart("Activity");
UTranslatableString gButtonsOnly("Buttons Only");
UTranslatableString gTimeDisplayOnly("Time Display Only");
UTranslatableString gShowAll("Show All");
UTranslatableString gStart("Start");
UTranslatableString gStop("Stop");
UTranslatableString gRecord("Record");
UTranslatableString gForward("Forward");
UTranslatableString gRewind("Rewind");
UTranslatableString gCycle("Cycle");
UTranslatableString gPunchIn("Punch In");
UTranslatableString gPunchOut("Punch Out");
UTranslatableString gMetronome("Metronome On");
UTranslatableString gSync("Sync Active");
UTranslatableString gRecMode("Rec Mode");
UTranslatableString gCycleRec("Cycle Rec");
UTranslatableString gTempo("Tempo");
UTranslatableString gTransportWindowSignature("Signature");
UTranslatableString gMaster("Master");
UTranslatableString gLeft("Left");
UTranslatableString gRight("Right");
UTranslatableString gTransportWindowPreRoll("Pre-roll");
UTranslatableString gTransportWindowPostRoll("Post-roll");
UTranslatableString gUsePrePost("Pre/Post");
UTranslatableString gFromLeft("From Left Loc.");
UTranslatableString gMidiIn("In");
UTranslatableString gMidiOut("Out");

UTranslatableString* const kPartLabels[TTransportWindow::kPartCount] = {
    &gRecordModePart, &gLocatorsPart, &gPrePostPart, &gMainPart, &gMasterSyncPart, &gActivityPart};

constexpr int32_t kH = TTransportWindow::kHeight;
constexpr uint32_t kGreen = 0x50d060, kRed = 0xe05050, kYellow = 0xe0c040, kBlue = 0x60a0e0;

FDefaults* windowSettings()
{
    FDefaultPool* pool = FDefaultPool::get();
    return pool ? pool->getSection(TTransportWindow::kSettingsSection, 0, true) : nullptr;
}
} // namespace

// The panel is titled "Transport" in the user's language, as the menu item that opens it.
TTransportWindow::TTransportWindow() : UPanel(URect(50, 400, 500, 450), 0x1000A000, gTitle.getText()) { setUp(); }

TTransportWindow::TTransportWindow(TTransportDevice* device)
    : UPanel(URect(50, 400, 500, 450), 0x1000A000, gTitle.getText()), device_(device)
{
    setUp();
}

TTransportWindow::TTransportWindow(const TTransportWindow& other)
    : UPanel(other), device_(other.device_), partsWord_(other.partsWord_)
{
    closeValue_ = FRef<TIntValue>::adopt(new TIntValue());
    closeValue_->setTarget(this, 0);
}

TTransportWindow::~TTransportWindow()
{
    if (FDefaults* settings = windowSettings())
        settings->setInt("Visible Parts", partsWord_);
    closeValue_->setTarget(nullptr, 0);
    closeValue_.reset();
}

void TTransportWindow::setUp()
{
    // Its place is kept with its other settings, where the start-up writes the default place.
    setSettingsName(kSettingsSection);
    if (FDefaults* settings = windowSettings())
        settings->findInt("Visible Parts", &partsWord_);
    closeValue_ = FRef<TIntValue>::adopt(new TIntValue());
    closeValue_->setTarget(this, 0);
    buildContent();
}

bool TTransportWindow::isPartVisible(int32_t part) const
{
    if (getLayout() >= 0 || part < 0 || part >= kPartCount)
        return false;
    return (partsWord_ & (1 << part)) != 0;
}

void TTransportWindow::setPartVisible(int32_t part, bool visible)
{
    if (part < 0 || part >= kPartCount)
        return;
    const int32_t word = visible ? (partsWord_ | (1 << part)) : (partsWord_ & ~(1 << part));
    // The last visible part stays: the part bits decide, not the whole word, whose upper bits
    // are set in the initial word.
    if ((word & 0x3F) != 0 && word != partsWord_) {
        partsWord_ = word;
        buildContent();
    }
}

void TTransportWindow::setLayout(int32_t layout)
{
    const int32_t word = (layout + 1) << 16;
    if (word != partsWord_) {
        partsWord_ = word;
        buildContent();
    }
}

void TTransportWindow::showAll()
{
    partsWord_ = 0x3F;
    buildContent();
}

UView* TTransportWindow::makeButtons(int32_t width)
{
    auto* part = new TPanelPart(URect(0, 0, width, kH), "Buttons", 0x2c3036);
    if (!device_)
        return part;
    const int32_t w = (width - 12) / 5;
    struct Button {
        TValue* value;
        const char* label;
        bool toggles;
        uint32_t color;
    } buttons[] = {
        {&device_->rewindValue(), gRewind.getText(), true, kYellow},
        {&device_->forwardValue(), gForward.getText(), true, kYellow},
        {&device_->stopValue(), gStop.getText(), false, 0xd0d0d0},
        {&device_->startValue(), gStart.getText(), false, kGreen},
        {&device_->recordValue(), gRecord.getText(), true, kRed},
    };
    int32_t x = 6;
    for (const Button& button : buttons) {
        part->addView(new TTransportButton(URect(x, 8, x + w - 2, kH - 8), button.value, button.label,
                                           button.toggles, button.color));
        x += w;
    }
    return part;
}

UView* TTransportWindow::makePosition(int32_t width)
{
    auto* part = new TPanelPart(URect(0, 0, width, kH), "Position", 0x2c3036);
    if (!device_)
        return part;
    positionControl_ = new TTimeControl(URect(6, 6, width - 6, kH - 6), &device_->timeValue(), "time");
    positionControl_->setFont(26, true);
    part->addView(positionControl_);
    return part;
}

UView* TTransportWindow::createPart(int32_t index)
{
    if (!device_)
        return new TPanelPart(URect(0, 0, 60, kH), "Part", 0x30343a);
    TTransportDevice& d = *device_;
    switch (index) {
    case 0: {
        auto* part = new TPanelPart(URect(0, 0, 110, kH), "hSection0", 0x30343a);
        part->addView(new TValueText(URect(4, 4, 106, 22), d.getValueOfName("recordMode"), gRecMode.getText()));
        part->addView(new TValueText(URect(4, 23, 106, 41), d.getValueOfName("cycleRecordMode"), gCycleRec.getText()));
        part->addView(new TTransportButton(URect(4, 43, 106, 60), &d.recordFromLeftValue(), gFromLeft.getText(), true, kBlue));
        return part;
    }
    case 1: {
        auto* part = new TPanelPart(URect(0, 0, 190, kH), "hSection1", 0x30343a);
        leftLocatorControl_ = new TTimeControl(URect(44, 4, 186, 22), fCast<TTimeValue>(d.getValueOfName("cycleLeftTime")), "cycleLeftTime");
        rightLocatorControl_ = new TTimeControl(URect(44, 23, 186, 41), fCast<TTimeValue>(d.getValueOfName("cycleRightTime")), "cycleRightTime");
        part->addView(new TValueText(URect(4, 4, 42, 22), nullptr, gLeft.getText()));
        part->addView(new TValueText(URect(4, 23, 42, 41), nullptr, gRight.getText()));
        part->addView(leftLocatorControl_);
        part->addView(rightLocatorControl_);
        part->addView(new TTransportButton(URect(4, 43, 62, 60), &d.punchInValue(), gPunchIn.getText(), true, kRed));
        part->addView(new TTransportButton(URect(66, 43, 124, 60), &d.cycleValue(), gCycle.getText(), true, kBlue));
        part->addView(new TTransportButton(URect(128, 43, 186, 60), &d.punchOutValue(), gPunchOut.getText(), true, kRed));
        return part;
    }
    case 2: {
        auto* part = new TPanelPart(URect(0, 0, 150, kH), "hSection2", 0x30343a);
        part->addView(new TValueText(URect(4, 4, 56, 22), nullptr, gTransportWindowPreRoll.getText()));
        part->addView(new TTimeControl(URect(58, 4, 146, 22), &d.preRollValue(), "preRoll"));
        part->addView(new TValueText(URect(4, 23, 56, 41), nullptr, gTransportWindowPostRoll.getText()));
        part->addView(new TTimeControl(URect(58, 23, 146, 41), fCast<TTimeValue>(d.getValueOfName("postRoll")), "postRoll"));
        part->addView(new TTransportButton(URect(4, 43, 146, 60), &d.usePrePostValue(), gUsePrePost.getText(), true, kBlue));
        return part;
    }
    case 3: {
        auto* part = new TPanelPart(URect(0, 0, 280, kH), "hSection3", 0x2c3036);
        positionControl_ = new TTimeControl(URect(4, 4, 276, 32), &d.timeValue(), "time");
        positionControl_->setFont(20, true);
        part->addView(positionControl_);
        const int32_t w = 272 / 5;
        struct Button {
            TValue* value;
            const char* label;
            bool toggles;
            uint32_t color;
        } buttons[] = {
            {&d.rewindValue(), gRewind.getText(), true, kYellow},
            {&d.forwardValue(), gForward.getText(), true, kYellow},
            {&d.stopValue(), gStop.getText(), false, 0xd0d0d0},
            {&d.startValue(), gStart.getText(), false, kGreen},
            {&d.recordValue(), gRecord.getText(), true, kRed},
        };
        int32_t x = 4;
        for (const Button& button : buttons) {
            part->addView(new TTransportButton(URect(x, 36, x + w - 2, 60), button.value, button.label,
                                               button.toggles, button.color));
            x += w;
        }
        return part;
    }
    case 4: {
        auto* part = new TPanelPart(URect(0, 0, 240, kH), "hSection4", 0x30343a);
        part->addView(new TValueText(URect(4, 4, 118, 30), d.getValueOfName("tempo"), gTempo.getText()));
        part->addView(new TValueText(URect(120, 4, 236, 30), d.getValueOfName("signature"), gTransportWindowSignature.getText()));
        part->addView(new TTransportButton(URect(4, 33, 60, 46), d.getValueOfName("masterOn"), gMaster.getText(), true, kYellow));
        part->addView(new TTransportButton(URect(62, 33, 146, 46), &d.syncValue(), gSync.getText(), true, kBlue));
        part->addView(new TTransportButton(URect(148, 33, 236, 46), &d.metronomeValue(), gMetronome.getText(), true, kGreen));
        part->addView(new TValueText(URect(4, 47, 236, 60), &d.messageValue(), ""));
        return part;
    }
    case 5: {
        auto* part = new TPanelPart(URect(0, 0, 120, kH), "hSection5", 0x30343a);
        part->addView(new TActivityMeter(URect(4, 8, 116, 28), &d.midiInValue(), gMidiIn.getText()));
        part->addView(new TActivityMeter(URect(4, 34, 116, 54), d.getValueOfName("midiOutActivity"), gMidiOut.getText()));
        return part;
    }
    default: return nullptr;
    }
}

UView* TTransportWindow::createLayout(int32_t layout)
{
    return layout == 0 ? makeButtons(280) : layout == 1 ? makePosition(280) : nullptr;
}

void TTransportWindow::buildContent()
{
    for (UView* part : parts_) {
        removeView(part);
        part->release();
    }
    parts_.clear();
    positionControl_ = leftLocatorControl_ = rightLocatorControl_ = nullptr;
    int32_t width = 0;
    const int32_t layout = getLayout();
    auto place = [&](UView* view) {
        if (!view)
            return;
        const int32_t w = view->getSize().getWidth();
        view->setSize(URect(width, 0, width + w, view->getSize().getHeight()), false);
        width += w;
        addView(view);
        parts_.push_back(view);
    };
    if (layout < 0) {
        place(new TPanelPart(URect(0, 0, 10, kH), "hBackLeft", 0x1c1f24));
        for (int32_t i = 0; i < kPartCount; ++i)
            if (isPartVisible(i))
                place(createPart(i));
        place(new TPanelPart(URect(0, 0, 10, kH), "hBackRight", 0x1c1f24));
    } else {
        place(createLayout(layout));
    }
    setClientSize(UPoint(width, kH));
    invalidate();
}

bool TTransportWindow::onMouseDown(const UPoint& where)
{
    UController* controller = UController::get();
    const bool right = controller && controller->getClickButton() == 4;
    const int32_t modifiers = controller ? controller->getModifiers() : 0;
    if (!right || (modifiers & 6) == 6)
        return UPanel::onMouseDown(where);
    UMenu menu(nullptr, 128);
    for (int32_t i = 0; i < kPartCount; ++i)
        menu.addItem(kPartLabels[i]->getText(), i + 1)->setChecked(isPartVisible(i));
    menu.addItem(UMenuItem::kSeparatorText);
    menu.addItem(gButtonsOnly.getText(), 7)->setChecked(getLayout() == 0);
    menu.addItem(gTimeDisplayOnly.getText(), 8)->setChecked(getLayout() == 1);
    UMenuItem* all = menu.addItem(gShowAll.getText(), 9);
    all->setEnabled(!(getLayout() < 0 && (partsWord_ & 0x3F) == 0x3F));
    UPoint at = where;
    localToScreen(at);
    int32_t tag = 0;
    if (menu.popup(at, -1, &tag) >= 0 && tag > 0)
        chooseMenuItem(tag - 1);
    return true;
}

void TTransportWindow::chooseMenuItem(int32_t index)
{
    if (index >= 0 && index < kPartCount) {
        if (getLayout() >= 0)
            partsWord_ = 0;
        setPartVisible(index, !isPartVisible(index));
    } else if (index == 6 || index == 7) {
        setLayout(index - 6);
    } else if (index == 8 && !(getLayout() < 0 && (partsWord_ & 0x3F) == 0x3F)) {
        showAll();
    }
}

int32_t TTransportWindow::handleMessage(FMessage& message)
{
    if (message.isId(FMessageId::kActionExecute)) {
        auto* action = fCast<GAction>(message.getObject("Action"));
        if (action && action->getCategory().compare("Transport") == 0) {
            const CmCString& name = action->getName();
            TTimeControl* target = name.compare("Input Position") == 0       ? positionControl_
                                   : name.compare("Input Left Locator") == 0  ? leftLocatorControl_
                                   : name.compare("Input Right Locator") == 0 ? rightLocatorControl_
                                                                              : nullptr;
            const bool input = target || name.compare("Input Position") == 0 ||
                               name.compare("Input Left Locator") == 0 || name.compare("Input Right Locator") == 0;
            if (input) {
                if (target)
                    if (UController* controller = UController::get())
                        controller->setFocusView(target);
                return 1;
            }
        }
    }
    return UPanel::handleMessage(message);
}

void TTransportWindow::update(CmObject* sender, int32_t code)
{
    if (sender == closeValue_.get() && code == 1 && closeValue_->getValue() > 0) {
        FMessenger::postMessage(this, new FMessage("closeWindow"));
        return;
    }
    UPanel::update(sender, code);
}

bool TTransportWindow::writeState(FStream& stream)
{
    return stream.writeInt32(kStateTag) && stream.writeInt32(partsWord_);
}

bool TTransportWindow::readState(FStream& stream)
{
    int32_t tag = 0;
    int32_t word = 0;
    if (!stream.readInt32(&tag) || tag != kStateTag || !stream.readInt32(&word))
        return false;
    partsWord_ = word;
    buildContent();
    return true;
}

bool TTransportWindow::store(FAttributes& attributes)
{
    attributes.setInt64("Parts", partsWord_);
    return UPanel::store(attributes);
}

bool TTransportWindow::restore(FAttributes& attributes)
{
    int32_t word = 0;
    if (attributes.getInt32("Parts", &word) && word != partsWord_) {
        partsWord_ = word;
        buildContent();
    }
    return UPanel::restore(attributes);
}
