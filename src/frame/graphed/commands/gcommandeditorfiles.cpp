// The key command editor's "Export" and "Import": asking for the file, choosing bindings or macros
// by its extension, and telling the user why a file was refused.
#include <string>
#include <string_view>

#include "frame/base/fclass.h"
#include "frame/base/utranslator.h"
#include "frame/graphed/commands/gcommand.h"
#include "frame/graphed/commands/gcommandeditor.h"
#include "frame/graphed/commands/gcommandmanager.h"
#include "frame/graphed/commands/gcommandstringlist.h"
#include "frame/graphed/commands/gkeycommandsfile.h"
#include "frame/gui/controls/ualert.h"
#include "frame/gui/controls/udecor.h"
#include "frame/gui/controls/uscheme.h"
#include "frame/gui/controls/utextedit.h"
#include "frame/gui/core/uvalue.h"
#include "frame/storage/ffiletype.h"

namespace {
UTranslatableString gExportTitle("Export Key Commands");
UTranslatableString gImportTitle("Import Key Commands");
UTranslatableString gNotKeyFile("This is not a key commands file!");
UTranslatableString gBadVersion("Can not import this version of key commands file!");
UTranslatableString gFileLabel("File (.key for key commands, .mac for macros):");

// Until the program has its file selector, the path is typed into a small dialog.
class PathDialog : public UModalDialog {
public:
    explicit PathDialog(const char* title) : UModalDialog(URect(0, 0, 420, 96), 0, title)
    {
        UScheme* scheme = getScheme();
        const int32_t m0 = scheme->getMetric(0), m3 = scheme->getMetric(3);
        addView(new ULabel(URect(m0, m0, getWidth() - m0, m0 + m3), gFileLabel.getText(), ULabel::kAlignLeft, 0));
        edit_ = new UTextEdit(URect(m0, m0 + m3, getWidth() - m0, m0 + 2 * m3), 1, "", nullptr, 0);
        edit_->setAttachment(kAttachLeft | kAttachRight | kAttachTop);
        addView(edit_);
        addOkCancelButtons(1, -1);
    }
    void update(CmObject* sender, int32_t code) override
    {
        if (code != 1 || !sender || !sender->isKindOf<UValue>())
            return;
        const int32_t tag = static_cast<UValue*>(sender)->getTag();
        if (tag == 1) {
            CmCString text;
            edit_->getText(text);
            path_ = text.getText();
            accepted_ = true;
            close();
        } else if (tag == -1) {
            close();
        }
    }
    bool accepted_ = false;
    std::string path_;

private:
    UTextEdit* edit_ = nullptr;
};

bool askPath(bool save, const char* title, bool macrosOffered, std::string& path)
{
    (void)save;
    (void)macrosOffered;
    auto* dialog = new PathDialog(title);
    dialog->runModal();
    const bool accepted = dialog->accepted_ && !dialog->path_.empty();
    path = dialog->path_;
    dialog->release();
    return accepted;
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
