// Part nodes: the recording warning on write access.
#include "engine/mpartnode.h"

#include "engine/mevent.h"
#include "frame/base/fclass.h"
#include "frame/base/fmessage.h"

OX_REGISTER_CLASS(MPartNode, 0)
OX_REGISTER_CLASS(MPartAccessor, 0)

MAccessor* MPartNode::createAccessor(int32_t mode)
{
    if (mode == MAccessor::kWrite) {
        const CmLinkedList& users = getUsers();
        for (int32_t i = 0; i < users.getCount(); ++i) {
            auto* user = static_cast<MEvent*>(users.at(i));
            if (!user || !user->isPart() || !user->hasRecordFlag())
                continue;
            MDataNode* holder = user->getParentNode();
            MEvent* owner = holder ? holder->getFirstUser() : nullptr;
            if (owner && owner->isTrack()) {
                FMessage message("WriteAccessInRecord");
                owner->handleMessage(message);
            }
        }
    }
    return new MPartAccessor(this, mode);
}
