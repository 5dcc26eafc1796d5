// The handler list of the virtual file system, in registration order.
#include "frame/storage/fvfshandler.h"

#include "collect/cmlinkedlist.h"
#include "frame/base/fclass.h"

OX_REGISTER_CLASS(FVfsHandler, 0)

namespace {

// Made on first use, so that registrations at static initialisation find it; destroyed at exit.
CmLinkedList& handlers()
{
    static CmLinkedList list;
    list.ownership = CmOwnership::kOwns;
    return list;
}

} // namespace

void FVfsHandler::registerHandler(const FFileType& type, Factory factory)
{
    handlers().append(new FVfsHandler(type, factory));
}

const FVfsHandler* FVfsHandler::find(const FFileType& type)
{
    CmAutoPtr<CmIterator> it(handlers().createIterator());
    while (auto* handler = static_cast<FVfsHandler*>(it->next()))
        if (handler->type_.isEqual(type))
            return handler;
    return nullptr;
}
