// The project document in the engine: its setup reaching the transport and the mixer, the studio's
// changes belonging to the active project only, activation handing the devices over, and the
// automation requests it passes on.
#include <gtest/gtest.h>

#include "audio/paudiodevice.h"
#include "frame/storage/farchive.h"
#include "frame/storage/fstream.h"
#include "devices/pdrummappool.h"
#include "devices/pstudio.h"
#include "devices/pstudiosetup.h"
#include "engine/mevent.h"
#include "engine/mproject.h"
#include "engine/mroot.h"
#include "frame/base/fmessage.h"
#include "frame/base/fref.h"
#include "frame/gui/controls/ualert.h"
#include "frame/gui/core/uwindowlayout.h"
#include "frame/storage/fmemorystream.h"
#include "frame/storage/fobjectarchive.h"
#include "project/parrange.h"
#include "project/pprojectlayout.h"
#include "transport/tgtransport.h"
#include "zrtmixer/zrtmixerdevice.h"

namespace {

class Arrangement : public ::testing::Test {
protected:
    void SetUp() override
    {
        MProject::setInstance(projects_);
        PStudio::getInstance().clearModified();
    }
    void TearDown() override
    {
        a_ = FRef<PArrangement>();
        b_ = FRef<PArrangement>();
        MProject::setInstance(nullptr);
        projects_->release();
        mixer_->release();
        delete transport_;
        PStudio::getInstance().clearModified();
        PStudio::getInstance().resumeDevices(false);
    }

