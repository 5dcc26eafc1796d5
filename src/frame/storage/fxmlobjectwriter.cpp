// Writing XML object files: tags, escaped values, member lists, objects in full or by ID, byte
// blocks as hexadecimal lines, and the two document forms.
#include "frame/storage/fxmlobjectarchive.h"
#include "frame/storage/fxmlwriter.h"

#include <charconv>
#include <deque>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "collect/cmbuffer.h"
#include "collect/cmlinkedlist.h"
#include "frame/base/cmstring.h"
#include "frame/base/fclass.h"
#include "frame/storage/fattributelists.h"
#include "frame/storage/fattributes.h"
#include "frame/storage/fmemorystream.h"
#include "frame/storage/fxmlparser.h"

namespace {

// Objects met deeper than this are written at the top level and referred to where they were met,
// which keeps the nesting of a file (and of its reading) shallow.
constexpr int32_t kMaxInlineLevel = 5;
constexpr int32_t kHexDigitsPerLine = 64;

std::string formatInt(int64_t value)
{
    char text[24];
    const auto result = std::to_chars(text, text + sizeof text, value);
    return std::string(text, result.ptr);
}

// Up to 50 significant digits, as "%.50g" writes them in the C locale: every double reads back
// exactly.
std::string formatDouble(double value)
{
    char text[96];
    const auto result = std::to_chars(text, text + sizeof text, value, std::chars_format::general, 50);
    return std::string(text, result.ptr);
}

std::string escape(const char* text)
{
    std::string out;
    FXmlWriter::appendEscaped(out, text);
    return out;
}

// One tag put together: "<name", then ` attribute="value"` pairs, then ">" or "/>".
class Tag {
public:
    explicit Tag(const char* name) : text_("<") { text_ += name; }
    // The value as it stands (already escaped, or a number or class name).
    Tag& add(const char* name, const std::string& value)
    {
        text_ += ' ';
        text_ += name;
        text_ += "=\"";
        text_ += value;
        text_ += '"';
        longest_ = std::max(longest_, value.size());
        return *this;
    }
    std::string open() const { return text_ + ">"; }
    std::string empty() const { return text_ + "/>"; }
    size_t longestValue() const { return longest_; }

private:
    std::string text_;
    size_t longest_ = 0;
};

std::string endTag(const char* name) { return std::string("</") + name + ">"; }

const char* persistentClassName(const CmObject& object)
{
    const char* name = object.getClass().getPersistentName();
    return name ? name : object.getClassName();
}

} // namespace

// What one writeDocument or writeRootObjects call keeps while it runs.
struct FXmlObjectArchive::WriteState {
    std::unordered_set<const CmObject*> written; // written or waiting, by identity
    std::deque<CmObject*> waiting;               // to be written at the top level, in order
    std::unordered_map<const CmObject*, int32_t> ids;
    // The sets that objects stored themselves into stay alive until the end, with whatever they
    // hold: no object made for the writing can be freed and its address reused by another.
    std::vector<FAttributes*> states;
    bool failed = false;

    WriteState() = default;
    WriteState(const WriteState&) = delete;
    WriteState& operator=(const WriteState&) = delete;
    ~WriteState()
    {
        for (FAttributes* attributes : states)
            attributes->release();
    }
    // A new set that lives as long as the state.
    FAttributes* newState()
    {
        auto* attributes = new FAttributes;
        states.push_back(attributes);
        return attributes;
    }

    int32_t idOf(const CmObject* object)
    {
        const auto [found, added] = ids.emplace(object, static_cast<int32_t>(ids.size() + 1));
        return found->second;
    }
};

bool FXmlObjectArchive::writeLine(FStream& stream, const std::string& text, int32_t level)
{
    if (text.empty())
        return true;
    std::string line(static_cast<size_t>(level > 0 ? level : 0) * 3, ' ');
    line += text;
    line += '\n';
    const auto size = static_cast<int32_t>(line.size());
    return stream.write(line.data(), size) == size;
}

bool FXmlObjectArchive::writeNewline(FStream& stream) { return stream.write("\n", 1) == 1; }

namespace {

// A linked list is written as a list of texts when it holds texts; an empty one too.
bool isTextList(const CmLinkedList& list) { return list.isEmpty() || list.at(0)->isClass<CmString>(); }

// Writes through the state: a short write or a value the reader cannot take back marks it failed.
struct LineWriter {
    FStream& stream;
    bool& failed;

