// The project templates: the "templates" folders searched, the list of their project files under
// the row "Empty", and the "New Project" dialog around it.
#include "project/ptemplate.h"

#include <string.h>
#include <strings.h>

#include "frame/base/fclass.h"
#include "frame/base/utranslator.h"
#include "frame/graphed/app/gapplication.h"
#include "frame/gui/controls/udialogcontrol.h"
#include "frame/gui/core/ucontrol.h"
#include "frame/gui/core/uctrler.h"
#include "frame/gui/core/uscheme.h"
#include "frame/gui/skinned/uformlayouter.h"
#include "frame/gui/skinned/ustringlist.h"
#include "frame/storage/ffiletype.h"
#include "frame/storage/fnativefiles.h"
#include "frame/storage/fnfileiterator.h"
#include "frame/storage/fspecialfolders.h"
#include "frame/values/uvalue.h"

namespace {
UTranslatableString gNewProject("New Project");
UTranslatableString gTemplates("Templates:");
UTranslatableString gEmpty("Empty");
UTranslatableString gOk("OK");
UTranslatableString gTemplateCancel("Cancel");

constexpr int32_t kListStyle = 0x87012; // vertical scroll bar, one row selected at a time
constexpr int32_t kPanelStyle = 0x420F2; // with UWindow::kStoreLocation: it reopens where it was left

// The document type's extension, compared without regard to case as file types are.
bool isProjectFile(const FPath& entry)
{
    CmCString extension;
    if (!entry.getExtension(extension))
        return false;
    const char* wanted = "opr";
    if (GApplication* application = GApplication::get())
        wanted = application->getDocumentFileType().getExtension().getText();
    return ::strcasecmp(extension.getText(), wanted) == 0;
}
} // namespace

OX_REGISTER_CLASS(PTemplateList, 0)
OX_REGISTER_CLASS(POpenTemplatePanel, 0)

PTemplateList::PTemplateList() = default;

PTemplateList::PTemplateList(const PTemplateList& other) : UView(other), templates_(other.templates_) {}

PTemplateList::PTemplateList(const URect& rect) : UView(rect, nullptr)
{
    list_ = new UStringList(getClientRect(), kListStyle, nullptr);
    addView(list_);
    list_->addString(gEmpty.getText());

    // The program's templates first, then the working folder's and the user's. The working and
    // the user folder are each compared with the program folder only, as they may differ from it
    // alone; the "templates" folders themselves are never made here.
    FNPath program("templates", FNPath::kProgramFolder, FPath::kFolder, nullptr, false);
    scanFolder(program);
    const CmCString programFolder = getSpecialFolder(FNPath::kProgramFolder);
    for (int32_t special : {FNPath::kWorkFolder, FNPath::kUserFolder}) {
        if (::strcmp(getSpecialFolder(special).getText(), programFolder.getText()) == 0)
            continue;
        FNPath folder("templates", special, FPath::kFolder, nullptr, true);
        scanFolder(folder);
    }
    list_->selectRow(0);
}

void PTemplateList::scanFolder(FNPath& folder)
{
    const CmCString native = folder.nativePath();
    if (native.isEmpty() || !fnativefiles::folderExists(native.getText()))
        return;
    FRef<FNFileIterator> entries = FRef<FNFileIterator>::adopt(new FNFileIterator(&folder));
    for (FPath* entry = entries->next(); entry; entry = entries->next()) {
        if (entry->isFolder() || !isProjectFile(*entry))
            continue;
        CmCString name;
        (void)entry->getNameWithoutExtension(name);
        list_->addString(name.getText());
        templates_.push_back(FRef<FNPath>::adopt(new FNPath(*static_cast<FNPath*>(entry))));
    }
}

FNPath* PTemplateList::getSelectedTemplate() const
{
    if (!list_)
        return nullptr;
    const int32_t row = list_->getSelection();
    if (row < 1 || row > int32_t(templates_.size()))
        return nullptr;
    return new FNPath(*templates_[size_t(row - 1)]);
}

bool PTemplateList::onMouseEnter(const UPoint& where)
{
    (void)where;
    if (UController* controller = UController::get(); controller && list_)
        (void)controller->setFocusView(list_);
    return true;
}

POpenTemplatePanel::POpenTemplatePanel(const POpenTemplatePanel& other) : UModalDialog(other), cancelled(true) {}

POpenTemplatePanel::POpenTemplatePanel()
    : UModalDialog(URect(50, 200, 350, 500), kPanelStyle, gNewProject.getText())
{
    setName(gNewProject.getText());
    UFormLayouter form(this);
    form.setAlignment(UFormLayouter::kLeftToRight);
    (void)form.addLabel(gTemplates.getText(), 0);
    form.newLine();
    form.moveToBottom(getScheme()->getMetric(1));
    form.setAlignment(UFormLayouter::kRightToLeft);
    if (UTextButton* cancel = form.addButton(gTemplateCancel.getText(), 0, -1))
        cancel->setTarget(this, -1);
    if (UTextButton* ok = form.addButton(gOk.getText(), 0, 1)) {
        ok->setTarget(this, 1);
        setDefaultButton(ok);
    }
    URect rest;
    form.getRemainingRect(rest);
    templateList_ = new PTemplateList(rest);
    addView(templateList_);
}

void POpenTemplatePanel::update(CmObject* sender, int32_t code)
{
    if (!sender || !sender->isKindOf<UValue>())
        return;
    switch (static_cast<UValue*>(sender)->getTag()) {
    case -1:
        (void)close();
        break;
    case 1:
        cancelled = false;
        (void)close();
        break;
    default:
        (void)code;
        break;
    }
}
