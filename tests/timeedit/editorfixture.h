// A small project for the editor windows: tracks "Keys" (parts "Intro", "Verse") and "Bass" (part
// "Line") at the top, a folder track holding "Inner A" (part "A1") and "Inner B" (part "B1"), and a
// track "Loose" (part "Lost") outside the project; edit contexts down to every part; a part editor
// unit whose viewer shows the parts' notes; a project window stand-in whose view opens editors
// for its selected parts; a desktop with a registered part editor.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/commands/maccessor.h"
#include "engine/meditcontext.h"
#include "engine/mlistnode.h"
#include "engine/mpartevent.h"
#include "engine/mpartnode.h"
#include "engine/mroot.h"
#include "engine/mtrack.h"
#include "engine/mtrackevent.h"
#include "frame/base/cmcstring.h"
#include "frame/base/fmessageids.h"
#include "frame/base/fmessenger.h"
#include "frame/graphed/actions/gaction.h"
#include "frame/gui/core/uoffscreen.h"
#include "frame/gui/core/windowtestsupport.h"
#include "timeedit/editors/meditorconstructor.h"
#include "timeedit/editors/meditunitcontroller.h"
#include "timeedit/editors/mtimeeditcontroller.h"
#include "timeviewfixture.h"

namespace editortest {

inline MTrackEvent* newTrack(const char* name)
{
    auto* node = new MListNode(name);
    auto* track = new MTrack;
    auto* event = new MTrackEvent(node, track);
    event->setName(name);
    node->release();
    track->release();
    return event;
}

// A note that a split part can copy.
class PartNote : public TestNote {
public:
    using TestNote::TestNote;
    CmObject* clone() const override { return new PartNote(getStart(), getLength(), getVerticalValue()); }
};

inline MPartEvent* newPart(MTrackEvent* track, const char* name, double start)
{
    auto* part = new MPartEvent;
    part->setStart(start);
    part->setLength(4.0);
    part->setName(name);
    auto* node = new MPartNode(name);
    part->setNode(node);
    node->release();
    for (int i = 0; i < 6; ++i)
        node->insertEvent(new PartNote(0.25 + 0.6 * i, 0.4, 60 + (i * 5) % 12));
    track->getNode()->insertEvent(part);
    return part;
}

// The project and a context for every track and part, by name.
struct Project {
    Project() : root(fAdopt(new MRoot(nullptr, "Song")))
    {
        rootContext = fAdopt<MContext>(new MEditContext(root.get()));
        MTrackEvent* keys = addTrack("Keys", root->getNode(), rootContext.get());
        addPart(keys, "Intro", 0.0);
        addPart(keys, "Verse", 4.0);
        addPart(addTrack("Bass", root->getNode(), rootContext.get()), "Line", 0.0);
        MTrackEvent* folder = addTrack("Folder", root->getNode(), rootContext.get());
        addPart(addTrack("Inner A", folder->getNode(), contexts["Folder"].get()), "A1", 2.0);
        addPart(addTrack("Inner B", folder->getNode(), contexts["Folder"].get()), "B1", 6.0);
        loose = fAdopt(newTrack("Loose"));
        contexts["Loose"] = fAdopt<MContext>(new MEditContext(rootContext.get(), loose.get()));
        addPart(loose.get(), "Lost", 1.0);
    }
    MTrackEvent* addTrack(const char* name, MDataNode* into, MContext* parent)
    {
        MTrackEvent* track = newTrack(name);
        FRef<MAccessor>::adopt(into->createAccessor(MAccessor::kWrite))->insert(track);
        contexts[name] = fAdopt<MContext>(new MEditContext(parent, track));
        return track;
    }
    void addPart(MTrackEvent* track, const char* name, double start)
    {
        parts[name] = newPart(track, name, start);
        contexts[name] = fAdopt<MContext>(new MEditContext(contexts[track->getName()].get(), parts[name]));
    }
    MContextList list(std::initializer_list<const char*> names)
    {
        MContextList out;
        for (const char* name : names)
            out.push_back(contexts[name].get());
        return out;
    }
    // Takes the part out of its track, as deleting it does.
    void remove(const char* name)
    {
        MPartEvent* part = parts[name];
        part->getParentNode()->removeEvent(part);
        removed.push_back(FRef<MPartEvent>::adopt(part)); // the node's reference, handed over
    }
    // The root tells its dependents what changed, then forgets the marks.
    void deliver()
    {
        root->changed(1);
        for (const char* track : {"Keys", "Bass", "Inner A", "Inner B"})
            static_cast<MTrackEvent*>(contexts[track]->getEvent())->getNode()->clearFlags(0xFFFF);
    }

