// FArchive: the interface that readFrom and writeTo receive (its stream, error code and the
// operations that write and read object slots, strings and embedded members).
#pragma once

#include <cstdint>

class CmObject;
class CmCString;
class FStream;

// Not a CmObject. Owned by whoever reads or writes; not shared between threads.
class FArchive {
public:
    FArchive(FStream* stream, bool writing) : stream(stream), writing_(writing) {}
    virtual ~FArchive();
    FArchive(const FArchive&) = delete;
    FArchive& operator=(const FArchive&) = delete;

    virtual CmObject* readSharedObject(const char* className);
    virtual bool writeSharedObject(CmObject* object);
    virtual bool writeObject(CmObject* object, bool shared) = 0;
    // The returned object carries one reference for the caller; null on failure (error is set).
    virtual CmObject* readObject(const char* expectedClassName, bool shared) = 0;
    virtual bool writeString(const CmCString& string) = 0;
    virtual bool writeEmbedded(CmObject& object) = 0;
    virtual bool readString(CmCString& string) = 0;
    virtual bool readEmbedded(CmObject& object) = 0;
    virtual int32_t getVersion() { return version; }
    virtual int32_t getClassVersion(const char* className);
    virtual bool keepObject(CmObject* object);

    bool isWriting() const { return writing_; }

    FStream* stream;     // not owned
    int32_t error = 0;   // 0 while all is well; set on the first failure, never cleared
    int32_t version = 0; // the class version of the object whose readFrom runs

private:
    bool writing_;
};
