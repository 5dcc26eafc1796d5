// Saving with options through the controller's real modal loop on the headless layer: OK writes the
// file, closing the dialog writes nothing, and a failed save is told in an alert.
#include <deque>
#include <functional>

#include <gtest/gtest.h>

#include "scripteddialog.h"

#include "frame/base/finitializer.h"
#include "frame/base/fref.h"
#include "frame/gui/controls/ualert.h"
#include "frame/gui/controls/ugraphicfilehandler.h"
#include "frame/gui/controls/uimageoptionsdialog.h"
#include "frame/gui/controls/upngfilehandler.h"
#include "frame/gui/core/framelayertestsupport.h"
#include "frame/gui/core/ubitmap.h"
#include "frame/storage/fmemorystream.h"

namespace {

// Ends a modal loop that nobody ends after 500 idle turns.
struct OptionsScript : IdleScript {
    OptionsScript() : IdleScript(500) {}
};

// Fails every write, as a full disk does.
struct RefusingStream : FMemoryStream {
    int32_t write(const void*, int32_t) override { return 0; }
};

class ImageOptions : public FrameOnLayerTest {
protected:
    ImageOptions() : FrameOnLayerTest("ImageOptionsApp") {}
    void SetUp() override
    {
        FrameOnLayerTest::SetUp();
        if (HasFatalFailure())
            return;
        FInitializer::runAll();
        system->setActive(frame.getFrameWindow());
        drain();
        controller.addIdleListener(&script);
    }
    void TearDown() override
    {
        controller.removeIdleListener(&script);
        FrameOnLayerTest::TearDown();
    }
    void key(uint32_t keySym)
    {
        script.steps.push_back([this, keySym] {
            system->headless()->pressKey(keySym);
            system->headless()->releaseKey(keySym);
        });
    }
    static constexpr uint32_t kReturn = 0xff0d, kEscape = 0xff1b;
    OptionsScript script;
};

} // namespace

TEST_F(ImageOptions, OkWritesAndClosingWritesNothing)
{
    FRef<UDIBitmap> bitmap = FRef<UDIBitmap>::adopt(new UDIBitmap(UPoint(4, 3), 24));
    struct Case {
        uint32_t key;
        bool written;
    };
    for (const Case c : {Case{kReturn, true}, Case{kEscape, false}}) {
        FRef<FMemoryStream> stream = FRef<FMemoryStream>::adopt(new FMemoryStream);
        stream->setFileType(PngFileHandler::fileType());
        key(c.key);
        EXPECT_EQ(writeBitmapToStream(bitmap.get(), stream.get(), true), c.written) << c.key;
        EXPECT_EQ(stream->getSize() > 0, c.written) << c.key;
        EXPECT_FALSE(controller.isModalLoopRunning());
    }
}

TEST_F(ImageOptions, AFailedSaveIsToldWithTheHandlersMessage)
{
    FRef<UDIBitmap> bitmap = FRef<UDIBitmap>::adopt(new UDIBitmap(UPoint(4, 3), 24));
    FRef<RefusingStream> stream = FRef<RefusingStream>::adopt(new RefusingStream);
    stream->setFileType(FFileType(FFileType::makeTypeCode("ZZZZ"))); // no handler: written as BMP
    UAlert::clearShownTexts();
    UAlert::queueAnswer(1);
    EXPECT_FALSE(writeBitmapToStream(bitmap.get(), stream.get(), true));
    ASSERT_EQ(UAlert::getShownTexts().size(), 1u);
    EXPECT_EQ(UAlert::getShownTexts()[0], "The file could not be written!");
    UAlert::clearAnswers();
}
