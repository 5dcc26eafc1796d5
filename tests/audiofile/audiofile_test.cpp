// AudioFile: the header read on demand, nested opens, dirty marking, loops, attributes, destruction,
// both persistence forms, clones and the handler registry.
#include <thread>

#include "audiotestsupport.h"

#include "audiofile/audioattribute.h"
#include "audiofile/audiofile.h"
#include "audiofile/audioregionlist.h"
#include "frame/base/fclass.h"
#include "frame/base/fclassregistry.h"
#include "frame/storage/fattributes.h"
#include "frame/storage/ffiletype.h"
#include "support/archivecopy.h"

using namespace audiotest;

namespace {

class AudioFileTest : public FileFolder {
protected:
    // A stereo 16-bit file of 100 frames at 22050 Hz.
    FRef<AudioFile> existing(const std::string& name = "a.wav")
    {
        auto file = FRef<AudioFile>::adopt(new AudioFile(nativePath(name).get()));
        file->setSampleRate(22050.0f);
        file->setChannels(2);
        EXPECT_TRUE(file->create());
        std::vector<int16_t> frames(200, 7);
        EXPECT_EQ(file->write(100, frames.data()), 100);
        EXPECT_TRUE(file->close());
        return FRef<AudioFile>::adopt(new AudioFile(nativePath(name).get()));
    }
};

TEST_F(AudioFileTest, aFreshFileReadsItsHeaderOnTheFirstQuestionAndClosesAgain)
{
    auto file = existing();
    EXPECT_EQ(file->getOpenCount(), 0);
    EXPECT_EQ(file->getSampleRate(), 22050.0f);
    EXPECT_EQ(file->getLength(), 100);
    EXPECT_EQ(file->getOpenCount(), 0);
    EXPECT_EQ(file->getHandlerStream(), nullptr);
    EXPECT_TRUE(file->getFileFlags() & AudioFile::kHeaderKnown);
}

TEST_F(AudioFileTest, nestedOpensCloseTheFileOnce)
{
    auto file = existing();
    ASSERT_TRUE(file->open(AudioStream::kOpenRead));
    ASSERT_TRUE(file->open(AudioStream::kOpenWrite)); // the first open's mode stays in force
    EXPECT_TRUE(file->create());                        // already open: nothing happens
    EXPECT_EQ(file->getOpenCount(), 2);
    file->close();
    EXPECT_NE(file->getHandlerStream(), nullptr);
    file->close();
    EXPECT_EQ(file->getHandlerStream(), nullptr);
    EXPECT_EQ(file->getOpenCount(), 0);
}

TEST_F(AudioFileTest, onlyRealChangesMarkTheHeaderDirty)
{
    auto file = existing();
    ASSERT_TRUE(file->open(AudioStream::kOpenRead));
    file->setSampleRate(22050.0f);
    EXPECT_FALSE(file->getFileFlags() & AudioFile::kHeaderDirty);
    file->setFileFlag(AudioFile::kFixed, true);
    file->setSampleRate(48000.0f);
    file->setIntAttribute("x", 1);
    EXPECT_FALSE(file->getFileFlags() & AudioFile::kHeaderDirty);
    file->setFileFlag(AudioFile::kFixed, false);
    file->setIntAttribute("x", 1); // same value
    EXPECT_FALSE(file->getFileFlags() & AudioFile::kHeaderDirty);
    file->setFloatAttribute("Origin Time Attribute", 1.5);
    EXPECT_TRUE(file->getFileFlags() & AudioFile::kHeaderDirty);
    file->close();
}

TEST_F(AudioFileTest, aClosedFileStoresAChangedRateThroughAnUpdate)
{
    auto file = existing();
    ASSERT_EQ(file->getSampleRate(), 22050.0f);
    file->setSampleRate(32000.0f);
    ASSERT_TRUE(file->updateHeader(false));
    EXPECT_FALSE(file->updateHeader(false)); // nothing dirty any more
    auto reread = FRef<AudioFile>::adopt(new AudioFile(nativePath("a.wav").get()));
    EXPECT_EQ(reread->getSampleRate(), 32000.0f);
    EXPECT_EQ(reread->getLength(), 100);
    // A recording's header is left alone unless forced.
    reread->setRecording(true);
    reread->setSampleRate(8000.0f);
    EXPECT_FALSE(reread->updateHeader(false));
    EXPECT_TRUE(reread->updateHeader(true));
}

TEST_F(AudioFileTest, mirroredLoopKeepsBothPairsEqual)
{
    AudioFile file;
    file.setMaxLoops(3);
    file.setFileFlag(AudioFile::kMirroredLoop, true);
    file.setFileFlag(AudioFile::kFixed, true); // no handler: keep ensureHeader out of the way
    ASSERT_TRUE(file.addLoop(10, 20));
    EXPECT_EQ(file.getLoopCount(), 2);
    ASSERT_TRUE(file.setLoop(0, 11, 21));
    int64_t start = 0, end = 0;
    ASSERT_TRUE(file.getLoop(0, start, end));
    EXPECT_EQ(std::make_pair(start, end), std::make_pair(int64_t(11), int64_t(21)));
    ASSERT_TRUE(file.addLoop(30, 40));
    ASSERT_TRUE(file.getLoop(1, start, end)); // loop 1 lives in pair 2
    EXPECT_EQ(start, 30);
    EXPECT_TRUE(file.removeLoopByValue(11, 21));
    EXPECT_EQ(file.getLoopCount(), 2);
}

TEST_F(AudioFileTest, deleteOnDestroyRemovesTheFileUnlessItsLastOpenFailed)
{
    existing("temp.wav");
    {
        auto file = FRef<AudioFile>::adopt(new AudioFile(nativePath("temp.wav").get()));
        file->setDeleteOnDestroy();
    }
    EXPECT_FALSE(std::filesystem::exists(path("temp.wav")));
    writeFile(path("broken.wav"), Bytes(64, 'x'));
    {
        auto file = FRef<AudioFile>::adopt(new AudioFile(nativePath("broken.wav").get()));
        file->setDeleteOnDestroy();
        EXPECT_FALSE(file->open(AudioStream::kOpenRead));
        EXPECT_FALSE(file->isValid()); // the handler left the file
    }
    EXPECT_TRUE(std::filesystem::exists(path("broken.wav")));
}

TEST_F(AudioFileTest, pathsWithoutAHandlerGiveAnInvalidFileWithDefaults)
{
    auto file = FRef<AudioFile>::adopt(new AudioFile(nativePath("notes.txt").get()));
    EXPECT_FALSE(file->isValid());
    EXPECT_FALSE(file->open(AudioStream::kOpenRead));
    EXPECT_FALSE(file->create());
    EXPECT_EQ(file->read(1, nullptr), -1);
    EXPECT_EQ(file->getSampleRate(), 44100.0f);
    EXPECT_EQ(file->getFrameSize(), 2);
    EXPECT_EQ(file->getChannels(), 1);
    auto relative = FRef<AudioFile>::adopt(new AudioFile(FRef<FNPath>::adopt(new FNPath("a.wav", FPath::kFile)).get()));
    EXPECT_FALSE(relative->isValid());
}

TEST_F(AudioFileTest, attributesFollowTheirKinds)
{
    AudioFile file;
    file.setFileFlag(AudioFile::kFixed, true);
    file.setIntAttribute("WMAFormatIndex", 3);
    int32_t number = 0;
    double value = 0.0;
    EXPECT_TRUE(file.getIntAttribute("WMAFormatIndex", number));
    EXPECT_EQ(number, 3);
    EXPECT_FALSE(file.getFloatAttribute("WMAFormatIndex", value));
    file.setFloatAttribute("WMAFormatIndex", 2.5); // changes the kind
    EXPECT_FALSE(file.getIntAttribute("WMAFormatIndex", number));
    file.setObjectAttribute("Info String Attribute", new AudioRegionList);
    EXPECT_NE(file.getObjectAttribute("Info String Attribute"), nullptr);
    file.addAttribute(new AudioAttribute("Info String Attribute", 9));
    EXPECT_EQ(file.getObjectAttribute("Info String Attribute"), nullptr);
    EXPECT_EQ(file.getAttributes().size(), 2u);
    file.setObjectAttribute("Info String Attribute", nullptr);
    EXPECT_TRUE(file.removeAttribute("WMAFormatIndex"));
    EXPECT_TRUE(file.getAttributes().empty());
}

TEST_F(AudioFileTest, attributesTravelThroughTheArchive)
{
    struct Case {
        AudioAttribute* attribute;
        int32_t kind;
    };
    for (const Case& c : {Case{new AudioAttribute("n", int32_t(-7)), AudioAttribute::kInt},
                          Case{new AudioAttribute("d", 0.25), AudioAttribute::kDouble},
                          Case{new AudioAttribute("o", static_cast<CmObject*>(new AudioRegionList)), AudioAttribute::kObject}}) {
        FMemoryStream bytes;
        CmObject* back = testsupport::archiveCopy(c.attribute, "AudioAttribute", &bytes);
        ASSERT_NE(back, nullptr) << c.attribute->getName().getText();
        auto* attribute = static_cast<AudioAttribute*>(back);
        EXPECT_EQ(attribute->getKind(), c.kind);
        EXPECT_EQ(attribute->getInt(), c.attribute->getInt());
        EXPECT_EQ(attribute->getDouble(), c.attribute->getDouble());
        EXPECT_EQ(attribute->getObject() != nullptr, c.kind == AudioAttribute::kObject);
        back->release();
        c.attribute->release();
    }
}

TEST_F(AudioFileTest, archivedFilesComeBackWithTheirHeaderAndOnlyAsFiles)
{
    auto file = existing();
    ASSERT_TRUE(file->open(AudioStream::kOpenRead));
    FMemoryStream bytes;
    CmObject* back = testsupport::archiveCopy(file.get(), "AudioFile", &bytes);
    EXPECT_FALSE(file->isUnarchived());
    ASSERT_NE(back, nullptr);
    auto* copy = static_cast<AudioFile*>(back);
    EXPECT_TRUE(copy->isValid());
    EXPECT_EQ(copy->getLength(), 100);
    EXPECT_EQ(copy->getSampleRate(), 22050.0f);
    back->release();
    // The same bytes asked for as an attribute are refused by class.
    EXPECT_EQ(testsupport::archiveReadBack(bytes, "AudioAttribute"), nullptr);

    // readFrom on an open file closes it first and chooses its handler anew.
    FMemoryStream raw;
    {
        FObjectArchive writer(&raw, true);
        ASSERT_TRUE(file->writeTo(writer));
    }
    raw.rewind();
    FObjectArchive reader(&raw, false);
    AudioFileHandler* before = file->getHandler();
    ASSERT_TRUE(file->readFrom(reader));
    EXPECT_EQ(file->getOpenCount(), 0);
    EXPECT_NE(file->getHandler(), nullptr);
    EXPECT_NE(file->getHandler(), before);
}

TEST_F(AudioFileTest, attributeSetsKeepThePathAndFormat)
{
    auto file = existing();
    FAttributes attributes;
    ASSERT_TRUE(file->store(attributes));
    EXPECT_TRUE(file->isUnarchived());
    AudioFile restored;
    ASSERT_TRUE(restored.restore(attributes));
    EXPECT_TRUE(restored.isValid());
    EXPECT_EQ(restored.getLength(), 100);
    EXPECT_TRUE(restored.isEqual(file.get()));

    // The older form: the path's own state under "Path".
    FAttributes older;
    FAttributes* pathState = new FAttributes;
    ASSERT_TRUE(file->getPath()->store(*pathState));
    older.setAttributes("Path", pathState);
    AudioFile fromOlder;
    ASSERT_TRUE(fromOlder.restore(older));
    ASSERT_NE(fromOlder.getPath(), nullptr);
    EXPECT_TRUE(fromOlder.isValid());
}

TEST_F(AudioFileTest, aCloneHasItsOwnHandlerAndStartsClosed)
{
    auto file = existing();
    ASSERT_TRUE(file->open(AudioStream::kOpenRead));
    file->setIntAttribute("x", 2);
    FRef<AudioFile> copy = FRef<AudioFile>::adopt(static_cast<AudioFile*>(file->clone()));
    EXPECT_NE(copy->getHandler(), file->getHandler());
    EXPECT_NE(copy->getPath(), file->getPath());
    EXPECT_EQ(copy->getOpenCount(), 0);
    int32_t value = 0;
    EXPECT_TRUE(copy->getIntAttribute("x", value));
    EXPECT_EQ(copy->getLength(), 100);
    file->close();
}

TEST_F(AudioFileTest, streamsWithoutPathsAreNeverEqualAndZeroChannelsGiveZeroBits)
{
    AudioFile a, b;
    EXPECT_FALSE(a.isEqual(&a));
    EXPECT_FALSE(a.isEqual(&b));
    struct NoChannels : AudioFile {
        int32_t getChannels() override { return 0; }
    } none;
    EXPECT_EQ(none.AudioStream::getBitsPerSample(), 0);
}

// The first access of two threads at once makes one lock (AddressSanitizer sees a leaked one).
TEST_F(AudioFileTest, theFirstLockIsMadeOnceUnderRaces)
{
    for (int round = 0; round < 50; ++round) {
        AudioFile file;
        std::thread other([&] {
            file.beginAccess();
            file.endAccess();
        });
        file.beginAccess();
        file.endAccess();
        other.join();
    }
}

TEST(AudioFileRegistry, holdsTheBuiltFormatsInOrder)
{
    ASSERT_EQ(AudioFile::getHandlerCount(), 1);
    EXPECT_STREQ(AudioFile::getRegisteredFileType(0)->getDescription().getText(), "Wave File");
    EXPECT_EQ(AudioFile::getRegisteredFileType(1), nullptr);
    std::vector<FFileType> plain, all, none;
    EXPECT_TRUE(AudioFile::collectFileTypes(plain, 4, 8));
    ASSERT_EQ(plain.size(), 1u);
    EXPECT_STREQ(plain[0].getExtension().getText(), "wav");
    EXPECT_TRUE(AudioFile::collectFileTypes(all, 0, 0));
    EXPECT_EQ(all.size(), 1u);
    EXPECT_FALSE(AudioFile::collectFileTypes(none, 8, 0));
    FNPath wave("/tmp/x.wav", FPath::kFile), text("/tmp/x.txt", FPath::kFile);
    EXPECT_TRUE(AudioFile::isAudioFile(&wave));
    EXPECT_FALSE(AudioFile::isAudioFile(&text));
    EXPECT_NE(FClassRegistry::get()->find("AudioFile"), nullptr);
}

} // namespace
