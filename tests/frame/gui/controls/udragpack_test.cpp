// Drag packages: the file list and text another program offers (with addresses that must not turn
// into paths), and drags inside the program that move, or with the copy keys copy, items from one
// view to another, the pointer scripted step by step over a headless window.
#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "frame/base/cmstring.h"
#include "frame/base/fmessage.h"
#include "frame/base/fref.h"
#include "frame/graphed/actions/gaction.h"
#include "frame/graphed/actions/gactionprocessor.h"
#include "frame/gui/core/ubitmap.h"
#include "frame/gui/core/uctrler.h"
#include "frame/gui/core/udragpack.h"
#include "frame/gui/core/umessagequeue.h"
#include "frame/gui/core/uoffscreen.h"
#include "frame/gui/core/windowtestsupport.h"
#include "frame/storage/fnpath.h"
#include "platform/draw/drawsurface.h"

namespace {

std::string pathText(CmObject* object)
{
    return object ? std::string(static_cast<FNPath*>(object)->fullPath().getText()) : std::string("(null)");
}

// A box of named items: it starts drags of its items and takes drops of other boxes' items.
struct ItemBox : UView {
    std::vector<std::string> items;
    bool accepts = true;
    std::vector<std::string> log;
    ItemBox(const URect& frame, const char* name, std::vector<std::string> start) : UView(frame, name), items(std::move(start)) {}
    bool onDragEnter(UDragPack*, const UPoint&) override
    {
        log.push_back("enter");
        return accepts;
    }
    bool onDragOver(const UPoint&, UDragPack*) override { return accepts; }
    bool onDragLeave(UDragPack*, const UPoint&) override
    {
        log.push_back("leave");
        return true;
    }
    bool onDrop(const UPoint&, UDragPack* pack) override
    {
        for (int32_t i = 0; i < pack->countItems(); ++i)
            if (auto* text = static_cast<CmString*>(pack->getObject(i, "CmString")))
                items.emplace_back(text->getText());
        log.push_back("drop");
        return true;
    }
};

// Ctrl copies, as lists on this desktop expect.
struct CtrlCopies : UDragKeyPolicy {
    bool wantsCopy(int32_t modifiers) override { return (modifiers & 4) != 0; }
    bool wantsConstraint(int32_t) override { return false; }
};

struct DragPackHeldKeys : UMessageQueue {
    int32_t modifiers = 0;
    DragPackHeldKeys() : UMessageQueue([] { return int64_t(0); }) {}
    int32_t getModifiersNow() const override { return modifiers; }
};

struct DragPackPointerScript : CmObject {
    UController& controller;
    std::deque<UPoint> path;
    explicit DragPackPointerScript(UController& c) : controller(c) { controller.addIdleListener(this); }
    ~DragPackPointerScript() override { controller.removeIdleListener(this); }
    int32_t handleMessage(FMessage& message) override
    {
        if (message.getId() != 1000)
            return 0;
        if (path.empty()) {
            controller.setMouseState(controller.getMousePosition(), 0);
        } else {
            controller.setMouseState(path.front(), 1);
            path.pop_front();
        }
        return 0;
    }
};

// Two lists of names kept by a model that changes only through undoable actions.
struct ItemModel : CmObject {
    std::vector<std::string> lists[2];
    int32_t handleMessage(FMessage& message) override
    {
        auto* action = static_cast<GAction*>(message.getObject("Action"));
        if (!action || (message.getId() != kActionDo && message.getId() != kActionUndo))
            return 0; // nothing else, and no uniting with the previous step
        const int32_t from = action->getInt("From"), to = action->getInt("To");
        const bool copy = action->getInt("Copy") != 0;
        auto* name = static_cast<CmString*>(action->getObject("Name"));
        if (!name)
            return 0;
        if (message.getId() == kActionDo) {
            lists[to].emplace_back(name->getText());
            if (!copy)
                std::erase(lists[from], std::string(name->getText()));
            action->setReversible(true);
        } else if (message.getId() == kActionUndo) {
            lists[to].pop_back();
            if (!copy)
                lists[from].emplace_back(name->getText());
        }
        return 1;
    }
};

// A view of one of the model's lists: a drop becomes one action on the model.
struct ModelBox : UView {
    ItemModel& model;
    GActionProcessor& history;
    int32_t list;
    ModelBox(const URect& frame, ItemModel& m, GActionProcessor& h, int32_t index)
        : UView(frame, "model box"), model(m), history(h), list(index)
    {
    }
    bool onDragEnter(UDragPack*, const UPoint&) override { return true; }
    bool onDragOver(const UPoint&, UDragPack*) override { return true; }
    bool onDrop(const UPoint&, UDragPack* pack) override
    {
        auto* name = static_cast<CmString*>(pack->getObject(0, "CmString"));
        UView* source = pack->isSource(this) ? this : nullptr;
        if (!name || source)
            return false;
        FRef<GAction> action = FRef<GAction>::adopt(new GAction("Edit", "Move Items"));
        action->setTarget(&model);
        FRef<CmString> copy = FRef<CmString>::adopt(new CmString(name->getText()));
        action->addObject("Name", copy.get(), true); // the action takes a reference of its own
        action->addInt("From", 1 - list);
        action->addInt("To", list);
        action->addInt("Copy", pack->wantsCopy(UController::get()->getModifiers()) ? 1 : 0);
        history.perform(action.get());
        return true;
    }
};

class Dragging : public WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        controller.setMessageSource(&keys);
        ASSERT_TRUE(UOffscreen::createSharedBuffer(400, 300));
        window = open(URect(0, 0, 300, 200), "doc");
        window->setDeferDrawing(false);
        left = new ItemBox(URect(0, 0, 100, 100), "left", {"kick", "snare"});
        right = new ItemBox(URect(150, 0, 250, 100), "right", {});
        window->addView(left);
        window->addView(right);
    }
    void TearDown() override
    {
        WindowTest::TearDown();
        UOffscreen::deleteSharedBuffer();
        controller.setMessageSource(nullptr);
    }
    UPoint screenOf(UView* view, int32_t x, int32_t y)
    {
        UPoint p(x, y);
        return view->localToScreen(p);
    }
    // Drags the left box's first item to the right box; the result of the drag.
    int32_t dragFirstItem(int32_t modifiers)
    {
        controller.setLastClickPosition(screenOf(left, 10, 10));
        controller.setMouseState(screenOf(left, 10, 10), 1);
        UDragPack pack(new CmString(left->items.front().c_str()), left, UDragPack::kCopyInSource);
        pack.setKeyPolicy(new CtrlCopies);
        DragPackPointerScript script(controller);
        script.path = {screenOf(left, 30, 10), screenOf(right, 10, 10), screenOf(right, 20, 20)};
        keys.modifiers = modifiers;
        const int32_t result = pack.doDragDrop();
        keys.modifiers = 0;
        if (result == UDragPack::kMoved)
            left->items.erase(left->items.begin());
        return result;
    }

    DragPackHeldKeys keys;
    UController controller;
    UDocWindow* window = nullptr;
    ItemBox* left = nullptr;
    ItemBox* right = nullptr;
};

} // namespace

