// FXmlObjectReader: the parser that turns an XML object file back into attribute sets, lists, byte
// streams and placeholders, one context per element that holds others.
#pragma once

#include <cstdint>

#include "frame/storage/fattributetable.h"
#include "frame/storage/fxmlparser.h"

class CmHashTable;
class FAttributes;

// Made by FXmlObjectArchive for one read over its stream, on the reading thread. It fills what the
// archive hands it (ID table, root lists or the caller's set) and owns nothing of its own.
class FXmlObjectReader : public FXmlParser {
public:
    enum ContextKind : int32_t {
        kDocument,
        kObject,      // the set receiving an object's members (obj with class, inline root)
        kMember,      // a nested set
        kBinary,      // an FMemoryStream being filled
        kIntList,
        kFloatList,
        kStringList,  // an owning CmLinkedList of CmString
        kObjectList,  // an owning CmLinkedList of placeholders
        kSubList,
        kSubListItem, // the set of one sub-list item
    };
    struct Context {
        ContextKind kind;
        CmObject* object;
    };

    // Nested contexts deeper than this refuse the file rather than exhaust the stack.
    static constexpr int32_t kMaxDepth = 200;

    // A plain document (documentSet given) or a root-objects document (root lists given).
    FXmlObjectReader(FStream* stream, const char* documentName, CmHashTable* idTable, FAttributes* documentSet,
                     FSortedAttributeTable* rootReferences, FSortedAttributeTable* roots);

    // Reads the whole file; true when every element was accepted, the text was well formed and
    // the document element was there and complete.
    bool read();

    // The decisions per element and per piece of text (the parser's callbacks pass them on).
    bool handleElement(const char* name, CmArray& attributes, bool isEmpty, Context& context);
    void handleCharacterData(const char* text, int32_t length, Context& context);

    bool startElement(const char* name, CmArray& attributes, bool isEmpty, void* context) override;
    bool endElement(const char* name, void* context) override;
    void characterData(const char* text, int32_t length, void* context) override;

private:
    // The set that members of this context go to, or null.
    FAttributes* targetOf(const Context& context) const;
    // Reads the element's content in a new context up to its end tag.
    bool readNested(ContextKind kind, CmObject* object);
    // Stores an object under the name in the set (owned), replacing what the name held.
    // False (and the object gone) when the set had no room for it.
    static bool storeOwned(FAttributes& set, const char* name, CmObject* object);

    bool handleRoot(CmArray& attributes, bool isEmpty);
    bool handleList(CmArray& attributes, bool isEmpty, FAttributes* target);
    bool handleItem(CmArray& attributes, bool isEmpty, Context& context);
    bool handleObject(CmArray& attributes, bool isEmpty, Context& context, FAttributes* target);
    bool handleBinary(const char* name, FAttributes& target);

    const char* documentName_;
    CmHashTable* idTable_;
    FAttributes* documentSet_;
    FSortedAttributeTable* rootReferences_;
    FSortedAttributeTable* roots_;
    int32_t depth_ = 0;
    bool documentOpened_ = false;
    bool documentClosed_ = false;
    int32_t pendingHalfByte_ = -1; // the high half of a byte of bin text, or -1
};
