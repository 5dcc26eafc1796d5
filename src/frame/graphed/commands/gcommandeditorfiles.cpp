// The key command editor's "Export" and "Import": asking for the file, choosing bindings or macros
// by its extension, and telling the user why a file was refused.
#include <string>
#include <string_view>

#include "collect/cmlinkedlist.h"
#include "frame/base/fclass.h"
#include "frame/base/fref.h"
#include "frame/base/utranslator.h"
#include "frame/graphed/commands/gcommand.h"
#include "frame/graphed/commands/gcommandeditor.h"
#include "frame/graphed/commands/gcommandmanager.h"
#include "frame/graphed/commands/gcommandstringlist.h"
#include "frame/graphed/commands/gkeycommandsfile.h"
#include "frame/gui/controls/ualert.h"
#include "frame/gui/skinned/ufileselector.h"
#include "frame/storage/ffiletype.h"
#include "frame/storage/fnpath.h"

namespace {
UTranslatableString gExportTitle("Export Key Commands");
UTranslatableString gImportTitle("Import Key Commands");
UTranslatableString gNotKeyFile("This is not a key commands file!");
UTranslatableString gBadVersion("Can not import this version of key commands file!");

// The file selector offers key command files, and macro files when there are macros.
bool askPath(bool save, const char* title, bool macrosOffered, std::string& path)
{
    auto types = FRef<CmLinkedList>::adopt(new CmLinkedList);
    types->ownership = CmOwnership::kOwns;
    types->add(new FFileType(keyCommandsFileType()));
    if (macrosOffered)
        types->add(new FFileType(macroCommandsFileType()));
    UFileSelector selector(save ? UFileSelector::kSave : UFileSelector::kOpen, title, types.get(), 0, nullptr);
    if (selector.run() <= 0)
        return false;
    CmCString text;
    selector.getPath(0)->getFullPath(text);
    path = text.getText() ? text.getText() : "";
    return !path.empty();
}

GCommandEditorView::FileChooser gChooser = &askPath;

bool hasExtension(std::string_view path, const FFileType& type)
{
    const std::string suffix = std::string(".") + type.getExtension().getText();
    return path.size() > suffix.size() && path.substr(path.size() - suffix.size()) == suffix;
}
} // namespace

void GCommandEditorView::setFileChooser(FileChooser chooser) { gChooser = chooser ? chooser : &askPath; }

bool GCommandEditorView::exportFile()
{
    if (!manager_)
        return false;
    const bool macrosOffered = manager_->findCategory(GMacroCommand::kCategory) != nullptr;
    std::string path;
    if (!gChooser(true, gExportTitle.getText(), macrosOffered, path) || path.empty())
        return false;
    // The type is the one the name ends with; a name without a type's extension gets the first
    // offered type, as a file selector would give it.
    const bool macros = macrosOffered && hasExtension(path, macroCommandsFileType());
    if (!macros && !hasExtension(path, keyCommandsFileType()))
        path += std::string(".") + keyCommandsFileType().getExtension().getText();
    return exportKeyCommands(path.c_str(), *manager_, macros);
}

bool GCommandEditorView::importFile()
{
    if (!manager_)
        return false;
    std::string path;
    if (!gChooser(false, gImportTitle.getText(), true, path) || path.empty())
        return false;
    switch (importKeyCommands(path.c_str(), *manager_, hasExtension(path, macroCommandsFileType()))) {
    case GKeyCommandsImport::kImported:
        refreshFromManager();
        categories_->selectOnly(0);
        return true;
    case GKeyCommandsImport::kNotKeyCommandsFile:
        UAlert::show(gNotKeyFile.getText());
        return false;
    case GKeyCommandsImport::kUnsupportedVersion:
        UAlert::show(gBadVersion.getText());
        return false;
    case GKeyCommandsImport::kFailed:
        break;
    }
    return false;
}
