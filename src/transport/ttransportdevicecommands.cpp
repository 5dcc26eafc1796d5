// The "Transport" commands: the default key table and the device's execution of each command and
// its answer to the enable query.
#include "transport/ttransportdevicecommands.h"

#include <cstring>
#include <string>

#include "frame/base/fcast.h"
#include "frame/base/fmessage.h"
#include "frame/base/fmessageids.h"
#include "frame/graphed/actions/gaction.h"
#include "transport/tgtransport.h"
#include "transport/ttransportdevice.h"

namespace {
// Framework key numbers (UKeyCode's named keys) and modifier bits.
constexpr uint8_t kSpace = 7, kEnter = 19, kInsert = 21, kPad0 = 24, kPadStar = 34, kPadPlus = 35,
                  kPadMinus = 37, kPadDot = 38, kPadSlash = 39;
constexpr uint8_t kShift = 1, kCtrl = 4;

const char* const kLocateNames[9] = {"To Left Locator", "To Right Locator", "To Marker 3", "To Marker 4",
                                     "To Marker 5", "To Marker 6", "To Marker 7", "To Marker 8", "To Marker 9"};
const char* const kSetNames[9] = {"Set Left Locator", "Set Right Locator", "Set Marker 3", "Set Marker 4",
                                  "Set Marker 5", "Set Marker 6", "Set Marker 7", "Set Marker 8", "Set Marker 9"};
const char* const kRecallNames[9] = {"Recall Cycle Marker 1", "Recall Cycle Marker 2", "Recall Cycle Marker 3",
                                     "Recall Cycle Marker 4", "Recall Cycle Marker 5", "Recall Cycle Marker 6",
                                     "Recall Cycle Marker 7", "Recall Cycle Marker 8", "Recall Cycle Marker 9"};

struct Table {
    TTransportKeyRow rows[74];
    int32_t count = 0;
    void add(const char* name, uint8_t character = 0, uint8_t key = 0, uint8_t modifiers = 0)
    {
        rows[count++] = TTransportKeyRow{name, character, key, modifiers};
    }
    Table()
    {
        add("Start", 0, kEnter);
        add("Stop", 0, kPad0);
        add("StartStop", 0, kSpace);
        add("StartStop Preview");
        add("Record", 0, kPadStar);
        add("Rewind", 0, kPadMinus);
        add("Forward", 0, kPadPlus);
        add("Return to Zero", 0, kPadDot);
        add("Return to Zero", ',');
        add("Goto End");
        add("Cycle", 0, kPadSlash);
        add("AutoPunch In", 'i');
        add("AutoPunch Out", 'o');
        add("Nudge Up", 0, kPadPlus, kCtrl);
        add("Nudge Down", 0, kPadMinus, kCtrl);
        add("Restart");
        for (int i = 0; i < 9; ++i)
            add(kLocateNames[i], 0, uint8_t(kPad0 + 1 + i));
        add("Locate Next Marker", 'n', 0, kShift);
        add("Locate Previous Marker", 'b', 0, kShift);
        add("Play to Next Marker");
        for (int i = 0; i < 9; ++i)
            add(kRecallNames[i], 0, uint8_t(kPad0 + 1 + i), kShift);
        for (int i = 0; i < 9; ++i)
            add(kSetNames[i], 0, uint8_t(kPad0 + 1 + i), kCtrl);
        for (int i = 0; i < 9; ++i)
            add(kLocateNames[i], uint8_t('1' + i), 0, kShift);
        for (int i = 0; i < 9; ++i)
            add(kSetNames[i], uint8_t('1' + i), 0, kCtrl);
        add("Input Position", 'P', 0, kShift);
        add("Input Left Locator", 'L', 0, kShift);
        add("Input Right Locator", 'R', 0, kShift);
        add("Insert Marker", 0, kInsert);
        add("Metronome Setup");
        add("Metronome On", 'c');
        add("Sync Online", 't');
        add("Sync Setup");
        add("Mastertrack On/Off");
        add("Start Record at Left Locator");
    }
};

const Table& table()
{
    static const Table instance;
    return instance;
}

bool is(const CmCString& text, const char* other)
{
    const char* mine = text.getText();
    return std::strcmp(mine ? mine : "", other) == 0;
}

int32_t indexIn(const char* const (&names)[9], const CmCString& name)
{
    for (int32_t i = 0; i < 9; ++i)
        if (is(name, names[i]))
            return i;
    return -1;
}

// Never passed by the program's own buttons: the value that marks a "Fire" without a number.
constexpr int32_t kNoFireNumber = 0x12332209;
} // namespace

const TTransportKeyRow* transportKeyRows() { return table().rows; }
int32_t countTransportKeyRows() { return table().count; }

bool isTransportCommand(const char* name)
{
    if (!name)
        return false;
    for (int32_t i = 0; i < table().count; ++i)
        if (std::strcmp(table().rows[i].name, name) == 0)
            return true;
    return false;
}

// -2: not a "Transport" action, the message goes on to the device's other messages.
int32_t TTransportDevice::handleAction(FMessage& message, bool query)
{
    auto* action = fCast<GAction>(message.getObject("Action"));
    if (!action || !is(action->getCategory(), "Transport"))
        return -2;
    return query ? queryCommand(action->getName()) : executeCommand(message, action->getName());
}

