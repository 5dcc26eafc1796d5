// On a real X server (Xvfb): the progress dialog "Update Image" that a long peak computation on the
// main thread shows, photographed while the peaks are computed; none shows where the thread's
// progress switch is off, and none is left once the computation ends.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "audiofile/audiofile.h"
#include "audiofile/peaks/audioimage.h"
#include "frame/gui/core/udesktop.h"
#include "support/x11skintest.h"
#include "support/xpixels.h"
#include "support/xscreen.h"

namespace {

// An audio file that lets the test look at the screen during one of the computation's reads.
class WatchedFile : public AudioFile {
public:
    using AudioFile::AudioFile;
    int64_t read(int64_t frames, void* buffer) override
    {
        if (++reads == 8 && duringRead)
            duringRead();
        return AudioFile::read(frames, buffer);
    }
    int32_t reads = 0;
    std::function<void()> duringRead;
};

class PeakProgressOnX11 : public xtest::X11SkinTest {
protected:
    PeakProgressOnX11() : X11SkinTest("Peak Progress X Tests", "OxbeamXPeakProgress") {}

    // 700000 stereo 16-bit frames: 2.8 MB of audio, enough for a dialog.
    FRef<WatchedFile> longFile()
    {
        const std::string path = (xtest::outputFolder() / "Long Take.wav").string();
        auto native = FRef<FNPath>::adopt(new FNPath(path.c_str(), FPath::kFile));
        auto file = FRef<WatchedFile>::adopt(new WatchedFile(native.get()));
        file->setChannels(2);
        EXPECT_TRUE(file->create());
        std::vector<int16_t> block(2 * 70000);
        for (size_t i = 0; i < block.size(); ++i)
            block[i] = static_cast<int16_t>((i * 37) % 20000 - 10000);
        for (int i = 0; i < 10; ++i)
            file->write(70000, block.data());
        EXPECT_TRUE(file->close());
        return file;
    }

    // The middle of the screen, where the dialog (400 x 140) stands, with a margin around it.
    std::unique_ptr<platform::DrawSurface> photograph(const char* name)
    {
        const URect screen = UDesktop::getScreenBounds();
        const int32_t x = (screen.left + screen.right) / 2 - 220, y = (screen.top + screen.bottom) / 2 - 110;
        return xtest::photographScreen(name, x, y, 440, 220);
    }
};

TEST_F(PeakProgressOnX11, aLongComputationShowsItsProgressWhileItRuns)
{
    FRef<WatchedFile> file = longFile();
    run(100);
    auto before = photograph("peak-progress-before.png");
    ASSERT_TRUE(before);

    std::unique_ptr<platform::DrawSurface> during;
    file->duringRead = [&] {
        run(300);
        during = photograph("peak-progress-dialog.png");
    };
    auto image = FRef<AudioImage>::adopt(new AudioImage(file.get(), nullptr, false));
    ASSERT_TRUE(AudioImage::getProgressSwitch());
    ASSERT_TRUE(image->compute(0, 0));
    ASSERT_TRUE(during);
    // The dialog covers the middle of the screen: its face, its text and its bar.
    const platform::PixelRect inner{40, 60, 400, 160}; // inside the dialog's frame
    EXPECT_GE(xtest::countColours(*during, inner), 3);
    int32_t changed = 0;
    for (int32_t y = inner.top; y < inner.bottom; ++y)
        for (int32_t x = inner.left; x < inner.right; ++x)
            changed += during->getPixel(x, y) != before->getPixel(x, y);
    EXPECT_GT(changed, (inner.right - inner.left) * (inner.bottom - inner.top) / 2);

    run(200);
    auto after = photograph("peak-progress-after.png");
    ASSERT_TRUE(after);
    EXPECT_EQ(xtest::countColours(*after, inner), xtest::countColours(*before, inner)) << "the dialog closed";

    // With the switch off, the same work shows nothing.
    AudioImage::setProgressSwitch(false);
    file->reads = 0;
    std::unique_ptr<platform::DrawSurface> quiet;
    file->duringRead = [&] {
        run(300);
        quiet = photograph("peak-progress-switched-off.png");
    };
    image->reset();
    ASSERT_TRUE(image->compute(0, 0));
    AudioImage::setProgressSwitch(true);
    ASSERT_TRUE(quiet);
    EXPECT_EQ(xtest::countColours(*quiet, inner), xtest::countColours(*before, inner));
}

} // namespace
