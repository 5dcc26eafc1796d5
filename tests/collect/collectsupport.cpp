// Elements and the test double archive of the container tests.
#include "collectsupport.h"

#include <algorithm>

#include "frame/base/fclass.h"
#include "frame/base/fclassregistry.h"

OX_REGISTER_CLASS(Item, 0)
OX_REGISTER_CLASS(DLinkItem, 0)
OX_REGISTER_CLASS(LinkItem, 0)

std::vector<int> Item::destroyed;

Item::~Item() { destroyed.push_back(value); }

bool Item::writeTo(FArchive& archive) { return archive.stream->writeLong(value) && archive.stream->writeLong(tag); }

bool Item::readFrom(FArchive& archive)
{
    int32_t storedValue = 0, storedTag = 0;
    if (!archive.stream->readLong(&storedValue) || !archive.stream->readLong(&storedTag))
        return false;
    value = storedValue;
    tag = storedTag;
    return true;
}

bool Item::isEqual(const CmObject* other) const
{
    auto* item = dynamic_cast<const Item*>(other);
    return item && item->value == value;
}

int32_t Item::compare(const CmObject* other) const
{
    auto* item = dynamic_cast<const Item*>(other);
    if (!item)
        return CmObject::compare(other);
    return value < item->value ? -1 : (value > item->value ? 1 : 0);
}

bool DLinkItem::isEqual(const CmObject* other) const
{
    auto* item = dynamic_cast<const DLinkItem*>(other);
    return item && item->value == value;
}

int32_t DLinkItem::compare(const CmObject* other) const
{
    auto* item = dynamic_cast<const DLinkItem*>(other);
    if (!item)
        return CmObject::compare(other);
    return value < item->value ? -1 : (value > item->value ? 1 : 0);
}

bool LinkItem::isEqual(const CmObject* other) const
{
    auto* item = dynamic_cast<const LinkItem*>(other);
    return item && item->value == value;
}

static int valueOf(const CmObject* element)
{
    if (auto* item = dynamic_cast<const Item*>(element))
        return item->value;
    if (auto* link = dynamic_cast<const DLinkItem*>(element))
        return link->value;
    if (auto* link = dynamic_cast<const LinkItem*>(element))
        return link->value;
    return -1000;
}

std::vector<int> valuesOf(const CmContainer& container)
{
    std::vector<int> values;
    CmAutoPtr<CmIterator> iterator(container.createIterator());
    while (!iterator->isDone())
        values.push_back(valueOf(iterator->next()));
    return values;
}

std::vector<int> valuesBackwardOf(const CmContainer& container)
{
    std::vector<int> values;
    CmAutoPtr<CmIterator> iterator(container.createIterator());
    iterator->last();
    while (!iterator->isDone())
        values.push_back(valueOf(iterator->previous()));
    return values;
}

TestArchive::~TestArchive() = default;

bool TestArchive::writeObject(CmObject* object, bool shared)
{
    if (writeLimit_ >= 0 && static_cast<int32_t>(written_.size()) >= writeLimit_) {
        error = 1;
        return false;
    }
    if (!object)
        return stream->writeLong(-1);
    if (shared) {
        auto seen = std::find(written_.begin(), written_.end(), object);
        if (seen != written_.end())
            return stream->writeLong(static_cast<int32_t>(seen - written_.begin()));
    }
    written_.push_back(object);
    return stream->writeLong(-2) && stream->writeString(object->getClassName()) && object->writeTo(*this);
}

CmObject* TestArchive::fail(int32_t code)
{
    if (error == 0)
        error = code;
    return nullptr;
}

CmObject* TestArchive::readObject(const char* expectedClassName, bool)
{
    int32_t slot = 0;
    if (!stream->readLong(&slot))
        return fail(2);
    if (slot == -1)
        return nullptr;
    if (slot >= 0) {
        if (slot >= static_cast<int32_t>(read_.size()) || !read_[static_cast<size_t>(slot)])
            return fail(3);
        read_[static_cast<size_t>(slot)]->retain();
        return read_[static_cast<size_t>(slot)];
    }
    if (readLimit_ >= 0 && static_cast<int32_t>(read_.size()) >= readLimit_)
        return fail(4);
    char* name = stream->readNewString();
    const FClass* classObject = name ? FClassRegistry::get()->find(name) : nullptr;
    delete[] name;
    if (!classObject || !classObject->isKindOf(expectedClassName))
        return fail(5);
    CmObject* object = classObject->createObject();
    if (!object)
        return fail(6);
    const size_t place = read_.size();
    read_.push_back(object); // before its record: the record may refer back to it
    if (!object->readFrom(*this)) {
        read_[place] = nullptr;
        object->release();
        return fail(7);
    }
    return object; // with the reference it was made with, for the caller

}
