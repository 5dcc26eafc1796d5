// File types: construction and case folding, equality by shared keys, the archive form, and the
// registries of types and detectors.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "frame/base/fclass.h"
#include "frame/base/fclassregistry.h"
#include "frame/storage/ffiletype.h"
#include "frame/storage/fmemorystream.h"
#include "frame/storage/fobjectarchive.h"

namespace {

const FFileType kTestAiff("AIFF File", "AIFF", "aif", "aiff", "audio/aiff", "audio/x-aiff");
const FFileType kTestMagic("Magic File", "MAGC", "mgc");

const FFileType* detectMagic(const void* bytes, int32_t count)
{
    return count >= 4 && std::memcmp(bytes, "MAGC", 4) == 0 ? &kTestMagic : nullptr;
}
const FFileType* detectNothing(const void*, int32_t) { return nullptr; }

} // namespace

TEST(FFileType, ConstructionFoldsKeysButNotTheDescription)
{
    const FFileType type("Big File", "AB", "AIF", "AiFf", "Audio/AIFF", "AUDIO/X-AIFF");
    EXPECT_EQ(type.getTypeCode(), 0x4241u); // "AB" then zero bytes, first character lowest
    EXPECT_STREQ(type.getExtension().getText(), "aif");
    EXPECT_STREQ(type.getUnixExtension().getText(), "aiff");
    EXPECT_STREQ(type.getMimeType().getText(), "audio/aiff");
    EXPECT_STREQ(type.getAlternateMimeType().getText(), "audio/x-aiff");
    EXPECT_STREQ(type.getDescription().getText(), "Big File");
    EXPECT_EQ(FFileType::makeTypeCode("TEXT"), 0x54584554u);

    const FFileType empty(nullptr, nullptr, nullptr);
    EXPECT_FALSE(empty.isDefined());
    EXPECT_TRUE(FFileType(7).isDefined());
    FFileType onlyMime;
    onlyMime.setMimeTypes("Text/XML", nullptr);
    EXPECT_TRUE(onlyMime.isDefined());
    EXPECT_STREQ(onlyMime.getMimeType().getText(), "text/xml");

    FFileType copy;
    copy.assign(kTestAiff);
    EXPECT_TRUE(copy.isEqual(kTestAiff));
    EXPECT_STREQ(copy.getAlternateMimeType().getText(), "audio/x-aiff");
    std::unique_ptr<CmObject> clone(kTestAiff.clone());
    EXPECT_TRUE(clone->isEqual(&kTestAiff));
}

TEST(FFileType, EqualWhenAKeyBothHaveAgrees)
{
    struct Case {
        FFileType a;
        FFileType b;
        bool equal;
    };
    const Case cases[] = {
        {FFileType(), FFileType(), false},
        {FFileType("x", nullptr, "aif"), FFileType("y", nullptr, "AIF"), true},
        {FFileType(nullptr, "AIFF", "aif"), FFileType(nullptr, "AIFF", "wav"), true}, // the code decides
        {FFileType(nullptr, "AIFF", "aif"), FFileType(nullptr, "WAVE", "wav"), false},
        {FFileType(nullptr, nullptr, "aif"), FFileType(nullptr, nullptr, nullptr, "aif"), false},
        {FFileType(nullptr, nullptr, "aif", "aif"), FFileType(nullptr, nullptr, nullptr, "aif"), true},
        {FFileType("same", nullptr, nullptr, nullptr, "a/b"), FFileType("same", nullptr, nullptr, nullptr, "a/b"),
         false}, // descriptions and MIME types never take part
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.a.isEqual(c.b), c.equal) << c.a.getExtension().getText() << " / " << c.b.getExtension().getText();
        EXPECT_EQ(c.b.isEqual(&c.a), c.equal);
    }
    const FFileType empty;
    EXPECT_FALSE(empty.isEqual(empty));
    const FFileType withExtension(nullptr, nullptr, "aif");
    EXPECT_FALSE(withExtension.isEqual(static_cast<const CmObject*>(nullptr)));
    FShared notAType;
    EXPECT_FALSE(withExtension.isEqual(&notAType));
}

TEST(FFileType, ArchiveFormKeepsCodeExtensionsAndDescription)
{
    FMemoryStream stream;
    {
        FObjectArchive out(&stream, true);
        FFileType type = kTestAiff;
        ASSERT_TRUE(out.writeObject(&type, false));
    }
    stream.rewind();
    FObjectArchive in(&stream, false);
    std::unique_ptr<CmObject> read(in.readObject("FFileType", false));
    ASSERT_NE(read, nullptr);
    const auto& type = static_cast<const FFileType&>(*read);
    EXPECT_EQ(type.getTypeCode(), kTestAiff.getTypeCode());
    EXPECT_STREQ(type.getExtension().getText(), "aif");
    EXPECT_STREQ(type.getUnixExtension().getText(), "aiff");
    EXPECT_STREQ(type.getDescription().getText(), "AIFF File");
    EXPECT_TRUE(type.getMimeType().isEmpty()); // not stored

    // Embedded form: each cut of the record fails instead of answering a half-read type.
    FMemoryStream body;
    {
        FObjectArchive out(&body, true);
        FFileType copy = kTestAiff;
        ASSERT_TRUE(out.writeEmbedded(copy));
    }
    for (int64_t cut = 0; cut < body.getSize(); ++cut) {
        FMemoryStream part(body.getBuffer(), cut);
        FObjectArchive archive(&part, false);
        FFileType partial;
        EXPECT_FALSE(partial.readFrom(archive)) << cut;
    }
}

TEST(FFileType, RegistryFindsTheFirstEqualTypeByAnyKey)
{
    ASSERT_TRUE(FFileType::registerType(kTestAiff));
    ASSERT_TRUE(FFileType::registerType(FFileType("Second AIFF", "AIFF", "aif")));
    for (const char* text : {"aif", "AIF", "aiff", "AIFF"}) {
        const FFileType* found = FFileType::findByExtension(text);
        ASSERT_NE(found, nullptr) << text;
        EXPECT_STREQ(found->getDescription().getText(), "AIFF File") << text;
    }
    EXPECT_EQ(FFileType::findByExtension("qqq"), nullptr);
    EXPECT_EQ(FFileType::findByExtension(nullptr), nullptr);
    EXPECT_EQ(FFileType::findByExtension("aif"), FFileType::findByExtension("aiff")); // the registry's copy

    const char magic[] = "MAGC and more";
    EXPECT_EQ(FFileType::detect(magic, sizeof magic), nullptr); // no detector yet
    ASSERT_TRUE(FFileType::registerDetector(detectNothing));
    ASSERT_TRUE(FFileType::registerDetector(detectMagic));
    EXPECT_EQ(FFileType::detect(magic, sizeof magic), &kTestMagic);
    EXPECT_EQ(FFileType::detect("WAVE", 4), nullptr);
    EXPECT_EQ(FFileType::detect(magic, 3), nullptr);
}

TEST(FFileType, RegisteredAsCreatableClass)
{
    std::unique_ptr<CmObject> made(FClassRegistry::get()->createObject("FFileType"));
    ASSERT_NE(made, nullptr);
    EXPECT_TRUE(made->isKindOf("FFileType"));
}
