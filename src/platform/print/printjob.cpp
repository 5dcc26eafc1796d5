// Print jobs through cairo's PDF and PostScript surfaces and the CUPS client library.
#include "platform/print/printjob.h"

#include <cairo-pdf.h>
#include <cairo-ps.h>
#include <cairo.h>
#include <cups/cups.h>
#include <fcntl.h>
#include <langinfo.h>
#include <locale.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace platform {

namespace {

constexpr double kPointsPerMm = 72.0 / 25.4;

std::string tempRoot()
{
    const char* tmp = std::getenv("TMPDIR");
    return tmp && *tmp ? tmp : "/tmp";
}

} // namespace

const std::vector<PaperSize>& paperSizes()
{
    static const std::vector<PaperSize> sizes = {
        {"A4", 210.0, 297.0}, {"A3", 297.0, 420.0}, {"A5", 148.0, 210.0},
        {"Letter", 215.9, 279.4}, {"Legal", 215.9, 355.6},
    };
    return sizes;
}

bool findPaperSize(const std::string& name, PaperSize& out)
{
    for (const PaperSize& size : paperSizes())
        if (size.name == name) {
            out = size;
            return true;
        }
    return false;
}

std::vector<std::string> listPrinters()
{
    std::vector<std::string> names;
    cups_dest_t* dests = nullptr;
    const int count = cupsGetDests(&dests);
    for (int i = 0; i < count; ++i)
        if (!dests[i].instance)
            names.emplace_back(dests[i].name);
    cupsFreeDests(count, dests);
    return names;
}

std::string defaultPrinter()
{
    cups_dest_t* dests = nullptr;
    const int count = cupsGetDests(&dests);
    std::string name;
    if (cups_dest_t* dest = cupsGetDest(nullptr, nullptr, count, dests))
        name = dest->name;
    cupsFreeDests(count, dests);
    return name;
}

namespace {
int measurementOverride = -1;
}

void setMeasurementOverride(int metric) { measurementOverride = metric; }

bool usesMetricUnits()
{
    if (measurementOverride >= 0)
        return measurementOverride != 0;
    locale_t user = newlocale(LC_MEASUREMENT_MASK, "", static_cast<locale_t>(0));
    if (!user)
        return true;
    const char* value = nl_langinfo_l(_NL_MEASUREMENT_MEASUREMENT, user);
    const bool metric = !value || value[0] != 2; // 1 metric, 2 US customary
    freelocale(user);
    return metric;
}

void PrintJob::pagePixels(const PrinterSetup& setup, int32_t& width, int32_t& height)
{
    const double dpi = std::max(1, setup.dotsPerInch);
    width = static_cast<int32_t>(std::lround(setup.paper.widthMm / 25.4 * dpi));
    height = static_cast<int32_t>(std::lround(setup.paper.heightMm / 25.4 * dpi));
    if (setup.landscape)
        std::swap(width, height);
}

PrintJob::PrintJob() = default;

PrintJob::~PrintJob() { discard(); }

void PrintJob::discard()
{
    page_.reset();
    if (document_) {
        cairo_surface_finish(document_);
        cairo_surface_destroy(document_);
        document_ = nullptr;
    }
    if (!partPath_.empty())
        unlink(partPath_.c_str());
    partPath_.clear();
    if (!tempFolder_.empty())
        rmdir(tempFolder_.c_str());
    tempFolder_.clear();
}

