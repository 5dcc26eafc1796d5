// The project of the edit command tests.
#include "editprojectfixture.h"

#include "frame/base/fclass.h"
#include "frame/base/fmessage.h"
#include "frame/base/fmessageids.h"
#include "frame/graphed/actions/gactionprocessor.h"
#include "frame/gui/core/upoint.h"
#include "frame/storage/fmemorystream.h"
#include "frame/storage/fobjectarchive.h"
#include "frame/storage/fstream.h"

OX_REGISTER_CLASS(KeyNote, 0)
OX_REGISTER_CLASS(ScriptedViewer, 0)

bool KeyNote::writeTo(FArchive& archive)
{
    return NoteEvent::writeTo(archive) && archive.stream->writeInt32(getVerticalValue()) &&
           archive.stream->writeInt32(getPriority());
}

bool KeyNote::readFrom(FArchive& archive)
{
    int32_t value = 0;
    int32_t priority = 0;
    if (!NoteEvent::readFrom(archive) || !archive.stream->readInt32(&value) || !archive.stream->readInt32(&priority))
        return false;
    setVerticalValue(value);
    setPriority(priority);
    return true;
}

EditProjectFixture::EditProjectFixture()
    : root(fAdopt(new MRoot(nullptr, "Song"))),
      scale(fAdopt(new PTimeScale(TTimeDomain::seconds(), 0.0, 100.0, 1.0)))
{
    root->setLength(300.0);
    auto* top = new MListNode("Song");
    root->setNode(top);
    top->release();
    for (int32_t i = 0; i < 2; ++i) {
        lanes[i] = fAdopt(new MListNode(i == 0 ? "Keys" : "Bass"));
        contexts[i] = fAdopt(new MContext(root.get(), lanes[i].get()));
        viewers[i] = new ScriptedViewer(URect(0, 0, 800, 400), contexts[i].get());
        viewers[i]->setTimeScale(scale.get());
    }
}

EditProjectFixture::~EditProjectFixture()
{
    for (ScriptedViewer* viewer : viewers)
        viewer->release();
}

std::vector<NoteEvent*> EditProjectFixture::fill(int32_t lane, std::initializer_list<NoteEvent*> notes)
{
    return fillNode(*lanes[lane], notes);
}

int32_t EditProjectFixture::perform(MEventViewer& viewer, const char* name, bool query)
{
    FRef<GAction> action = fAdopt(new GAction("Edit", name));
    FMessage message(query ? FMessageId::kActionQueryState : FMessageId::kActionExecute);
    message.setObject("Action", action.get(), false);
    return viewer.handleMessage(message);
}

int32_t EditProjectFixture::drag(MEventViewer& viewer, const char* name, UPoint from, UPoint to, bool light)
{
    FRef<GAction> action = fAdopt(new GAction("Edit", name));
    action->addObject("Origin", new UPoint(from), true);
    action->addObject("Destination", new UPoint(to), true);
    if (light)
        action->setInt("LightCopy", 1);
    FMessage message(FMessageId::kActionExecute);
    message.setObject("Action", action.get(), false);
    return viewer.handleMessage(message);
}

std::string EditProjectFixture::savedForm()
{
    // Both lanes, as a project file holds their events.
    FMemoryStream stream;
    {
        FObjectArchive writer(&stream, true);
        for (auto& lane : lanes)
            if (!writer.writeObject(lane.get(), true))
                return "write failed";
    }
    return std::string(stream.getBuffer(), size_t(stream.getSize()));
}

int32_t EditProjectFixture::undoSteps() { return root->getActionProcessor()->getUndoStack().getCount(); }

std::string EditProjectFixture::lastTitle()
{
    GAction* action = root->getActionProcessor()->getUndoAction();
    return action && action->getTitle().getText() ? action->getTitle().getText() : "";
}

void EditProjectFixture::undo() { root->getActionProcessor()->undo(); }

void EditProjectFixture::redo() { root->getActionProcessor()->redo(); }
