// Track archives: writing the tracklist document with its media copies, packing them, and reading an
// archive back with every path it names checked against the archive and the target folder.
#include "project/parrtrackarchive.h"

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <system_error>

#include "collect/cmlinkedlist.h"
#include "engine/commands/minserttrackcommand.h"
#include "engine/commands/maccessor.h"
#include "engine/commands/mmacrocommand.h"
#include "engine/mdatanode.h"
#include "engine/mroot.h"
#include "engine/msignaturetrackevent.h"
#include "engine/mtempotrackevent.h"
#include "engine/mtrackevent.h"
#include "frame/base/fcast.h"
#include "frame/base/flog.h"
#include "frame/base/utranslator.h"
#include "frame/gui/controls/ualert.h"
#include "frame/gui/skinned/uprogressdialog.h"
#include "frame/storage/fattributelists.h"
#include "frame/storage/fattributes.h"
#include "frame/storage/fattributevalue.h"
#include "frame/storage/fmemorystream.h"
#include "frame/storage/fnfilesystem.h"
#include "frame/storage/frelativepath.h"
#include "frame/storage/fresourcearchive.h"
#include "frame/storage/fsafesave.h"
#include "frame/storage/ftakeobject.h"
#include "frame/storage/fxmlobjectarchive.h"
#include "media/ppool.h"
#include "project/parrange.h"
#include "project/parrsafepaths.h"
#include "project/parrtargetfolder.h"
#include "project/psavetofolderoptions.h"

namespace fs = std::filesystem;

namespace {

UTranslatableString gExporting("Exporting");
UTranslatableString gLocateArchive("Locate Track Archive");
UTranslatableString gArrTrackArchiveAddTrack("Add Track");
UTranslatableString gArchiveNotWritten("The track archive could not be written.");
UTranslatableString gSomeNotCopied("Some media files could not be copied into the track archive.");

constexpr int32_t kArrTrackArchiveAtEnd = 0x7FFF;

// The entries of an object list read from a file, so that one entry that fails to read does not
// hide the ones after it.
int32_t countEntries(FAttributes& attributes, const char* name, int32_t bound)
{
    const FAttributeValue* entry = attributes.getTable().find(name);
    CmObject* object = entry ? entry->getObject() : nullptr;
    int32_t count = 0;
    if (auto* read = object ? fCast<CmLinkedList>(object) : nullptr)
        count = read->getCount();
    else if (auto* lent = object ? fCast<FObjectList>(object) : nullptr)
        count = lent->items.getCount();
    return std::min(count, bound);
}

std::string arrTrackArchiveTextOf(const FPath& path) { return path.fullPath().getText(); }

// Where a medium lies as seen from the project's folder.
struct Placement {
    enum Kind { kInside, kAbove } kind = kInside;
    fs::path relative; // from the project's folder
    int32_t depth = 0; // levels above the project's folder (kAbove)
};

Placement placementOf(const fs::path& file, const fs::path& projectFolder)
{
    // One tree holds every mounted volume here, so each file is reached from the project's folder
    // by going up and down: "Media_External" is only read, from archives made elsewhere.
    Placement place;
    place.relative = file.lexically_relative(projectFolder);
    for (const fs::path& part : place.relative)
        if (part == "..")
            ++place.depth;
    place.kind = place.depth > 0 ? Placement::kAbove : Placement::kInside;
    return place;
}

// Copies one file to a place that nothing uses yet below `inside`; the copy's path, or empty.
std::string copyInto(const fs::path& source, const fs::path& target, const fs::path& inside)
{
    if (!safepaths::isInsideFolder(target.string(), inside.string()) ||
        !safepaths::hasNoLinksBelow(target.parent_path().string(), inside.string()))
        return {};
    FNPath from(source.c_str(), FPath::kFile);
    auto to = FRef<FNPath>::adopt(new FNPath(target.c_str(), FPath::kFile));
    if (!gNativeFileSystem->createFolder(to.get()) || !to->makeUnique())
        return {};
    FPath* written = gNativeFileSystem->copyFile(&from, to.get(), FNFileSystem::CopyProgress{});
    if (!written)
        return {};
    written->release();
    return arrTrackArchiveTextOf(*to);
}

// Packs the files the export wrote (and only those) into "<name>.qrf" in the archive folder.
bool pack(const fs::path& folder, const std::string& stem, const std::vector<fs::path>& written)
{
    char pattern[] = "/tmp/oxbeam-archive-XXXXXX";
    if (!::mkdtemp(pattern))
        return false;
    const fs::path staging = fs::path(pattern) / "content";
    std::error_code error;
    bool ok = true;
    for (const fs::path& file : written) {
        const fs::path place = staging / file.lexically_relative(folder);
        fs::create_directories(place.parent_path(), error);
        fs::create_hard_link(file, place, error);
        if (error)
            ok = fs::copy_file(file, place, error) && ok;
    }
    const fs::path packed = fs::path(pattern) / (stem + ".qrf");
    if (ok) {
        auto source = FRef<FNPath>::adopt(new FNPath(staging.c_str(), FPath::kFolder));
        auto target = FRef<FNPath>::adopt(new FNPath(packed.c_str(), FPath::kFile));
        auto archive = FRef<FResourceArchive>::adopt(new FResourceArchive(target.get()));
        ok = archive->createFromFolder(source.get(), FResourceArchive::kRecursive | FResourceArchive::kCompress, nullptr);
        (void)archive->close();
    }
    if (ok)
        ok = !copyInto(packed, folder / (stem + ".qrf"), folder).empty();
    fs::remove_all(pattern, error);
    return ok;
}

} // namespace

