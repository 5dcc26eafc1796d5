// The older programs' file readers and the project-filter handler: their entry points, which answer
// that the import is not supported yet.
#include "convert/poxbeamfilters.h"

#include "frame/base/fclass.h"
#include "frame/base/utranslator.h"

OX_REGISTER_CLASS(POxbeamSongFilter, 0)
OX_REGISTER_CLASS(POxbeamPartFilter, 0)

namespace {
UTranslatableString gOxbeamFiltersNotSupported("Importing files of older versions is not supported yet.");
FFileType gSongType("Oxbeam Song", "OSNG", "all", "all", nullptr);
FFileType gArrangementType("Oxbeam Arrangement", "OARR", "arr", "arr", nullptr);
FFileType gPartType("Oxbeam Part", "OPRT", "prt", "prt", nullptr);
} // namespace

const FFileType& POxbeamSongFilter::songType() { return gSongType; }
const FFileType& POxbeamSongFilter::arrangementType() { return gArrangementType; }
const FFileType& POxbeamPartFilter::partType() { return gPartType; }

bool POxbeamSongFilter::importInto(MRoot&)
{
    setErrorText(gOxbeamFiltersNotSupported.getText());
    return false;
}

bool POxbeamSongFilter::importIntoActiveProject()
{
    setErrorText(gOxbeamFiltersNotSupported.getText());
    return false;
}

bool POxbeamPartFilter::importInto(MRoot&)
{
    setErrorText(gOxbeamFiltersNotSupported.getText());
    return false;
}

bool POxbeamPartFilter::importIntoActiveProject()
{
    setErrorText(gOxbeamFiltersNotSupported.getText());
    return false;
}

PProjectFilterHandler& PProjectFilterHandler::get()
{
    static PProjectFilterHandler handler;
    return handler;
}

std::string PProjectFilterHandler::findImportForExtension(const char*) const { return {}; }

bool PProjectFilterHandler::runImport(const char*, const char*) { return false; }
