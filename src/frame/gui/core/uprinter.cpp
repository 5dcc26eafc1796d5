// Printing: the printer set-up of the run, the dialogs, print jobs and page measurements.
#include "frame/gui/core/uprinter.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "frame/base/fclass.h"
#include "frame/base/fdefaultpool.h"
#include "frame/base/fdefaults.h"
#include "frame/base/finitializer.h"
#include "frame/base/flog.h"
#include "frame/gui/core/urect.h"
#include "frame/storage/farchive.h"
#include "frame/storage/fstream.h"

OX_REGISTER_CLASS(UPrinter, 0)
OX_REGISTER_CLASS(USavePrinterSettings, 0)

namespace {

// The module's inch-per-millimetre factor for every margin conversion.
constexpr double kInchPerMm = 0.039375;

struct PrinterState {
    platform::PrinterSetup setup;
    bool haveSetup = false;
    URect margins{1500, 1500, 1500, 1500}; // hundredths of a millimetre
    int16_t orientation = 0;
    bool activated = false;
    std::string defaultOutput;
    UPrinter::PrintDialog printDialog;
    UPrinter::PageSetupDialog pageSetupDialog;
};

PrinterState& state()
{
    static PrinterState s;
    return s;
}

std::string defaultOutputFile()
{
    if (!state().defaultOutput.empty())
        return state().defaultOutput;
    const char* home = std::getenv("OXBEAM_HOME");
    if (!home || !*home)
        home = std::getenv("HOME");
    return std::string(home && *home ? home : ".") + "/" + UPrinter::kDocumentName + ".pdf";
}

void loadSettings()
{
    if (!state().activated)
        return;
    FDefaultPool* pool = FDefaultPool::get();
    FDefaults* section = pool ? pool->getSection("UPrinter", 0, true) : nullptr;
    if (!section)
        return;
    if (auto* stored = static_cast<URect*>(section->getObject("Margins", "URect")))
        state().margins = *stored;
    int32_t orientation = 0;
    if (section->findInt("Orientation", &orientation)) {
        state().orientation = static_cast<int16_t>(orientation);
        if ((orientation != 0) != UPrinter::isLandscape())
            UPrinter::setLandscape(orientation != 0);
    }
}

void saveSettings()
{
    if (!state().activated)
        return;
    FDefaultPool* pool = FDefaultPool::get();
    FDefaults* section = pool ? pool->getSection("UPrinter", 0, true) : nullptr;
    if (!section)
        return;
    if (auto* stored = static_cast<URect*>(section->getObject("Margins", "URect")))
        *stored = state().margins;
    else
        section->setObject("Margins", new URect(state().margins));
    section->setInt("Orientation", UPrinter::isLandscape() ? 1 : 0);
}

[[maybe_unused]] const bool hooksAdded = (FDefaultPool::addLoadHook(loadSettings),
                                          FDefaultPool::addSaveHook(saveSettings), true);
FInitializer initializer([] { return true; }, "UPrinter");
FTerminator terminator(UPrinter::releaseSetup, "UPrinter");

} // namespace

UPrinter::UPrinter() = default;

UPrinter::~UPrinter()
{
    releaseObjects();
    dc = nullptr;
    job_.reset(); // an unfinished document is thrown away
}

bool UPrinter::activate()
{
    state().activated = true;
    return ensureDefaultPrinter();
}

bool UPrinter::ensureDefaultPrinter()
{
    PrinterState& s = state();
    if (s.haveSetup)
        return true;
    // The default printer of the print system where one is configured, else a document file.
    s.setup.printer = platform::defaultPrinter();
    if (s.setup.printer.empty())
        s.setup.outputFile = defaultOutputFile();
    s.haveSetup = true;
    return true;
}

const platform::PrinterSetup& UPrinter::getSetup()
{
    ensureDefaultPrinter();
    return state().setup;
}

void UPrinter::setSetup(const platform::PrinterSetup& setup)
{
    state().setup = setup;
    state().haveSetup = true;
}

void UPrinter::setDefaultOutputFile(const std::string& path) { state().defaultOutput = path; }
void UPrinter::setPrintDialog(PrintDialog dialog) { state().printDialog = std::move(dialog); }
void UPrinter::setPageSetupDialog(PageSetupDialog dialog) { state().pageSetupDialog = std::move(dialog); }
const URect& UPrinter::getMarginRect() { return state().margins; }

bool UPrinter::releaseSetup()
{
    state().setup = platform::PrinterSetup();
    state().haveSetup = false;
    return true;
}

bool UPrinter::startDocument(UPrintOptions* options)
{
    if (!ensureDefaultPrinter())
        return false;
    UPrintDialogRequest request;
    request.setup = state().setup;
    if (options) {
        request.allowSelection = (options->flags & UPrintOptions::kSelection) != 0;
        request.allowPageRange = (options->flags & UPrintOptions::kPageRange) != 0;
        request.pageCount = std::max(1, static_cast<int32_t>(options->pageCount & 0xFFFF));
        request.toPage = request.pageCount;
    }
    if (state().printDialog && !state().printDialog(request))
        return false;
    // A choice the dialog was not allowed to offer counts as all pages.
    if ((request.choice == UPrintDialogRequest::kSelection && !request.allowSelection) ||
        (request.choice == UPrintDialogRequest::kPageRange && !request.allowPageRange))
        request.choice = UPrintDialogRequest::kAll;
    state().setup = request.setup;
    if (options) {
        const uint32_t flagsIn = options->flags;
        options->flags = 0;
        switch (request.choice) {
        case UPrintDialogRequest::kPageRange: {
            const int32_t from = std::clamp(request.fromPage, 1, request.pageCount);
            const int32_t to = std::clamp(request.toPage, from, request.pageCount);
            options->flags = UPrintOptions::kPageRange;
            options->firstPage = from;
            options->pageCount = to - from + 1;
            break;
        }
        case UPrintDialogRequest::kSelection:
            options->flags = UPrintOptions::kSelection;
            options->firstPage = 0;
            options->pageCount = 1;
            break;
        case UPrintDialogRequest::kAll:
            if (flagsIn & UPrintOptions::kPageRange) {
                options->firstPage = 1;
                options->pageCount = request.pageCount;
            } else {
                options->firstPage = 0;
                options->pageCount = 1;
            }
            break;
        }
    }
    job_ = std::make_unique<platform::PrintJob>();
    if (!job_->begin(state().setup, kDocumentName)) {
        error_ = job_->getError();
        fLog(FLog::kSystem, "printing could not start: %s", error_.c_str());
        job_.reset();
        return false;
    }
    return true;
}

