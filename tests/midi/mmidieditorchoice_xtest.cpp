// The "Default Edit Action" preference on a real X server (Xvfb): the page "Event Display" / "MIDI"
// of the preferences dialog with the option menu of the registered MIDI editors, on the current
// one, written as a PNG for a person to look at.
#include <gtest/gtest.h>

#include <string>

#include "frame/base/fclass.h"
#include "frame/base/fcast.h"
#include "frame/graphed/app/gpreferenceeditor.h"
#include "frame/gui/skinned/uoptionmenu.h"
#include "frame/values/ustringvalue.h"
#include "midi/ui/gmidieditorpreference.h"
#include "midi/ui/mmidieditorconstructor.h"
#include "platform/draw/drawsurface.h"
#include "support/x11frametest.h"
#include "support/xpixels.h"

namespace {

class ChoiceEditor : public MEventEditorConstructor {
    OX_CLASS(ChoiceEditor, MEventEditorConstructor)
public:
    ChoiceEditor() : MEventEditorConstructor("MMidiPartEvent", "") {}
    bool createEditor(const MContextList&, MWindowList&) override { return false; }
};

class MidiEditorChoiceOnX11 : public xtest::X11FrameTest {
protected:
    MidiEditorChoiceOnX11() : X11FrameTest("MIDI Editor Choice X11 Tests", "OxbeamXMidiEditors") {}
};

UOptionMenu* findOptionMenu(UView* view)
{
    if (!view)
        return nullptr;
    if (auto* menu = fCast<UOptionMenu>(view))
        return menu;
    for (UView* child = view->getFirstView(); child; child = view->getNextView(child))
        if (UOptionMenu* found = findOptionMenu(child))
            return found;
    return nullptr;
}

} // namespace

OX_REGISTER_CLASS(ChoiceEditor, 0)

TEST_F(MidiEditorChoiceOnX11, ThePreferencePageShowsTheCurrentEditor)
{
    ASSERT_TRUE(frame.create(*system, UDesktop::getScreenBounds()));
    ASSERT_TRUE(frame.show());
    MMidiEditorContructor::reset();
    GPreferenceManager::create();
    FRef<ChoiceEditor> editors[3];
    const char* names[] = {"Open Key Editor", "Open List Editor", "Open Scores"};
    for (int i = 0; i < 3; ++i) {
        editors[i] = FRef<ChoiceEditor>::adopt(new ChoiceEditor);
        (void)MMidiEditorContructor::registerMidiEditor(editors[i].get(), names[i], i == 0);
    }
    ASSERT_TRUE(MMidiEditorContructor::get()->setCurrentIndex(2));

    GPreferenceManager& manager = *GPreferenceManager::get();
    int32_t page = -1;
    const auto entries = manager.countableEntries();
    for (size_t i = 0; i < entries.size(); ++i)
        if (GPreferenceManager::pathText(entries[i]) == "Event Display-MIDI")
            page = int32_t(i);
    ASSERT_GE(page, 0);
    auto* dialog = new GPreferenceEditor(manager, page);
    EXPECT_STREQ(dialog->getTitleText(), "Event Display-MIDI");
    dialog->show();
    run(400);
    UOptionMenu* menu = findOptionMenu(dialog->getPageView());
    ASSERT_NE(menu, nullptr);
    auto* choice = static_cast<GMidiEditorPreference*>(manager.find("MIDI", "Default Editor"))->getChoice();
    ASSERT_NE(choice, nullptr);
    EXPECT_EQ(choice->getValue(), 2);
    EXPECT_TRUE(xtest::showsDrawing(*system, *menu, 3));
    auto shot = system->readPixels(dialog->getLayerWindow());
    ASSERT_TRUE(shot);
    EXPECT_TRUE(shot->writePng((xtest::outputFolder() / "midi-default-editor.png").c_str()));
    dialog->close();
    dialog->release();
    GPreferenceManager::destroy();
    MMidiEditorContructor::reset();
}
