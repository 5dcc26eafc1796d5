// The colour command: the event's colour attributes swapped with the held colour.
#include "engine/commands/mcolorcommand.h"

#include "engine/commands/mwriteaccess.h"
#include "engine/mevent.h"
#include "frame/base/fclass.h"
#include "frame/values/ucolor.h"

OX_REGISTER_CLASS(MColorCommand, 0)

const uint32_t MColorCommand::kIndexKey = mFourCC("Farb");
const uint32_t MColorCommand::kRgbKey = mFourCC("Colr");

namespace {

// The attribute's integer, when it holds one.
bool readInteger(MEvent* event, uint32_t key, int64_t& value)
{
    const FIntIDAttribute* entry = event->getAttributes().find(key);
    if (!entry || entry->kind() != FAttributeValue::kInteger)
        return false;
    value = entry->getInt64();
    return true;
}

void removeAttribute(MEvent* event, uint32_t key)
{
    event->getAttributes().setObject(key, nullptr, FIntIDAttributeTable::kBorrowed);
}

} // namespace

MColorCommand::MColorCommand(MEvent* event, int32_t colorIndex, MDataNode* node)
    : event_(event), node_(node), colorIndex_(colorIndex), rgb_(0)
{
    setFlags(kIndex, true);
    setFlags(kRemove, colorIndex < 0);
}

MColorCommand::MColorCommand(MEvent* event, const UColor& color, MDataNode* node)
    : event_(event), node_(node), colorIndex_(-1), rgb_(color.getRGB() & 0xFFFFFFu)
{
    setFlags(kIndex | kRemove, false);
}

void MColorCommand::collectObjects(CmContainer* nodes, CmContainer* events)
{
    if (nodes && node_)
        nodes->add(node_);
    if (events && event_)
        events->add(event_);
}

void MColorCommand::extendContentRanges(MEvent* event)
{
    MDataNode* node = event ? event->getNode() : nullptr;
    MWriteAccess access(node);
    if (!access)
        return;
    access->toFirst();
    while (MEvent* inner = access->getNext()) {
        node->extendRangeToEvent(inner, false);
        extendContentRanges(inner);
    }
}

void MColorCommand::doIt()
{
    if (!event_) {
        setFlags(kUndoable, false);
        return;
    }
    if (node_)
        node_->extendRangeToEvent(event_, false);
    MWriteAccess access(node_);
    extendContentRanges(event_);

    int64_t value = 0;
    const bool hadIndex = readInteger(event_, kIndexKey, value);
    const int32_t oldIndex = hadIndex ? int32_t(value) : -1;
    const bool hadRgb = readInteger(event_, kRgbKey, value);
    const uint32_t oldRgb = hadRgb ? uint32_t(value) : 0;

    const uint16_t bits = getFlags();
    const bool same = (bits & kRemove)  ? !hadIndex && !hadRgb
                      : (bits & kIndex) ? hadIndex && !hadRgb && oldIndex == colorIndex_
                                        : hadRgb && !hadIndex && oldRgb == rgb_;
    if (same && getState() == kNew) {
        setFlags(kUndoable, false); // already so: nothing to keep
        return;
    }
    if (bits & kRemove) {
        if (hadIndex)
            removeAttribute(event_, kIndexKey);
        if (hadRgb)
            removeAttribute(event_, kRgbKey);
    } else if (bits & kIndex) {
        if (hadRgb)
            removeAttribute(event_, kRgbKey);
        event_->getAttributes().setInt64(kIndexKey, int64_t(colorIndex_));
    } else {
        if (hadIndex)
            removeAttribute(event_, kIndexKey);
        event_->getAttributes().setInt64(kRgbKey, int64_t(rgb_));
    }
    colorIndex_ = oldIndex;
    rgb_ = oldRgb;
    setFlags(kIndex, hadIndex);
    setFlags(kRemove, !hadIndex && !hadRgb);
}