    void line(const std::string& text, int32_t level)
    {
        if (!FXmlObjectArchive::writeLine(stream, text, level))
            failed = true;
    }
    void tag(const Tag& tag, bool empty, int32_t level)
    {
        if (tag.longestValue() > size_t(FXmlParser::kMaxValueLength))
            failed = true;
        line(empty ? tag.empty() : tag.open(), level);
    }
    void newline()
    {
        if (!FXmlObjectArchive::writeNewline(stream))
            failed = true;
    }
    void hex(const uint8_t* bytes, int64_t size, int32_t level)
    {
        static const char kDigits[] = "0123456789ABCDEF";
        std::string text;
        for (int64_t i = 0; i < size; i += kHexDigitsPerLine / 2) {
            text.assign(static_cast<size_t>(level), '\t');
            for (int64_t j = i; j < size && j < i + kHexDigitsPerLine / 2; ++j) {
                text += kDigits[bytes[j] >> 4];
                text += kDigits[bytes[j] & 15];
            }
            text += '\n';
            const auto length = static_cast<int32_t>(text.size());
            if (stream.write(text.data(), length) != length)
                failed = true;
        }
    }
};

} // namespace

bool FXmlObjectArchive::writeObject(CmObject& object, WriteState& state, int32_t level, const char* name)
{
    FAttributes* attributes = state.newState();
    if (!object.store(*attributes))
        return false;
    LineWriter out{*stream_, state.failed};
    Tag tag("obj");
    tag.add("class", persistentClassName(object)).add("ID", formatInt(state.idOf(&object)));
    if (name)
        tag.add("name", escape(name));
    out.tag(tag, false, level);
    writeMembers(attributes->getItems(), state, level + 1);
    out.line(endTag("obj"), level);
    return true;
}

bool FXmlObjectArchive::writeMembers(CmArray* entries, WriteState& state, int32_t level)
{
    for (int32_t i = 0; entries && i < entries->getCount(); ++i) {
        auto* entry = static_cast<FStringIDAttribute*>(entries->at(i));
        if (!entry)
            return false;
        writeMember(*entry, state, level);
    }
    return true;
}

bool FXmlObjectArchive::writeMember(FStringIDAttribute& entry, WriteState& state, int32_t level)
{
    LineWriter out{*stream_, state.failed};
    const char* memberName = entry.getName().getText();
    const std::string name = escape(memberName);
    switch (entry.kind()) {
    case FAttributeValue::kInteger:
        out.tag(Tag("int").add("name", name).add("value", formatInt(entry.getInt64())), true, level);
        return true;
    case FAttributeValue::kFloat:
        out.tag(Tag("float").add("name", name).add("value", formatDouble(entry.getFloat())), true, level);
        return true;
    case FAttributeValue::kString:
        out.tag(Tag("string").add("name", name).add("value", escape(entry.getText())), true, level);
        return true;
    case FAttributeValue::kObject:
        break;
    default:
        return true;
    }
    CmObject* object = entry.getObject();
    if (!object)
        return true;

    if (object->isClass<FObjectList>())
        return writeObjectList(name, *static_cast<FObjectList*>(object), state, level);
    if (object->isClass<FSubList>()) {
        out.tag(Tag("list").add("name", name).add("type", "list"), false, level);
        CmArray* items = static_cast<FSubList*>(object)->items;
        for (int32_t i = 0; items && i < items->getCount(); ++i) {
            out.line("<item>", level + 1);
            writeMembers(static_cast<FAttributes*>(items->at(i))->getItems(), state, level + 2);
            out.line("</item>", level + 1);
        }
        out.line(endTag("list"), level);
        return true;
    }
    if (object->isClass<FAttributes>()) {
        out.tag(Tag("member").add("name", name), false, level);
        writeMembers(static_cast<FAttributes*>(object)->getItems(), state, level + 1);
        out.line(endTag("member"), level);
        return true;
    }
    if (object->isClass<CmBuffer>() || object->isClass<FBuffer>() || object->isClass<FMemoryStream>()) {
        const uint8_t* bytes = nullptr;
        int64_t size = 0;
        if (object->isClass<CmBuffer>()) {
            bytes = static_cast<CmBuffer*>(object)->getData();
            size = static_cast<CmBuffer*>(object)->getSize();
        } else if (object->isClass<FBuffer>()) {
            bytes = static_cast<const uint8_t*>(static_cast<FBuffer*>(object)->data);
            size = static_cast<FBuffer*>(object)->size;
        } else {
            bytes = reinterpret_cast<const uint8_t*>(static_cast<FMemoryStream*>(object)->getBuffer());
            size = static_cast<FMemoryStream*>(object)->getSize();
        }
        out.tag(Tag("bin").add("name", name), false, level);
        if (bytes && size > 0)
            out.hex(bytes, size, level + 1);
        out.line(endTag("bin"), level);
        return true;
    }
    if (object->isClass<FIntList>()) {
        out.tag(Tag("list").add("name", name).add("type", "int"), false, level);
        auto& items = static_cast<FIntList*>(object)->items;
        for (int32_t i = 0; i < items.getCount(); ++i)
            out.tag(Tag("item").add("value", formatInt(*items.at(i))), true, level + 1);
        out.line(endTag("list"), level);
        return true;
    }
    if (object->isClass<FFloatList>()) {
        out.tag(Tag("list").add("name", name).add("type", "float"), false, level);
        auto& items = static_cast<FFloatList*>(object)->items;
        for (int32_t i = 0; i < items.getCount(); ++i)
            out.tag(Tag("item").add("value", formatDouble(*items.at(i))), true, level + 1);
        out.line(endTag("list"), level);
        return true;
    }
    if (object->isClass<FStringList>()) {
        out.tag(Tag("list").add("name", name).add("type", "string"), false, level);
        auto& items = static_cast<FStringList*>(object)->items;
        for (int32_t i = 0; i < items.getCount(); ++i)
            out.tag(Tag("item").add("value", escape(*items.at(i))), true, level + 1);
        out.line(endTag("list"), level);
        return true;
    }
    if (object->isClass<CmLinkedList>() && isTextList(*static_cast<CmLinkedList*>(object))) {
        // Texts (an empty list reads back as an empty list of texts).
        out.tag(Tag("list").add("name", name).add("type", "string"), false, level);
        CmAutoPtr<CmIterator> walk(static_cast<CmLinkedList*>(object)->createIterator());
        while (!walk->isDone()) {
            CmObject* element = walk->next();
            if (element->isKindOf<CmString>())
                out.tag(Tag("item").add("value", escape(static_cast<CmString*>(element)->getText())), true,
                        level + 1);
        }
        out.line(endTag("list"), level);
        return true;
    }

    // Any other object: in full where first met, by ID after that. Beyond the inline depth it
    // waits for the top level and is referred to here.
    if (state.written.insert(object).second) {
        if (level <= kMaxInlineLevel)
            return writeObject(*object, state, level, memberName);
        state.waiting.push_back(object);
    }
    out.tag(Tag("obj").add("name", name).add("ID", formatInt(state.idOf(object))), true, level);
    return true;
}

