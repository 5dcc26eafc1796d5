// FXmlObjectArchive: writes attribute sets and the objects they refer to as XML object files, and
// reads such files back into attribute sets whose objects are placeholders until asked for.
#pragma once

#include <cstdint>
#include <string>

#include "frame/base/fref.h"
#include "frame/storage/fattributetable.h"

class CmHashTable;
class CmObject;
class FAttributes;
class FStream;
class FObjectList;
class FXmlReference;

// A plain class made on the stack by its user over a stream that the user opens and closes; one
// thread. A reading archive is the process-wide current reader from its construction to its
// destruction: placeholders read through it resolve only in that span.
class FFileType;

class FXmlObjectArchive {
public:
    FXmlObjectArchive(FStream* stream, bool writing);
    ~FXmlObjectArchive();
    FXmlObjectArchive(const FXmlObjectArchive&) = delete;
    FXmlObjectArchive& operator=(const FXmlObjectArchive&) = delete;

    // The file type of XML object files ("Quillmark XML File", "TEXT", "xml").
    static const FFileType& getFileType();

    // Named roots of a root-objects document, replaced by name; null removes one. The archive
    // holds no reference: the caller keeps the objects alive until writing is done.
    // Written as a reference to the object, which follows at the top level:
    void addRootReference(const char* name, CmObject* object);
    // Written inline, as the members the object stores:
    void addRoot(const char* name, CmObject* object);

    // One attribute set under a document element. False when the stream did not take every byte,
    // or a value is longer than the reader can take back (the file would not read again).
    bool writeDocument(const char* documentName, FAttributes& attributes);
    // The root lists under a document element; false also for a root without an object or one
    // whose object does not store.
    bool writeRootObjects(const char* documentName);

    // A plain document into the set; true when the whole file was accepted. Reading archives only.
    bool readDocument(const char* documentName, FAttributes& attributes);
    // A root-objects document into the root lists; reading archives only.
    bool readRootObjects(const char* documentName);
    // After readRootObjects: the object of a root reference, with a new reference for the caller;
    // null when missing or, with a class name, not of that kind (nothing is made then).
    CmObject* getRootObject(const char* name, const char* className = nullptr);
    // After readRootObjects: the object restores itself from the inline root, which is then dropped;
    // false when there is no such root.
    bool restoreRoot(const char* name, CmObject& object);
    // The object of the placeholder with the reference's ID, with a new reference; null when the
    // ID is unknown or its object cannot be made (of that kind).
    CmObject* resolveReference(const FXmlReference& reference, const char* kind = nullptr);

    bool isWriting() const { return writing_; }
    FStream* getStream() const { return stream_; }

    // The most recently constructed reading archive that still lives, or null.
    static FXmlObjectArchive* getCurrentReader();

    // One line: three spaces per level, the text and a line feed; nothing for an empty text.
    static bool writeLine(FStream& stream, const std::string& text, int32_t level);
    static bool writeNewline(FStream& stream);

private:
    struct WriteState;

    bool writeObject(CmObject& object, WriteState& state, int32_t level, const char* name);
    bool writeMembers(CmArray* entries, WriteState& state, int32_t level);
    bool writeMember(FStringIDAttribute& entry, WriteState& state, int32_t level);
    bool writeObjectList(const std::string& name, FObjectList& list, WriteState& state, int32_t level);
    void writeWaiting(WriteState& state);

    FSortedAttributeTable rootReferences_;
    FSortedAttributeTable roots_;
    FRef<CmHashTable> idTable_; // reading only: the FXmlObject placeholders by ID, owned
    FStream* stream_;
    bool writing_;
};

// Keeps the object (the caller's reference) until the next FXmlObjectArchive is destroyed, for
// values that must live while a file is being read.
void deferXmlRelease(CmObject* object);
