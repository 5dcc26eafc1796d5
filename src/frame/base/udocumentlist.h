// UDocumentList: the application's list of its open documents.
#pragma once

#include <cstdint>
#include <vector>

class GDocument;

// One list for the process, made on first use and destroyed at exit; the application object shows
// it. It does not own the documents: each adds itself when it is made and removes itself when it
// is destroyed. Main thread only, like the documents.
class UDocumentList {
public:
    // The list, or null once it has been destroyed at exit.
    static UDocumentList* getInstance();

    // False for null or a document already listed.
    bool add(GDocument* document);
    // False when the document is not listed.
    bool remove(const GDocument* document);
    bool contains(const GDocument* document) const;
    int32_t countDocuments() const { return static_cast<int32_t>(documents_.size()); }
    // In the order they were opened; null outside 0 .. count - 1.
    GDocument* getDocument(int32_t index) const;

private:
    UDocumentList() = default;
    ~UDocumentList();
    UDocumentList(const UDocumentList&) = delete;
    UDocumentList& operator=(const UDocumentList&) = delete;

    std::vector<GDocument*> documents_;
};
