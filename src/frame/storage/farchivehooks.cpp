// The list of archive hooks, made on first use and kept until exit.
#include "frame/storage/farchivehooks.h"

#include "collect/cmtlinkedlist.h"

namespace {

CmTLinkedList<FArchiveHook>& hookList()
{
    static CmTLinkedList<FArchiveHook> hooks;
    return hooks;
}

} // namespace

bool registerArchiveHook(FArchiveHook hook) { return hook && hookList().add(&hook); }

void runArchiveHooks()
{
    for (auto* node = hookList().getHead(); node; node = node->next)
        node->element();
}
