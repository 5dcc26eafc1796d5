// Multi-pane views (tab rows, client areas, Ctrl+Tab, removing panes, the pane that is told it is
// active), tool bars torn off and docked, and the text editor with its notepad buffer.
#include <gtest/gtest.h>

#include <string>

#include "frame/base/fcast.h"
#include "frame/base/fref.h"
#include "frame/gui/controls/upanel.h"
#include "frame/gui/core/ukeycode.h"
#include "frame/gui/skinned/umultipane.h"
#include "frame/gui/skinned/utexteditorbuffer.h"
#include "frame/gui/skinned/utexteditorwindow.h"
#include "frame/gui/skinned/utoolbar.h"
#include "frame/storage/findexedarchive.h"
#include "frame/storage/fmemorystream.h"
#include "frame/storage/fobjectarchive.h"
#include "skinnedtestsupport.h"

namespace {

// A pane that counts the "SetActivePane" messages it gets.
struct Pane : UView {
    int32_t activations = 0;
    explicit Pane(const char* name) : UView(URect(0, 0, 100, 50), name) {}
    int32_t handleMessage(FMessage& message) override
    {
        if (message.isName("SetActivePane"))
            ++activations;
        return 0;
    }
};

class Panes : public SkinnedTest {
protected:
    UMultiPane* panes(int32_t tabPosition, int32_t count)
    {
        auto* view = new UMultiPane(URect(0, 0, 300, 200), tabPosition);
        window->addView(view);
        static const char* const names[] = {"A", "BB", "Audio"};
        for (int32_t i = 0; i < count; ++i)
            view->addView(new Pane(names[i]));
        return view;
    }
    static UKeyCode key(uint8_t modifiers)
    {
        UKeyCode k;
        k.set(0, UKeyCode::kTab, modifiers);
        return k;
    }
};

std::string str(const URect& r)
{
    return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
           std::to_string(r.bottom);
}

} // namespace

TEST_F(Panes, TabRowAndClientAreaFollowTheTabSide)
{
    UMultiPane* bottom = panes(1, 3);
    EXPECT_EQ(str(bottom->getTabRow()), "6,180,288,200");
    EXPECT_EQ(str(bottom->getClientRect()), "2,2,298,178");
    UMultiPane* top = panes(0, 3);
    EXPECT_EQ(str(top->getTabRow()), "6,0,288,20");
    EXPECT_EQ(str(top->getClientRect()), "2,22,298,198");
    EXPECT_GT(top->getTabWidth(), 18);

    // A click on the third tab shows the third pane; unnamed panes give no tabs to click.
    const int32_t third = 6 + 2 * top->getTabWidth() + 1;
    EXPECT_TRUE(top->onFrameMouseDown(UPoint(third, 5)));
    EXPECT_EQ(top->getActivePane(), 2);
    auto* unnamed = new UMultiPane(URect(0, 0, 300, 200), 0);
    window->addView(unnamed);
    unnamed->addView(new Pane(""));
    EXPECT_EQ(unnamed->getTabWidth(), 0);
    EXPECT_FALSE(unnamed->onFrameMouseDown(UPoint(7, 5)));
}

TEST_F(Panes, CtrlTabCyclesAndEachShownPaneIsTold)
{
    UMultiPane* view = panes(0, 3);
    auto* first = static_cast<Pane*>(view->getPane(0));
    EXPECT_EQ(view->getActivePane(), 0);
    EXPECT_EQ(first->activations, 1);
    std::vector<int32_t> seen;
    for (uint8_t modifiers : {UKeyCode::kCtrl, UKeyCode::kCtrl, UKeyCode::kCtrl,
                              uint8_t(UKeyCode::kCtrl | UKeyCode::kShift)}) {
        EXPECT_TRUE(view->onKeyDown(key(modifiers)));
        seen.push_back(view->getActivePane());
        EXPECT_EQ(view->getViewCount(), 1);
        EXPECT_EQ(view->getFirstView(), view->getPane(view->getActivePane()));
    }
    EXPECT_EQ(seen, (std::vector<int32_t>{1, 2, 0, 2}));
    EXPECT_EQ(first->activations, 2);
    EXPECT_EQ(static_cast<Pane*>(view->getPane(2))->activations, 2);

    // Removing a pane that is not shown keeps the shown one.
    UView* second = view->getPane(1);
    EXPECT_FALSE(view->removeView(second));
    second->release();
    EXPECT_EQ(view->getPaneCount(), 2);
    EXPECT_EQ(view->getActivePane(), 2);

    auto* empty = new UMultiPane(URect(0, 0, 100, 100), 0);
    window->addView(empty);
    EXPECT_TRUE(empty->onKeyDown(key(UKeyCode::kCtrl)));
    EXPECT_EQ(empty->getActivePane(), -1);
}

TEST_F(Panes, ToolBarTearsOffIntoAPanelAndDocksBack)
{
    auto* bar = new UToolBar(URect(10, 10, 210, 40), "Tools");
    window->addView(bar);
    UPanel* panel = bar->tearOff(UPoint(500, 300));
    ASSERT_NE(panel, nullptr);
    EXPECT_STREQ(panel->getName(), "Tools");
    EXPECT_EQ(bar->getParent(), panel);
    EXPECT_EQ(str(bar->getSize()), "0,0,200,30");
    EXPECT_EQ(panel->getStyle() & 0x30, 0x30);
    EXPECT_EQ(bar->tearOff(UPoint(0, 0)), nullptr);
    EXPECT_EQ(bar->getParent(), panel);

    ASSERT_TRUE(bar->dock(window, URect(10, 10, 210, 40)));
    EXPECT_EQ(bar->getParent(), window);
    EXPECT_EQ(bar->getFloatingPanel(), nullptr);
    EXPECT_FALSE(bar->dock(window, URect(0, 0, 10, 10)));

    auto* unnamed = new UToolBar(URect(0, 0, 50, 20), nullptr);
    UPanel* untitled = unnamed->tearOff(UPoint(10, 10));
    ASSERT_NE(untitled, nullptr);
    EXPECT_STREQ(untitled->getName() ? untitled->getName() : "", "");
    untitled->close();
}

