// FPath: the framework's path value (name, containing folder, kind and file type) with the text
// operations that file systems, iterators, archives and relative paths work with.
#pragma once

#include <cstdint>

#include "frame/base/cmcstring.h"
#include "frame/base/cmobject.h"
#include "frame/storage/ffiletype.h"

// A POSIX path: '/' separates, "/" is the one root, texts compare case-sensitively. The full path is
// the folder text followed by the name; a folder path names the folder in its name ("/Audio" is
// folder "/" and name "Audio", kind folder). A plain FPath knows no file system; its subclasses do.
//
// Reference-counted (FShared): created by its user, retained by whoever keeps it, cloned for an own
// copy. No lock: code that shares one between threads guards it.
class FPath : public FShared {
    OX_CLASS(FPath, FShared)
public:
    static constexpr char kSeparator = '/';
    // Kinds of what a path names.
    static constexpr int16_t kFile = 0;
    static constexpr int16_t kFolder = 1;
    static constexpr int16_t kShortcut = 2; // a link file
    static constexpr int16_t kKind3 = 3;    // tested only by the native path

    FPath() = default;
    // Both texts copied unchanged (null = empty).
    FPath(const char* name, const char* folder, int16_t kind);
    // Splits a full path: the text after the last '/' is the name, the rest the folder; a text
    // without '/' stays whole in the folder.
    FPath(const char* fullPath, int16_t kind);
    // A name inside the folder that the parent names (or beside the parent file).
    FPath(const char* name, const FPath& parent, int16_t kind);
    FPath(const FPath& other);
    FPath& operator=(const FPath&) = delete;

    // Copies name, file type, kind and folder.
    void assign(const FPath& other);
    // Names and folders compare equal (case per the string flag); kind and file type are ignored.
    bool equalsPath(const FPath& other) const;

    int16_t getKind() const { return kind_; }
    void setKind(int16_t kind) { kind_ = kind; }
    // The full path as one text.
    CmCString fullPath() const;

    bool isEqual(const CmObject* other) const override;
    // A plain path is not persisted; its subclasses are.
    bool readFrom(FArchive& archive) override;
    bool writeTo(FArchive& archive) override;

    virtual void setName(const char* text);
    virtual const CmCString& getName() const;
    // The characters after the last '.' when at most five follow it; false (out untouched) otherwise.
    virtual bool getExtension(CmCString& out) const;
    // The name cut at its last '.' when at most five characters follow it; always true.
    virtual bool getNameWithoutExtension(CmCString& out) const;
    // Gives the path a name that nothing uses yet; false when the path cannot test that.
    virtual bool makeUnique();
    virtual const FFileType& getFileType();
    virtual void setFileType(const FFileType& type);
    // Appends the file type's extension to the name (replacing one when asked); a plain path does not.
    virtual void addExtension(bool replace);
    virtual bool isFile() const;
    virtual bool isFolder() const;
    virtual bool isKind2() const;
    // One level down: the current name becomes the last folder component.
    virtual void descend(const char* name, int16_t kind);
    // One level up; the path becomes a folder path.
    virtual void ascend();
    virtual bool isRoot() const;
    virtual bool isAbsolute() const;
    // True when this path lies in the folder that the other path names, at a component boundary.
    virtual bool isInside(const FPath& folderPath) const;
    virtual bool getFolder(CmCString& out) const;
    virtual const CmCString& folder() const;
    // Sets the folder; a non-empty text gets a closing '/'.
    virtual void setFolder(const char* text);
    virtual bool getFullPath(CmCString& out) const;
    virtual bool isCaseSensitive() const;
    virtual bool isRootString(const char* text) const;

protected:
    CmCString name_;
    FFileType fileType_;
    int16_t kind_ = kFile;
    CmCString folder_;
};
