// Reading XML object files: the element table of the reader, numbers as the file writes them,
// hexadecimal byte blocks, and the archive's two read calls.
#include "frame/storage/fxmlobjectreader.h"

#include <clocale>
#include <cstdlib>
#include <cstring>
#include <locale.h>
#include <vector>

#include "collect/cmhashtable.h"
#include "collect/cmlinkedlist.h"
#include "frame/base/cmstring.h"
#include "frame/base/fhexdigit.h"
#include "frame/base/fref.h"
#include "frame/storage/fattributelists.h"
#include "frame/storage/fattributes.h"
#include "frame/storage/fmemorystream.h"
#include "frame/storage/fxmlobjectarchive.h"
#include "frame/storage/fxmlplaceholders.h"

namespace {

// The value of the last attribute of that name, or null.
const char* attributeValue(CmArray& attributes, const char* name)
{
    const char* value = nullptr;
    for (int32_t i = 0; i < attributes.getCount(); ++i) {
        auto* attribute = static_cast<FXmlAttribute*>(attributes.at(i));
        if (std::strcmp(attribute->name.getText(), name) == 0)
            value = attribute->value.getText();
    }
    return value;
}

// A decimal integer after blanks, as "%I64d" reads it; 0 when there is none. Beyond the range the
// nearest limit.
int64_t parseInt64(const char* text)
{
    if (!text)
        return 0;
    while (*text == ' ' || *text == '\t' || *text == '\n' || *text == '\r')
        ++text;
    const bool negative = *text == '-';
    if (*text == '-' || *text == '+')
        ++text;
    const uint64_t limit = negative ? uint64_t(INT64_MAX) + 1 : uint64_t(INT64_MAX);
    uint64_t magnitude = 0;
    for (; *text >= '0' && *text <= '9'; ++text) {
        const unsigned digit = unsigned(*text - '0');
        magnitude = magnitude > (limit - digit) / 10 ? limit : magnitude * 10 + digit;
    }
    return negative ? static_cast<int64_t>(0 - magnitude) : static_cast<int64_t>(magnitude);
}

// An ID ("%d"): 0, which no object has, for text that is not a 32-bit integer.
int32_t parseId(const char* text)
{
    const int64_t value = parseInt64(text);
    return value >= INT32_MIN && value <= INT32_MAX ? static_cast<int32_t>(value) : 0;
}

// A number as "%lf" reads it, in the C locale whatever the user's; 0 when there is none.
double parseDouble(const char* text)
{
    static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", locale_t(nullptr));
    if (!text)
        return 0.0;
    char* end = nullptr;
    const double value = cLocale ? strtod_l(text, &end, cLocale) : std::strtod(text, &end);
    return end == text ? 0.0 : value;
}

// The first letters of the reader's own element names: a document element may not begin with one.
bool beginsLikeElement(const char* name)
{
    return name[0] && std::strchr("bfilmors", name[0]) != nullptr;
}

CmLinkedList* newOwningList()
{
    auto* list = new CmLinkedList;
    list->ownership = CmOwnership::kOwns;
    return list;
}

} // namespace

FXmlObjectReader::FXmlObjectReader(FStream* stream, const char* documentName, CmHashTable* idTable,
                                   FAttributes* documentSet, FSortedAttributeTable* rootReferences,
                                   FSortedAttributeTable* roots)
    : FXmlParser(stream, true), documentName_(documentName), idTable_(idTable), documentSet_(documentSet),
      rootReferences_(rootReferences), roots_(roots)
{
}

bool FXmlObjectReader::read()
{
    Context document{kDocument, nullptr};
    const bool parsed = parse(&document);
    // An empty or cut-off file is no document: nothing may be restored from it.
    return parsed && documentOpened_ && documentClosed_;
}

bool FXmlObjectReader::startElement(const char* name, CmArray& attributes, bool isEmpty, void* context)
{
    return handleElement(name, attributes, isEmpty, *static_cast<Context*>(context));
}

bool FXmlObjectReader::endElement(const char* name, void* context)
{
    const auto* current = static_cast<Context*>(context);
    if (current->kind == kDocument && documentOpened_ && std::strcmp(name, documentName_) == 0)
        documentClosed_ = true;
    return true;
}

void FXmlObjectReader::characterData(const char* text, int32_t length, void* context)
{
    handleCharacterData(text, length, *static_cast<Context*>(context));
}

FAttributes* FXmlObjectReader::targetOf(const Context& context) const
{
    if (context.object && context.object->isKindOf<FAttributes>())
        return static_cast<FAttributes*>(context.object);
    return context.kind == kDocument ? documentSet_ : nullptr;
}

bool FXmlObjectReader::readNested(ContextKind kind, CmObject* object)
{
    if (depth_ >= kMaxDepth)
        return false;
    ++depth_;
    Context nested{kind, object};
    const bool parsed = parse(&nested);
    --depth_;
    return parsed;
}

