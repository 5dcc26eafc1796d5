// The application's list of open documents.
#include "frame/base/udocumentlist.h"

#include <algorithm>

namespace {
// Cleared when the list is destroyed, so that a document released later at exit finds no list.
UDocumentList* gInstance = nullptr;
} // namespace

UDocumentList* UDocumentList::getInstance()
{
    static UDocumentList list;
    static const bool made = (gInstance = &list, true);
    (void)made;
    return gInstance;
}

UDocumentList::~UDocumentList() { gInstance = nullptr; }

bool UDocumentList::add(GDocument* document)
{
    if (!document || contains(document))
        return false;
    documents_.push_back(document);
    return true;
}

bool UDocumentList::remove(const GDocument* document)
{
    const auto found = std::find(documents_.begin(), documents_.end(), document);
    if (found == documents_.end())
        return false;
    documents_.erase(found);
    return true;
}

bool UDocumentList::contains(const GDocument* document) const
{
    return std::find(documents_.begin(), documents_.end(), document) != documents_.end();
}

GDocument* UDocumentList::getDocument(int32_t index) const
{
    return index >= 0 && index < countDocuments() ? documents_[static_cast<size_t>(index)] : nullptr;
}
