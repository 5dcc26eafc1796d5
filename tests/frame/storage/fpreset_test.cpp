// Presets, preset pointers shared by several owners, and multi presets: change flow, replacement,
// copies and both stored forms.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "frame/base/fclass.h"
#include "frame/base/fdependencies.h"
#include "frame/storage/fattributes.h"
#include "frame/storage/fmemorystream.h"
#include "frame/storage/fmultipreset.h"
#include "frame/storage/fobjectarchive.h"
#include "frame/storage/fpreset.h"
#include "frame/storage/fpresetpointer.h"

namespace {

// A preset object: one value, equal by value.
class PresetThing : public FShared {
    OX_CLASS(PresetThing, FShared)
public:
    PresetThing() = default;
    explicit PresetThing(int32_t value) : value(value) {}
    PresetThing(const PresetThing& other) : FShared(other), value(other.value) {}
    bool isEqual(const CmObject* other) const override
    {
        return other && other->isClass("PresetThing") && static_cast<const PresetThing*>(other)->value == value;
    }
    bool writeTo(FArchive& archive) override { return archive.stream->writeLong(value); }
    bool readFrom(FArchive& archive) override { return archive.stream->readLong(&value); }
    bool store(FAttributes& attributes) override { return attributes.setInt64("Value", value); }
    bool restore(FAttributes& attributes) override { return attributes.getLong("Value", &value); }
    int32_t value = 0;
};

// Records what it is told.
class PresetOwner : public CmObject {
public:
    void update(CmObject* sender, int32_t code) override { heard.emplace_back(sender, code); }
    std::vector<std::pair<CmObject*, int32_t>> heard;
};

bool isWatched(CmObject* object) { return FDependencies::notify(object, 0); }

} // namespace

OX_REGISTER_CLASS(PresetThing, 0)

TEST(PresetPointer, OwnersSharingAnObjectHearItsChanges)
{
    auto* thing = new PresetThing(1);
    PresetOwner a, b;
    {
        FPresetPointer pa(thing, &a);
        {
            FPresetPointer pb(thing, &b);
            EXPECT_EQ(thing->getRetainCount(), 3);
            thing->changed(7);
            EXPECT_EQ(a.heard, (std::vector<std::pair<CmObject*, int32_t>>{{thing, 7}}));
            EXPECT_EQ(b.heard, a.heard);
            pb.setPreset(thing); // the same object: nothing happens
            EXPECT_EQ(thing->getRetainCount(), 3);
        }
        a.heard.clear();
        thing->changed(8);
        EXPECT_EQ(a.heard.size(), 1u);
        EXPECT_EQ(b.heard.size(), 1u);
    }
    EXPECT_EQ(thing->getRetainCount(), 1);
    EXPECT_FALSE(isWatched(thing));
    thing->release();
}

TEST(PresetPointer, ReplacingTellsEveryOwnerButTheOneAsking)
{
    auto* old = new PresetThing(1);
    auto* fresh = new PresetThing(2);
    PresetOwner a, b, c;
    FPresetPointer pa(old, &a), pb(old, &b), pc(old, &c);
    old->retain(); // kept to count what the pointers give back
    pa.replacePreset(fresh, &a);
    EXPECT_TRUE(a.heard.empty());
    EXPECT_EQ(b.heard, (std::vector<std::pair<CmObject*, int32_t>>{{fresh, 1}}));
    EXPECT_EQ(c.heard, b.heard);
    EXPECT_EQ(pa.getPreset(), fresh);
    EXPECT_EQ(pc.getPreset(), fresh);
    EXPECT_EQ(old->getRetainCount(), 2);
    EXPECT_FALSE(isWatched(old));
    fresh->release();
    b.heard.clear();
    fresh->changed(3);
    EXPECT_EQ(b.heard.size(), 1u); // watched once, though three pointers moved to it
    old->release();
    old->release();
}

TEST(MultiPreset, MembersChangeAndAreReplacedTogether)
{
    auto* multi = new FMultiPreset;
    auto* first = new PresetThing(1);
    auto* second = new PresetThing(2);
    first->retain();
    second->retain();
    multi->addPreset(first);
    multi->addPreset(second);
    PresetOwner owner;
    FPresetPointer pointer(multi, &owner);
    multi->release();

    first->changed(4);
    second->changed(4);
    CmLinkedList changed;
    ASSERT_TRUE(multi->getChangedPresets(changed));
    EXPECT_EQ(changed.getCount(), 2);
    EXPECT_TRUE(owner.heard.empty());
    FDependencies::flushDeferred(multi);
    EXPECT_EQ(owner.heard, (std::vector<std::pair<CmObject*, int32_t>>{{multi, 1}}));
    CmLinkedList after;
    EXPECT_FALSE(multi->getChangedPresets(after));

    // A source of another size changes nothing.
    auto* small = new FMultiPreset;
    small->addPreset(new PresetThing(9));
    pointer.replacePreset(small, nullptr);
    EXPECT_EQ(multi->getPreset(0), first);
    small->release();

    // A copy has cloned members, equal to the live ones, and is a copy itself.
    auto* copy = static_cast<FMultiPreset*>(multi->clone());
    EXPECT_TRUE(copy->isCopy());
    EXPECT_TRUE(copy->isEqual(multi));
    EXPECT_TRUE(multi->isEqual(copy));
    owner.heard.clear();
    pointer.replacePreset(copy, &owner);
    EXPECT_NE(multi->getPreset(0), first); // the members moved to the copy's objects
    EXPECT_TRUE(multi->getPreset(0)->isEqual(first));
    EXPECT_EQ(first->getRetainCount(), 1);
    copy->release();
    first->release();
    second->release();
}