TEST(DropOffers, FileListsBecomePathsAndOnlyLocalFileAddressesCount)
{
    const auto folder = std::filesystem::temp_directory_path() / "oxbeam-drop-test";
    std::filesystem::create_directories(folder / "sub dir");
    std::ofstream(folder / "take.wav") << "x";
    UDropOffer offer;
    offer.uris = {"file://" + (folder / "take.wav").string(), "file://localhost" + (folder / "sub%20dir").string(),
                  "http://example.invalid/a.wav", "file://other.host/etc/passwd", "file:///tmp/a%00b",
                  "file:relative/path", "file:///tmp/bad%2"};
    FRef<UDragPack> pack = FRef<UDragPack>::adopt(new UDragPack(offer));
    EXPECT_TRUE(pack->isIncoming());
    EXPECT_EQ(pack->countItems(), 7);
    FRef<CmObject> first = FRef<CmObject>::adopt(pack->getData(UDragPack::kPathData, 0, nullptr));
    EXPECT_EQ(pathText(first.get()), (folder / "take.wav").string());
    FRef<CmObject> second = FRef<CmObject>::adopt(pack->getData(UDragPack::kPathData, 1, "FNPath"));
    ASSERT_TRUE(second);
    EXPECT_EQ(pathText(second.get()), (folder / "sub dir").string());
    EXPECT_EQ(static_cast<FNPath*>(second.get())->getKind(), FNPath::kFolder);
    for (int32_t i = 2; i < 7; ++i)
        EXPECT_EQ(pack->getData(UDragPack::kPathData, i, nullptr), nullptr) << offer.uris[static_cast<size_t>(i)];
    EXPECT_EQ(pack->getData(UDragPack::kPathData, 7, nullptr), nullptr);
    EXPECT_TRUE(pack->canGetData(UDragPack::kFileTypeData, 0, "wav", nullptr));
    EXPECT_FALSE(pack->canGetData(UDragPack::kObjectData, 0, nullptr, "CmString"));
    std::filesystem::remove_all(folder);
}

TEST(DropOffers, TextArrivesAsAStringAndNotAsAPath)
{
    UDropOffer offer;
    offer.text = "Verse 2";
    offer.hasText = true;
    FRef<UDragPack> pack = FRef<UDragPack>::adopt(new UDragPack(offer));
    EXPECT_EQ(pack->countItems(), 1);
    EXPECT_TRUE(pack->canGetData(UDragPack::kObjectData, 0, nullptr, "CmString"));
    auto* text = static_cast<CmString*>(pack->getObject(0, "CmString"));
    ASSERT_TRUE(text);
    EXPECT_STREQ(text->getText(), "Verse 2");
    EXPECT_EQ(pack->getData(UDragPack::kPathData, 0, "FPath"), nullptr);
    EXPECT_EQ(pack->getData(UDragPack::kObjectData, 0, "FNPath"), nullptr);
}

