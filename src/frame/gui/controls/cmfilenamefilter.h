// CmFileNameFilter and CmFileTypeFilter: the file finder's criteria: a name (a pattern, optionally
// case-sensitive) below a remembered search folder, and files of given types.
#pragma once

#include "collect/cmlinkedlist.h"
#include "frame/base/fref.h"
#include "frame/gui/controls/cmobjectfilter.h"
#include "frame/gui/controls/cmregularexpression.h"

class CmContainer;
class FFileType;
class FNPath;
class ULabel;
class UStringValue;
class UTextButton;
class UValue;

// Owned by its finder. Its editor and values live on the main thread; the pattern is made there
// before a search starts, and matches runs on the searching thread while the editor is locked.
class CmFileNameFilter : public CmObjectFilter {
    OX_CLASS(CmFileNameFilter, CmObjectFilter)
public:
    static constexpr int32_t kSearchFolderTag = 1001;
    // The settings key of the search folder; an empty path there means the whole machine.
    static constexpr const char* kBasePathKey = "Finder Base Path";

    explicit CmFileNameFilter(const char* name = nullptr);
    CmFileNameFilter(const CmFileNameFilter& other);
    CmFileNameFilter& operator=(const CmFileNameFilter&) = delete;
    ~CmFileNameFilter() override;

    // A native path that is not a link whose name (with extension) the pattern matches.
    bool matches(CmObject* candidate) override;
    const char* getName() override;
    UView* createEditor() override;
    void applyEditor(UView* editor, bool finished) override;
    // The "Search Folder" button of the editor.
    void update(CmObject* sender, int32_t code) override;

    FNPath* getSearchFolder() const { return searchFolder_.get(); }
    // Retains the folder (null: the whole machine).
    void setSearchFolder(FNPath* folder);
    bool isCaseSensitive() const;
    void setCaseSensitive(bool sensitive);
    const char* getNameText() const;
    void setNameText(const char* text);
    const CmRegularExpression& getPattern() const { return pattern_; }
    UValue* getCaseValue() const { return caseValue_.get(); }
    UStringValue* getNameValue() const { return nameValue_.get(); }
    UTextButton* getFolderButton() const { return folderButton_; }
    ULabel* getFolderLabel() const { return folderLabel_; }

private:
    void showFolder();

    FRef<UStringValue> nameValue_; // one reference
    FRef<UValue> caseValue_;       // one reference
    UTextButton* folderButton_ = nullptr; // in the editor, which owns it
    ULabel* folderLabel_ = nullptr;       // in the editor, which owns it
    CmRegularExpression pattern_;
    FRef<FNPath> searchFolder_; // one reference, or null
};

// Owned by its finder; matches files whose type equals one of its types.
class CmFileTypeFilter : public CmObjectFilter {
    OX_CLASS(CmFileTypeFilter, CmObjectFilter)
public:
    // Copies the types of the container (null: none).
    explicit CmFileTypeFilter(const CmContainer* types = nullptr);
    explicit CmFileTypeFilter(const FFileType& type);
    CmFileTypeFilter(const CmFileTypeFilter& other);
    CmFileTypeFilter& operator=(const CmFileTypeFilter&) = delete;

    bool matches(CmObject* candidate) override;
    const char* getName() override;
    UView* createEditor() override { return nullptr; }

private:
    CmLinkedList types_; // copies, owned
};
