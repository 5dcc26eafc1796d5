// UConverter: the program-wide registry of file filters (objects to and from files of a type) and
// object filters (objects into objects of other classes).
#pragma once

#include "collect/cmlinkedlist.h"
#include "frame/base/cmobject.h"

class CmIterator;
class FFileType;
class FStream;
class UFileFilter;
class UObjectFilter;

// One global instance, made at static initialisation and destroyed at exit; it owns the filters
// registered with it. Filled at start-up and read afterwards, on the main thread.
class UConverter : public CmObject {
    OX_CLASS(UConverter, CmObject)
public:
    UConverter();
    UConverter(const UConverter& other);
    UConverter& operator=(const UConverter&) = delete;
    ~UConverter() override;

    static UConverter& get();

    // Takes over the caller's reference.
    void addFileFilter(UFileFilter* filter);
    void addObjectFilter(UObjectFilter* filter);

    // Over the object filters in registration order; the caller deletes it.
    CmIterator* createObjectFilterIterator() const;
    // The types the object (or a base class of it) can be written as: a new list of copies
    // (owned by the list) for the caller, or null when there are none.
    CmLinkedList* getFileTypes(const CmObject* object) const;
    bool canWrite(const CmObject* object, const FFileType& type) const;
    // Through the filter for the object's exact class and the stream's file type.
    bool writeObject(CmObject* object, FStream* stream) const;
    bool canRead(const FFileType& type, const char* className) const;
    // A new object of the class read from the stream, or null.
    CmObject* readObject(FStream* stream, const char* className) const;
    bool canConvert(CmObject* object, const char* className) const;
    // A new object of the class (or a subclass) made from the object, or null.
    CmObject* convert(CmObject* object, const char* className) const;

    // The first filter accepting the object (exact class) whose type equals the given one; without
    // an object, the first of that type. A null type matches every filter.
    UFileFilter* findFileFilter(const CmObject* object, const FFileType* type) const;
    UFileFilter* findFileFilterByClass(const char* className, const FFileType* type) const;

    // Whether a class named `name` is registered and is `kind` or derives from it.
    static bool isClassKindOf(const char* name, const char* kind);

private:
    bool qualifies(UObjectFilter* filter, CmObject* object, const char* className) const;

    CmLinkedList objectFilters_; // owned
    CmLinkedList fileFilters_;   // owned
};
