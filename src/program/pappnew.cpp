// The program application's new projects (from a template or empty, in a folder the user chooses),
// and opening other files: projects as projects, other programs' files as new projects.
#include <strings.h>

#include <cstring>
#include <string>

#include "convert/poxbeamfilters.h"
#include "engine/mproject.h"
#include "engine/mroot.h"
#include "frame/base/fcast.h"
#include "frame/base/fref.h"
#include "frame/base/utranslator.h"
#include "frame/gui/controls/ualert.h"
#include "frame/gui/controls/upathchooser.h"
#include "frame/gui/core/uctrler.h"
#include "frame/storage/ffiletype.h"
#include "frame/storage/fnativefiles.h"
#include "frame/storage/fnfilesystem.h"
#include "frame/storage/fnpath.h"
#include "frame/storage/fstream.h"
#include "midi/mmidifilter.h"
#include "program/papp.h"
#include "program/pappimports.h"
#include "program/pfiletypes.h"
#include "project/parrange.h"
#include "project/parrwindow.h"
#include "project/pprojectfile.h"
#include "project/ptemplate.h"

namespace {
UTranslatableString gTemplateNotOpened("The template file could not be opened.");
UTranslatableString gSetProjectFolder("Set Project Folder");

std::string extensionOf(const FNPath& path)
{
    CmCString extension;
    return path.getExtension(extension) ? extension.getText() : std::string();
}

bool sameExtension(const FNPath& path, const FFileType& type)
{
    const std::string extension = extensionOf(path);
    return !extension.empty() && ::strcasecmp(extension.c_str(), type.getExtension().getText()) == 0;
}

// The project folder: asked, starting from the last one (or the given start), made when missing,
// and remembered. Null when the user cancels or the folder cannot be made.
FNPath* chooseProjectFolder(const FNPath* start)
{
    FRef<FNPath> from = FRef<FNPath>::adopt(start ? new FNPath(*start) : new FNPath(FPath::kFolder));
    (void)from->loadDefault("Project Dir");
    FNPath* folder = UPathChooser::chooseFolder(gSetProjectFolder.getText(), from.get());
    if (!folder)
        return nullptr;
    const CmCString native = folder->nativePath();
    if (!fnativefiles::folderExists(native.getText()) &&
        (!gNativeFileSystem || !gNativeFileSystem->createFolder(folder))) {
        folder->release();
        return nullptr;
    }
    folder->storeDefault("Project Dir");
    return folder;
}

// The new root becomes the active project and its window opens.
void activate(PArrangement& document)
{
    UController* controller = UController::get();
    if (controller)
        controller->setWaitCursor(true);
    if (MProject* projects = MProject::getInstance())
        (void)projects->setActiveRoot(document.getRoot());
    if (controller)
        controller->setWaitCursor(false);
    (void)document.createEditor(0);
}
} // namespace

GDocument* PApplication::newDocument(const FNPath*)
{
    FRef<FNPath> chosenTemplate;
    {
        FRef<POpenTemplatePanel> panel = FRef<POpenTemplatePanel>::adopt(new POpenTemplatePanel);
        (void)panel->runModal();
        if (panel->cancelled)
            return nullptr;
        chosenTemplate = FRef<FNPath>::adopt(panel->getSelectedTemplate());
    }
    FRef<FNPath> folder = FRef<FNPath>::adopt(chooseProjectFolder(nullptr));
    if (!folder)
        return nullptr;

    FRef<PArrangement> document;
    if (chosenTemplate) {
        std::string file = chosenTemplate->nativePath().getText();
        const size_t dot = file.rfind('.');
        if (dot != std::string::npos && file.find('/', dot) == std::string::npos)
            file.erase(dot);
        file += std::string(".") + projectfile::kProjectExtension;
        projectfile::ReadResult read = projectfile::read(file.c_str());
        if (read.status == projectfile::ReadResult::kCannotOpen)
            return nullptr;
        if (read.status != projectfile::ReadResult::kOpened) {
            UAlert::show(gTemplateNotOpened.getText());
            return nullptr;
        }
        document = read.document;
        // An untitled project in the chosen folder: the first save asks for its name.
        document->setPath(nullptr);
        document->getRoot()->setProjectFolder(folder.get());
    } else {
        document = FRef<PArrangement>::adopt(new PArrangement(folder.get()));
    }
    activate(*document);
    (void)applyProjectLayoutToWindow(*document); // the template's layout, when it has one
    keepOpenProject(*document);
    return document.get();
}

void PApplication::keepOpenProject(PArrangement& document)
{
    // The window's controller holds the project it shows.
    if (!document.getWindow())
        document.retain();
}

bool PApplication::openDocument(const FNPath& path)
{
    std::vector<const FFileType*> types;
    (void)getDocumentFileTypes(true, types);
    for (const FFileType* type : types)
        if (sameExtension(path, *type)) {
            FRef<FNPath> copy = FRef<FNPath>::adopt(new FNPath(path));
            return openDocument(copy.get(), false) != nullptr;
        }
    PProjectFilterHandler& filters = PProjectFilterHandler::get();
    const std::string import = filters.findImportForExtension(extensionOf(path).c_str());
    if (!import.empty())
        return filters.runImport(import.c_str(), path.nativePath().getText());
    if (FRef<MImportFilter> reader = FRef<MImportFilter>::adopt(pappimports::findReaderFor(path)))
        return importAsNewProject(path, *reader, true);
    // Media files go into the active project's pool with the pool's import.
    return false;
}

