// The host class table, the adapter table, the providers and the deferred registrations.
#include "frame/base/fhostclasses.h"

#include <memory>
#include <vector>

#include "collect/cmlinkedlist.h"
#include "frame/base/fclass.h"

OX_REGISTER_CLASS(FHostClassEntry, 1)

namespace {

// Built on first use, so registrations from any static initialiser find them.
CmLinkedList& hostClassTable()
{
    static CmLinkedList table;
    return table;
}

CmLinkedList& adapterTable()
{
    static CmLinkedList table;
    return table;
}

std::vector<FHostClassEntry::Provider>& providers()
{
    static std::vector<FHostClassEntry::Provider> list;
    return list;
}

std::unique_ptr<std::vector<FHostClassEntry::Registration>>& deferred()
{
    static std::unique_ptr<std::vector<FHostClassEntry::Registration>> list;
    return list;
}

bool append(CmLinkedList& table, const uint8_t* classID, void* factory)
{
    table.ownership = CmOwnership::kOwns;
    auto* entry = new FHostClassEntry(classID, factory);
    if (table.add(entry))
        return true;
    delete entry;
    return false;
}

void* findFactory(const CmLinkedList& table, const uint8_t* classID, bool* found)
{
    *found = false;
    if (!classID)
        return nullptr;
    for (int32_t i = 0; i < table.getCount(); ++i) {
        auto* entry = static_cast<FHostClassEntry*>(table.at(i));
        if (entry->getClassID().equals(classID)) {
            *found = true;
            return entry->factory();
        }
    }
    return nullptr;
}

} // namespace

FHostClassEntry::FHostClassEntry(const uint8_t* classID, void* factory) : classID_(classID), factory_(factory)
{
}

bool FHostClassEntry::isEqual(const CmObject* other) const
{
    if (other && other->isKindOf<FHostClassEntry>())
        return classID_ == static_cast<const FHostClassEntry*>(other)->classID_;
    return CmObject::isEqual(other);
}

bool FHostClassEntry::registerClass(const uint8_t* classID, Factory factory)
{
    return append(hostClassTable(), classID, reinterpret_cast<void*>(factory));
}

IUnknown* FHostClassEntry::createInstance(const uint8_t* classID)
{
    bool found = false;
    auto factory = reinterpret_cast<Factory>(findFactory(hostClassTable(), classID, &found));
    return found && factory ? factory() : nullptr;
}

void FHostClassEntry::registerAdapter(const uint8_t* classID, AdapterFactory factory)
{
    append(adapterTable(), classID, reinterpret_cast<void*>(factory));
}

CmObject* FHostClassEntry::createAdapter(const uint8_t* classID)
{
    bool found = false;
    auto factory = reinterpret_cast<AdapterFactory>(findFactory(adapterTable(), classID, &found));
    return found && factory ? factory() : nullptr;
}

bool FHostClassEntry::registerProvider(Provider provider)
{
    if (!provider)
        return false;
    providers().push_back(provider);
    return true;
}

IUnknown* FHostClassEntry::createInterfaceFor(CmObject* object)
{
    for (Provider provider : providers())
        if (IUnknown* answer = provider(object))
            return answer;
    return nullptr;
}

void FHostClassEntry::deferRegistration(Registration registration)
{
    if (!registration)
        return;
    if (!deferred())
        deferred() = std::make_unique<std::vector<Registration>>();
    deferred()->push_back(registration);
}

void FHostClassEntry::runDeferredRegistrations()
{
    // Taken out first: a registration that defers another starts a new list for a later run.
    std::unique_ptr<std::vector<Registration>> list = std::move(deferred());
    if (!list)
        return;
    for (Registration registration : *list)
        registration();
}
