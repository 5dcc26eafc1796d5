// Tree nodes: unique sibling names, children, the attribute and archive forms, node references.
#include "frame/base/fnode.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <vector>

#include "collect/cmarray.h"
#include "frame/base/fclass.h"
#include "frame/base/fref.h"
#include "frame/base/utranslator.h"
#include "frame/storage/farchive.h"
#include "frame/storage/fattributelists.h"
#include "frame/storage/fattributes.h"
#include "frame/storage/fattributevalue.h"
#include "frame/storage/fstream.h"

OX_REGISTER_CLASS(FNode, 0)

namespace {

constexpr const char* kNameAttribute = "Name";
constexpr const char* kChildrenAttribute = "Children";
constexpr int32_t kChildCapacity = 5;
constexpr int32_t kChildGrowth = 5;
// Numbers tried to make a name unique: "Track 2" up to this.
constexpr int32_t kLastNumber = 99999998;

char lowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// Equal once both are lower-cased (ASCII letters only), without making lower-cased copies: this
// runs for every sibling on every lookup of a name.
bool equalIgnoringAsciiCase(const char* a, const char* b)
{
    for (; *a && *b; ++a, ++b)
        if (lowerAscii(*a) != lowerAscii(*b))
            return false;
    return *a == *b;
}

// The n of a name "stem n" (stem compared ignoring ASCII case, n in decimal as numbering writes
// it, from 2 to kLastNumber); -1 for any other name.
int32_t numberAfterStem(const char* name, const char* stem, size_t stemLength)
{
    for (size_t i = 0; i < stemLength; ++i)
        if (!name[i] || lowerAscii(name[i]) != lowerAscii(stem[i]))
            return -1;
    const char* digit = name + stemLength;
    if (*digit++ != ' ' || *digit < '1' || *digit > '9')
        return -1;
    int32_t number = 0;
    for (; *digit; ++digit) {
        if (*digit < '0' || *digit > '9' || number > kLastNumber / 10)
            return -1;
        number = number * 10 + (*digit - '0');
    }
    return number >= 2 && number <= kLastNumber ? number : -1;
}

int32_t byteReversed(int32_t value)
{
    const auto v = static_cast<uint32_t>(value);
    return static_cast<int32_t>((v >> 24) | ((v >> 8) & 0xFF00u) | ((v << 8) & 0xFF0000u) | (v << 24));
}

} // namespace

FNode::FNode() = default;

FNode::FNode(const char* name, FNode* parent) : parent_(parent) { setName(name); }

FNode::FNode(const FNode& other) : FShared(other), name_(other.name_), parent_(other.parent_)
{
    for (int32_t i = 0; i < other.countChildren(); ++i) {
        FNode* copy = static_cast<FNode*>(other.getChild(i)->clone());
        // The originals' names are already unique among themselves.
        if (!children_)
            children_ = FRef<CmArray>::adopt(new CmArray(kChildCapacity, kChildGrowth));
        copy->parent_ = this;
        if (!children_->add(copy))
            copy->release();
    }
}

FNode::~FNode()
{
    if (children_) {
        for (int32_t i = children_->getCount() - 1; i >= 0; --i) {
            auto* child = static_cast<FNode*>(children_->at(i));
            if (!child)
                break;
            children_->removeAt(i);
            // The child may be kept elsewhere; it must not reach back to this node any more.
            child->parent_ = nullptr;
            child->release();
        }
        children_.reset();
    }
}

bool FNode::hasSameName(const FNode* other) const { return other && name_.compare(other->name_) == 0; }

const CmCString& FNode::getName() const { return name_; }

FNode* FNode::getParent() const { return parent_; }

int32_t FNode::countChildren() const { return children_ ? children_->getCount() : 0; }

FNode* FNode::getChild(int32_t index) const
{
    return children_ ? static_cast<FNode*>(children_->at(index)) : nullptr;
}

FNode* FNode::findChild(const char* name) const
{
    if (!children_)
        return nullptr;
    const char* text = name ? name : "";
    const int32_t count = children_->getCount();
    for (int32_t i = 0; i < count; ++i) {
        auto* child = static_cast<FNode*>(children_->at(i));
        if (child->name_.compare(text) == 0)
            return child;
    }
    for (int32_t i = 0; i < count; ++i) {
        auto* child = static_cast<FNode*>(children_->at(i));
        if (equalIgnoringAsciiCase(child->name_.getText(), text))
            return child;
    }
    return nullptr;
}