TEST(Preset, StoredFormsKeepNameObjectAndFlags)
{
    FPreset preset(new PresetThing(5), "Swing");
    preset.setFlags(0);
    preset.setName("Other"); // not modifiable: nothing changes
    EXPECT_STREQ(preset.getName().getText(), "Swing");

    FAttributes attributes;
    EXPECT_TRUE(preset.store(attributes));
    EXPECT_EQ(attributes.getInt64Value("No Modify"), 1);
    EXPECT_EQ(attributes.getInt64Value("Unrenamed"), 1);
    FPreset back;
    EXPECT_TRUE(back.restore(attributes));
    EXPECT_EQ(back.getFlags(), 0);
    EXPECT_EQ(back.getObject(), preset.getObject());
    EXPECT_EQ(preset.getObject()->getRetainCount(), 2);

    FAttributes bare;
    bare.setString("Name", CmCString("Plain"));
    FPreset plain;
    plain.restore(bare);
    EXPECT_EQ(plain.getFlags(), FPreset::kModifiable | FPreset::kUserNamed);
    plain.setName("Renamed");
    EXPECT_STREQ(plain.getName().getText(), "Renamed");

    FMemoryStream stream;
    {
        FObjectArchive archive(&stream, true);
        EXPECT_TRUE(archive.writeObject(&preset, true));
    }
    stream.rewind();
    FObjectArchive reader(&stream, false);
    CmObject* read = reader.readObject("FPreset", true);
    ASSERT_NE(read, nullptr);
    auto* readPreset = static_cast<FPreset*>(read);
    EXPECT_STREQ(readPreset->getName().getText(), "Swing");
    EXPECT_EQ(readPreset->getFlags(), 0);
    ASSERT_NE(readPreset->getObject(), nullptr);
    EXPECT_EQ(static_cast<PresetThing*>(readPreset->getObject())->value, 5);
    read->release();
    // Lists sort presets by name.
    EXPECT_GT(preset.compare(&plain), 0); // "Swing" after "Renamed"
}

TEST(Preset, AStoredFormCutShortFailsToRead)
{
    FPreset preset(new PresetThing(5), "Swing");
    preset.setFlags(0);
    FMemoryStream stream;
    {
        FObjectArchive out(&stream, true);
        ASSERT_TRUE(preset.writeTo(out));
    }
    const std::string bytes(stream.getBuffer(), size_t(stream.getSize()));
    // Without the last bytes of the flags, and without all but the first bytes of the name.
    for (size_t cutBy : {size_t(2), bytes.size() - 3}) {
        FMemoryStream cut(bytes.data(), int64_t(bytes.size() - cutBy));
        FObjectArchive in(&cut, false);
        FPreset back;
        const int32_t flagsBefore = back.getFlags();
        EXPECT_FALSE(back.readFrom(in)) << cutBy;
        EXPECT_EQ(back.getFlags(), flagsBefore) << cutBy;
    }
}

TEST(MultiPreset, StoredFormsKeepMembersInOrder)
{
    FMultiPreset multi;
    multi.addPreset(new PresetThing(1));
    multi.addPreset(new PresetThing(2));

    FAttributes attributes;
    EXPECT_TRUE(multi.store(attributes));
    FMultiPreset restored;
    EXPECT_TRUE(restored.restore(attributes));
    EXPECT_FALSE(restored.isCopy());
    EXPECT_TRUE(restored.isEqual(&multi));
    FAttributes empty;
    EXPECT_FALSE(FMultiPreset().restore(empty));

    FMemoryStream stream;
    {
        FObjectArchive archive(&stream, true);
        EXPECT_TRUE(archive.writeObject(&multi, true));
    }
    stream.rewind();
    FObjectArchive reader(&stream, false);
    CmObject* read = reader.readObject("FMultiPreset", true);
    ASSERT_NE(read, nullptr);
    EXPECT_TRUE(read->isEqual(&multi));
    EXPECT_EQ(static_cast<FMultiPreset*>(read)->getPreset(1)->getRetainCount(), 2) << "the preset and the archive";
    read->release();
}
