// Printing: margins and their units, the page set-up in either measurement system, the print
// dialog's answers in the options record, page measurements, and a printed test page read back by
// the PDF tools.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "frame/gui/core/ubitmap.h"
#include "frame/gui/core/upen.h"
#include "frame/gui/core/uprinter.h"
#include "frame/storage/fmemorystream.h"
#include "frame/storage/fobjectarchive.h"
#include "support/classtesting.h"
#include "support/missingtool.h"
#include "support/testoutput.h"

namespace {

std::string run(const std::string& command)
{
    std::string out;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[512];
        while (size_t n = fread(buffer, 1, sizeof buffer, pipe))
            out.append(buffer, n);
        pclose(pipe);
    }
    return out;
}

bool haveTool(const char* tool) { return std::system((std::string("command -v ") + tool + " >/dev/null").c_str()) == 0; }

class Printing : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder = testsupport::outputFolder("printing");
        platform::PrinterSetup setup; // a file, A4 portrait at 300 pixels per inch
        setup.outputFile = (folder / "printout.pdf").string();
        UPrinter::setSetup(setup);
    }
    void TearDown() override
    {
        UPrinter::setPrintDialog(nullptr);
        UPrinter::setPageSetupDialog(nullptr);
        platform::setMeasurementOverride(-1);
        UPrinter::releaseSetup();
    }
    std::filesystem::path folder;
};

} // namespace

TEST_F(Printing, ClassesAndTheStoredSettingsRecord)
{
    if (CmObject* printer = classtesting::makeByName("UPrinter", "UPhysicalDrawDevice")) {
        EXPECT_FALSE(static_cast<UPrinter*>(printer)->startPage()); // no document yet
        printer->release();
    }
    CmObject* record = classtesting::makeByName("USavePrinterSettings", "CmObject");
    ASSERT_NE(record, nullptr);
    FMemoryStream stream;
    {
        FObjectArchive out(&stream, true);
        ASSERT_TRUE(record->writeTo(out));
    }
    EXPECT_EQ(stream.getSize(), 4);
    EXPECT_EQ(*reinterpret_cast<const int32_t*>(stream.getBuffer()), 0);
    stream.rewind();
    FObjectArchive in(&stream, false);
    EXPECT_TRUE(record->readFrom(in));
    record->release();
}

TEST_F(Printing, MarginsAndTheirUnits)
{
    float leftTop[2], rightBottom[2];
    UPrinter::getMargins(leftTop, rightBottom);
    EXPECT_FLOAT_EQ(leftTop[0], 150.0f); // 15 mm by default, in tenths of a millimetre
    EXPECT_FLOAT_EQ(rightBottom[1], 150.0f);
    EXPECT_EQ(UPrinter::pointsToMarginUnits(72), 2540);
    EXPECT_NEAR(UPrinter::marginUnitsToPoints(2540), 72.009f, 0.001f);

    // In inches the dialog shows thousandths of an inch; an unchanged OK stores 1501.
    platform::setMeasurementOverride(0);
    int32_t shown = 0;
    UPrinter::setPageSetupDialog([&](UPageSetupRequest& request) {
        EXPECT_TRUE(request.inches);
        shown = request.margins[0];
        return true;
    });
    ASSERT_TRUE(UPrinter::runPageSetup());
    EXPECT_EQ(shown, 591);
    EXPECT_EQ(UPrinter::getMarginRect().left, 1501);
    // Cancelled in metric units: nothing changes.
    platform::setMeasurementOverride(1);
    UPrinter::setPageSetupDialog([](UPageSetupRequest& request) {
        EXPECT_FALSE(request.inches);
        request.margins[0] = 1;
        return false;
    });
    EXPECT_FALSE(UPrinter::runPageSetup());
    EXPECT_EQ(UPrinter::getMarginRect().left, 1501);
    const float back[2] = {150.0f, 150.0f};
    UPrinter::setMargins(back, back);
    EXPECT_EQ(UPrinter::getMarginRect().left, 1500);
}

TEST_F(Printing, TheDialogsAnswerGoesIntoTheOptions)
{
    struct Case {
        uint32_t flagsIn;
        UPrintDialogRequest::Choice choice;
        int32_t from, to;
        int32_t firstPage, pageCount;
        uint32_t flagsOut;
        bool offeredRange, offeredSelection;
    } cases[] = {
        {3, UPrintDialogRequest::kPageRange, 3, 5, 3, 3, 2, true, true},
        {3, UPrintDialogRequest::kAll, 0, 0, 1, 12, 0, true, true},
        {3, UPrintDialogRequest::kSelection, 0, 0, 0, 1, 1, true, true},
        {0, UPrintDialogRequest::kAll, 0, 0, 0, 1, 0, false, false},
        {2, UPrintDialogRequest::kPageRange, 10, 40, 10, 3, 2, true, false}, // the range ends at the last page
    };
    for (const Case& c : cases) {
        UPrinter::setPrintDialog([&](UPrintDialogRequest& request) {
            EXPECT_EQ(request.allowPageRange, c.offeredRange);
            EXPECT_EQ(request.allowSelection, c.offeredSelection);
            request.choice = c.choice;
            request.fromPage = c.from;
            request.toPage = c.to;
            return true;
        });
        auto* printer = new UPrinter;
        UPrintOptions options;
        options.pageCount = 12;
        options.flags = c.flagsIn;
        ASSERT_TRUE(printer->startDocument(&options));
        EXPECT_EQ(options.firstPage, c.firstPage) << c.flagsIn << " " << c.choice;
        EXPECT_EQ(options.pageCount, c.pageCount);
        EXPECT_EQ(options.flags, c.flagsOut);
        printer->release(); // an unfinished document is thrown away
    }
    // Cancelled: nothing printed.
    UPrinter::setPrintDialog([](UPrintDialogRequest&) { return false; });
    auto* printer = new UPrinter;
    EXPECT_FALSE(printer->startDocument(nullptr));
    EXPECT_FALSE(printer->startPage());
    EXPECT_FALSE(printer->endPage());
    EXPECT_FALSE(printer->endDocument());
    printer->release();
}