void FNode::setName(const char* text)
{
    if (!text) {
        name_.assign(static_cast<const char*>(nullptr));
        return;
    }
    if (!parent_) {
        if (*text)
            name_.assign(text);
        return;
    }
    const FNode* found = parent_->findChild(text);
    if (!found || found == this) {
        name_.assign(text);
        return;
    }
    // The first number whose "text n" is free, as trying n = 2, 3, ... with findChild would find
    // it, but from one pass over the siblings: stored data may hold thousands of children of one
    // name, and trying every number against every sibling would take cubic time to read them.
    const int32_t number = parent_->findFreeNumber(text, this);
    if (number < 0)
        return; // this node already carries one of the numbers, or none is left
    char digits[16];
    const auto end = std::to_chars(digits, digits + sizeof(digits), number).ptr;
    // Appended, not formatted, so that a long name never loses its number to a length limit.
    CmCString candidate(text);
    candidate.append(' ', 1).append(digits, static_cast<int32_t>(end - digits));
    if (candidate.getLength() == static_cast<int32_t>(std::strlen(text) + 1 + (end - digits)))
        name_.swap(candidate); // else out of memory: the name stays as it was
}

int32_t FNode::findFreeNumber(const char* text, const FNode* renamed) const
{
    // For each number, the child that findChild would give for "text n": the first whose name
    // equals it exactly (per the case flag), else the first that equals it ignoring ASCII case.
    // Only numbers up to count + 1 matter: one of them is free.
    struct Holders {
        const FNode* exact = nullptr;
        const FNode* loose = nullptr;
    };
    const int32_t count = countChildren();
    const int32_t lastUseful = std::min(count + 1, kLastNumber);
    std::vector<Holders> taken(static_cast<size_t>(lastUseful) + 1);
    const size_t stem = std::strlen(text);
    const bool caseSensitive = isStringCaseSensitive();
    for (int32_t i = 0; i < count; ++i) {
        const auto* child = static_cast<const FNode*>(children_->at(i));
        const char* name = child->name_.getText();
        const int32_t number = numberAfterStem(name, text, stem);
        if (number < 0 || number > lastUseful)
            continue;
        Holders& holders = taken[static_cast<size_t>(number)];
        if (!holders.loose)
            holders.loose = child;
        if (!holders.exact && (!caseSensitive || std::memcmp(name, text, stem) == 0))
            holders.exact = child;
    }
    for (int32_t n = 2; n <= lastUseful; ++n) {
        const Holders& holders = taken[static_cast<size_t>(n)];
        const FNode* holder = holders.exact ? holders.exact : holders.loose;
        if (!holder)
            return n;
        if (holder == renamed)
            return -1;
    }
    return -1;
}

void FNode::setParent(FNode* parent)
{
    parent_ = parent;
    if (parent && parent->hasChild(name_.getText()))
        setName(CmCString(name_).getText());
}

bool FNode::isSelfOrAncestor(const FNode* node) const
{
    for (const FNode* walk = this; walk; walk = walk->parent_)
        if (walk == node)
            return true;
    return false;
}

bool FNode::addChild(FNode* child) { return insertChild(child, -1); }

bool FNode::insertChild(FNode* child, int32_t index)
{
    // Refused before anything changes: a missing child, one that would become its own ancestor,
    // one that is a child already (the list would release it twice), a place past the end.
    if (!child || isSelfOrAncestor(child) || indexOfChild(child) >= 0 || index > countChildren())
        return false;
    if (!children_)
        children_ = FRef<CmArray>::adopt(new CmArray(kChildCapacity, kChildGrowth));
    FNode* const oldParent = child->parent_;
    child->setParent(this);
    const bool added = index < 0 ? children_->add(child) : children_->insertAt(index, child);
    if (!added)
        child->parent_ = oldParent;
    return added;
}

bool FNode::removeChild(FNode* child)
{
    if (!child || !children_)
        return false;
    // Only our own link is cut: a node that another parent holds keeps its parent.
    if (child->parent_ == this)
        child->parent_ = nullptr;
    return children_->remove(child);
}