PTrackArchive::ExportResult PTrackArchive::exportTo(PArrangement& document, const std::string& folderText,
                                                    const std::string& name, bool minimize,
                                                    const std::vector<FRef<FNPath>>& media,
                                                    UProgressReporter* progress, bool* cancel)
{
    ExportResult result;
    MRoot* root = document.getRoot();
    FNPath* projectFolderPath = root ? root->getProjectFolder() : nullptr;
    if (!root || !root->getPool() || !projectFolderPath || folderText.empty())
        return result;
    const fs::path folder = safepaths::normalFolder(folderText);
    const fs::path projectFolder = safepaths::normalFolder(arrTrackArchiveTextOf(*projectFolderPath));
    CmCString valid(name.c_str());
    gNativeFileSystem->makeValidName(valid);
    const std::string stem = fs::path(valid.getText()).stem().string();
    if (!safepaths::isPlainComponent(stem))
        return result;
    result.file = (folder / (stem + ".xml")).string();

    auto attributes = FRef<FAttributes>::adopt(new FAttributes);
    (void)attributes->appendObject("sigtrack", root->getSignatureTrack());
    (void)attributes->appendObject("tempotrack", root->getTempoTrack());
    if (MDataNode* node = root->getNode()) {
        FRef<MAccessor> tracks = FRef<MAccessor>::adopt(node->createAccessor(MAccessor::kRead));
        for (int32_t i = 0; tracks && i < tracks->count(); ++i)
            if (MEvent* track = tracks->getAt(i); track && track->isSelected() && track->isKindOf<MTrackEvent>()) {
                (void)attributes->appendObject("track", track);
                ++result.tracks;
            }
    }

    // Each file once, with its place; the home folder from the deepest file above the project.
    std::vector<std::pair<fs::path, Placement>> files;
    std::set<std::string> seen;
    int32_t depth = 0;
    for (const FRef<FNPath>& medium : media) {
        const fs::path file = fs::path(arrTrackArchiveTextOf(*medium)).lexically_normal();
        if (!seen.insert(file.string()).second)
            continue;
        files.emplace_back(file, placementOf(file, projectFolder));
        depth = std::max(depth, files.back().second.depth);
    }
    fs::path home = folder;
    std::vector<std::unique_ptr<FRelativePath>> relatives; // alive until the document is written
    if (depth > 0) {
        home = folder / kMediaLocal;
        std::vector<fs::path> names(projectFolder.begin(), projectFolder.end());
        for (size_t i = names.size() - std::min(names.size() - 1, size_t(depth)); i < names.size(); ++i)
            home /= names[i];
        std::error_code error;
        fs::create_directories(home, error);
        // The relative path retains its base: both live on the heap.
        auto base = FRef<FNPath>::adopt(new FNPath(folder.c_str(), FPath::kFolder));
        auto target = FRef<FNPath>::adopt(new FNPath(home.c_str(), FPath::kFolder));
        relatives.push_back(std::make_unique<FRelativePath>(base.get(), target.get()));
        (void)attributes->appendObject("homepath", relatives.back().get());
    }

    if (progress) {
        progress->beginStep();
        progress->setAbortFlag(cancel);
        progress->setMax(int32_t(files.size()) + 2);
        progress->setText("");
    }
    std::vector<fs::path> written;
    for (const auto& [file, place] : files) {
        if (cancel && *cancel)
            break;
        auto base = FRef<FNPath>::adopt(new FNPath(projectFolder.c_str(), FPath::kFolder));
        auto target = FRef<FNPath>::adopt(new FNPath(file.c_str(), FPath::kFile));
        auto relative = std::make_unique<FRelativePath>();
        (void)relative->compute(base.get(), target.get());
        (void)attributes->appendObject("medium", relative.get());
        relatives.push_back(std::move(relative));
        fs::path destination;
        switch (place.kind) {
        case Placement::kInside: destination = folder / kMedia / place.relative; break;
        case Placement::kAbove: destination = (home / place.relative).lexically_normal(); break;
        }
        if (progress)
            progress->advance(1);
        const std::string copy = copyInto(file, destination, folder);
        if (copy.empty()) {
            ++result.failed;
            fLog(FLog::kGeneral, "track archive: \"%s\" was not copied", file.c_str());
        } else {
            ++result.copied;
            written.emplace_back(copy);
        }
    }
    result.cancelled = cancel && *cancel;
    if (progress)
        progress->advance(1);
    bool ok = !result.cancelled;
    if (ok) {
        FMemoryStream bytes;
        {
            FXmlObjectArchive writer(&bytes, true);
            ok = writer.writeDocument(kDocument, *attributes);
        }
        // The document appears only when complete.
        ok = ok && FSafeSave::write(result.file.c_str(), bytes.getBuffer(), bytes.getSize());
    }
    if (progress)
        progress->advance(1);
    if (ok) {
        written.emplace_back(result.file);
        if (minimize && !pack(folder, stem, written))
            fLog(FLog::kGeneral, "track archive: \"%s\" could not be packed", result.file.c_str());
    } else {
        // A cancelled or failed export leaves nothing of its own behind.
        std::error_code error;
        for (const fs::path& file : written)
            fs::remove(file, error);
        FNPath top(folder.c_str(), FPath::kFolder);
        (void)gNativeFileSystem->removeEmptyFolders(&top);
    }
    if (progress)
        progress->endStep();
    result.written = ok;
    return result;
}