namespace {

// The stored form: the buffer's record, the caret and two reserved words.
std::string record(const std::string& text, int32_t caret, int32_t reserved1, int32_t reserved2)
{
    std::string out;
    auto put = [&](int32_t v) { out.append(reinterpret_cast<const char*>(&v), 4); };
    put(static_cast<int32_t>(text.size() + 1));
    put(static_cast<int32_t>(text.size() + 1));
    out += text;
    out.push_back('\0');
    put(caret);
    put(reserved1);
    put(reserved2);
    return out;
}

std::string write(UTextEditorBuffer& buffer)
{
    FMemoryStream stream;
    {
        FObjectArchive out(&stream, true);
        EXPECT_TRUE(buffer.writeTo(out));
    }
    return std::string(reinterpret_cast<const char*>(stream.getBuffer()), static_cast<size_t>(stream.getSize()));
}

// The object written by an archive of that kind and read back by its class name once the reading
// archive has ended.
template <class Archive>
CmObject* readBack(CmObject& object)
{
    FMemoryStream stream;
    {
        Archive out(&stream, true);
        EXPECT_TRUE(out.writeObject(&object, true));
    }
    stream.rewind();
    Archive in(&stream, false);
    return in.readObject(object.getClassName(), true);
}

} // namespace

TEST_F(Panes, NotepadBufferStoresTextCaretAndZeroedReservedWords)
{
    const std::string stored = record("Intro four bars", 17, 5, 9);
    FMemoryStream stream(stored.data(), int64_t(stored.size()));
    FObjectArchive in(&stream, false);
    UTextEditorBuffer buffer;
    ASSERT_TRUE(buffer.readFrom(in));
    EXPECT_EQ(buffer.getText(), "Intro four bars");
    EXPECT_EQ(buffer.getCaret(), 17);
    EXPECT_EQ(write(buffer), record("Intro four bars", 17, 0, 0));

    // A record cut short changes nothing.
    const std::string cut = stored.substr(0, stored.size() - 2);
    FMemoryStream shortStream(cut.data(), int64_t(cut.size()));
    FObjectArchive shortIn(&shortStream, false);
    UTextEditorBuffer other;
    other.setText("kept");
    EXPECT_FALSE(other.readFrom(shortIn));
    EXPECT_EQ(other.getText(), "kept");
}

TEST_F(Panes, NotepadBufferReadByClassNameLivesUntilItsReaderLetsGo)
{
    // Made by its class name, as either archive makes it from a file: the reader holds the one
    // reference, the archive only a reference of its own until it ends.
    UTextEditorBuffer stored;
    stored.setText("Bridge");
    stored.setCaret(3);
    for (CmObject* object : {readBack<FIndexedArchive>(stored), readBack<FObjectArchive>(stored)}) {
        auto* buffer = fCast<UTextEditorBuffer>(object);
        ASSERT_NE(buffer, nullptr);
        EXPECT_EQ(buffer->getRetainCount(), 1);
        EXPECT_EQ(buffer->getText(), "Bridge");
        EXPECT_EQ(buffer->getCaret(), 3);
        buffer->release();
    }
}

TEST_F(Panes, NotepadWindowEditsTheBufferAndIsFoundAgain)
{
    FRef<UTextEditorBuffer> buffer = FRef<UTextEditorBuffer>::adopt(new UTextEditorBuffer);
    buffer->setText("Verse");
    buffer->setCaret(5);
    UTextEditorWindow* notepad = UTextEditorWindow::openNotepad(buffer.get());
    ASSERT_NE(notepad, nullptr);
    UTextEditorView* editor = notepad->getEditor();
    ASSERT_NE(editor, nullptr);
    ASSERT_TRUE(editor->hasControl());
    EXPECT_EQ(editor->getCaret(), 5);
    // Keys come with their unshifted character and the modifiers held: Shift types capitals.
    const std::vector<std::pair<char, uint8_t>> keys{{' ', 0}, {'t', 0}, {'w', 0}, {'o', 0}, {' ', 0},
                                                     {'y', UKeyCode::kShift}, {'1', UKeyCode::kShift}};
    for (const auto& [c, modifiers] : keys) {
        UKeyCode typed;
        typed.set(static_cast<uint8_t>(c), 0, modifiers);
        EXPECT_TRUE(editor->onKeyDown(typed));
    }
    // Written while the window is open: the text as typed.
    EXPECT_EQ(write(*buffer), record("Verse two Y!", 12, 0, 0));
    EXPECT_EQ(UTextEditorWindow::openNotepad(buffer.get()), notepad);

    editor->setCaret(5);
    EXPECT_EQ(editor->getCaret(), 5);
    CmBuffer empty;
    editor->setText("");
    editor->getText(empty);
    EXPECT_EQ(empty.getLength(), 0u);
    editor->setText("Chorus");
    notepad->close();
    settle();
    EXPECT_EQ(buffer->getText(), "Chorus");
    EXPECT_EQ(buffer->getView(), nullptr);
}
