// The XML placeholders: references by ID and objects made on demand from their class and state.
#include "frame/storage/fxmlplaceholders.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "frame/base/fclass.h"
#include "frame/base/fclassregistry.h"
#include "frame/storage/fattributes.h"

OX_REGISTER_CLASS(FXmlReference, 0)
// Never made by name: a file must not be able to plant a placeholder as an object.
OX_UNREGISTERED_CLASS(FXmlObject)

namespace {

// Objects that getObject makes restore themselves, and may ask for further objects while they do.
// A file whose objects refer to each other in a chain longer than this gets null at the end
// instead of exhausting the stack.
constexpr int32_t kMaxMakingDepth = 256;
int32_t gMakingDepth = 0;
// The objects restoring themselves, outermost first.
thread_local std::vector<const CmObject*> gBeingMade;

bool xmlPlaceholdersIsReferenceCounted(const CmObject* object)
{
    return object->isKindOf<FShared>() || object->isKindOf<FThreadShared>();
}

} // namespace

FXmlObject::FXmlObject(int32_t id, FAttributes* state, const char* className)
    : id_(id), state_(FRef<FAttributes>::adopt(state)), className_(className)
{
}

FXmlObject::FXmlObject(const FXmlObject& other)
    : FShared(other), id_(other.id_), state_(nullptr), className_(other.className_)
{
}

FXmlObject::~FXmlObject() = default;

bool FXmlObject::isEqual(const CmObject* other) const
{
    return other && other->isKindOf<FXmlObject>() && static_cast<const FXmlObject*>(other)->id_ == id_;
}

int32_t FXmlObject::compare(const CmObject* other) const
{
    if (!other || !other->isKindOf<FXmlObject>())
        return FShared::compare(other);
    const int64_t difference = int64_t(id_) - int64_t(static_cast<const FXmlObject*>(other)->id_);
    return difference < 0 ? -1 : (difference > 0 ? 1 : 0);
}

int32_t FXmlObject::hash(int32_t tableSize) const
{
    if (tableSize <= 0)
        return 0;
    const int32_t remainder = id_ % tableSize;
    return remainder < 0 ? remainder + tableSize : remainder;
}

const FClass* FXmlObject::findClass(const char* className, const char* kind)
{
    const FClassRegistry* registry = FClassRegistry::get();
    if (!registry || !className || !*className)
        return nullptr;
    const FClass* type = registry->find(className);
    if (type && !type->getParent() && std::strcmp(className, "CmObject") != 0) {
        // An alias has no parent of its own: the class it names has it as its persistent name.
        const FClass* named = nullptr;
        CmAutoPtr<CmIterator> walk(registry->createIterator("CmObject"));
        while (!named && !walk->isDone()) {
            const auto* candidate = static_cast<const FClass*>(walk->next());
            const char* persistent = candidate->getPersistentName();
            if (candidate != type && candidate->getParent() && persistent && std::strcmp(persistent, className) == 0)
                named = candidate;
        }
        type = named;
    }
    if (!type || !type->isKindOf(kind ? kind : "CmObject"))
        return nullptr;
    if (type->isKindOf<FXmlReference>() || type->isKindOf<FXmlObject>())
        return nullptr;
    return type;
}

CmObject* FXmlObject::getObject(const char* kind)
{
    if (object_) {
        object_->retain();
        return object_.get();
    }
    if (!state_ || making_ || gMakingDepth >= kMaxMakingDepth)
        return nullptr;
    // The state stays while the class is not of the kind asked for: another caller may ask rightly.
    const FClass* type = findClass(className_.getText(), kind);
    CmObject* made = type ? type->createObject() : nullptr;
    if (!made)
        return nullptr;
    // Kept before it restores itself, so that an object that refers to itself gets itself. A plain
    // object cannot be shared: its one owner is the first caller.
    const bool kept = xmlPlaceholdersIsReferenceCounted(made);
    if (kept)
        object_ = FRef<CmObject>::retain(made);
    making_ = true;
    ++gMakingDepth;
    gBeingMade.push_back(made);
    const bool restored = made->restore(*state_);
    gBeingMade.pop_back();
    --gMakingDepth;
    making_ = false;
    state_.reset();
    if (!restored) {
        if (kept)
            object_.reset();
        made->release();
        return nullptr;
    }
    return made;
}

bool FXmlObject::isBeingMade(const CmObject* object)
{
    return object && std::find(gBeingMade.begin(), gBeingMade.end(), object) != gBeingMade.end();
}
