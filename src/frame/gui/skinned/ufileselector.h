// UFileSelector: the one way to ask the user for files and folders (open one or several, save,
// choose or create a folder), with its own dialog over the framework's file system; UAddedWindow,
// the place inside that dialog where a caller's view lives and hears of the user's choices.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "collect/cmlinkedlist.h"
#include "frame/base/cmcstring.h"
#include "frame/base/fref.h"
#include "frame/gui/core/umodaldialog.h"
#include "frame/storage/ffiletype.h"

class FNPath;
class UFileSelectorDialog;
class ULabel;
class UOptionMenu;
class UStringList;
class UTextEdit;
class UWindow;

// Holds the caller's view inside the file dialog (retained while it lives) and passes the
// selector's "FileSelector" messages to it. Made and closed by the selector; main thread.
class UAddedWindow : public UView {
    OX_ABSTRACT_CLASS(UAddedWindow, UView) // a window of one dialog: not copied
public:
    UAddedWindow() = default;
    UAddedWindow(const URect& rect, UView* view);
    UAddedWindow(const UAddedWindow&) = delete;
    ~UAddedWindow() override;

    // The view's answer to a "FileSelector" message; -1 without a view.
    int32_t handleMessage(FMessage& message) override;
    UView* getAddedView() const { return view_; }

private:
    UView* view_ = nullptr;
};

// A local object of its caller (not reference counted). Holds one reference to its type list and to
// the added view; the selected paths belong to it (one reference each). Main thread.
class UFileSelector : public CmObject {
    OX_CLASS(UFileSelector, CmObject)
public:
    static constexpr int32_t kOpen = 0;
    static constexpr int32_t kOpenSeveral = 1;
    static constexpr int32_t kSave = 2;
    static constexpr int32_t kFolder = 3;
    static constexpr int32_t kFolderOrNew = 4;

    UFileSelector();
    UFileSelector(int32_t mode, const char* title, FNPath* startPath);
    UFileSelector(int32_t mode, const char* title, const FFileType& fileType, FNPath* startPath);
    // The list is retained (null: an empty list of its own).
    UFileSelector(int32_t mode, const char* title, CmLinkedList* fileTypes, int16_t typeIndex, FNPath* startPath);
    UFileSelector(const UFileSelector& other);
    UFileSelector& operator=(const UFileSelector&) = delete;
    ~UFileSelector() override;

    void setOwnerWindow(UWindow* owner) { owner_ = owner; }
    // Retained.
    void setAddedView(UView* view);
    // Shows the dialog of the mode; the number of selected paths (0: cancelled).
    int32_t run();
    // The index-th selected path (the selector keeps it), or null.
    FNPath* getPath(int32_t index) const;
    int32_t countPaths() const { return static_cast<int32_t>(selected_.size()); }
    // The type at the index of the type list, or null.
    FFileType* getFileType(int32_t index) const;
    // The type of the filter chosen in the last file dialog; null for "All Types" and "Any Type".
    const FFileType* getCurrentFileType() const { return currentType_; }
    int32_t getMode() const { return mode_; }
    int32_t getTypeIndex() const { return typeIndex_; }
    CmLinkedList* getFileTypes() const { return types_.get(); }

    // Sends the added window a "FileSelector" message of the type, with the object under
    // `attribute` when given; the receiver's answer, -1 without an added window.
    int32_t notify(const char* type, const char* attribute = nullptr, CmObject* object = nullptr);

    // The folder the dialogs start in when the caller gives none and no type folder is stored.
    static FNPath* getRememberedFolder();
    // The dialog while one runs (tests answer it), else null.
    static UFileSelectorDialog* getRunningDialog();

private:
    friend class UFileSelectorDialog;
    void addSelected(FNPath* path); // takes the caller's reference

    int32_t mode_ = kOpen;
    CmCString title_;
    FNPath* start_ = nullptr;
    FRef<CmLinkedList> types_;
    int32_t typeIndex_ = 0;
    const FFileType* currentType_ = nullptr;
    std::vector<FNPath*> selected_;
    UWindow* owner_ = nullptr;
    FRef<UView> addedView_;
    UAddedWindow* addedWindow_ = nullptr;
};

// The selector's own dialog: the folder, its entries (folders first, then the files the chosen
// filter lets through, each sorted; hidden files hidden), the name field, the filter menu and, for
// folders, "Create". Made, run and released by UFileSelector::run; main thread.
class UFileSelectorDialog : public UModalDialog {
    OX_ABSTRACT_CLASS(UFileSelectorDialog, UModalDialog) // bound to one run: not copied
public:
    UFileSelectorDialog() = default;
    UFileSelectorDialog(UFileSelector& selector, FNPath* startFolder, const char* startName);
    UFileSelectorDialog(const UFileSelectorDialog&) = delete;
    ~UFileSelectorDialog() override;

    void update(CmObject* sender, int32_t code) override;

    // What the user can do, also for tests. Names are single entries of the current folder.
    // Shows the folder; false when it cannot be listed.
    bool showFolder(const FNPath& folder);
    bool enterFolder(const char* name);
    bool goUp();
    void setFileName(const char* text);
    std::string getFileName() const;
    // Selects the entry (with `add`, adds it to the names of a multiple selection).
    bool selectEntry(const char* name, bool add);
    // The filter entry to list with (its index in the filter menu).
    void chooseFilter(int32_t index);
    // The OK button: true when the dialog closed with a result.
    bool accept();
    // Creates the named folder in the current one and enters it; false (the user told why) for an
    // empty name, a name with '/', a folder that exists, or a path too long.
    bool createFolder(const char* name);
    // The "Create" button: asks for the name, then createFolder.
    void askCreateFolder();

    const FNPath& getFolder() const { return *folder_; }
    // Shown entry names in order (folders end with '/').
    std::vector<std::string> getEntries() const;
    std::vector<std::string> getFilterLabels() const;
    int32_t getFilterIndex() const { return filterIndex_; }
    bool wasAccepted() const { return accepted_; }
    bool wasFolderCreated() const { return justCreated_; }

    // Tags of the dialog's controls.
    static constexpr int32_t kOkTag = 1;
    static constexpr int32_t kCancelTag = -1;
    static constexpr int32_t kListTag = 10;
    static constexpr int32_t kFilterTag = 12;
    static constexpr int32_t kCreateTag = 13;
    static constexpr int32_t kUpTag = 14;

private:
    struct Filter {
        std::string label;
        std::vector<std::string> extensions; // empty: any file
        const FFileType* type = nullptr;     // null for "All Types" and "Any Type"
    };
    struct Entry {
        std::string name;
        bool folder;
    };

    void buildFilters();
    void refresh();
    bool passes(const std::string& name) const;
    bool acceptFiles();
    bool acceptSave();
    bool acceptFolder();
    void finish(); // closes with the result
    // The named entry of the current folder as a new path; null (the user told) when the full
    // path would be too long.
    FNPath* pathFor(const std::string& name, int16_t kind) const;
    std::vector<std::string> typedNames() const;
    void refuse(const char* key, const std::string& detail);

    UFileSelector* selector_ = nullptr;
    FRef<FNPath> folder_;
    std::vector<Filter> filters_;
    int32_t filterIndex_ = 0;
    std::vector<Entry> entries_;
    bool showHidden_ = false;
    bool accepted_ = false;
    bool justCreated_ = false;
    bool filling_ = false;
    ULabel* folderLabel_ = nullptr;
    UStringList* list_ = nullptr;
    UTextEdit* nameField_ = nullptr;
    UOptionMenu* filterMenu_ = nullptr;
};
