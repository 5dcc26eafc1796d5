// On a real X server (Xvfb): a text exported to a .txt file and put on the clipboard through the
// clipboard's data package reads back exactly, from the file and through another program (xclip).
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <future>
#include <iterator>
#include <string>

#include "frame/base/cmstring.h"
#include "frame/base/fref.h"
#include "frame/gui/controls/uclipboard.h"
#include "frame/gui/controls/uconverter.h"
#include "frame/gui/controls/upathchooser.h"
#include "frame/gui/controls/utextfilter.h"
#include "frame/gui/core/udesktop.h"
#include "frame/storage/fnpath.h"
#include "platform/window/windowsystem.h"
#include "support/missingtool.h"
#include "support/x11clipboardtest.h"
#include "support/xtestsupport.h"

namespace {

class ExportAndClipboard : public xtest::X11ClipboardTest {
protected:
    ExportAndClipboard() : X11ClipboardTest("Export Tests", "OxbeamXExport") {}
};

TEST_F(ExportAndClipboard, AStringReadsBackExactlyFromTheFileAndTheClipboard)
{
    UConverter::get().addFileFilter(new UTextFilter); // what the start-up initialiser registers
    const std::string content = "Final Mix: take 3\n\tbass up 2 dB, \xc3\xa9t\xc3\xa9 \xe2\x99\xab";
    auto text = FRef<CmString>::adopt(new CmString(content.c_str()));

    const auto file = std::filesystem::path(std::getenv("OXBEAM_HOME")) / "export.txt";
    // The save dialog answers one fixed path.
    UPathChooser::setFileChooser([&file](bool, const char*, const FFileType*, FNPath*) {
        return new FNPath(file.c_str(), FNPath::kFile);
    });
    UTextFilter filter;
    const bool exported = filter.exportObject(text.get());
    UPathChooser::setFileChooser(nullptr);
    ASSERT_TRUE(exported);
    std::ifstream in(file, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), content);

    ASSERT_TRUE(UClipboard::instance().addObject(text.get()));
    EXPECT_EQ(readWithXclip("clipboard"), content);
    UClipboard::instance().removeAll();
}

} // namespace