int32_t FNode::indexOfChild(const FNode* child) const { return children_ ? children_->findIndex(child) : -1; }

FNode* FNode::readChildReference(FStream& stream)
{
    CmCString name;
    if (!name.read(stream))
        return nullptr;
    if (FNode* child = findChild(name.getText()))
        return child;
    // A name stored under another language: the node may carry the original text.
    const char* untranslated = UTranslator::get().findUntranslated(name.getText());
    return untranslated ? findChild(untranslated) : nullptr;
}

bool FNode::writeName(FStream& stream)
{
    if (!stream.writeString(name_.getText()))
        return false;
    return true;
}

bool FNode::writePath(FStream& stream)
{
    std::vector<FNode*> chain;
    for (FNode* walk = this; walk; walk = walk->parent_)
        chain.push_back(walk);
    for (auto node = chain.rbegin(); node != chain.rend(); ++node) {
        if (!stream.writeLong(kTagContinue))
            return false;
        if (!(*node)->writeName(stream))
            return false;
    }
    return true;
}

bool FNode::writeReference(FStream& stream)
{
    stream.swapBytes = 1;
    stream.rewind();
    const bool written = writePath(stream);
    if (!stream.writeLong(kTagEnd))
        return false;
    return written;
}

FNode* FNode::readPath(FStream& stream)
{
    // Every step consumes a tag from the stream, so a damaged reference ends with the data.
    FNode* node = this;
    for (;;) {
        int32_t tag = 0;
        if (!stream.readLong(&tag))
            return nullptr;
        if (tag == kTagEnd)
            return node;
        if (tag != kTagContinue)
            return nullptr;
        node = node->readChildReference(stream);
        if (!node)
            return nullptr;
    }
}

FNode* FNode::resolveReference(FStream& stream)
{
    stream.rewind();
    int32_t tag = 0;
    if (!stream.readLong(&tag))
        return nullptr;
    if (tag != kTagContinue) {
        if (byteReversed(tag) != kTagContinue)
            return nullptr;
        stream.swapBytes = stream.swapBytes ? 0 : 1;
    }
    CmCString rootName;
    if (!rootName.read(stream) || name_.compare(rootName) != 0)
        return nullptr;
    return readPath(stream);
}

void FNode::setStoredName(const CmCString& text)
{
    // Among siblings a stored name may be taken already; a detached node takes it as it stands.
    if (parent_)
        setName(text.getText());
    else
        name_ = text;
}

bool FNode::store(FAttributes& attributes)
{
    bool stored = attributes.setString(kNameAttribute, name_);
    for (int32_t i = 0; stored && i < countChildren(); ++i)
        stored = attributes.appendObject(kChildrenAttribute, getChild(i));
    return stored;
}

bool FNode::restore(FAttributes& attributes)
{
    // Children read from a file come with a reference each; children stored in memory are still
    // the stored tree's own, so this node takes copies of them.
    const FAttributeValue* entry = attributes.getTable().find(kChildrenAttribute);
    const CmObject* list = entry ? entry->getObject() : nullptr;
    const bool borrowed = list && list->isKindOf<FObjectList>();
    while (CmObject* object = attributes.getNextObject(kChildrenAttribute)) {
        if (!object->isKindOf<FNode>()) {
            if (!borrowed)
                object->release(); // not a node: passed over, the other children still count
            continue;
        }
        auto* child = static_cast<FNode*>(borrowed ? object->clone() : object);
        if (borrowed)
            child->parent_ = nullptr;
        if (!addChild(child))
            child->release();
    }
    CmCString name;
    if (attributes.getString(kNameAttribute, name))
        setStoredName(name);
    return true;
}

bool FNode::writeTo(FArchive& archive)
{
    FRef<FAttributes> attributes = FRef<FAttributes>::adopt(new FAttributes);
    return store(*attributes) && attributes->writeTo(archive) && archive.error == 0;
}

bool FNode::readFrom(FArchive& archive)
{
    FRef<FAttributes> attributes = FRef<FAttributes>::adopt(new FAttributes);
    if (!attributes->readFrom(archive) || archive.error != 0)
        return false;
    return restore(*attributes);
}