    FRef<MRoot> root;
    FRef<MContext> rootContext;
    FRef<MTrackEvent> loose;
    std::map<std::string, FRef<MContext>> contexts;
    std::map<std::string, MPartEvent*> parts; // the tracks'
    std::vector<FRef<MPartEvent>> removed; // taken out of their tracks
};

// A part editor: one note view over the unit's contexts; titled by the parts' names.
class PartUnit : public MEditUnitController {
public:
    using MEditUnitController::MEditUnitController;
    bool getTitle(CmCString& out) override
    {
        out = "";
        appendEventNames(out);
        return true;
    }
    UView* createEventViewer(const URect& rect, int32_t left, int32_t right) override
    {
        view = new TestNoteView(URect(rect.left + left, rect.top, rect.left + right, rect.bottom), nullptr);
        for (MContext* context : getContexts())
            view->addContext(context);
        addView(view);
        return view;
    }
    UView* createLaneControlView(const URect& rect) override { return new UView(rect, "Lane Control"); }
    TestNoteView* view = nullptr; // the window's
};

inline MEditUnitController* makePartUnit(const MContextList& contexts) { return new PartUnit(contexts); }

// The project window's view: "Edit" / "Open" opens editors for the parts it has selected.
class ProjectView : public TestNoteView {
public:
    using TestNoteView::TestNoteView;
    int32_t handleMessage(FMessage& message) override
    {
        auto* action = fCast<GAction>(message.getObject("Action"));
        if (!message.isId(FMessageId::kActionExecute) || !action || action->getName().compare("Open") != 0)
            return TestNoteView::handleMessage(message);
        MContextList contexts = selected;
        MWindowList opened;
        MEditorConstructor::openEditors(contexts, opened);
        for (UWindow* window : opened)
            window->show();
        openedCount += int32_t(opened.size());
        return 1;
    }
    MContextList selected;
    int32_t openedCount = 0;
};

// A project window's controller without a window: one unit over the root context.
struct ProjectWindow {
    explicit ProjectWindow(Project& project)
    {
        controller = fAdopt(new MTimeEditController);
        auto* unit = new MEditUnitController(project.rootContext.get());
        controller->addUnit(unit);
        view = new ProjectView(URect(0, 0, 400, 200), nullptr);
        view->addContext(project.rootContext.get());
        unit->addView(view);
    }
    ~ProjectWindow()
    {
        controller->getUnit(0)->removeView(view);
        view->release();
    }
    int32_t send(const char* category, const char* name, bool query = false)
    {
        FRef<GAction> action = FRef<GAction>::adopt(new GAction(category, name));
        FRef<FMessage> message = FRef<FMessage>::adopt(new FMessage(query ? FMessageId::kActionQueryState : FMessageId::kActionExecute));
        message->setObject("Action", action.get(), false);
        return controller->handleMessage(*message);
    }
    FRef<MTimeEditController> controller;
    ProjectView* view;
};

// A desktop with the part editor registered for the test's life.
class EditorTest : public WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        ASSERT_TRUE(UOffscreen::createSharedBuffer(1024, 768));
        partEditor = fAdopt(new MTimeEditorConstructor("MPartEvent", "MEditUnitController", &makePartUnit));
        MEditorConstructor::registerConstructor(partEditor.get());
    }
    void TearDown() override
    {
        MEditorConstructor::unregisterConstructor(partEditor.get());
        FMessenger::dispatchMessages();
        WindowTest::TearDown();
        FMessenger::dispatchMessages();
        UOffscreen::deleteSharedBuffer();
    }
    // The editor window's controller.
    static MTimeEditController* editorOf(UWindow* window)
    {
        USkinDelegate* delegate = window ? window->getController() : nullptr;
        return delegate ? fCast<MTimeEditController>(delegate->getOwner()) : nullptr;
    }

    FRef<MTimeEditorConstructor> partEditor;
};

} // namespace editortest
