// FAutoSaver: the registration of an object that the settings store saves at every store save and
// restores at start-up, as a binary value in the store or, when too large for it, as a ".bin" file
// in the user settings folder.
#pragma once

#include <cstdint>

#include "frame/base/cmcstring.h"
#include "frame/base/cmobject.h"

class CmLinkedList;

// Owned by the auto-saver list of the settings pool (FDefaultPool); main thread only. The saved
// object is borrowed (neither retained nor released) and must outlive its registration.
class FAutoSaver : public CmObject {
    OX_CLASS(FAutoSaver, CmObject)
public:
    // The key below the store key that holds the stored objects.
    static constexpr const char* kKeyName = "AutoSavers";

    FAutoSaver() = default;
    // A null or empty name takes the object's class name.
    FAutoSaver(CmObject* object, int32_t number, bool inFile, const char* name);

    CmObject* getObject() const { return object_; }
    int32_t getNumber() const { return number_; }
    bool isInFile() const { return inFile_; }
    const CmCString& getName() const { return name_; }
    // The name, followed by the number unless it is 0.
    CmCString getStorageName() const;
    // The ".bin" file in the user settings folder (created when missing); empty when the storage
    // name cannot be a file name.
    CmCString getFilePath() const;

    // Restores the object from its file or from the value of its storage name in the key (the
    // store's AutoSavers key). A place that holds data the object cannot read leaves the object as
    // it was before. True when a place was found.
    bool restore(const char* storeKey);
    using CmObject::restore;

    // Saves every registration of the list into the key (the store's AutoSavers key) or its file.
    // The key is written anew, but a registration whose new data land nowhere keeps its old value.
    static void saveAll(const CmLinkedList& savers, const char* storeKey);

private:
    bool readFile();
    // Reads the object from the data; on failure it gets back the state it had before.
    bool readObject(const void* data, int64_t size);
    bool readObjectFrom(FStream& stream);
    // Writes the bytes to the file through a temporary file; the old file stays unless it worked.
    bool writeFile(const void* data, int64_t size) const;

    int32_t number_ = 0;
    CmObject* object_ = nullptr;
    bool inFile_ = false;
    CmCString name_;
};
