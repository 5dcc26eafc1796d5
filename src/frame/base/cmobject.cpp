// Default behaviour of the root object and the two reference-counted bases.
#include "frame/base/cmobject.h"

#include <cstring>
#include <ostream>

#include "frame/base/fclass.h"
#include "frame/base/fdependencies.h"
#include "frame/base/flock.h"

const FClass& CmObject::classObject()
{
    static FClass object("CmObject", nullptr, fDefaultFactory<CmObject>(), sizeof(CmObject), 0);
    return object;
}
[[maybe_unused]] static const FClass& oxRegisteredCmObject = CmObject::classObject();

const FClass& CmObject::getClass() const { return classObject(); }
bool CmObject::isClass(const char* name) const { return name && std::strcmp(name, kClassName) == 0; }
const char* CmObject::getClassName() const { return kClassName; }
bool CmObject::isKindOf(const char* name) const { return name && std::strcmp(name, kClassName) == 0; }
bool CmObject::isKindOfClass(const FClass& kind) const { return getClass().isSubclassOf(kind); }
CmObject* CmObject::clone() const { return new CmObject(*this); }
CmObject::~CmObject() = default;

bool CmObject::isEqual(const CmObject* other) const { return other == this; }

int32_t CmObject::compare(const CmObject* other) const
{
    if (other == this)
        return 0;
    return reinterpret_cast<uintptr_t>(other) < reinterpret_cast<uintptr_t>(this) ? 1 : -1;
}

int32_t CmObject::hash(int32_t tableSize) const
{
    if (tableSize <= 0)
        return 0;
    // The full address, so objects 4 GiB apart do not share a bucket by construction.
    return static_cast<int32_t>(reinterpret_cast<uintptr_t>(this) % static_cast<uintptr_t>(tableSize));
}

void CmObject::dump(std::ostream& out) const
{
    out << "Object - " << getClassName() << '\n';
    out.flush();
}

void CmObject::release() { delete this; }
void CmObject::retain() {}
int32_t CmObject::getRetainCount() const { return 1; }

void CmObject::addDependent(CmObject* dependent) { FDependencies::addDependent(this, dependent); }
void CmObject::removeDependent(CmObject* dependent) { FDependencies::removeDependent(this, dependent); }

void CmObject::changed(int32_t code)
{
    FDependencies::notify(this, code);
    didChange();
}

void CmObject::deferChanged(int32_t code) { FDependencies::deferChange(this, code); }
void CmObject::didChange() {}
void CmObject::update(CmObject*, int32_t) {}

bool CmObject::readFrom(FArchive&) { return true; }
bool CmObject::writeTo(FArchive&) { return true; }
bool CmObject::store(FAttributes&) { return false; }
bool CmObject::restore(FAttributes&) { return false; }

bool CmObject::initialize() { return true; }
bool CmObject::isValid() const { return true; }
int32_t CmObject::handleMessage(FMessage&) { return 0; }

OX_REGISTER_CLASS(FShared, 0)

void FShared::release()
{
    if (--retainCount_ == 0)
        delete this;
}
void FShared::retain() { ++retainCount_; }
int32_t FShared::getRetainCount() const { return retainCount_; }

OX_REGISTER_CLASS(FThreadShared, 0)

void FThreadShared::release()
{
    if (retainCount_.fetch_add(-1, std::memory_order_acq_rel) == 1)
        delete this;
}
void FThreadShared::retain() { retainCount_.fetch_add(1, std::memory_order_relaxed); }
int32_t FThreadShared::getRetainCount() const { return retainCount_.load(std::memory_order_relaxed); }

FScopedLock::FScopedLock(FLock& lock) : lock_(lock) { lock_.enter(); }
FScopedLock::~FScopedLock() { lock_.leave(); }