PTrackArchive::ImportResult PTrackArchive::importFrom(PArrangement& document, const std::string& archiveFile,
                                                      const std::string& targetFolder)
{
    std::error_code error;
    const fs::path file = fs::path(archiveFile).lexically_normal();
    const auto size = fs::file_size(file, error);
    if (error || size > uint64_t(kMaxFileSize) || !fs::is_regular_file(fs::symlink_status(file, error)))
        return {};
    std::string bytes(size_t(size), '\0');
    std::ifstream in(file, std::ios::binary);
    if (!in.read(bytes.data(), std::streamsize(size)))
        return {};
    return importBytes(document, bytes.data(), int64_t(size), file.parent_path().string(), targetFolder, true);
}

PTrackArchive::ImportResult PTrackArchive::importBytes(PArrangement& document, const char* bytes, int64_t size,
                                                       const std::string& archiveFolderText,
                                                       const std::string& targetFolderText, bool copy)
{
    ImportResult result;
    MRoot* root = document.getRoot();
    if (!root || !root->getPool() || !bytes || size <= 0 || size > kMaxFileSize)
        return result;
    const fs::path archiveFolder = safepaths::normalFolder(archiveFolderText);
    const fs::path targetFolder = safepaths::normalFolder(targetFolderText);

    auto* stream = new FMemoryStream(bytes, size);
    auto attributes = FRef<FAttributes>::adopt(new FAttributes);
    std::vector<FRef<MTrackEvent>> tracks;
    std::vector<std::vector<std::string>> media; // the steps of each medium
    std::vector<std::string> homeSteps;
    bool hasHome = false;
    {
        FXmlObjectArchive reader(stream, false);
        if (!reader.readDocument(kDocument, *attributes)) {
            stream->release();
            return result;
        }
        result.read = true;
        auto stepsOf = [](const FRelativePath& path) {
            std::vector<std::string> steps;
            for (int32_t i = 0; i < path.countComponents(); ++i)
                steps.emplace_back(path.getComponent(i));
            return steps;
        };
        if (CmObject* object = fTakeNextObject(*attributes, "homepath", "FRelativePath")) {
            homeSteps = stepsOf(*static_cast<FRelativePath*>(object));
            hasHome = true;
            object->release();
        }
        for (int32_t i = countEntries(*attributes, "medium", kMaxMedia); i > 0; --i)
            if (CmObject* object = fTakeNextObject(*attributes, "medium", "FRelativePath")) {
                media.push_back(stepsOf(*static_cast<FRelativePath*>(object)));
                object->release();
            } else {
                ++result.refused; // a path that does not decode to plain names
            }
        for (int32_t i = countEntries(*attributes, "track", kMaxTracks); i > 0; --i)
            if (CmObject* object = fTakeNextObject(*attributes, "track", "MTrackEvent"))
                tracks.push_back(FRef<MTrackEvent>::adopt(static_cast<MTrackEvent*>(object)));
    }
    stream->release();

    // The home folder lies inside the archive's "Media_Local" and is reached by names only.
    fs::path home;
    if (hasHome && !homeSteps.empty() && homeSteps.front() == kMediaLocal) {
        home = archiveFolder;
        for (const std::string& step : homeSteps)
            home = safepaths::isPlainComponent(step) && !home.empty() ? home / step : fs::path();
    }
    std::sort(media.begin(), media.end());
    media.erase(std::unique(media.begin(), media.end()), media.end());
    for (const std::vector<std::string>& steps : media) {
        // Where the export put it: "Media_External" for another volume, "Media" when it does not go
        // up, and the home folder climbed by its parent steps when it does.
        size_t at = 0;
        fs::path source;
        if (!steps.empty() && steps.front() == FRelativePath::kNoCommonBaseMarker) {
            source = archiveFolder / kMediaExternal;
            at = 1;
        } else {
            source = archiveFolder / kMedia;
            int32_t up = 0;
            while (at < steps.size() && steps[at] == FRelativePath::kParentMarker) {
                ++up;
                ++at;
            }
            if (up > 0) {
                source = home;
                for (int32_t i = 0; i < up && !source.empty(); ++i)
                    source = source.has_parent_path() ? source.parent_path() : fs::path();
            }
        }
        fs::path names;
        bool plain = at < steps.size();
        for (; at < steps.size(); ++at) {
            plain = plain && safepaths::isPlainComponent(steps[at]);
            names /= steps[at];
        }
        source = source.empty() ? source : source / names;
        // The copy goes below the target folder at its names, whatever the medium's way up was.
        const fs::path destination = targetFolder / names;
        const fs::path localRoot = archiveFolder / kMediaLocal;
        const bool sourceSafe = plain && !source.empty() && safepaths::isInsideFolder(source.string(), archiveFolder.string()) &&
                                (steps.empty() || steps.front() != FRelativePath::kParentMarker ||
                                 safepaths::isInsideFolder(source.string(), localRoot.string())) &&
                                safepaths::hasNoLinksBelow(source.string(), archiveFolder.string());
        std::error_code error;
        if (!sourceSafe || !safepaths::isInsideFolder(destination.string(), targetFolder.string()) ||
            destination == targetFolder) {
            ++result.refused;
            continue;
        }
        if (!copy || !fs::is_regular_file(fs::symlink_status(source, error)))
            continue;
        const std::string written = copyInto(source, destination, targetFolder);
        if (written.empty()) {
            fLog(FLog::kGeneral, "track archive: \"%s\" was not copied", source.c_str());
            continue;
        }
        ++result.copied;
        result.written.push_back(written);
    }

    FRef<MMacroCommand> macro = FRef<MMacroCommand>::adopt(new MMacroCommand);
    for (const FRef<MTrackEvent>& track : tracks) {
        track->retain(); // the command owns the track while it lies outside the model
        auto* insert = new MInsertTrackCommand(track.get(), root->getNode(), kArrTrackArchiveAtEnd);
        insert->setFlags(MInsertTrackCommand::kMakeUniqueName, true);
        macro->addCommand(insert);
        ++result.tracks;
    }
    macro->executeIfNotEmpty(gArrTrackArchiveAddTrack.getText(), root);
    return result;
}

