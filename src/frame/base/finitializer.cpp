// Start-up initialisers and shut-down terminators: their pending lists and the insertion rule.
#include "frame/base/finitializer.h"

#include <cstring>

#include "collect/cmlinkedlist.h"
#include "frame/base/fclass.h"

OX_UNREGISTERED_CLASS(FInitializer)
OX_UNREGISTERED_CLASS(FTerminator)

namespace {

// The pending lists, created by the first constructor of their kind and dropped once run.
CmLinkedList* gInitializers = nullptr;
CmLinkedList* gTerminators = nullptr;

bool sameText(const char* a, const char* b) { return a && b && std::strcmp(a, b) == 0; }

int32_t byteOrder(const char* a, const char* b)
{
    const int result = std::strcmp(a ? a : "", b ? b : "");
    return result < 0 ? -1 : (result > 0 ? 1 : 0);
}

CmLinkedList* newPendingList()
{
    auto* list = new CmLinkedList;
    list->ownership = CmOwnership::kNone; // static entries: never deleted or released by the list
    return list;
}

} // namespace

FInitializer::FInitializer(Callback callback, const char* name, const char* afterName)
    : name_(name), afterName_(afterName), callback_(callback)
{
    if (!gInitializers)
        gInitializers = newPendingList();
    const int32_t count = gInitializers->getCount();
    if (afterName_) {
        for (int32_t i = 0; i < count; ++i) {
            auto* entry = static_cast<FInitializer*>(gInitializers->at(i));
            if (sameText(entry->name_, afterName_)) {
                gInitializers->insertAt(i + 1, this);
                return;
            }
        }
    }
    for (int32_t i = 0; i < count; ++i) {
        auto* entry = static_cast<FInitializer*>(gInitializers->at(i));
        if (sameText(entry->afterName_, name_)) {
            gInitializers->insertAt(i, this);
            return;
        }
    }
    gInitializers->append(this);
}

FInitializer::FInitializer(const FInitializer& other)
    : CmObject(other), name_(other.name_), afterName_(other.afterName_), callback_(other.callback_)
{
}

bool FInitializer::runAll()
{
    if (!gInitializers)
        return true;
    bool result = true;
    const int32_t count = gInitializers->getCount();
    for (int32_t i = 0; i < count && result; ++i) {
        auto* entry = static_cast<FInitializer*>(gInitializers->at(i));
        result = entry->callback_ ? entry->callback_() : true;
    }
    discardAll();
    return result;
}

bool FInitializer::hasPending() { return gInitializers != nullptr; }

void FInitializer::discardAll()
{
    if (gInitializers) {
        gInitializers->release();
        gInitializers = nullptr;
    }
}

int32_t FInitializer::compare(const CmObject* other) const
{
    const auto* that = static_cast<const FInitializer*>(other);
    if (that->afterName_)
        return byteOrder(that->afterName_, name_);
    if (afterName_)
        return byteOrder(afterName_, that->name_);
    return byteOrder(that->name_, name_);
}

FTerminator::FTerminator(Callback callback, const char* name) : name_(name), callback_(callback)
{
    if (!gTerminators)
        gTerminators = newPendingList();
    gTerminators->append(this);
}

FTerminator::FTerminator(const FTerminator& other) : CmObject(other), name_(other.name_), callback_(other.callback_) {}

bool FTerminator::runAll()
{
    if (!gTerminators)
        return true;
    bool result = true;
    const int32_t count = gTerminators->getCount();
    for (int32_t i = 0; i < count; ++i) {
        auto* entry = static_cast<FTerminator*>(gTerminators->at(i));
        result = entry->callback_ ? entry->callback_() : true;
    }
    gTerminators->release();
    gTerminators = nullptr;
    return result;
}
