// Documents: path and modified flag, the default folder and the application's document list.
#include "frame/base/gdocument.h"

#include "frame/base/fclass.h"
#include "frame/base/udocumentlist.h"
#include "frame/storage/fnpath.h"
#include "frame/storage/fspecialfolders.h"

OX_REGISTER_CLASS(GDocument, 0)

GDocument::GDocument()
{
    if (UDocumentList* list = UDocumentList::getInstance())
        list->add(this);
}

GDocument::GDocument(const GDocument& other) : GModel(other), modified_(other.modified_), path_(other.path_)
{
    if (UDocumentList* list = UDocumentList::getInstance())
        list->add(this);
}

GDocument::~GDocument()
{
    if (UDocumentList* list = UDocumentList::getInstance())
        list->remove(this);
}

void GDocument::setModified() { modified_ = true; }
bool GDocument::isModified() const { return modified_; }
void GDocument::clearModified() { modified_ = false; }

void GDocument::setPath(FNPath* path)
{
    // Retained before the old one is released: the same path may come in again.
    path_ = FRef<FNPath>::retain(path);
    changed(1);
}

FNPath* GDocument::getPath() const { return path_.get(); }

void GDocument::getFolder(FNPath& path)
{
    if (path_)
        path.assign(*path_);
    else
        loadDefaultFolder(path);
}

void GDocument::loadDefaultFolder(FNPath& path)
{
    // The folder the user chose last is kept in the settings under kProjectPathKey; without it,
    // documents start in the user's documents folder.
    if (path.loadDefault(kProjectPathKey))
        return;
    path.setFullPath(getDocumentsFolder().getText());
    path.setKind(FNPath::kFolder);
}

// Document windows belong to the desktop of the user interface; while there is none, no window
// can show this document and there is nothing to close.
void GDocument::closeDocumentWindow() {}

bool GDocument::activate() { return true; }
bool GDocument::deactivate() { return true; }