bool exportTrackArchive(PArrangement& document)
{
    MRoot* root = document.getRoot();
    if (!root || !root->getPool() || !root->getProjectFolder())
        return false;
    FRef<FPath> chosen = chooseTargetFolder(document, true);
    if (!chosen)
        return false;
    FRef<PSaveToFolderOptions> options = askSaveToFolderOptions(document);
    if (!options)
        return false;
    // The audio files of the selected tracks: no track kind here plays audio files yet.
    std::vector<FRef<FNPath>> media;
    bool cancel = false;
    UAutoProgressReporter progress(gExporting.getText(), UProgressDialog::kShowRemainingTime);
    const PTrackArchive::ExportResult result = PTrackArchive::exportTo(
        document, arrTrackArchiveTextOf(*chosen), options->getName(), options->isMinimize(), media, &progress, &cancel);
    if (!result.written && !result.cancelled)
        (void)UAlert::show(gArchiveNotWritten.getText());
    else if (result.written && result.failed > 0)
        (void)UAlert::show(gSomeNotCopied.getText());
    return result.written;
}

bool importTrackArchive(PArrangement& document)
{
    MRoot* root = document.getRoot();
    if (!root || !root->getPool() || !root->getProjectFolder())
        return false;
    FRef<FNPath> file = FRef<FNPath>::adopt(gNativeFileSystem->selectFileToOpen(gLocateArchive.getText(), nullptr, 0, nullptr));
    if (!file)
        return false;
    return PTrackArchive::importFrom(document, arrTrackArchiveTextOf(*file), arrTrackArchiveTextOf(*root->getProjectFolder())).read;
}
