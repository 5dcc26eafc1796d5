// FRelativePath: where a path lies relative to a base folder, as steps that are stored as text and
// replayed against another base later, so that a moved project finds its files again.
#pragma once

#include <cstdint>

#include "collect/cmlinkedlist.h"
#include "frame/base/cmcstring.h"
#include "frame/base/cmobject.h"
#include "frame/base/fref.h"

class FPath;
class PPathFilterTable;

// A plain object with one owner. It retains its base folder while it holds it. Main thread only.
//
// The steps are CmString components: a name, the parent marker (one level up from the base), or, as
// the first step only, the no-common-base marker, after which come the root text of the target (when
// it has one) and the names down to it.
class FRelativePath : public CmObject {
    OX_CLASS(FRelativePath, CmObject)
public:
    static constexpr const char* kParentMarker = "/*";
    static constexpr const char* kNoCommonBaseMarker = "//*";

    FRelativePath();
    // Runs compute(base, target).
    FRelativePath(FPath* base, FPath* target);
    FRelativePath(const FRelativePath& other);
    FRelativePath& operator=(const FRelativePath&) = delete;
    ~FRelativePath() override;

    // The steps from the base folder to the target. On success the base is set; without a common
    // folder the steps describe the target from its root, the base is null and the answer false.
    bool compute(FPath* base, FPath* target);
    void setBase(FPath* folder);
    FPath* getBase() const { return base_.get(); }
    // A new path of the base's class reached by the steps (owned by the caller); null without a base.
    FPath* resolve() const;

    // The stored text: steps joined by '/', ".." for a parent step, a leading '/' without a common
    // base, names percent-escaped.
    void getText(CmCString& out) const;
    // The steps as a person reads them: names unescaped, ".." for a parent step.
    void getDisplayText(CmCString& out) const;
    // Rebuilds the steps from a stored text. False (and no steps) when a name decodes to something
    // that is not one plain component: a separator, a zero byte, "." or "..".
    bool setText(const char* text);

    bool hasCommonBase() const;
    bool startsInsideBase() const;
    bool isFolderTarget() const { return isFolder_; }
    int32_t countComponents() const { return components_.getCount(); }
    // The step at an index as text (the markers as they are held); empty out of range.
    const char* getComponent(int32_t index) const;

    // The first active filter whose pattern matches these steps; null when none does.
    PPathFilterTable* findFilter() const;

    bool isValid() const override { return static_cast<bool>(base_); }
    // By display text; -1 against anything but a relative path.
    int32_t compare(const CmObject* other) const override;
    // Relative paths are not carried by binary object archives.
    bool readFrom(FArchive& archive) override;
    bool writeTo(FArchive& archive) override;
    // "RelPath" (the stored text) and "IsFolder"; the base is not stored, the reader sets it.
    bool store(FAttributes& attributes) override;
    bool restore(FAttributes& attributes) override;

private:
    bool isParentStep(int32_t index) const;
    void prepend(const char* text);
    void append(const char* text);

    FRef<FPath> base_;
    CmLinkedList components_; // owns its CmString steps
    bool isFolder_ = false;
};