void TTransportDevice::wind(TIntValue& value, FMessage& message)
{
    auto* action = fCast<GAction>(message.getObject("Action"));
    const int32_t key = action ? action->getInt("KeyCommand") : 0;
    if (!key) {
        toggle(value);
        return;
    }
    if (value.isOn()) {
        value.setUserValue(0);
        return;
    }
    press(value);
    if (getHost() && getHost()->waitWhileKeyHeld(key))
        value.setUserValue(0);
}

int32_t TTransportDevice::executeCommand(FMessage& message, const CmCString& name)
{
    TTransportDeviceHost* host = getHost();
    TGTransport* global = transport();
    if (is(name, "Panel")) {
        if (host)
            host->togglePanel();
    } else if (is(name, "Start")) {
        press(*start_);
    } else if (is(name, "Stop")) {
        press(*stop_);
    } else if (is(name, "StartStop")) {
        press(stop_->isOn() ? *start_ : *stop_);
    } else if (is(name, "Record")) {
        toggle(*record_);
    } else if (is(name, "Rewind")) {
        wind(*rewind_, message);
    } else if (is(name, "Forward")) {
        wind(*forward_, message);
    } else if (is(name, "Return to Zero")) {
        locateTo(TTime(TTimeDomain::seconds(), 0.0));
    } else if (is(name, "Goto End")) {
        locateTo(TTime(TTimeDomain::seconds(), time_->getMaximumSeconds()));
    } else if (is(name, "Cycle")) {
        toggle(*cycle_);
    } else if (is(name, "AutoPunch In")) {
        toggle(*punchIn_);
    } else if (is(name, "AutoPunch Out")) {
        toggle(*punchOut_);
    } else if (is(name, "Nudge Up")) {
        press(*nudgeUp_);
    } else if (is(name, "Nudge Down")) {
        press(*nudgeDown_);
    } else if (is(name, "Fire")) {
        auto* action = fCast<GAction>(message.getObject("Action"));
        const int32_t number = action ? action->getInt("X") : 0;
        if (number != kNoFireNumber)
            message.setInt("Time", number);
    } else if (int32_t i = indexIn(kLocateNames, name); i >= 0) {
        press(*toButtons_[i]);
    } else if (is(name, "Locate Next Marker") || is(name, "Locate Previous Marker")) {
        if (markerDevice_) {
            if (is(name, "Locate Next Marker"))
                markerDevice_->locateNext(time_->getTime());
            else
                markerDevice_->locatePrevious(time_->getTime());
        }
    } else if (is(name, "Play to Next Marker")) {
        if (markerDevice_ && global) {
            const double next = markerDevice_->nextMarkerTime(time_->getTime());
            if (next > 0.0)
                global->setStopTime(next, true);
            if (!requestedToRun())
                global->start();
        }
    } else if (int32_t i = indexIn(kSetNames, name); i >= 0) {
        press(*setButtons_[i]);
    } else if (is(name, "Insert Marker")) {
        if (markerDevice_)
            markerDevice_->insertMarker();
    } else if (int32_t i = indexIn(kRecallNames, name); i >= 0) {
        if (markerDevice_)
            markerDevice_->recallRangeMarker(i + 1);
    } else if (is(name, "Restart")) {
        press(*stop_);
        press(*stop_);
        press(*start_);
    } else if (is(name, "Sync Online")) {
        syncActive_->setValue(syncActive_->isOn() ? 0 : 1);
        activateSync(syncActive_->isOn());
    } else if (is(name, "Metronome On")) {
        metronomeOn_->setValue(metronomeOn_->isOn() ? 0 : 1);
        activateMetronome(metronomeOn_->isOn());
        markModified();
    } else if (is(name, "Mastertrack On/Off")) {
        toggle(*masterOn_);
    } else if (is(name, "Start Record at Left Locator")) {
        toggle(*recordFromLeftLocator_);
    } else if (is(name, "Sync Setup") || is(name, "Metronome Setup")) {
        if (host)
            host->openSetup(name.getText());
    } else if (is(name, "Edit Mode")) {
        toggle(*editMode_);
        if (editMode_->isOn() && host)
            host->executeCommand("Transport", "Locate Selection");
    } else if (is(name, "Use Pre/Post-Roll")) {
        toggle(*usePrePost_);
    } else if (is(name, "Input Position") || is(name, "Input Left Locator") || is(name, "Input Right Locator")) {
        if (host)
            host->passToPanel(message);
    } else {
        return 0;
    }
    return 1;
}

int32_t TTransportDevice::queryCommand(const CmCString& name)
{
    struct Toggle {
        const char* name;
        int32_t tag;
    };
    static constexpr Toggle kToggles[] = {
        {"Cycle", kCycle}, {"Sync Online", kSyncActive}, {"Metronome On", kMetronomeOn},
        {"Edit Mode", kEditMode}, {"Use Pre/Post-Roll", kUsePrePost}, {"Mastertrack On/Off", kMasterOn},
        {"Start Record at Left Locator", kRecordFromLeftLocator}, {"Panel", kPanel},
    };
    if (is(name, "Sync Setup") || is(name, "Metronome Setup"))
        return 1;
    for (const Toggle& entry : kToggles) {
        if (!is(name, entry.name))
            continue;
        bool mark = false;
        if (entry.tag == kPanel) {
            mark = getHost() && getHost()->isPanelOpen();
        } else {
            auto* value = fCast<TValue>(getParameter(entry.tag));
            if (!value)
                return 1;
            mark = value->getValue() != 0;
        }
        if (getHost())
            getHost()->setMenuCheck(entry.tag, entry.name, mark);
        return 1;
    }
    return isTransportCommand(name.getText()) ? 1 : 0;
}
