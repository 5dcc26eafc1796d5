// The contract shared by the list dictionary and the hash dictionary: unique keys, lookups that
// answer the stored objects, keys and values handled per the ownership mode, associations owned
// by the dictionary whatever the way of removal, copies, and the archive record.
#include <gtest/gtest.h>

#include <sstream>

#include "collect/cmdictionary.h"
#include "collect/cmhashdictionary.h"
#include "frame/base/fclass.h"
#include "frame/base/fref.h"
#include "frame/storage/fmemorystream.h"
#include "frame/storage/fobjectarchive.h"
#include "keyeditem.h"

namespace {

template <class D>
class Dictionaries : public ::testing::Test {
protected:
    void SetUp() override { Item::destroyed.clear(); }
};

using DictionaryTypes = ::testing::Types<CmDictionary, CmHashDictionary>;
TYPED_TEST_SUITE(Dictionaries, DictionaryTypes);

TYPED_TEST(Dictionaries, KeysAreUniqueAndLookupsAnswerTheStoredObjects)
{
    TypeParam dictionary;
    KeyedItem key(1), value(10), sameKey(1), otherValue(11), missing(2);
    ASSERT_TRUE(dictionary.add(&key, &value));
    EXPECT_FALSE(dictionary.add(&sameKey, &otherValue));
    EXPECT_FALSE(dictionary.add(nullptr, &otherValue));
    EXPECT_EQ(dictionary.getCount(), 1);
    EXPECT_EQ(dictionary.get(&sameKey), &value);
    EXPECT_EQ(dictionary.findKey(&sameKey), &key); // the stored key, not the argument
    EXPECT_EQ(dictionary.find(&sameKey), &key);
    EXPECT_EQ(dictionary.get(&missing), nullptr);
    EXPECT_EQ(dictionary.get(nullptr), nullptr);
    EXPECT_TRUE(dictionary.contains(&sameKey));
    EXPECT_EQ(dictionary.countEqual(&sameKey), 1);
    EXPECT_EQ(dictionary.countEqual(&missing), 0);
    EXPECT_FALSE(dictionary.setValue(&missing, &otherValue));
    ASSERT_TRUE(dictionary.setValue(&sameKey, &otherValue));
    EXPECT_EQ(dictionary.get(&key), &otherValue);
    EXPECT_FALSE(dictionary.remove(&missing));

    KeyedItem plain(3);
    EXPECT_FALSE(dictionary.addAssociation(&plain));
    auto* association = new CmAssociation(&missing, &value);
    ASSERT_TRUE(dictionary.add(association)); // the container's add takes associations
    EXPECT_EQ(dictionary.lookup(&missing), association);
    CmAssociation duplicate(&sameKey, &value);
    EXPECT_FALSE(dictionary.add(&duplicate));
    EXPECT_EQ(dictionary.getCount(), 2);
    // indexOf asks the argument: a bare key is no association, an association with an equal key is.
    EXPECT_EQ(dictionary.indexOf(&missing), -1);
    EXPECT_GE(dictionary.indexOf(&duplicate), 0);
    EXPECT_EQ(dictionary.at(dictionary.indexOf(&duplicate)), dictionary.lookup(&key));
}

TYPED_TEST(Dictionaries, ARefusedAddLeavesKeyAndValueWithTheCaller)
{
    TypeParam dictionary;
    dictionary.ownership = CmOwnership::kOwns;
    ASSERT_TRUE(dictionary.add(new KeyedItem(1), new KeyedItem(10)));
    FRef<KeyedItem> key = FRef<KeyedItem>::adopt(new KeyedItem(1));
    FRef<KeyedItem> value = FRef<KeyedItem>::adopt(new KeyedItem(11));
    EXPECT_FALSE(dictionary.add(key.get(), value.get()));
    EXPECT_TRUE(Item::destroyed.empty());
    EXPECT_EQ(key->getRetainCount(), 1);
    EXPECT_EQ(static_cast<Item*>(dictionary.get(key.get()))->value, 10);
}

TYPED_TEST(Dictionaries, SharedModeRetainsWhileStored)
{
    TypeParam dictionary;
    dictionary.ownership = CmOwnership::kShared;
    FRef<KeyedItem> key = FRef<KeyedItem>::adopt(new KeyedItem(1));
    FRef<KeyedItem> value = FRef<KeyedItem>::adopt(new KeyedItem(10));
    FRef<KeyedItem> replacement = FRef<KeyedItem>::adopt(new KeyedItem(11));
    ASSERT_TRUE(dictionary.add(key.get(), value.get()));
    EXPECT_EQ(key->getRetainCount(), 2);
    EXPECT_EQ(value->getRetainCount(), 2);
    ASSERT_TRUE(dictionary.setValue(key.get(), replacement.get()));
    EXPECT_EQ(value->getRetainCount(), 1);
    ASSERT_TRUE(dictionary.setValue(key.get(), replacement.get())); // the same value again
    EXPECT_EQ(replacement->getRetainCount(), 2);
    ASSERT_TRUE(dictionary.remove(key.get()));
    EXPECT_EQ(key->getRetainCount(), 1);
    EXPECT_EQ(replacement->getRetainCount(), 1);
}

TYPED_TEST(Dictionaries, EveryRemovalDeletesTheAssociationAndReleasesPerMode)
{
    // Mode 1: each way of removal releases key and value once (the association's own deletion is
    // checked by the leak detector).
    TypeParam dictionary;
    dictionary.ownership = CmOwnership::kOwns;
    for (int i = 1; i <= 4; ++i)
        ASSERT_TRUE(dictionary.add(new KeyedItem(i), new KeyedItem(10 * i)));
    KeyedItem two(2);
    ASSERT_TRUE(dictionary.remove(&two));
    EXPECT_EQ(Item::destroyed, (std::vector<int>{2, 20}));
    const int first = static_cast<Item*>(static_cast<CmAssociation*>(dictionary.at(0))->getKey())->value;
    ASSERT_TRUE(dictionary.removeAt(0));
    EXPECT_EQ(Item::destroyed, (std::vector<int>{2, 20, first, 10 * first}));
    CmAutoPtr<CmIterator> iterator(dictionary.createIterator());
    const int current = static_cast<Item*>(static_cast<CmAssociation*>(iterator->current())->getKey())->value;
    ASSERT_TRUE(dictionary.removeCurrent(*iterator));
    EXPECT_EQ(Item::destroyed, (std::vector<int>{2, 20, first, 10 * first, current, 10 * current}));
    CmObject* lastKey = static_cast<CmAssociation*>(dictionary.at(0))->getKey();
    ASSERT_TRUE(dictionary.setValue(lastKey, new KeyedItem(99)));
    EXPECT_EQ(Item::destroyed.size(), 7u); // the replaced value
    dictionary.removeAll();
    EXPECT_EQ(Item::destroyed.size(), 9u);
    EXPECT_EQ(dictionary.ownership, CmOwnership::kOwns);
    EXPECT_TRUE(dictionary.isEmpty());

    // Mode 0: the associations go, key and value stay alive with their owner.
    TypeParam plain;
    KeyedItem key(5), value(50), other(6);
    plain.add(&key, &value);
    plain.add(&other, &value);
    ASSERT_TRUE(plain.remove(&key));
    CmAutoPtr<CmIterator> rest(plain.createIterator());
    ASSERT_TRUE(plain.removeCurrent(*rest));
    EXPECT_TRUE(plain.isEmpty());
    EXPECT_EQ(key.getRetainCount(), 1);
    EXPECT_EQ(Item::destroyed.size(), 9u);
}

TYPED_TEST(Dictionaries, KeyForValueFindsTheFirstKeyWhoseValueIsEqual)
{
    TypeParam dictionary;
    KeyedItem a(1), b(2), c(3), ten(10), twenty(20), probe(20);
    dictionary.add(&a, nullptr);
    dictionary.add(&b, &twenty);
    dictionary.add(&c, &ten);
    if constexpr (std::is_same_v<TypeParam, CmDictionary>) {
        EXPECT_EQ(dictionary.keyForValue(&probe), &b);
        EXPECT_EQ(dictionary.keyForValue(nullptr), nullptr);
    }
    EXPECT_EQ(dictionary.get(&a), nullptr); // a null value is a value
    EXPECT_TRUE(dictionary.contains(&a));
}

TYPED_TEST(Dictionaries, CopiesHaveAssociationsOfTheirOwn)
{
    KeyedItem key(1), value(10);
    TypeParam plain;
    ASSERT_TRUE(plain.add(&key, &value));
    {
        TypeParam copy(plain); // mode 0: the same key and value, another association
        EXPECT_EQ(copy.get(&key), &value);
        EXPECT_NE(copy.lookup(&key), plain.lookup(&key));
        copy = copy;
        EXPECT_EQ(copy.getCount(), 1);
    }
    EXPECT_EQ(plain.get(&key), &value);

    TypeParam owner;
    owner.ownership = CmOwnership::kOwns;
    owner.add(new KeyedItem(2), new KeyedItem(20));
    CmObject* clone = owner.clone();
    auto* copy = static_cast<TypeParam*>(clone);
    KeyedItem two(2);
    EXPECT_NE(copy->findKey(&two), owner.findKey(&two));
    EXPECT_EQ(static_cast<Item*>(copy->get(&two))->value, 20);
    clone->release();
    EXPECT_EQ(Item::destroyed, (std::vector<int>{2, 20}));

    TypeParam assigned;
    assigned = owner;
    EXPECT_EQ(static_cast<Item*>(assigned.get(&two))->value, 20);
    EXPECT_NE(assigned.findKey(&two), owner.findKey(&two));
}

TYPED_TEST(Dictionaries, ArchiveRoundTripAndARepeatedKeyHandedBack)
{
    TypeParam written;
    written.ownership = CmOwnership::kOwns;
    written.add(new KeyedItem(1), new KeyedItem(10));
    written.add(new KeyedItem(2), nullptr);
    TestArchive archive;
    ASSERT_TRUE(written.writeTo(archive));
    archive.rewind();
    FRef<CmContainer> read = FRef<CmContainer>::adopt(static_cast<CmContainer*>(written.getClass().createObject()));
    ASSERT_TRUE(read->readFrom(archive));
    auto& dictionary = static_cast<TypeParam&>(*read);
    EXPECT_EQ(dictionary.ownership, CmOwnership::kOwns);
    KeyedItem one(1), two(2);
    ASSERT_NE(dictionary.get(&one), nullptr);
    EXPECT_EQ(static_cast<Item*>(dictionary.get(&one))->value, 10);
    EXPECT_TRUE(dictionary.contains(&two));

    // The same record read twice into one dictionary: every key is refused the second time and
    // what it was read with goes back (the leak detector watches).
    archive.rewind();
    EXPECT_FALSE(dictionary.readFrom(archive));
    EXPECT_EQ(dictionary.getCount(), 2);
}

TYPED_TEST(Dictionaries, ThroughTheObjectArchiveAKeySharedWithAValueStaysOneObject)
{
    FMemoryStream stream;
    {
        TypeParam written;
        written.ownership = CmOwnership::kShared;
        FRef<KeyedItem> one = FRef<KeyedItem>::adopt(new KeyedItem(1));
        FRef<KeyedItem> two = FRef<KeyedItem>::adopt(new KeyedItem(2));
        written.add(one.get(), two.get());
        written.add(two.get(), one.get());
        FObjectArchive archive(&stream, true);
        ASSERT_TRUE(archive.writeObject(&written, true));
    }
    stream.rewind();
    FObjectArchive archive(&stream, false);
    FRef<CmObject> read = FRef<CmObject>::adopt(archive.readObject("CmContainer", true));
    ASSERT_TRUE(read) << archive.error;
    ASSERT_TRUE(read->isClass(TypeParam::kClassName));
    auto& dictionary = static_cast<TypeParam&>(*read);
    KeyedItem one(1), two(2);
    EXPECT_EQ(dictionary.ownership, CmOwnership::kShared);
    EXPECT_EQ(dictionary.getCount(), 2);
    EXPECT_EQ(dictionary.get(&one), dictionary.findKey(&two)); // shared objects come back shared
    EXPECT_EQ(dictionary.get(&two), dictionary.findKey(&one));
}

TEST(Association, EqualityOrderHashAndDump)
{
    KeyedItem key(7), sameKey(7), value(70);
    CmAssociation association(&key, &value), other(&sameKey, nullptr), keyless(nullptr, &value);
    EXPECT_TRUE(association.isEqual(&other));
    EXPECT_FALSE(association.isEqual(&sameKey)); // not an association
    EXPECT_FALSE(keyless.isEqual(&association));
    EXPECT_EQ(association.compare(&other), 0);
    EXPECT_EQ(keyless.compare(&association), -1);
    EXPECT_EQ(association.hash(5), 2);
    EXPECT_EQ(keyless.hash(5), keyless.CmObject::hash(5));

    std::ostringstream both, half;
    association.dump(both);
    other.dump(half);
    EXPECT_EQ(both.str(), " (Item 7\n, Item 70\n)");
    EXPECT_EQ(half.str(), "");

    CmAssociation copy(association); // clones key and value
    EXPECT_NE(copy.getKey(), &key);
    EXPECT_TRUE(copy.isEqual(&association));
    copy.getKey()->release();
    copy.getValue()->release();
}

} // namespace
