// The project window's record-status arithmetic, the tool bar values it makes itself and the
// insert command it gives the event area for imported media.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "automation/pautomationmode.h"
#include "collect/cmarray.h"
#include "engine/mcontext.h"
#include "engine/mtransfermatrix.h"
#include "frame/base/fcast.h"
#include "frame/base/fmessage.h"
#include "frame/base/fmessageids.h"
#include "frame/graphed/actions/gaction.h"
#include "frame/gui/core/uview.h"
#include "frame/storage/fattributes.h"
#include "frame/values/ustringvalue.h"
#include "frame/values/uvalue.h"
#include "project/parrwind.h"
#include "timeedit/editors/pcolormenucontroller.h"
#include "timeedit/rows/ptracklist.h"

namespace {

TEST(RecordStatus, FreeTimeFromFreeBytesRateBitsAndArmedChannels)
{
    struct Case {
        uint64_t freeBytes;
        float rate;
        int32_t bits;
        int32_t channels;
        int32_t hours;
        int32_t minutes;
    };
    const Case cases[] = {
        {40000000u, 44100.0f, 16, 2, 0, 3},            // 10,000,000 frames: 226 s
        {40000000u, 44100.0f, 16, 0, 0, 7},            // nothing armed counts as one channel
        {20000000000u, 48000.0f, 24, 1, 38, 34},       // 6,666,666,666 frames: 2314 min
        {40000000u, 44100.0f, 4, 1, 0, 0},             // below a byte per sample: nothing to divide by
        {40000000u, 0.0f, 16, 1, 0, 0},                // no rate
        {0u, 44100.0f, 16, 1, 0, 0},
    };
    for (const Case& c : cases) {
        int32_t hours = -1, minutes = -1;
        PArrangeController::computeRecordTime(c.freeBytes, c.rate, c.bits, c.channels, hours, minutes);
        EXPECT_EQ(hours, c.hours) << c.freeBytes << " " << c.bits << " " << c.channels;
        EXPECT_EQ(minutes, c.minutes) << c.freeBytes << " " << c.bits << " " << c.channels;
    }
}

TEST(ProjectToolBarValues, TogglesAreMadeOnceWithTheirTagsAndUnknownNamesStayUnbound)
{
    auto unit = FRef<PArrangeController>::adopt(new PArrangeController);
    struct Case {
        const char* name;
        int32_t tag;
    };
    for (const Case& c : {Case{"poolButton", PArrangeController::kPoolTag}, Case{"markerButton", PArrangeController::kMarkerTag},
                          Case{"trackMixerButton", PArrangeController::kMixerTag},
                          Case{"inspectorButton", PArrangeController::kInspectorTag}}) {
        UValue* value = unit->getValue(c.name);
        ASSERT_NE(value, nullptr) << c.name;
        EXPECT_EQ(value->getTag(), c.tag) << c.name;
        EXPECT_EQ(unit->getValue(c.name), value) << c.name << " asked twice gives the same value";
    }
    // Switched on without a project or a window they open nothing and stay on.
    for (const char* name : {"poolButton", "markerButton", "trackMixerButton", "inspectorButton"}) {
        unit->getValue(name)->setUserValue(1);
        EXPECT_EQ(unit->getValue(name)->getValue(), 1) << name;
    }
    EXPECT_EQ(unit->getInspector(), nullptr);
    EXPECT_EQ(unit->openWindow(PArrangeController::kNotepadWindow, true), nullptr);
    EXPECT_EQ(unit->getValue("noSuchControl"), nullptr);
    EXPECT_EQ(unit->getValue(nullptr), nullptr);
}

TEST(ProjectToolBarValues, AutomationModeIsTheProgramsOneValue)
{
    auto unit = FRef<PArrangeController>::adopt(new PArrangeController);
    auto* mode = fCast<UStringListValue>(unit->getValue("automationMode"));
    ASSERT_NE(mode, nullptr);
    EXPECT_EQ(mode, getAutomationModeValue());
    ASSERT_EQ(mode->getCount(), 3);
    EXPECT_STREQ(mode->getStringAt(0), "Touch Fader");
    EXPECT_STREQ(mode->getStringAt(2), "X-Over");
    mode->setValue(7); // the writer only ever sees the three modes
    EXPECT_EQ(mode->getValue(), 2);
    mode->setValue(0);
}

// Stands in for the event area: keeps what the insert command carried.
class InsertReceiver : public UView {
public:
    InsertReceiver() : UView(URect(0, 0, 100, 100), "Event Area") {}
    int32_t handleMessage(FMessage& message) override
    {
        auto* action = fCast<GAction>(message.getObject("Action"));
        if (message.getId() != FMessageId::kActionExecute || !action)
            return 0;
        command = std::string(action->getCategory().getText()) + "/" + action->getName().getText();
        auto* matrix = fCast<MTransferMatrix>(action->getObject("Transfer"));
        entries = matrix ? matrix->countEntries() : -1;
        selectedTrack = action->getInt("SelectedTrack");
        return 1;
    }
    std::string command;
    int32_t entries = -1;
    int32_t selectedTrack = -1;
};

TEST(ImportedMedia, ReachTheEventAreaAsOneInsertCarryingTheSharedObjects)
{
    auto unit = FRef<PArrangeController>::adopt(new PArrangeController);
    auto area = FRef<InsertReceiver>::adopt(new InsertReceiver);
    auto clip = FRef<MTransferMatrix>::adopt(new MTransferMatrix); // a shared object, as pool clips are
    CmObject unshared;                                             // left out
    CmArray objects;
    (void)objects.add(clip.get());
    (void)objects.add(&unshared);
    for (const bool selected : {false, true}) {
        EXPECT_EQ(unit->insertImportedObjects(objects, area.get(), selected), 1);
        EXPECT_EQ(area->command, "Edit/Insert");
        EXPECT_EQ(area->entries, 1);
        EXPECT_EQ(area->selectedTrack, selected ? 1 : 0);
    }
    EXPECT_EQ(unit->insertImportedObjects(objects, nullptr, false), 0);
}

} // namespace
