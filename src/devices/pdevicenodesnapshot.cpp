// PDeviceNode's snapshots: the normalized parameter values of a node and of every node below it as
// an attribute set, the form presets keep; and applying one, finding each child again by index,
// name and type.
#include <cmath>
#include <cstring>

#include "devices/pdevicenode.h"
#include "frame/base/fcast.h"
#include "frame/base/fref.h"
#include "frame/storage/fattributes.h"

namespace {

constexpr const char* kTags = "Parameter Tags";
constexpr const char* kValues = "Parameter Values";
constexpr const char* kSubSnapshots = "SubSnapshots";
constexpr const char* kSubNodeName = "SubNodeName";
constexpr const char* kSubNodeIndex = "SubNodeIndex";
constexpr const char* kSubNodeClass = "SubNodeClass";

bool sameText(const char* a, const char* b) { return std::strcmp(a ? a : "", b ? b : "") == 0; }

// The child a snapshot entry was taken of: at its index with the same name and type, else the
// first of that name with the same type, else at its index with the same type.
PDeviceNode* findSubNode(PDeviceNode& node, const char* name, int64_t index, const char* type)
{
    auto childAt = [&](int64_t i) {
        return i >= 0 && i < node.countChildren() ? fCast<PDeviceNode>(node.getChild(int32_t(i))) : nullptr;
    };
    PDeviceNode* atIndex = childAt(index);
    if (atIndex && sameText(atIndex->getName().getText(), name) && sameText(atIndex->getTypeName(), type))
        return atIndex;
    for (int32_t i = 0; i < node.countChildren(); ++i) {
        auto* child = fCast<PDeviceNode>(node.getChild(i));
        if (child && sameText(child->getName().getText(), name))
            return sameText(child->getTypeName(), type) ? child : nullptr;
    }
    return atIndex && sameText(atIndex->getTypeName(), type) ? atIndex : nullptr;
}

} // namespace

bool PDeviceNode::saveSnapshot(FAttributes& attributes)
{
    bool wrote = false;
    const int32_t count = getParameterCount();
    for (int32_t i = 0; i < count; ++i) {
        const int32_t tag = getParameterTag(i);
        UValue* value = tag >= 0 ? fCast<UValue>(getParameter(tag)) : nullptr;
        if (!value || !attributes.appendInt(kTags, tag) || !attributes.appendFloat(kValues, value->getNormalized()))
            return false;
        wrote = true;
    }
    for (int32_t j = 0; j < countChildren(); ++j) {
        auto* child = fCast<PDeviceNode>(getChild(j));
        if (!child)
            return false;
        FRef<FAttributes> entry = FRef<FAttributes>::adopt(new FAttributes);
        if (!entry->setString(kSubNodeName, child->getName()) || !entry->setInt64(kSubNodeIndex, j) ||
            !entry->setString(kSubNodeClass, CmCString(child->getTypeName())))
            return false;
        (void)child->saveSnapshot(*entry); // a child without parameters adds only its names
        if (!attributes.appendAttributes(kSubSnapshots, entry.release()))
            return false;
        wrote = true;
    }
    return wrote;
}

bool PDeviceNode::loadSnapshot(FAttributes& attributes)
{
    int64_t tag = 0;
    double position = 0.0;
    while (attributes.getNextInt(kTags, &tag) && attributes.getNextFloat(kValues, &position)) {
        const auto value32 = float(position);
        // NaN fails every comparison, so the range is tested the way that refuses it.
        if (tag < 0 || tag > INT32_MAX || !(value32 >= 0.0f && value32 <= 1.0f))
            return false;
        auto* value = fCast<UValue>(getParameter(int32_t(tag)));
        if (!value)
            return false;
        value->setNormalized(value32);
    }
    bool loaded = true;
    while (FAttributes* raw = attributes.getNextAttributes(kSubSnapshots)) {
        FRef<FAttributes> entry = FRef<FAttributes>::adopt(raw);
        CmCString name, type;
        int64_t index = 0;
        if (!entry->getString(kSubNodeName, name) || !entry->getInt64(kSubNodeIndex, &index) ||
            !entry->getString(kSubNodeClass, type))
            continue;
        PDeviceNode* child = findSubNode(*this, name.getText(), index, type.getText());
        if (!child || !child->loadSnapshot(*entry))
            loaded = false;
    }
    return loaded;
}
