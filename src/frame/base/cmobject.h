// The root object of every class (CmObject), the two reference-counted bases (FShared, FThreadShared)
// and the scope holders used everywhere (CmAutoPtr, FScopedLock); counted references are FRef (fref.h).
#pragma once

#include <atomic>
#include <cstdint>
#include <iosfwd>
#include <type_traits>

#include "frame/base/fclassinfo.h"

class FClass;
class FArchive;
class FAttributes;
class FMessage;
class FLock;

// Root of every class. The order of the virtual operations below is fixed: every class has the same
// table, and subclasses add their own operations after these. A plain CmObject is owned by exactly
// one owner, which deletes it (or calls release, which deletes it).
class CmObject {
public:
    CmObject() = default;
    CmObject(const CmObject&) = default;
    CmObject& operator=(const CmObject&) = default;

    // Class-information group (see OX_CLASS in fclassinfo.h).
    virtual const FClass& getClass() const;
    virtual bool isClass(const char* name) const;
    virtual const char* getClassName() const;
    virtual bool isKindOf(const char* name) const;
    // The same tests by type, comparing class objects: true when this object is exactly a T
    // (isClass) or a T or one derived from it (isKindOf). Where a class name comes from a file or a
    // peer, the tests by name above are the ones to use.
    template <class T>
    bool isClass() const;
    template <class T>
    bool isKindOf() const;
    // True when this object's class is the given one or derives from it.
    bool isKindOfClass(const FClass& kind) const;
    virtual CmObject* clone() const;
    virtual ~CmObject();

    // Containers: identity, address order and address hash unless a class says otherwise.
    virtual bool isEqual(const CmObject* other) const;
    virtual int32_t compare(const CmObject* other) const;
    virtual int32_t hash(int32_t tableSize) const;
    virtual void dump(std::ostream& out) const;

    // Reference counting: a plain object is deleted by its first release.
    virtual void release();
    virtual void retain();
    virtual int32_t getRetainCount() const;

    // Change notification through the dependency registry.
    virtual void addDependent(CmObject* dependent);
    virtual void removeDependent(CmObject* dependent);
    virtual void changed(int32_t code);
    virtual void deferChanged(int32_t code);
    virtual void didChange();
    virtual void update(CmObject* sender, int32_t code);

    // Persistence to binary object archives and to attribute sets.
    [[nodiscard]] virtual bool readFrom(FArchive& archive);
    [[nodiscard]] virtual bool writeTo(FArchive& archive);
    [[nodiscard]] virtual bool store(FAttributes& attributes);
    [[nodiscard]] virtual bool restore(FAttributes& attributes);

    // Second-phase set-up, validity and messages.
    virtual bool initialize();
    virtual bool isValid() const;
    virtual int32_t handleMessage(FMessage& message);

    static const FClass& classObject();
    using OxClass = CmObject;
    static constexpr const char* kClassName = "CmObject";
};

// A class without class information of its own would answer for its base: both tests refuse it.
template <class T>
bool CmObject::isClass() const
{
    static_assert(std::is_same_v<typename T::OxClass, T>, "isClass<T>: T declares no OX_CLASS of its own");
    return &getClass() == &T::classObject();
}

template <class T>
bool CmObject::isKindOf() const
{
    static_assert(std::is_same_v<typename T::OxClass, T>, "isKindOf<T>: T declares no OX_CLASS of its own");
    return isKindOfClass(T::classObject());
}

// Reference-counted object: the creator holds the first reference; whoever keeps a pointer retains
// it and later releases it. Counts are not interlocked: retain and release on the owning thread.
class FShared : public CmObject {
    OX_CLASS(FShared, CmObject)
public:
    FShared() = default;
    FShared(const FShared&) : CmObject(), retainCount_(1) {}
    FShared& operator=(const FShared&) { return *this; } // the count belongs to the object

    void release() override;
    void retain() override;
    int32_t getRetainCount() const override;

private:
    int32_t retainCount_ = 1;
};

// Reference-counted object whose count may change from any thread (interlocked add).
class FThreadShared : public CmObject {
    OX_CLASS(FThreadShared, CmObject)
public:
    FThreadShared() = default;
    FThreadShared(const FThreadShared&) : CmObject(), retainCount_(1) {}
    FThreadShared& operator=(const FThreadShared&) { return *this; }

    void release() override;
    void retain() override;
    int32_t getRetainCount() const override;

private:
    std::atomic<int32_t> retainCount_{1};
};

// Deletes one object (in practice a container iterator) at the end of the holder's scope.
template <class T>
class CmAutoPtr {
public:
    explicit CmAutoPtr(T* object = nullptr) : object_(object) {}
    ~CmAutoPtr() { delete object_; }
    CmAutoPtr(const CmAutoPtr&) = delete;
    CmAutoPtr& operator=(const CmAutoPtr&) = delete;

    T* get() const { return object_; }
    T* operator->() const { return object_; }
    T& operator*() const { return *object_; }
    explicit operator bool() const { return object_ != nullptr; }

private:
    T* object_;
};

// Enters a lock for the holder's scope.
class FScopedLock {
public:
    explicit FScopedLock(FLock& lock);
    ~FScopedLock();
    FScopedLock(const FScopedLock&) = delete;
    FScopedLock& operator=(const FScopedLock&) = delete;

private:
    FLock& lock_;
};