bool FXmlObjectReader::storeOwned(FAttributes& set, const char* name, CmObject* object)
{
    set.getTable().setObject(name, object, FAttributeTable::kOwned);
    // Without room for the entry the table released the object with it.
    const FStringIDAttribute* entry = set.getTable().find(name);
    return entry && entry->getObject() == object;
}

bool FXmlObjectReader::handleElement(const char* name, CmArray& attributes, bool isEmpty, Context& context)
{
    if (documentClosed_)
        return false;
    if (context.kind == kDocument && !documentOpened_) {
        // Only the document element opens the file.
        if (beginsLikeElement(name) || std::strcmp(name, documentName_) != 0)
            return false;
        documentOpened_ = true;
        documentClosed_ = isEmpty;
        return true;
    }
    if (!beginsLikeElement(name))
        return false;

    FAttributes* target = targetOf(context);
    const char* memberName = attributeValue(attributes, "name");
    if (std::strcmp(name, "rootObjects") == 0)
        return true;
    // Roots stand only at the top: one further in could replace the root whose content is being read.
    if (std::strcmp(name, "root") == 0)
        return context.kind == kDocument && handleRoot(attributes, isEmpty);
    if (std::strcmp(name, "int") == 0) {
        if (!target)
            return false;
        if (memberName)
            target->setInt64(memberName, parseInt64(attributeValue(attributes, "value")));
        return true;
    }
    if (std::strcmp(name, "float") == 0) {
        if (!target)
            return false;
        if (memberName)
            target->setFloat(memberName, parseDouble(attributeValue(attributes, "value")));
        return true;
    }
    if (std::strcmp(name, "string") == 0) {
        if (!target)
            return false;
        const char* value = attributeValue(attributes, "value");
        if (memberName && value)
            target->getTable().setString(memberName, value, false);
        return true;
    }
    if (std::strcmp(name, "member") == 0) {
        // The content is read as the element's own, so it must have an end tag.
        if (!target || !memberName || isEmpty)
            return false;
        auto* set = new FAttributes;
        return storeOwned(*target, memberName, set) && readNested(kMember, set);
    }
    if (std::strcmp(name, "bin") == 0) {
        if (!target || !memberName || isEmpty)
            return false;
        return handleBinary(memberName, *target);
    }
    if (std::strcmp(name, "list") == 0)
        return handleList(attributes, isEmpty, target);
    if (std::strcmp(name, "item") == 0)
        return handleItem(attributes, isEmpty, context);
    if (std::strcmp(name, "obj") == 0)
        return handleObject(attributes, isEmpty, context, target);
    return false;
}

bool FXmlObjectReader::handleRoot(CmArray& attributes, bool isEmpty)
{
    // A plain document has no root lists.
    const char* rootName = attributeValue(attributes, "name");
    if (!rootReferences_ || !roots_ || !rootName)
        return false;
    if (isEmpty) {
        const int32_t id = parseId(attributeValue(attributes, "ID"));
        if (id == 0)
            return false;
        rootReferences_->setObject(rootName, new FXmlReference(id), FSortedAttributeTable::kOwned);
        return true;
    }
    auto* set = new FAttributes;
    roots_->setObject(rootName, set, FSortedAttributeTable::kOwned);
    const FStringIDAttribute* entry = roots_->find(rootName);
    return entry && entry->getObject() == set && readNested(kObject, set);
}

bool FXmlObjectReader::handleList(CmArray& attributes, bool isEmpty, FAttributes* target)
{
    const char* listName = attributeValue(attributes, "name");
    const char* type = attributeValue(attributes, "type");
    if (!target || !listName || !type)
        return false;
    CmObject* list = nullptr;
    ContextKind kind = kDocument;
    if (std::strcmp(type, "obj") == 0) {
        list = newOwningList();
        kind = kObjectList;
    } else if (std::strcmp(type, "list") == 0) {
        list = new FSubList;
        kind = kSubList;
    } else if (std::strcmp(type, "int") == 0) {
        list = new FIntList;
        kind = kIntList;
    } else if (std::strcmp(type, "float") == 0) {
        list = new FFloatList;
        kind = kFloatList;
    } else if (std::strcmp(type, "string") == 0) {
        list = newOwningList();
        kind = kStringList;
    } else {
        return true; // an unknown type: its children are read where it stands
    }
    if (isEmpty) {
        list->release();
        return false;
    }
    return storeOwned(*target, listName, list) && readNested(kind, list);
}

