// Zoom presets: stored in seconds per pixel and restored in any display domain, kept in the preset
// pool per editor kind, recalled by "Zoom Preset <n>" in the front window only; the zoom menu with
// its zoom commands and range markers; the organize dialog; the older zoom locations read past.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/commands/maccessor.h"
#include "engine/mcontext.h"
#include "engine/mroot.h"
#include "frame/base/fmessage.h"
#include "frame/base/fmessageids.h"
#include "frame/base/fref.h"
#include "frame/graphed/actions/gaction.h"
#include "frame/graphed/commands/gcommandmanager.h"
#include "frame/gui/core/udesktop.h"
#include "frame/gui/core/umenu.h"
#include "frame/gui/core/umenuitem.h"
#include "frame/gui/skinned/ustringlist.h"
#include "frame/storage/fattributes.h"
#include "frame/storage/fmemorystream.h"
#include "frame/storage/fobjectarchive.h"
#include "frame/storage/fpresetlist.h"
#include "frame/storage/fpresetpool.h"
#include "marker/mmarkerevent.h"
#include "marker/mmarkertrackevent.h"
#include "marker/pmarkerdevice.h"
#include "timeedit/editors/mtimeeditcontroller.h"
#include "timeedit/editors/pzoommemory.h"
#include "timeedit/editors/pzoompresetsdialog.h"
#include "timeviewfixture.h"

namespace {

TTime zoomMemorySeconds(double value) { return TTime(TTimeDomain::seconds(), value); }

// A stand-in for the editor's window, so that the front-window test has something to compare.
class FakeWindow : public UView {
public:
    FakeWindow() : UView(URect(0, 0, 400, 100), "Editor") {}
    UView* getWindow() override { return this; }
};

// An editor kind with a settings key of its own, whose "Zoom to Locators" can be disabled.
class KindController : public MTimeEditController {
public:
    explicit KindController(const char* kind) : kind_(kind) {}
    bool getSettingsKey(CmCString& name, int32_t& number) override
    {
        name = kind_.c_str();
        number = 0;
        return true;
    }
    bool locatorsEnabled = true;

protected:
    int32_t handleCommand(GAction& action, bool query) override
    {
        const char* name = action.getName().getText();
        if (!locatorsEnabled && name && std::string(name) == "Zoom to Locators")
            return -1;
        return MTimeEditController::handleCommand(action, query);
    }

private:
    std::string kind_;
};

void clear(FPresetList* list)
{
    while (list->getPresetCount() > 0)
        list->removePreset(0);
}

struct Names : UPresetNameProvider {
    std::vector<std::string> names;
    bool getPresetName(CmObject*, CmCString& name) override
    {
        if (names.empty())
            return false;
        name = names.front().c_str();
        names.erase(names.begin());
        return true;
    }
};

int32_t command(PZoomMemory& memory, const char* name, bool query)
{
    auto action = fAdopt(new GAction("Zoom", name));
    FMessage message(query ? FMessageId::kActionQueryState : FMessageId::kActionExecute);
    message.setObject("Action", action.get(), false);
    return memory.handleMessage(message);
}

std::vector<std::string> texts(UMenu* menu)
{
    std::vector<std::string> out;
    for (int32_t i = 0; i < menu->countItems(); ++i)
        out.push_back(menu->getItem(i)->getText().getText() ? menu->getItem(i)->getText().getText() : "");
    return out;
}

} // namespace

