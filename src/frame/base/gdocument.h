// GDocument: the model that the application opens and saves as a file, with its path, modified
// flag and default folder.
#pragma once

#include "frame/base/fref.h"
#include "frame/base/gmodel.h"

class FNPath;

// Reference-counted; main thread. From construction to destruction the document is in the
// application's list of open documents (UDocumentList), which does not own it.
class GDocument : public GModel {
    OX_CLASS(GDocument, GModel)
public:
    GDocument();
    // The name, the modified flag and the path (shared); the copy is listed as a document too.
    GDocument(const GDocument& other);
    GDocument& operator=(const GDocument&) = delete;
    ~GDocument() override;

    void setModified() override;
    bool isModified() const override;
    void clearModified() override;

    // Retains the new path (or null), releases the old one, then announces change 1.
    virtual void setPath(FNPath* path);
    // Not retained for the caller; null for a document never saved or loaded.
    virtual FNPath* getPath() const;
    // Where file selectors start: the document's own path, else the default project folder.
    virtual void getFolder(FNPath& path);
    // Closes the window that shows this document, if there is one (its controller may refuse).
    virtual void closeDocumentWindow();
    // Hooks run when the document becomes, or stops being, the active one.
    virtual bool activate();
    virtual bool deactivate();

    // Key of the default project folder in the settings.
    static constexpr const char* kProjectPathKey = "Project Path";

private:
    // The default folder for documents without a path.
    static void loadDefaultFolder(FNPath& path);

    bool modified_ = false;
    FRef<FNPath> path_; // held while set
};