TEST_F(Printing, PageMeasurements)
{
    platform::PrinterSetup setup = UPrinter::getSetup();
    setup.dotsPerInch = 600;
    UPrinter::setSetup(setup);
    UPrinter printer;
    float v[2] = {-1, -1};
    ASSERT_TRUE(printer.getMetrics(3, v));
    EXPECT_NEAR(v[0], 210, 1);
    EXPECT_NEAR(v[1], 297, 1);
    ASSERT_TRUE(printer.getMetrics(2, v));
    EXPECT_EQ(v[0], 4961);
    EXPECT_EQ(v[1], 7016);
    EXPECT_EQ(printer.getResolutionInt(), 600);
    v[0] = v[1] = -7;
    EXPECT_TRUE(printer.getMetrics(7, v));
    EXPECT_EQ(v[0], -7);
    ASSERT_TRUE(UPrinter::setLandscape(true));
    EXPECT_TRUE(UPrinter::isLandscape());
    ASSERT_TRUE(printer.getMetrics(3, v));
    EXPECT_NEAR(v[0], 297, 1);
}

TEST_F(Printing, ATestPageBecomesAPdfThatTheToolsRead)
{
    if (!haveTool("pdfinfo") || !haveTool("pdftoppm"))
        SKIP_FOR_MISSING_TOOL() << "poppler-utils";
    const std::filesystem::path pdf = folder / "testpage.pdf";
    std::filesystem::remove(pdf);
    platform::PrinterSetup setup = UPrinter::getSetup();
    setup.outputFile = pdf.string();
    setup.paper = {"Letter", 215.9, 279.4};
    setup.dotsPerInch = 150;
    UPrinter::setSetup(setup);

    auto* printer = new UPrinter;
    ASSERT_TRUE(printer->startDocument(nullptr));
    ASSERT_TRUE(printer->startPage());
    float size[2];
    printer->getMetrics(0, size);
    const int32_t w = static_cast<int32_t>(size[0]), h = static_cast<int32_t>(size[1]);
    // Text, lines and a bitmap.
    printer->setFont(UFont(1, 36, UFont::kBold, 0, 1.0f));
    printer->drawText("Test page", UPoint(150, 150));
    printer->setPen(UPen(UColor(0x000000u)));
    for (int i = 0; i < 10; ++i) {
        printer->moveTo(UPoint(150, 300 + i * 20));
        printer->lineTo(UPoint(w - 150, 300 + i * 20));
    }
    printer->moveTo(UPoint(150, 300));
    printer->lineTo(UPoint(w - 150, h - 150));
    auto* bitmap = new UBitmap(UPoint(200, 120));
    for (int y = 0; y < 120; ++y)
        for (int x = 0; x < 200; ++x)
            bitmap->getHandle()->setPixel(x, y, ((x / 20 + y / 20) % 2) ? 0xCC2222 : 0x2222CC);
    printer->drawBitmapAt(bitmap, UPoint(150, 600), 4);
    bitmap->release();
    ASSERT_TRUE(printer->endPage());
    ASSERT_TRUE(printer->startPage());
    printer->drawText("Second page", UPoint(150, 150));
    ASSERT_TRUE(printer->endPage());
    ASSERT_TRUE(printer->endDocument());
    printer->release();

    const std::string info = run("pdfinfo '" + pdf.string() + "' 2>&1");
    const size_t pages = info.find("Pages:");
    ASSERT_NE(pages, std::string::npos) << info;
    EXPECT_EQ(std::atoi(info.c_str() + pages + 6), 2) << info;
    EXPECT_NE(info.find("612 x 792 pts (letter)"), std::string::npos) << info;
    EXPECT_NE(info.find(UPrinter::kDocumentName), std::string::npos) << info;
    const std::filesystem::path png = folder / "testpage";
    run("pdftoppm -png -r 50 -f 1 -l 1 -singlefile '" + pdf.string() + "' '" + png.string() + "'");
    EXPECT_GT(std::filesystem::file_size(folder / "testpage.png"), 1000u);
    // Nothing but the finished document is left beside it.
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        EXPECT_EQ(entry.path().string().find(".partial-"), std::string::npos) << entry.path();
}