bool PrintJob::begin(const PrinterSetup& setup, const std::string& title)
{
    discard();
    setup_ = setup;
    title_ = title;
    pages_ = 0;
    error_.clear();
    if (setup.paper.widthMm <= 0 || setup.paper.heightMm <= 0 || setup.dotsPerInch <= 0) {
        error_ = "invalid paper or resolution";
        return false;
    }
    std::string pattern;
    if (!setup.printer.empty()) {
        // A private folder of ours holds the document until the print system has taken it.
        std::string folder = tempRoot() + "/oxbeam-print-XXXXXX";
        if (!mkdtemp(folder.data())) {
            error_ = "cannot make a temporary folder";
            return false;
        }
        tempFolder_ = folder;
        pattern = folder + "/job-XXXXXX";
    } else if (!setup.outputFile.empty()) {
        pattern = setup.outputFile + ".partial-XXXXXX";
    } else {
        error_ = "no printer and no output file";
        return false;
    }
    const int fd = mkstemp(pattern.data());
    if (fd < 0) {
        error_ = "cannot create " + pattern;
        discard();
        return false;
    }
    close(fd);
    partPath_ = pattern;
    double w = setup.paper.widthMm * kPointsPerMm, h = setup.paper.heightMm * kPointsPerMm;
    if (setup.landscape)
        std::swap(w, h);
    document_ = setup.format == PrinterSetup::Format::PostScript ? cairo_ps_surface_create(partPath_.c_str(), w, h)
                                                                 : cairo_pdf_surface_create(partPath_.c_str(), w, h);
    if (cairo_surface_status(document_) != CAIRO_STATUS_SUCCESS) {
        error_ = cairo_status_to_string(cairo_surface_status(document_));
        discard();
        return false;
    }
    if (setup.format == PrinterSetup::Format::Pdf)
        cairo_pdf_surface_set_metadata(document_, CAIRO_PDF_METADATA_TITLE, title.c_str());
    else
        cairo_ps_surface_dsc_comment(document_, ("%%Title: " + title).c_str());
    return true;
}

DrawSurface* PrintJob::beginPage()
{
    if (!document_)
        return nullptr;
    int32_t w = 0, h = 0;
    pagePixels(setup_, w, h);
    page_ = std::make_unique<DrawSurface>(w, h);
    if (!page_->isValid()) {
        page_.reset();
        error_ = "no memory for the page";
        return nullptr;
    }
    page_->fillRect(page_->getBounds(), 0xFFFFFF);
    return page_.get();
}

bool PrintJob::endPage()
{
    if (!document_ || !page_)
        return false;
    const int32_t w = page_->getWidth(), h = page_->getHeight();
    const int stride = cairo_format_stride_for_width(CAIRO_FORMAT_RGB24, w);
    std::vector<uint8_t> bits(static_cast<size_t>(stride) * static_cast<size_t>(h));
    page_->getBits(page_->getBounds(), bits.data(), w, h, stride, 32, false, 0, 0);
    cairo_surface_t* image = cairo_image_surface_create_for_data(bits.data(), CAIRO_FORMAT_RGB24, w, h, stride);
    cairo_t* cr = cairo_create(document_);
    cairo_scale(cr, 72.0 / setup_.dotsPerInch, 72.0 / setup_.dotsPerInch);
    cairo_set_source_surface(cr, image, 0, 0);
    cairo_paint(cr);
    cairo_show_page(cr);
    const cairo_status_t status = cairo_status(cr);
    cairo_destroy(cr);
    cairo_surface_destroy(image);
    page_.reset();
    if (status != CAIRO_STATUS_SUCCESS) {
        error_ = cairo_status_to_string(status);
        return false;
    }
    ++pages_;
    return true;
}

bool PrintJob::end()
{
    if (!document_)
        return false;
    if (page_)
        endPage();
    cairo_surface_finish(document_);
    const cairo_status_t status = cairo_surface_status(document_);
    cairo_surface_destroy(document_);
    document_ = nullptr;
    if (status != CAIRO_STATUS_SUCCESS) {
        error_ = cairo_status_to_string(status);
        discard();
        return false;
    }
    bool ok = true;
    if (!setup_.printer.empty()) {
        cups_option_t* options = nullptr;
        int count = cupsAddOption("copies", std::to_string(std::max(1, setup_.copies)).c_str(), 0, &options);
        count = cupsAddOption("media", setup_.paper.name.c_str(), count, &options);
        if (setup_.landscape)
            count = cupsAddOption("landscape", "true", count, &options);
        const int job = cupsPrintFile(setup_.printer.c_str(), partPath_.c_str(), title_.c_str(), count, options);
        cupsFreeOptions(count, options);
        if (job <= 0) {
            error_ = cupsLastErrorString() ? cupsLastErrorString() : "the printer refused the job";
            ok = false;
        }
    } else {
        // The finished document goes to its place in one step, so a reader never sees half of it.
        const int fd = open(partPath_.c_str(), O_RDONLY);
        if (fd >= 0) {
            fsync(fd);
            close(fd);
        }
        if (std::rename(partPath_.c_str(), setup_.outputFile.c_str()) != 0) {
            error_ = "cannot write " + setup_.outputFile;
            ok = false;
        } else {
            partPath_.clear();
        }
    }
    discard();
    return ok;
}

} // namespace platform
