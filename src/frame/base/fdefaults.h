// FDefaults: one named, versioned section of the settings store, caching the values that were set or
// read, and writing them back into the store when the pool saves.
#pragma once

#include <cstdint>

#include "collect/cmlinkedlist.h"
#include "frame/base/cmcstring.h"
#include "frame/base/cmobject.h"

class FDefaultEntry;

// Made and owned by the settings pool (FDefaultPool); callers borrow it (and may retain it). Main
// thread only, no lock. Values not cached yet are read from the store below the store path that the
// pool hands in; a section without a store path reads nothing.
class FDefaults : public FShared {
    OX_CLASS(FDefaults, FShared)
public:
    FDefaults() : FDefaults(nullptr, 0) {}
    FDefaults(const char* name, int32_t version);
    FDefaults(const FDefaults& other);
    FDefaults& operator=(const FDefaults&) = delete;
    // Leaves no dependents pointing at it: a section can be dropped while they still listen.
    ~FDefaults() override;

    const CmCString& getName() const { return name_; }
    int32_t getVersion() const { return version_; }
    // The store key that values are read from (ending with '\'), set by the pool.
    const CmCString& getStorePath() const { return storePath_; }
    void setStorePath(const char* path) { storePath_.assign(path); }

    // The cached entry of that key (compared per the string case flag); null if none.
    FDefaultEntry* findEntry(const char* key) const;

    // Every set operation tells the dependents (changed, code 1) and answers true.
    // The section takes over the caller's reference; null removes the key's entry.
    bool setObject(const char* key, CmObject* object);
    // Borrowed: the section keeps its reference. Null when missing, unreadable, not an object or
    // not of the class asked for.
    CmObject* getObject(const char* key, const char* className = nullptr);

    bool setInt(const char* key, int32_t value);
    bool findInt(const char* key, int32_t* value);
    int32_t getInt(const char* key);
    // False (nothing changed) when the key already has a value.
    bool setDefaultInt(const char* key, int32_t value);

    bool setDouble(const char* key, double value);
    bool findDouble(const char* key, double* value);
    double getDouble(const char* key);
    bool setDefaultDouble(const char* key, double value);

    bool setString(const char* key, const char* text);
    // The section's text; null when missing or not a text.
    const char* getString(const char* key);
    bool setDefaultString(const char* key, const char* text);

    // Nothing cached, and the stored key is missing or holds nothing but its version.
    bool isEmpty() const;
    // Deletes the stored section when its stored version is not this section's; true when a stored
    // version was found.
    bool checkVersion(const char* basePath);
    // Writes the version and every cached value below basePath; false only when the section key
    // cannot be written.
    bool save(const char* basePath);

    const CmLinkedList& getEntries() const { return entries_; }

    // A whole number stored as text in the user root ("%ld" form: leading blanks and a sign allowed,
    // what follows the digits ignored); false when the value is missing, not a text, holds no number
    // or one outside 32 bits.
    static bool readIntText(const char* keyPath, const char* valueName, int32_t* value);
    // The same for a decimal number.
    static bool readDoubleText(const char* keyPath, const char* valueName, double* value);

private:
    FDefaultEntry* addEntry(const char* key);
    CmCString sectionKey(const char* basePath) const;
    bool readStoredText(const char* key, CmCString& text) const;

    CmCString name_;
    CmLinkedList entries_; // owns its FDefaultEntry objects
    int32_t version_ = 0;
    CmCString storePath_;
};
