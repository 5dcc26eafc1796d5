// FPresetList: a named list of presets kept in memory, with named sub-lists, behind the interface
// that file preset lists share; and the file type of preset files.
#pragma once

#include <cstdint>

#include "collect/cmarray.h"
#include "frame/base/cmcstring.h"
#include "frame/base/cmobject.h"
#include "frame/storage/fpreset.h"

class CmContainer;
class FFileType;

// The type of preset files and of the pool's file ("Quillmark Preset File", "TEXT", "xml").
const FFileType& getPresetFileType();

// Memory lists belong to the preset pool (or to their parent list) and live until it ends; file
// lists (FFilePresetList) are counted by their users. Main thread, no lock.
//
// References: getPresetObject of a memory list lends the object, of a file list it gives the caller
// a reference; addPreset and overwritePreset of a memory list take over the caller's reference, of a
// file list they only write the object.
class FPresetList : public FShared {
    OX_CLASS(FPresetList, FShared)
public:
    FPresetList();
    explicit FPresetList(const char* name);
    // A copy of the name and clones of the presets (sharing their data objects) and sub-lists.
    FPresetList(const FPresetList& other);
    FPresetList& operator=(const FPresetList&) = delete;
    ~FPresetList() override;

    const CmCString& getName() const { return name_; }

    virtual int32_t getPresetCount();
    // The empty text for a preset without name; null out of range.
    virtual const char* getPresetName(int32_t index);
    virtual CmObject* getPresetObject(int32_t index);
    virtual bool renamePreset(int32_t index, const char* name);
    virtual bool isPresetModifiable(int32_t index);
    virtual bool isPresetUserNamed(int32_t index);
    virtual void clearPresetUserNamed(int32_t index);
    // Index -1 appends; another index (0 to count) inserts there. Answers the new preset's index.
    virtual int32_t addPreset(CmObject* object, const char* name, bool modifiable, int32_t index);
    virtual bool removePreset(int32_t index);
    virtual bool collectPresetObjects(CmContainer& container);
    virtual void retainList();
    virtual void releaseList();
    virtual int32_t getSubListCount();
    virtual FPresetList* getSubList(int32_t index);
    virtual FPresetList* findSubList(const char* name);
    virtual FPresetList* newSubList(const char* name);
    virtual bool isFileList() const;
    // Gives a modifiable preset new settings under the same name, in one step, so that the old
    // settings stay until the new ones are in place; false (nothing changed) otherwise.
    virtual bool overwritePreset(int32_t index, CmObject* object);

    // Moves the other list's presets and sub-lists into this one (sub-lists of equal names merged).
    void mergeFrom(FPresetList& other);

    bool readFrom(FArchive& archive) override;
    bool writeTo(FArchive& archive) override;
    bool store(FAttributes& attributes) override;
    bool restore(FAttributes& attributes) override;

protected:
    FPreset* presetAt(int32_t index) const;
    void setName(const char* name) { name_ = name; }
    void appendSubList(FPresetList* list) { subLists_.add(list); } // takes over the reference
    void sortPresets() { presets_.sort(); }
    int32_t indexOfPreset(const FPreset* preset) const { return presets_.findObject(preset); }
    void appendPreset(FPreset* preset) { presets_.add(preset); } // takes it over

private:
    CmCString name_;
    CmArray presets_;  // owns its FPreset objects
    CmArray subLists_; // owns its sub-lists
};
