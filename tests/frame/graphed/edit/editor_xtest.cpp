// The rectangle editor and the "Tool Modifiers" page on a real X server (Xvfb): gestures select,
// move, duplicate, size and draw, and the windows are written as PNG screenshots, one of them while
// a rubber band is being drawn.
#include <gtest/gtest.h>

#include <filesystem>

#include "frame/graphed/app/geditmodifierpage.h"
#include "frame/graphed/edit/geditmodifiers.h"
#include "frame/gui/core/udocwindow.h"
#include "platform/draw/drawsurface.h"
#include "rectedit.h"
#include "support/x11frametest.h"

namespace {

// The server's pointer is not moved by the script: the keys and buttons come from the script.
struct ScriptedLayerQueue : ULayerQueue {
    UController& controller;
    int32_t modifiers = 0;
    ScriptedLayerQueue(platform::WindowSystem& system, UController& c)
        : ULayerQueue(system, [&c] { return c.now(); }), controller(c)
    {
    }
    int32_t getModifiersNow() const override { return modifiers; }
    int32_t getMouseButtonsNow() const override { return controller.getMouseButtons(); }
    UPoint getMousePositionNow() const override { return controller.getMousePosition(); }
};

class EditorOnX11 : public xtest::X11FrameTest {
protected:
    EditorOnX11() : X11FrameTest("Edit X11 Tests", "OxbeamXEdit") {}
    void SetUp() override
    {
        X11FrameTest::SetUp();
        if (!system)
            return;
        queue = std::make_unique<ScriptedLayerQueue>(*system, controller);
        controller.setMessageSource(queue.get());
    }
    int32_t& keys() { return static_cast<ScriptedLayerQueue*>(queue.get())->modifiers; }
};

TEST_F(EditorOnX11, GesturesEditTheRectanglesAndTheBandIsDrawn)
{
    ASSERT_TRUE(frame.create(*system, UDesktop::getScreenBounds()));
    ASSERT_TRUE(frame.show());
    GEditModifierPool::getGlobal().removeAll();
    GSelectTool::registerDragModifiers(2, 3, 4);
    GSelectTool::addModifier("Slip Event", 6);

    auto* editor = new rectedit::Editor;
    editor->model->add(URect(20, 20, 90, 60));
    editor->model->add(URect(130, 30, 200, 80));
    editor->model->add(URect(60, 110, 150, 150));
    UDocWindow* window = editor->createWindow(URect(20, 20, 440, 360), UWindow::kResizable);
    window->show();
    run(200);
    rectedit::Viewer* viewer = editor->unit->viewer;
    GToolGroup* group = editor->unit->group;
    group->selectAt(0);
    auto drag = [&](UPoint from, std::vector<UPoint> through, int32_t held = 0, std::function<void()> atEnd = nullptr) {
        return rectedit::gesture(controller, keys(), viewer, from, through, held, std::move(atEnd));
    };
    drag(UPoint(30, 30), {UPoint(50, 40), UPoint(70, 50)});             // move the first
    drag(UPoint(140, 40), {UPoint(170, 60), UPoint(200, 120)}, 2);      // duplicate the second
    group->selectAt(2);
    drag(UPoint(20, 170), {UPoint(200, 160), UPoint(380, 150)});        // a line
    group->selectAt(3);
    drag(UPoint(280, 20), {UPoint(320, 60), UPoint(360, 90)});          // a new rectangle
    group->selectAt(1);
    drag(UPoint(145, 130), {UPoint(170, 130), UPoint(190, 131)});       // size the third
    EXPECT_EQ(editor->history().getUndoStack().getCount(), 5);
    EXPECT_EQ(editor->model->shown.size(), 5u);
    EXPECT_EQ(editor->model->lines.size(), 1u);

    // The "Tool Modifiers" page in a window of its own, beside the editor.
    GEditModifierPreference preference;
    auto* page = new UDocWindow(URect(470, 20, 840, 320), UWindow::kResizable, "Tool Modifiers");
    page->addView(preference.createView(URect(0, 0, 370, 300)));
    page->show();

    // A rubber band from empty space, photographed before the button goes up.
    group->selectAt(0);
    bool shot = false;
    drag(UPoint(10, 90), {UPoint(140, 140), UPoint(280, 180)}, 0, [&] {
        run(100);
        shot = shoot("rect-editor-band.png");
    });
    EXPECT_TRUE(shot);
    EXPECT_EQ(viewer->getSelection()->getCount(), 2);
    run(200);
    EXPECT_TRUE(shoot("rect-editor.png"));
    EXPECT_TRUE(childrenDrawn(*page));
    page->close();
    editor->release();
}

} // namespace