    TGTransport* transport_ = new TGTransport;
    ZRTMixerDevice* mixer_ = new ZRTMixerDevice;
    MProject* projects_ = new MProject;
    FRef<PArrangement> a_ = FRef<PArrangement>::adopt(new PArrangement(nullptr));
    FRef<PArrangement> b_ = FRef<PArrangement>::adopt(new PArrangement(nullptr));
};

TEST_F(Arrangement, ANewProjectNeedsSavingAndHoldsADefaultDrumMap)
{
    EXPECT_TRUE(a_->needsSaving());
    FIntIDAttribute* maps = a_->getRoot()->getAttributes().find(mFourCC("DMAP"));
    ASSERT_NE(maps, nullptr);
    auto* pool = dynamic_cast<PDrumMapPool*>(maps->getObject());
    ASSERT_NE(pool, nullptr);
    ASSERT_EQ(pool->countMaps(), 1);
    EXPECT_STREQ(pool->getMap(0)->getName().getText(), "GM Map");
    EXPECT_EQ(pool->getMap(0)->getEntry(36)->getOutputNote(), 36);
}

TEST_F(Arrangement, SetupReachesTheTransportAndTheMixer)
{
    PArrangeSetup& setup = *a_->getSetup();
    setup.start = TTime(TTimeDomain::seconds(), 5.0);
    setup.displayOffset = TTime(TTimeDomain::seconds(), 2.0);
    setup.frameType = 3;
    setup.timeFormat = 1;
    setup.length = TTime(TTimeDomain::seconds(), 90.0);
    setup.sampleSize = 24;
    // Pan law: the mixer's mode and its alternative centre; pan law 0 leaves the mode alone.
    struct Case {
        int32_t panLaw, mode;
        bool alternativeCentre;
    };
    const Case cases[] = {{1, 0, false}, {2, 1, false}, {3, 1, true}, {4, 2, false}, {0, 2, true}};
    for (const Case& c : cases) {
        setup.panLaw = c.panLaw;
        ASSERT_TRUE(a_->applySetup(false));
        EXPECT_EQ(mixer_->getPanLaw(), c.mode) << c.panLaw;
        EXPECT_EQ(mixer_->isAlternativeCentre(), c.alternativeCentre) << c.panLaw;
    }
    EXPECT_EQ(transport_->getStartTime().getSeconds(), 5.0);
    EXPECT_EQ(transport_->getDisplayOffset().getSeconds(), 2.0);
    EXPECT_EQ(transport_->getFrameRateKind(), 3);
    EXPECT_EQ(transport_->getDisplayDomain().getKind(), 1);
    EXPECT_EQ(a_->getRoot()->getSampleSize(), 24.0f);
    // Only the dialog's full application sets the project's length.
    EXPECT_NE(a_->getRoot()->getLength(), 90.0);
    ASSERT_TRUE(a_->applySetup(true));
    EXPECT_EQ(a_->getRoot()->getLength(), 90.0);
}

TEST_F(Arrangement, TheStudiosChangesBelongToTheActiveProject)
{
    PStudio& studio = PStudio::getInstance();
    // The changes that count are those of the devices whose state the project keeps.
    auto* device = new PDevice("Project Device");
    device->retain();
    studio.addDevice(device, PDeviceDescription::kProjectDevice);
    ASSERT_TRUE(projects_->setActiveRoot(a_->getRoot()));
    EXPECT_FALSE(studio.isSuspended());
    a_->clearModified();
    b_->clearModified();
    device->setModified();
    EXPECT_TRUE(a_->needsSaving());
    EXPECT_FALSE(b_->needsSaving());
    // Saving or reading another project leaves the active project's device changes alone.
    b_->clearModified();
    EXPECT_TRUE(studio.isModified());
    a_->clearModified();
    EXPECT_FALSE(studio.isModified());
    device->setModified();

    // Switching projects: the old one keeps the changes, the new one starts clean.
    ASSERT_TRUE(projects_->setActiveRoot(b_->getRoot()));
    EXPECT_FALSE(studio.isModified());
    EXPECT_TRUE(a_->needsSaving());
    EXPECT_FALSE(b_->needsSaving());
    EXPECT_FALSE(studio.isSuspended());
    (void)studio.removeDevice(device);
    device->release();
}

int32_t automationAnswer(PArrangement& document, CmObject* node)
{
    return node == document.getSetup() ? 1 : -1;
}

TEST_F(Arrangement, AutomationRequestsGoToTheInstalledCreator)
{
    FMessage request("CreateAutomation");
    EXPECT_EQ(a_->handleMessage(request), -1) << "nothing to create for: no device node";
    (void)request.setObject("DeviceNode", a_->getSetup(), false);
    EXPECT_EQ(a_->handleMessage(request), -1) << "no creator installed and no device node";
    PArrangement::setAutomationCreator(automationAnswer);
    EXPECT_EQ(a_->handleMessage(request), 1);
    FMessage other("Something Else");
    EXPECT_EQ(a_->handleMessage(other), 0);
    PArrangement::setAutomationCreator(nullptr);
}

// The studio's audio device, registered for one test and taken out after it.
class WithAudioDevice {
public:
    WithAudioDevice()
    {
        device->retain();
        PStudio::getInstance().addDevice(device);
        UAlert::clearShownTexts();
    }
    ~WithAudioDevice()
    {
        (void)PStudio::getInstance().removeDevice(device);
        device->release();
    }
    WithAudioDevice(const WithAudioDevice&) = delete;
    WithAudioDevice& operator=(const WithAudioDevice&) = delete;
    PAudioDevice* device = new PAudioDevice;
};

TEST_F(Arrangement, TheAudioDeviceTakesTheSetupOrTheSetupTakesTheDevices)
{
    WithAudioDevice audio;
    PArrangeSetup& setup = *a_->getSetup();
    setup.sampleRate = 48000.0f;
    setup.sampleSize = 24;
    setup.recordFile = PAudioDevice::kAiff;
    ASSERT_TRUE(a_->applySetup(false));
    EXPECT_EQ(audio.device->getSampleRate(), 48000.0f);
    EXPECT_EQ(audio.device->getBitsPerSample(), 24);
    EXPECT_EQ(audio.device->getRecordFileType(), PAudioDevice::kAiff);
    EXPECT_EQ(a_->getRoot()->getSampleRate(), 48000.0f);
    EXPECT_TRUE(UAlert::getShownTexts().empty());

    // A rate and a size the device cannot run: the project follows the device and says so.
    setup.sampleRate = 250000.0f;
    setup.sampleSize = 20;
    ASSERT_TRUE(a_->applySetup(true));
    EXPECT_EQ(setup.sampleRate, 48000.0f);
    EXPECT_EQ(setup.sampleSize, 24);
    EXPECT_EQ(a_->getRoot()->getSampleRate(), 48000.0f);
    const std::vector<std::string> expected{
        "Samplerate could not be set. This may be due to the sampleclock being set to external sync.",
        "Samplesize could not be set."};
    EXPECT_EQ(UAlert::getShownTexts(), expected);
}

// A device whose whole state is one number.
class NumberDevice : public PDevice {
public:
    NumberDevice() : PDevice("Number") {}
    bool writeTo(FArchive& archive) override { return archive.stream->writeInt32(number); }
    bool readFrom(FArchive& archive) override { return archive.stream->readInt32(&number); }
    int32_t number = 0;
};

TEST_F(Arrangement, EachProjectKeepsItsDeviceStates)
{
    auto* device = new NumberDevice;
    device->retain();
    PStudio::getInstance().addDevice(device, PDeviceDescription::kProjectDevice);
    ASSERT_TRUE(projects_->setActiveRoot(a_->getRoot()));
    device->number = 5;
    ASSERT_TRUE(projects_->setActiveRoot(b_->getRoot()));
    device->number = 9;
    ASSERT_TRUE(projects_->setActiveRoot(a_->getRoot()));
    EXPECT_EQ(device->number, 5);
    ASSERT_TRUE(projects_->setActiveRoot(b_->getRoot()));
    EXPECT_EQ(device->number, 9);
    (void)PStudio::getInstance().removeDevice(device);
    device->release();
}

// The document as the second class version wrote it: the layout list and the position of the
// project's layout after the three texts. Made from the current form by changing the recorded
// version and appending the list.
std::string versionTwoDocument(PArrangement& document, bool withLayouts)
{
    FMemoryStream stream;
    {
        FObjectArchive archive(&stream, true);
        EXPECT_TRUE(archive.writeObject(&document, true));
        if (withLayouts) {
            UWindowLayout layout;
            layout.setName("Mixing");
            EXPECT_TRUE(stream.writeInt32(0) && stream.writeInt32(1));
            EXPECT_TRUE(layout.writeBinary(archive));
            EXPECT_TRUE(stream.writeInt32(0));
        } else {
            EXPECT_TRUE(stream.writeInt32(0) && stream.writeInt32(0) && stream.writeInt32(0));
        }
    }
    std::string bytes(stream.getBuffer(), size_t(stream.getSize()));
    const size_t name = bytes.find("PArrangement");
    EXPECT_NE(name, std::string::npos);
    size_t version = name + std::string("PArrangement").size();
    if (bytes[version] == '\0')
        ++version;
    for (size_t i = version; i < version + 2; ++i)
        if (bytes[i] == 3)
            bytes[i] = 2;
    return bytes;
}

TEST_F(Arrangement, TheSecondVersionBringsItsWindowLayoutOnTheRoot)
{
    a_->author = "Ann";
    for (bool withLayouts : {true, false}) {
        const std::string bytes = versionTwoDocument(*a_, withLayouts);
        FMemoryStream stream(bytes.data(), int64_t(bytes.size()));
        FObjectArchive archive(&stream, false);
        FRef<PArrangement> read = FRef<PArrangement>::adopt(dynamic_cast<PArrangement*>(archive.readObject("PArrangement", true)));
        ASSERT_NE(read.get(), nullptr) << withLayouts;
        EXPECT_EQ(archive.getClassVersion("PArrangement"), 2);
        EXPECT_EQ(std::string(read->author.getText()), "Ann");
        FIntIDAttribute* entry = read->getRoot()->getAttributes().find(PProjectLayout::kAttributeId);
        if (!withLayouts) {
            EXPECT_TRUE(!entry || !entry->getObject()) << "an empty list gives no layout";
            continue;
        }
        ASSERT_NE(entry, nullptr);
        auto* layout = dynamic_cast<PProjectLayout*>(entry->getObject());
        ASSERT_NE(layout, nullptr);
        ASSERT_NE(layout->getLayout(), nullptr);
        EXPECT_EQ(layout->getLayout()->getName(), "Mixing");
    }
    // The current version carries no layout inside the document.
    FMemoryStream stream;
    {
        FObjectArchive archive(&stream, true);
        ASSERT_TRUE(archive.writeObject(a_.get(), true));
    }
    stream.rewind();
    FObjectArchive archive(&stream, false);
    FRef<PArrangement> read = FRef<PArrangement>::adopt(dynamic_cast<PArrangement*>(archive.readObject("PArrangement", true)));
    ASSERT_NE(read.get(), nullptr);
    EXPECT_EQ(read->getRoot()->getAttributes().find(PProjectLayout::kAttributeId), nullptr);
}

} // namespace