bool FXmlObjectArchive::writeObjectList(const std::string& name, FObjectList& list, WriteState& state,
                                        int32_t level)
{
    LineWriter out{*stream_, state.failed};
    out.tag(Tag("list").add("name", name).add("type", "obj"), false, level);
    for (int32_t i = 0; i < list.items.getCount(); ++i) {
        CmObject* object = *list.items.at(i);
        if (!object)
            continue; // an ID of 0 would not read back
        if (state.written.insert(object).second) {
            if (level + 1 <= kMaxInlineLevel) {
                writeObject(*object, state, level + 1, nullptr);
                continue;
            }
            state.waiting.push_back(object);
        }
        out.tag(Tag("item").add("value", formatInt(state.idOf(object))), true, level + 1);
    }
    out.line(endTag("list"), level);
    return true;
}

void FXmlObjectArchive::writeWaiting(WriteState& state)
{
    LineWriter out{*stream_, state.failed};
    while (!state.waiting.empty()) {
        CmObject* object = state.waiting.front();
        state.waiting.pop_front();
        writeObject(*object, state, 1, nullptr);
        out.newline();
    }
}

bool FXmlObjectArchive::writeDocument(const char* documentName, FAttributes& attributes)
{
    if (!stream_ || !documentName)
        return false;
    WriteState state;
    LineWriter out{*stream_, state.failed};
    out.line(Tag(documentName).open(), 0);
    if (!writeMembers(attributes.getItems(), state, 1))
        return false;
    if (!state.waiting.empty()) {
        out.newline();
        writeWaiting(state);
    }
    out.line(endTag(documentName), 0);
    return !state.failed;
}

bool FXmlObjectArchive::writeRootObjects(const char* documentName)
{
    if (!stream_ || !documentName)
        return false;
    WriteState state;
    LineWriter out{*stream_, state.failed};
    CmContainer* references = rootReferences_.getItems();
    CmContainer* roots = roots_.getItems();
    out.line(Tag(documentName).open(), 0);
    out.line("<rootObjects>", 1);
    for (int32_t i = 0; i < references->getCount(); ++i) {
        auto* entry = static_cast<FStringIDAttribute*>(references->at(i));
        CmObject* object = entry->getObject();
        if (!object)
            return false;
        out.tag(Tag("root").add("name", escape(entry->getName().getText())).add("ID", formatInt(state.idOf(object))),
                true, 2);
    }
    for (int32_t i = 0; i < roots->getCount(); ++i) {
        auto* entry = static_cast<FStringIDAttribute*>(roots->at(i));
        CmObject* object = entry->getObject();
        if (!object)
            return false;
        out.tag(Tag("root").add("name", escape(entry->getName().getText())), false, 2);
        FAttributes* attributes = state.newState();
        if (!object->store(*attributes) || !writeMembers(attributes->getItems(), state, 3))
            return false;
        out.line(endTag("root"), 2);
    }
    out.line("</rootObjects>", 1);
    out.newline();
    writeWaiting(state);
    for (int32_t i = 0; i < references->getCount(); ++i) {
        CmObject* object = static_cast<FStringIDAttribute*>(references->at(i))->getObject();
        if (state.written.insert(object).second)
            state.waiting.push_back(object);
        writeWaiting(state);
    }
    out.line(endTag(documentName), 0);
    return !state.failed;
}
