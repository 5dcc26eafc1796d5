// platform::PrintJob: pages drawn on pixel surfaces go into a PDF or PostScript document through
// cairo, written as a file or handed to a printer of the print system (CUPS); the printers, the
// paper sizes and the user's measurement system.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/draw/drawsurface.h"

typedef struct _cairo_surface cairo_surface_t;

namespace platform {

struct PaperSize {
    std::string name = "A4";
    double widthMm = 210.0, heightMm = 297.0; // portrait
};

// The known paper sizes, A4 first; a name not among them finds nothing (false).
const std::vector<PaperSize>& paperSizes();
bool findPaperSize(const std::string& name, PaperSize& out);

// Where and how a job prints. A value; main thread.
struct PrinterSetup {
    enum class Format { Pdf, PostScript };
    std::string printer;    // a destination of the print system; empty: the file below
    std::string outputFile; // the document written when no printer is named
    Format format = Format::Pdf;
    PaperSize paper;
    bool landscape = false;
    int32_t copies = 1;
    int32_t dotsPerInch = 300; // the resolution of the page surfaces
};

// The destinations of the print system, and its default one (empty when none is configured or the
// print system is not running). These ask the local scheduler and may take a moment.
std::vector<std::string> listPrinters();
std::string defaultPrinter();

// The user's measurement system from the locale (LC_MEASUREMENT): true for metric. A test may fix
// the answer (1 metric, 0 inches; -1 reads the locale again).
bool usesMetricUnits();
void setMeasurementOverride(int metric);

// One document, begun, filled page by page and ended; destroying an unfinished job throws the
// document away. Main thread.
class PrintJob {
public:
    PrintJob();
    ~PrintJob();
    PrintJob(const PrintJob&) = delete;
    PrintJob& operator=(const PrintJob&) = delete;

    // Opens the document (a temporary file beside the output file, or a private one for a printer).
    bool begin(const PrinterSetup& setup, const std::string& title);
    // The surface of a new page, white, paper-sized at the set-up's resolution; null without a document.
    DrawSurface* beginPage();
    bool endPage();
    // Finishes the document: the output file replaces any older one only now, complete, or the
    // document goes to the printer. False when writing or submitting failed.
    bool end();
    bool isOpen() const { return document_ != nullptr; }
    const std::string& getError() const { return error_; }
    // Page size in pixels for the set-up (landscape swaps the sides).
    static void pagePixels(const PrinterSetup& setup, int32_t& width, int32_t& height);

private:
    void discard();

    PrinterSetup setup_;
    std::string title_, partPath_, tempFolder_, error_;
    cairo_surface_t* document_ = nullptr;
    std::unique_ptr<DrawSurface> page_;
    int32_t pages_ = 0;
};

} // namespace platform