bool PApplication::canOpenDocument(const FNPath& path)
{
    std::vector<const FFileType*> types;
    (void)getDocumentFileTypes(true, types);
    for (const FFileType* type : types)
        if (sameExtension(path, *type))
            return true;
    if (pappimports::hasProjectFilterImportFor(path))
        return true;
    return FRef<MImportFilter>::adopt(pappimports::findReaderFor(path)).get() != nullptr;
}

bool PApplication::importAsNewProject(const FNPath& path, MImportFilter& filter, bool musicalFormat)
{
    if (!gNativeFileSystem)
        return false;
    FNPath file(path);
    FStream* stream = gNativeFileSystem->openStream(&file, FFileSystem::kRead);
    if (!stream)
        return false;
    filter.setStream(stream);
    FRef<FNPath> start = FRef<FNPath>::adopt(new FNPath(path));
    FRef<FNPath> folder = FRef<FNPath>::adopt(chooseProjectFolder(nullptr));
    if (!folder) {
        (void)gNativeFileSystem->closeStream(stream);
        return true; // the user chose not to make a project
    }
    FRef<PArrangement> document = FRef<PArrangement>::adopt(new PArrangement(folder.get()));
    const bool read = document->isValid() && filter.importInto(*document->getRoot());
    (void)gNativeFileSystem->closeStream(stream);
    filter.setStream(nullptr);
    if (!read || !document->isValid()) {
        // The file could not be read: no project, and the caller hears so.
        if (*filter.getErrorText())
            UAlert::show(filter.getErrorText());
        return false;
    }
    CmCString name;
    if (path.getNameWithoutExtension(name))
        (void)document->getRoot()->setName(name.getText());
    MRoot* root = document->getRoot();
    document->getSetup()->length = TTime(TTimeDomain::seconds(), root->getLength());
    document->getSetup()->timeFormat = musicalFormat ? 0 : 1;
    activate(*document);
    keepOpenProject(*document);
    return true;
}

void PApplication::importCommand(const char* command)
{
    const char* key = nullptr;
    FRef<MImportFilter> reader = FRef<MImportFilter>::adopt(pappimports::readerForCommand(command, &key));
    if (!reader)
        return;
    FRef<FNPath> start = FRef<FNPath>::adopt(new FNPath(FPath::kFolder));
    (void)start->loadDefault(key);
    const char* title = UTranslator::get().translate(command);
    FRef<FNPath> chosen =
        FRef<FNPath>::adopt(UPathChooser::chooseFile(false, title, &reader->getFileType(), start.get()));
    if (!chosen)
        return;
    chosen->storeDefault(key);
    if (std::strcmp(command, "Import Oxbeam Part") != 0) {
        (void)importAsNewProject(*chosen, *reader, true);
        return;
    }
    FStream* stream = gNativeFileSystem ? gNativeFileSystem->openStream(chosen.get(), FFileSystem::kRead) : nullptr;
    if (!stream)
        return;
    reader->setStream(stream);
    const bool read = reader->importIntoActiveProject();
    (void)gNativeFileSystem->closeStream(stream);
    if (!read && *reader->getErrorText())
        UAlert::show(reader->getErrorText());
}

MImportFilter* pappimports::findReaderFor(const FNPath& path)
{
    if (sameExtension(path, MMidiFilter::fileType()))
        return new MMidiFilter;
    if (sameExtension(path, POxbeamSongFilter::songType()))
        return new POxbeamSongFilter(false);
    if (sameExtension(path, POxbeamSongFilter::arrangementType()))
        return new POxbeamSongFilter(true);
    if (sameExtension(path, POxbeamPartFilter::partType()))
        return new POxbeamPartFilter;
    return nullptr;
}

MImportFilter* pappimports::readerForCommand(const char* command, const char** defaultPathKey)
{
    struct Row {
        const char* command;
        const char* key;
    };
    static const Row rows[] = {{"Import MIDI File", "MIDI Files"},
                               {"Import Oxbeam Song", "Oxbeam Songs"},
                               {"Import Oxbeam Arrangement", "Oxbeam Arrangements"},
                               {"Import Oxbeam Part", "Oxbeam Parts"}};
    for (size_t i = 0; i < sizeof rows / sizeof rows[0]; ++i)
        if (std::strcmp(command, rows[i].command) == 0) {
            *defaultPathKey = rows[i].key;
            switch (i) {
            case 0: return new MMidiFilter;
            case 1: return new POxbeamSongFilter(false);
            case 2: return new POxbeamSongFilter(true);
            default: return new POxbeamPartFilter;
            }
        }
    return nullptr;
}

bool pappimports::runProjectFilterImport(const char* name, const char* path)
{
    return PProjectFilterHandler::get().runImport(name, path);
}

bool pappimports::hasProjectFilterImportFor(const FNPath& path)
{
    return !PProjectFilterHandler::get().findImportForExtension(extensionOf(path).c_str()).empty();
}