TEST(PZoomMemory, PresetsStoreSecondsPerPixelAndRecallThemInTheFrontWindowOnly)
{
    TestTimeEditor editor(400);
    auto window = fAdopt(new FakeWindow);
    auto* memory = new PZoomMemory(URect(0, 0, 16, 16), editor.controller.get());
    window->addView(memory);
    FPresetList* list = memory->getPresetList();
    ASSERT_NE(list, nullptr);
    EXPECT_STREQ(list->getName().getText(), "GEditUnitControllerZoom"); // the unit's settings key
    clear(list);

    Names names;
    names.names = {"Close", "Far"};
    memory->getPresetValue()->setNameProvider(&names);
    editor.controller->zoomToRange(zoomMemorySeconds(2.0), zoomMemorySeconds(4.0), false, false); // 0.005 s per pixel
    FMessage add(FMessageId::kMenuItem); // "Add" chosen in the menu
    add.setInt("Tag", PZoomMemory::kAddTag);
    ASSERT_EQ(memory->handleMessage(add), 1);
    editor.controller->zoomToRange(zoomMemorySeconds(0.0), zoomMemorySeconds(8.0), false, false); // 0.02
    memory->getPresetValue()->storePreset();
    ASSERT_EQ(list->getPresetCount(), 2);
    EXPECT_STREQ(list->getPresetName(1), "Far");
    double stored = 0.0;
    ASSERT_TRUE(static_cast<FAttributes*>(list->getPresetObject(0))->getDouble("Zoom Factor", &stored));
    EXPECT_NEAR(stored, 0.005, 1e-6);

    // Asking answers 1 and changes nothing; outside the front window nobody answers.
    UDesktop::setFrontWindow(window.get());
    EXPECT_EQ(command(*memory, "Zoom Preset 1", true), 1);
    EXPECT_NEAR(editor.controller->getTimeScale()->getZoom(), 0.02, 1e-6);
    EXPECT_EQ(command(*memory, "Zoom Preset 1", false), 1);
    EXPECT_NEAR(editor.controller->getTimeScale()->getZoom(), 0.005, 1e-6);
    EXPECT_EQ(command(*memory, "Zoom Preset 7", false), 1) << "a missing preset is handled and changes nothing";
    EXPECT_NEAR(editor.controller->getTimeScale()->getZoom(), 0.005, 1e-6);
    EXPECT_EQ(command(*memory, "Zoom In", false), 0);
    auto other = fAdopt(new FakeWindow);
    UDesktop::setFrontWindow(other.get());
    EXPECT_EQ(command(*memory, "Zoom Preset 2", false), 0);
    EXPECT_NEAR(editor.controller->getTimeScale()->getZoom(), 0.005, 1e-6);
    UDesktop::setFrontWindow(nullptr);

    // Unusable stored presets leave the zoom alone.
    for (double factor : {0.0, -1.0, 1.0 / 0.0}) {
        FAttributes bad;
        bad.setFloat("Zoom Factor", factor);
        EXPECT_TRUE(PZoomMemory::applyPreset(editor.controller.get(), &bad));
        EXPECT_NEAR(editor.controller->getTimeScale()->getZoom(), 0.005, 1e-6);
    }
    FAttributes none;
    EXPECT_TRUE(PZoomMemory::applyPreset(editor.controller.get(), &none));
    EXPECT_FALSE(PZoomMemory::applyPreset(editor.controller.get(), list));

    // The presets go with the preset pool and come back from it.
    FAttributes saved;
    ASSERT_TRUE(FPresetPool::get().store(saved));
    FPresetPool restored;
    ASSERT_TRUE(restored.restore(saved));
    FPresetList* back = restored.getList(list->getName().getText());
    ASSERT_EQ(back->getPresetCount(), 2);
    editor.controller->zoomToRange(zoomMemorySeconds(0.0), zoomMemorySeconds(4.0), false, false);
    EXPECT_TRUE(PZoomMemory::applyPreset(editor.controller.get(), back->getPresetObject(1)));
    EXPECT_NEAR(editor.controller->getTimeScale()->getZoom(), 0.02, 1e-6);
    clear(list);
}

TEST(PZoomMemory, EachEditorKindHasItsOwnList)
{
    auto arrange = fAdopt(new KindController("PArrangeWindow"));
    auto keys = fAdopt(new KindController("PKeyEditor"));
    CmCString a;
    CmCString b;
    PZoomMemory::getListName(arrange.get(), a);
    PZoomMemory::getListName(keys.get(), b);
    EXPECT_STREQ(a.getText(), "PArrangeWindowZoom");
    EXPECT_STREQ(b.getText(), "PKeyEditorZoom");
    auto one = fAdopt(new PZoomMemory(URect(0, 0, 16, 16), arrange.get()));
    auto two = fAdopt(new PZoomMemory(URect(0, 0, 16, 16), keys.get()));
    EXPECT_NE(one->getPresetList(), two->getPresetList());
}

