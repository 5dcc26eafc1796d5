// GRecentDocumentPaths: the documents opened or saved last, most recent first, remembered between
// runs by the settings store and offered in the recent-documents menus.
#pragma once

#include <cstdint>

#include "collect/cmlinkedlist.h"
#include "frame/base/cmobject.h"

class FNPath;
class GApplication;

// One program-wide list (get); not reference-counted. The owner (the editing application) is not
// retained: it sets itself on construction and clears itself on destruction. Main thread.
class GRecentDocumentPaths : public CmObject {
    OX_CLASS(GRecentDocumentPaths, CmObject)
public:
    static constexpr int32_t kDefaultLimit = 10;

    GRecentDocumentPaths();
    GRecentDocumentPaths(const GRecentDocumentPaths& other);
    GRecentDocumentPaths& operator=(const GRecentDocumentPaths&) = delete;
    ~GRecentDocumentPaths() override = default;

    static GRecentDocumentPaths& get();

    // Makes the path (a copy) the most recent; true when the list changed. The list keeps at most
    // limit - 1 paths: a full list loses its oldest first, even when the path is already in it.
    bool add(const FNPath* path);
    void setLimit(int32_t limit);
    int32_t getLimit() const { return limit_; }
    int32_t count() const { return paths_.getCount(); }
    // Null past the end; not retained for the caller.
    FNPath* at(int32_t index) const;
    void removeAll() { paths_.removeAll(); }

    void setOwner(GApplication* owner) { owner_ = owner; }
    GApplication* getOwner() const { return owner_; }

    // The paths as a container record; on reading, what is no path or names a file that no longer
    // exists is dropped.
    bool readFrom(FArchive& archive) override;
    bool writeTo(FArchive& archive) override;
    // 1002: opens the path of the item's tag through the owner; 1003: enabled.
    int32_t handleMessage(FMessage& message) override;

private:
    CmLinkedList paths_; // owns its FNPath elements
    int32_t limit_ = kDefaultLimit;
    GApplication* owner_ = nullptr;
};