bool FXmlObjectReader::handleItem(CmArray& attributes, bool isEmpty, Context& context)
{
    const char* value = attributeValue(attributes, "value");
    switch (context.kind) {
    case kIntList:
        return isEmpty && static_cast<FIntList*>(context.object)->items.add(parseInt64(value));
    case kFloatList:
        return isEmpty && static_cast<FFloatList*>(context.object)->items.add(parseDouble(value));
    case kStringList: {
        if (!isEmpty)
            return false;
        auto* list = static_cast<CmLinkedList*>(context.object);
        // Every value attribute is one text.
        for (int32_t i = 0; i < attributes.getCount(); ++i) {
            auto* attribute = static_cast<FXmlAttribute*>(attributes.at(i));
            if (std::strcmp(attribute->name.getText(), "value") != 0)
                continue;
            auto* text = new CmString;
            text->getString().swap(attribute->value);
            if (!list->add(text)) {
                text->release();
                return false;
            }
        }
        return true;
    }
    case kObjectList: {
        const int32_t id = parseId(value);
        if (!isEmpty || id == 0)
            return false;
        auto* reference = new FXmlReference(id);
        if (!static_cast<CmLinkedList*>(context.object)->add(reference)) {
            reference->release();
            return false;
        }
        return true;
    }
    case kSubList: {
        if (isEmpty)
            return false;
        auto* set = new FAttributes;
        if (!static_cast<FSubList*>(context.object)->items->add(set)) {
            set->release();
            return false;
        }
        return readNested(kSubListItem, set);
    }
    default:
        return true; // an item anywhere else means nothing
    }
}

bool FXmlObjectReader::handleObject(CmArray& attributes, bool isEmpty, Context& context, FAttributes* target)
{
    const char* className = attributeValue(attributes, "class");
    const char* memberName = attributeValue(attributes, "name");
    const int32_t id = parseId(attributeValue(attributes, "ID"));
    if (id == 0)
        return false;
    auto* list = context.kind == kObjectList ? static_cast<CmLinkedList*>(context.object) : nullptr;
    if (!className) {
        // A reference to an object written elsewhere in the file.
        if (!memberName)
            return false;
        if (target)
            return storeOwned(*target, memberName, new FXmlReference(id));
        if (!list)
            return false;
        auto* reference = new FXmlReference(id);
        if (!list->add(reference)) {
            reference->release();
            return false;
        }
        return true;
    }
    if (isEmpty)
        return false;
    auto* state = new FAttributes;
    if (!readNested(kObject, state)) {
        state->release();
        return false;
    }
    FRef<FXmlObject> placeholder = FRef<FXmlObject>::adopt(new FXmlObject(id, state, className));
    // Sets and lists that name the placeholder hold a reference of their own, so they stay sound
    // after the archive (and its ID table) is gone.
    if (target && memberName) {
        target->getTable().setObject(memberName, placeholder.get(), FAttributeTable::kShared);
    } else if (list) {
        placeholder->retain();
        if (!list->add(placeholder.get()))
            placeholder->release();
    }
    if (idTable_) {
        placeholder->retain();
        if (!idTable_->add(placeholder.get()))
            placeholder->release();
    }
    return true;
}

bool FXmlObjectReader::handleBinary(const char* name, FAttributes& target)
{
    auto* stream = new FMemoryStream;
    if (!storeOwned(target, name, stream))
        return false;
    pendingHalfByte_ = -1;
    const bool read = readNested(kBinary, stream);
    // Only whole bytes count: a lone last digit is dropped.
    pendingHalfByte_ = -1;
    stream->trimToSize();
    stream->rewind();
    return read;
}

void FXmlObjectReader::handleCharacterData(const char* text, int32_t length, Context& context)
{
    if (context.kind != kBinary || length <= 0 || !context.object || !context.object->isKindOf<FMemoryStream>())
        return;
    std::vector<char> bytes;
    bytes.reserve(static_cast<size_t>(length / 2 + 1));
    for (int32_t i = 0; i < length; ++i) {
        const int half = fHexDigitValue(text[i]);
        if (half < 0)
            continue; // spaces, tabs and line ends between the digits
        if (pendingHalfByte_ < 0) {
            pendingHalfByte_ = half;
        } else {
            bytes.push_back(static_cast<char>(pendingHalfByte_ << 4 | half));
            pendingHalfByte_ = -1;
        }
    }
    auto* stream = static_cast<FMemoryStream*>(context.object);
    if (!bytes.empty() && stream->write(bytes.data(), static_cast<int32_t>(bytes.size())) != int32_t(bytes.size()))
        setError(kRejected); // no memory for the data: the file is not read
}

// ---- The archive's read calls ----

bool FXmlObjectArchive::readDocument(const char* documentName, FAttributes& attributes)
{
    if (!idTable_ || !stream_ || !documentName)
        return false;
    FXmlObjectReader reader(stream_, documentName, idTable_.get(), &attributes, nullptr, nullptr);
    return reader.read();
}

bool FXmlObjectArchive::readRootObjects(const char* documentName)
{
    if (!idTable_ || !stream_ || !documentName)
        return false;
    FXmlObjectReader reader(stream_, documentName, idTable_.get(), nullptr, &rootReferences_, &roots_);
    return reader.read();
}