TEST(DropOffers, CopyingInTheSourceNeedsTheConstructorFlag)
{
    UDragPack plain(nullptr, nullptr, 0);
    EXPECT_FALSE(plain.wantsCopy(2));
    UDragPack copying(nullptr, nullptr, UDragPack::kCopyInSource);
    EXPECT_TRUE(copying.wantsCopy(2));
    EXPECT_FALSE(copying.wantsCopy(4));
}

TEST_F(Dragging, ADragMovesItemsAndCopiesWithCtrl)
{
    EXPECT_EQ(dragFirstItem(0), UDragPack::kCopied); // another view: a copy, as the target took it
    EXPECT_EQ(right->items, std::vector<std::string>{"kick"});
    EXPECT_EQ(left->log, (std::vector<std::string>{"enter", "leave"}));
    EXPECT_EQ(UDragPack::getCurrent(), nullptr);

    right->accepts = false;
    EXPECT_EQ(dragFirstItem(0), UDragPack::kNotDropped);
    EXPECT_EQ(right->items.size(), 1u);
}

TEST_F(Dragging, InsideItsSourceAViewMovesOrWithCtrlCopies)
{
    auto dragWithin = [&](int32_t modifiers) {
        controller.setLastClickPosition(screenOf(left, 10, 10));
        controller.setMouseState(screenOf(left, 10, 10), 1);
        UDragPack pack(new CmString("kick"), left, UDragPack::kCopyInSource);
        pack.setKeyPolicy(new CtrlCopies);
        DragPackPointerScript script(controller);
        script.path = {screenOf(left, 30, 40), screenOf(left, 50, 60)};
        keys.modifiers = modifiers;
        const int32_t result = pack.doDragDrop();
        keys.modifiers = 0;
        return result;
    };
    EXPECT_EQ(dragWithin(0), UDragPack::kMoved);
    EXPECT_EQ(dragWithin(4), UDragPack::kCopied);
}

TEST_F(Dragging, ADropOnAModelIsOneUndoStep)
{
    ItemModel model;
    model.lists[0] = {"kick", "snare"};
    FRef<GActionProcessor> history = FRef<GActionProcessor>::adopt(new GActionProcessor);
    auto* from = new ModelBox(URect(0, 110, 100, 190), model, *history, 0);
    auto* to = new ModelBox(URect(150, 110, 250, 190), model, *history, 1);
    window->addView(from);
    window->addView(to);
    auto drag = [&](int32_t modifiers) {
        controller.setLastClickPosition(screenOf(from, 10, 10));
        controller.setMouseState(screenOf(from, 10, 10), 1);
        UDragPack pack(new CmString(model.lists[0].front().c_str()), from, UDragPack::kCopyInSource);
        pack.setKeyPolicy(new CtrlCopies);
        DragPackPointerScript script(controller);
        script.path = {screenOf(from, 30, 10), screenOf(to, 10, 10), screenOf(to, 20, 20)};
        keys.modifiers = modifiers;
        pack.doDragDrop();
        keys.modifiers = 0;
    };
    drag(0); // moved
    EXPECT_EQ(model.lists[0], std::vector<std::string>{"snare"});
    EXPECT_EQ(model.lists[1], std::vector<std::string>{"kick"});
    drag(4); // Ctrl: copied
    EXPECT_EQ(model.lists[0], std::vector<std::string>{"snare"});
    EXPECT_EQ(model.lists[1], (std::vector<std::string>{"kick", "snare"}));
    history->undo(); // the copy goes in one step
    EXPECT_EQ(model.lists[1], std::vector<std::string>{"kick"});
    history->undo(); // and the move
    EXPECT_EQ(model.lists[0], (std::vector<std::string>{"snare", "kick"}));
    EXPECT_TRUE(model.lists[1].empty());
}

TEST_F(Dragging, TheDefaultFrameStandsAtThePointerAndLeavesNoTrace)
{
    window->paint(true);
    auto edge = [this] {
        std::vector<uint32_t> column;
        for (int32_t y = 40; y < 70; ++y)
            column.push_back(window->getPixels()->getHandle()->getPixel(190, y) & 0xFFFFFF);
        return column;
    };
    const std::vector<uint32_t> before = edge();
    controller.setLastClickPosition(screenOf(left, 10, 10));
    controller.setMouseState(screenOf(left, 10, 10), 1);
    UDragPack pack(new CmString("kick"), left, 0);
    pack.setFeedbackRect(URect(0, 0, 40, 30)); // grabbed 10 pixels in from its corner
    pack.enterWindow(window);
    controller.setMouseState(screenOf(right, 50, 50), 1);
    pack.dragOver(screenOf(right, 50, 50));
    pack.showFeedback();
    EXPECT_TRUE(pack.isFeedbackShown());
    const URect frame = pack.getDefaultFrame();
    EXPECT_TRUE(frame.isEqual(URect(screenOf(right, 40, 40), 40, 30))) << frame.left << "," << frame.top << " " << frame.getWidth();
    EXPECT_NE(edge(), before);
    pack.dragLeave(); // leaving hides it: drawn again, the pixels come back
    EXPECT_FALSE(pack.isFeedbackShown());
    EXPECT_TRUE(pack.getDefaultFrame().isEmpty());
    EXPECT_EQ(edge(), before);
}