bool UPrinter::endDocument()
{
    if (!job_)
        return false;
    dc = nullptr;
    const bool ok = job_->end();
    if (!ok) {
        error_ = job_->getError();
        fLog(FLog::kSystem, "printing failed: %s", error_.c_str());
    }
    job_.reset();
    return ok;
}

bool UPrinter::startPage()
{
    if (!job_)
        return false;
    dc = job_->beginPage();
    if (!dc)
        return false;
    resetState();
    return true;
}

bool UPrinter::endPage()
{
    if (!job_ || !dc)
        return false;
    dc = nullptr;
    return job_->endPage();
}

bool UPrinter::isLandscape() { return ensureDefaultPrinter() && state().setup.landscape; }

bool UPrinter::setLandscape(bool landscape)
{
    if (!ensureDefaultPrinter())
        return false;
    state().setup.landscape = landscape;
    return true;
}

bool UPrinter::getMetrics(int32_t kind, float out[2])
{
    if (!ensureDefaultPrinter())
        return false;
    const platform::PrinterSetup& setup = state().setup;
    int32_t w = 0, h = 0;
    platform::PrintJob::pagePixels(setup, w, h);
    const float dpi = static_cast<float>(setup.dotsPerInch);
    float wMm = static_cast<float>(setup.paper.widthMm), hMm = static_cast<float>(setup.paper.heightMm);
    if (setup.landscape)
        std::swap(wMm, hMm);
    // Documents have no unprintable border: the printable area is the paper.
    switch (kind) {
    case 0: out[0] = static_cast<float>(w); out[1] = static_cast<float>(h); break;
    case 1: out[0] = std::trunc(wMm); out[1] = std::trunc(hMm); break;
    case 2: out[0] = static_cast<float>(w); out[1] = static_cast<float>(h); break;
    case 3:
        out[0] = static_cast<float>(w) * std::trunc(wMm) / static_cast<float>(w);
        out[1] = static_cast<float>(h) * std::trunc(hMm) / static_cast<float>(h);
        break;
    case 4: out[0] = 0; out[1] = 0; break;
    case 5: out[0] = 0; out[1] = 0; break;
    case 6: out[0] = dpi; out[1] = dpi; break;
    default: break;
    }
    return true;
}

float UPrinter::getResolution()
{
    float values[2] = {0, 0};
    getMetrics(6, values);
    return values[0];
}

void UPrinter::getMargins(float leftTop[2], float rightBottom[2])
{
    const URect& m = state().margins;
    leftTop[0] = static_cast<float>(m.left) / 10.0f;
    leftTop[1] = static_cast<float>(m.top) / 10.0f;
    rightBottom[0] = static_cast<float>(m.right) / 10.0f;
    rightBottom[1] = static_cast<float>(m.bottom) / 10.0f;
}

void UPrinter::setMargins(const float leftTop[2], const float rightBottom[2])
{
    URect& m = state().margins;
    m.left = static_cast<int32_t>(leftTop[0] * 10.0f);
    m.top = static_cast<int32_t>(leftTop[1] * 10.0f);
    m.right = static_cast<int32_t>(rightBottom[0] * 10.0f);
    m.bottom = static_cast<int32_t>(rightBottom[1] * 10.0f);
}

bool UPrinter::runPageSetup()
{
    ensureDefaultPrinter();
    UPageSetupRequest request;
    request.setup = state().setup;
    request.inches = !platform::usesMetricUnits();
    const URect& m = state().margins;
    const int32_t stored[4] = {m.left, m.top, m.right, m.bottom};
    for (int i = 0; i < 4; ++i)
        request.margins[i] = request.inches ? static_cast<int32_t>(stored[i] * kInchPerMm * 10 + 0.5) : stored[i];
    if (!state().pageSetupDialog || !state().pageSetupDialog(request))
        return false;
    state().setup = request.setup;
    int32_t back[4];
    for (int i = 0; i < 4; ++i)
        back[i] = request.inches ? static_cast<int32_t>(request.margins[i] / kInchPerMm / 10 + 0.5) : request.margins[i];
    state().margins = URect(back[0], back[1], back[2], back[3]);
    return true;
}

int64_t UPrinter::pointsToMarginUnits(int32_t points)
{
    return static_cast<int64_t>(points / 72.0 / kInchPerMm * 100 + 0.5);
}

float UPrinter::marginUnitsToPoints(int32_t units) { return static_cast<float>(units / 100.0 * kInchPerMm * 72); }

bool USavePrinterSettings::readFrom(FArchive& archive)
{
    int32_t ignored = 0;
    return archive.stream && archive.stream->readLong(&ignored);
}

bool USavePrinterSettings::writeTo(FArchive& archive) { return archive.stream && archive.stream->writeLong(0); }