TEST(PZoomMemory, MenuListsTheEnabledZoomCommandsTheRangeMarkersAndThePresetActions)
{
    GCommandManager& commands = GCommandManager::get();
    commands.newCommand("Zoom", "Zoom Full", "Zoom Full");
    commands.newCommand("Zoom", "Zoom to Locators", "Zoom to Locators");
    auto root = fAdopt(new MRoot(nullptr, "Song"));
    auto controller = fAdopt(new KindController("PMenuTest"));
    controller->addContext(fAdopt(new MContext(root.get())).get());
    auto memory = fAdopt(new PZoomMemory(URect(0, 0, 16, 16), controller.get()));
    clear(memory->getPresetList());

    // No range markers: no marker entries and no separator for them.
    auto menu = fAdopt(memory->buildMenu());
    EXPECT_EQ(texts(menu.get()), (std::vector<std::string>{"Zoom Full", "Zoom to Locators", "~-~", "Add", "Organize..."}));

    MMarkerTrackEvent* track = PMarkerDevice::of(root.get())->getTrack();
    {
        auto accessor = fAdopt(track->getNode()->createAccessor(MAccessor::kWrite));
        auto* verse = new MRangeMarkerEvent;
        verse->setId(4);
        verse->setName("Verse");
        verse->setLength(960.0);
        accessor->insert(verse);
        auto* unnamed = new MRangeMarkerEvent;
        unnamed->setId(7);
        unnamed->setStart(1920.0);
        unnamed->setLength(960.0);
        accessor->insert(unnamed);
    }
    controller->locatorsEnabled = false;
    menu = fAdopt(memory->buildMenu());
    EXPECT_EQ(texts(menu.get()),
              (std::vector<std::string>{"Zoom Full", "~-~", "Verse", "Marker 7", "~-~", "Add", "Organize..."}));
    EXPECT_EQ(menu->getItem(3)->getTag(), PZoomMemory::kFirstMarkerTag + 1);
    FMessage beyond(FMessageId::kMenuItem);
    beyond.setInt("Tag", PZoomMemory::kFirstMarkerTag + 2);
    EXPECT_EQ(memory->handleMessage(beyond), -1) << "no such marker";

    commands.removeCommand("Zoom", "Zoom to Locators");
    controller->locatorsEnabled = true;
    menu = fAdopt(memory->buildMenu());
    EXPECT_EQ(texts(menu.get())[0], "Zoom Full");
    EXPECT_NE(texts(menu.get())[1], "Zoom to Locators");
    commands.removeCommand("Zoom", "Zoom Full");
}

TEST(PZoomPresetsDialog, ChangesReachTheListOnlyThroughOk)
{
    auto list = fAdopt(new FPresetList("Organize Test"));
    for (const char* name : {"One", "Two", "Three"}) {
        auto* preset = new FAttributes;
        preset->setFloat("Zoom Factor", 0.01);
        list->addPreset(preset, name, true, -1);
    }
    for (bool ok : {false, true}) {
        SCOPED_TRACE(ok ? "OK" : "Cancel");
        auto dialog = fAdopt(new PZoomPresetsDialog(list.get()));
        EXPECT_TRUE(dialog->renameEntry(0, "First"));
        EXPECT_FALSE(dialog->renameEntry(5, "Nothing"));
        EXPECT_FALSE(dialog->renameEntry(1, ""));
        dialog->getNameList()->selectRow(1);
        dialog->deleteSelected();
        EXPECT_EQ(dialog->getNameList()->countStrings(), 2);
        EXPECT_STREQ(list->getPresetName(0), "One");
        EXPECT_EQ(list->getPresetCount(), 3);
        if (ok)
            dialog->accept();
    }
    ASSERT_EQ(list->getPresetCount(), 2);
    EXPECT_STREQ(list->getPresetName(0), "First");
    EXPECT_STREQ(list->getPresetName(1), "Three");
    double factor = 0.0;
    EXPECT_TRUE(static_cast<FAttributes*>(list->getPresetObject(1))->getDouble("Zoom Factor", &factor));
}

TEST(PZoomLocations, OlderLocationsAreReadPastAndCutDataFails)
{
    FMemoryStream stream;
    {
        FObjectArchive writer(&stream, true);
        ASSERT_TRUE(writer.stream->writeInt32(2));
        for (int32_t i = 0; i < 2; ++i) {
            ASSERT_TRUE(writer.writeString(CmCString("Place")));
            ASSERT_TRUE(zoomMemorySeconds(1.0 + i).write(writer));
            ASSERT_TRUE(zoomMemorySeconds(3.0 + i).write(writer));
            ASSERT_TRUE(writer.stream->writeInt32(i));
            ASSERT_TRUE(writer.stream->writeInt32(-i));
        }
    }
    const int64_t whole = stream.getSize();
    for (int64_t size : {whole, whole - 1, int64_t(6), int64_t(2)}) {
        SCOPED_TRACE(size);
        FMemoryStream cut(stream.getBuffer(), size);
        FObjectArchive reader(&cut, false);
        PZoomLocations locations;
        EXPECT_EQ(locations.readFrom(reader), size == whole);
    }
    FMemoryStream negative;
    ASSERT_TRUE(negative.writeInt32(-5));
    negative.seek(0, FSeekMode::kSet);
    FObjectArchive reader(&negative, false);
    PZoomLocations locations;
    EXPECT_FALSE(locations.readFrom(reader));
}
