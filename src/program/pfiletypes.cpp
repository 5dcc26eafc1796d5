// The program's four file types, made at static initialisation; the start-up initialiser
// "PApplication" gives them their translated descriptions and registers the project type.
#include "program/pfiletypes.h"

#include "frame/base/finitializer.h"
#include "frame/graphed/actions/gactionprocessor.h"
#include "frame/graphed/app/gapplication.h"
#include "frame/storage/ffiletype.h"
#include "program/papptexts.h"

namespace {

constexpr const char* kProjectMime = "audio/x-vnd.Quillmark-Oxbeam-Project";
// The undo depth of every action processor of the program.
constexpr int32_t kMaximumUndo = 10;

FFileType projectType("Oxbeam Project File", "KQPR", "opr", "opr", kProjectMime);
FFileType cacheType("Cache File", "KCSH", "csh", "csh", "application/x-vnd.Quillmark-Oxbeam-Cachefile");
FFileType siblingType("Pelora Project File", "KQPR", "kpr", "kpr", kProjectMime);
FFileType backupType("Oxbeam Project Backup File", "BAK ", "bak", "bak", kProjectMime);

bool startApplication()
{
    backupType.setDescription(apptext::projectBackupFile.getText());
    projectType.setDescription(apptext::projectFile.getText());
    siblingType.setDescription(apptext::siblingProjectFile.getText());
    cacheType.setDescription(apptext::cacheFile.getText());
    (void)FFileType::registerType(projectType);
    GApplication::registerPreferences(GApplication::kKnobModePreference | GApplication::kSliderModePreference |
                                      GApplication::kShowTipsPreference | GApplication::kDragDelayPreference |
                                      GApplication::kAutoSavePreference | GApplication::kStartupPreference);
    GActionProcessor::maxUndo = kMaximumUndo;
    return true;
}

FInitializer applicationStart(startApplication, "PApplication");

} // namespace

namespace pfiletypes {
const FFileType& project() { return projectType; }
const FFileType& siblingProject() { return siblingType; }
const FFileType& backup() { return backupType; }
const FFileType& cache() { return cacheType; }
} // namespace pfiletypes
