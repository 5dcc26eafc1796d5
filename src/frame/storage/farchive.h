// FArchive: the interface that readFrom and writeTo receive (its stream, error code and the
// operations that write and read object slots, strings and embedded members).
#pragma once

#include <cstdint>
#include <vector>

class CmObject;
class CmCString;
class FStream;

// Not a CmObject. Owned by whoever reads or writes, for one pass; used on that owner's thread only.
class FArchive {
public:
    // Codes left in `error` by readers.
    static constexpr int32_t kReadFromFailed = -97; // an object's own readFrom failed
    static constexpr int32_t kBadData = -98;        // a slot that cannot be read, made or resolved
    static constexpr int32_t kWrongClass = -100;    // not of the expected class; unreadable ancestor name
    // How deeply objects may nest inside one another while they are read: damaged data could
    // otherwise nest them deeply enough to exhaust the stack.
    static constexpr int32_t kMaxNesting = 1000;

    FArchive(FStream* stream, bool writing) : stream(stream), writing_(writing) {}
    virtual ~FArchive();
    FArchive(const FArchive&) = delete;
    FArchive& operator=(const FArchive&) = delete;

    virtual CmObject* readSharedObject(const char* className);
    virtual bool writeSharedObject(CmObject* object);
    [[nodiscard]] virtual bool writeObject(CmObject* object, bool shared) = 0;
    // The returned object carries one reference for the caller; null on failure (error is set).
    [[nodiscard]] virtual CmObject* readObject(const char* expectedClassName, bool shared) = 0;
    virtual bool writeString(const CmCString& string) = 0;
    // A member whose class the reader knows: only its writeTo output, no class and no size.
    virtual bool writeEmbedded(CmObject& object) = 0;
    virtual bool readString(CmCString& string) = 0;
    virtual bool readEmbedded(CmObject& object) = 0;
    virtual int32_t getVersion() { return version; }
    // The version stored for a class of that exact name; 0 when it is not known.
    virtual int32_t getClassVersion(const char* className);
    // Hands a reference that readObject gave back to the archive, which releases it when it ends.
    virtual bool keepObject(CmObject* object);

    // True once a read found the data cut short (as opposed to a damaged or unknown object whose
    // stored record could be stepped over). Readers that skip bad objects stop at this instead.
    virtual bool ranOutOfData() const { return false; }

    bool isWriting() const { return writing_; }

    // True while the object's own readFrom runs, that is for the objects that enclose the one being
    // read. A reader that would hold such an object (an event taking the node it stands in as its
    // own) would make the two keep each other alive: damaged data, refused.
    bool isBeingRead(const CmObject* object) const;
    // What readObject gave, unless it encloses the object being read: that is released and the slot
    // fails as damaged data (null, error kBadData).
    CmObject* refuseEnclosing(CmObject* object);

    FStream* stream;     // not owned
    int32_t error = 0;   // 0 while all is well; set on the first failure, never cleared
    int32_t version = 0; // the class version of the object whose readFrom runs

protected:
    // Keeps the first failure: later ones are consequences of it.
    void setError(int32_t code)
    {
        if (error == 0)
            error = code;
    }
    // Around each object's readFrom, so that isBeingRead can answer.
    void beginReading(const CmObject* object) { reading_.push_back(object); }
    void endReading() { reading_.pop_back(); }

private:
    bool writing_;
    std::vector<const CmObject*> reading_; // innermost last
};
