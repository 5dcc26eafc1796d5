// The command tests' project and its picture.
#include "editmodel.h"

#include <cstdio>

#include "engine/commands/maccessor.h"
#include "frame/base/fclass.h"
#include "frame/base/fdependencies.h"
#include "frame/graphed/actions/gactionprocessor.h"

OX_REGISTER_CLASS(EditEvent, 0)

int EditEvent::alive = 0;

EditEvent::EditEvent(double start, double length, const char* name) : start_(start), length_(length)
{
    ++alive;
    if (name) {
        node_ = new MListNode(name);
        node_->addUser(this);
    }
}

EditEvent::EditEvent(const EditEvent& other)
    : MEvent(other), start_(other.start_), length_(other.length_), offset_(other.offset_),
      priority_(other.priority_), vertical_(other.vertical_)
{
    ++alive;
    if (other.node_) {
        node_ = new MListNode(other.node_->getName().getText());
        node_->addUser(this);
    }
}

EditEvent::~EditEvent()
{
    --alive;
    if (node_) {
        node_->removeUser(this);
        node_->release();
    }
}

EditModel::EditModel() : root(new MRoot), laneA(new MListNode("A")), laneB(new MListNode("B"))
{
    root->setNode(laneA);
    root->setFlag(MEvent::kOthersLocked, false); // as after its first activation
    laneA->release();
    laneB->setRoot(root);
    for (double start : {0.0, 2.0, 4.0, 6.0}) {
        EditEvent* event = make(start, 1.0, start == 0.0 ? "first" : nullptr);
        laneA->insertEvent(event);
        events.push_back(event);
    }
}

EditModel::~EditModel()
{
    laneB->release();
    root->release();
    FDependencies::flushDeferred();
}

EditEvent* EditModel::make(double start, double length, const char* name)
{
    return new EditEvent(start, length, name);
}

std::string EditModel::picture() const
{
    std::string out;
    for (MListNode* lane : {laneA, laneB}) {
        out += lane->getName().getText();
        out += ":";
        MAccessor* accessor = lane->createAccessor(MAccessor::kRead);
        accessor->toFirst();
        while (MEvent* event = accessor->getNext()) {
            char line[256];
            const auto& attributes = event->getAttributes();
            const FIntIDAttribute* index = attributes.find(mFourCC("Farb"));
            const FIntIDAttribute* rgb = attributes.find(mFourCC("Colr"));
            std::snprintf(line, sizeof line, " [%p %g+%g o%g p%d v%d f%x c%lld/%lld %s]", static_cast<void*>(event),
                          event->getStart(), event->getLength(), event->getOffset(), event->getPriority(),
                          event->getVerticalValue(), event->getFlags(), index ? (long long)index->getInt64() : -1LL,
                          rgb ? (long long)rgb->getInt64() : -1LL, event->getName() ? event->getName() : "");
            out += line;
        }
        accessor->release();
        out += "\n";
    }
    return out;
}

int32_t EditModel::undoCount() const { return root->getActionProcessor()->getUndoStack().getCount(); }
void EditModel::undo() { root->getActionProcessor()->undo(); }
void EditModel::redo() { root->getActionProcessor()->redo(); }
