// UPrinter: the drawing device of a print job, with the printer set-up of the run (printer or file,
// paper, orientation, margins), the print and page set-up dialogs and measurements of the page.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "frame/gui/core/uphysicaldrawdevice.h"
#include "platform/print/printjob.h"

class URect;

// What startDocument exchanges with its caller.
struct UPrintOptions {
    static constexpr uint32_t kSelection = 1; // in: a selection may be printed; out: it was chosen
    static constexpr uint32_t kPageRange = 2; // in: a page range may be chosen; out: one was chosen
    int32_t pageCount = 0;
    int32_t firstPage = 0;
    uint32_t flags = 0;
};

// The print dialog's side of a print: what it may offer, and the user's answer.
struct UPrintDialogRequest {
    platform::PrinterSetup setup; // in: the current set-up; out: the chosen one
    bool allowSelection = false, allowPageRange = false;
    int32_t pageCount = 1; // pages the document has (the range offered is 1 to this)
    enum Choice { kAll, kPageRange, kSelection } choice = kAll;
    int32_t fromPage = 1, toPage = 1; // with kPageRange
};

// The page set-up dialog's side: the set-up and the margins (left, top, right, bottom) in hundredths
// of a millimetre or, with `inches`, in thousandths of an inch.
struct UPageSetupRequest {
    platform::PrinterSetup setup;
    bool inches = false;
    int32_t margins[4] = {};
};

// One device per print job (created, startDocument, pages, endDocument, released); reference counted;
// main thread. The set-up it prints with is the module's, kept for the run.
class UPrinter : public UPhysicalDrawDevice {
    OX_ABSTRACT_CLASS(UPrinter, UPhysicalDrawDevice) // a print job is not copied
public:
    static constexpr const char* kDocumentName = "Quillmark Framework Printout";

    UPrinter();
    ~UPrinter() override;

    int32_t getMinCoordinate() override { return -1; }
    int32_t getMaxCoordinate() override { return 32000; }

    static bool activate();
    static bool ensureDefaultPrinter();
    void prepare() {}
    bool startDocument(UPrintOptions* options);
    bool endDocument();
    bool startPage();
    bool endPage();
    static bool isLandscape();
    static bool setLandscape(bool landscape);
    // Kinds 0..6: printable size in pixels and millimetres, paper size in pixels and millimetres, the
    // printable area's offset in pixels and millimetres, pixels per inch. Other kinds: true, nothing.
    bool getMetrics(int32_t kind, float out[2]);
    float getResolution();
    int32_t getResolutionInt() { return static_cast<int32_t>(getResolution()); }
    bool setResolution(int32_t) { return true; }
    // In tenths of a millimetre.
    static void getMargins(float leftTop[2], float rightBottom[2]);
    static void setMargins(const float leftTop[2], const float rightBottom[2]);
    static bool runPageSetup();
    static int64_t pointsToMarginUnits(int32_t points);
    static float marginUnitsToPoints(int32_t units);
    bool hasDocument() const { return job_ != nullptr; }
    const std::string& getLastError() const { return error_; }

    // The dialogs are drawn by the controls layer or answered by tests; without one installed the
    // print goes ahead with the current set-up and every page, and the page set-up changes nothing.
    using PrintDialog = std::function<bool(UPrintDialogRequest&)>;
    using PageSetupDialog = std::function<bool(UPageSetupRequest&)>;
    static void setPrintDialog(PrintDialog dialog);
    static void setPageSetupDialog(PageSetupDialog dialog);

    // The set-up of the run (ensureDefaultPrinter fills it from the print system or a file).
    static const platform::PrinterSetup& getSetup();
    static void setSetup(const platform::PrinterSetup& setup);
    // The document written when no printer is configured (default: in the user's home folder).
    static void setDefaultOutputFile(const std::string& path);
    // The margins in hundredths of a millimetre (left, top, right, bottom).
    static const URect& getMarginRect();
    // The "UPrinter" shut-down step: the set-up is forgotten.
    static bool releaseSetup();

private:
    std::unique_ptr<platform::PrintJob> job_;
    std::string error_;
};

// Stored in place of the printer's settings; its archived form is one 32-bit zero.
class USavePrinterSettings : public CmObject {
    OX_CLASS(USavePrinterSettings, CmObject)
public:
    USavePrinterSettings() = default;
    bool readFrom(FArchive& archive) override;
    bool writeTo(FArchive& archive) override;
};
