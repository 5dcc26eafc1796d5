// Preferences: GPreference (a setting shown on a preference page, kept under a section and key of
// the settings store) and GPreferenceManager (the program's tree of preference pages).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "frame/base/cmcstring.h"
#include "frame/base/cmobject.h"

class FAttributes;
class UTranslatableString;
class UView;
class URect;

// Owned by the preference manager once added; main thread. Three states are kept apart by the
// value preferences: the live setting, its default, and the edit state of the dialog's view.
class GPreference : public CmObject {
    OX_CLASS(GPreference, CmObject)
public:
    explicit GPreference(UTranslatableString* title = nullptr) : title_(title) {}
    // A preference named by an already translated text.
    explicit GPreference(const char* name) : name_(name ? name : "") {}

    void setGroup(int32_t group) { group_ = group; }
    int32_t getGroup() const { return group_; }
    // Where the setting is kept; reads the stored value at once.
    void setStorageKey(const char* section, const char* key);
    const CmCString& getSection() const { return section_; }
    const CmCString& getKey() const { return key_; }
    // The text shown to the user.
    const char* getTitle() const;

    // Takes the stored value, or writes the current one; the base keeps nothing.
    virtual void load();
    virtual void save();

    // The dialog's operations: defaults into the edit state, the edit state into the live setting,
    // the view that edits it (owned by the caller; null: none), and the end of editing.
    virtual void restoreDefault() {}
    virtual void apply() {}
    virtual UView* createView(const URect& rect);
    virtual void closeView() {}
    // An inline preference is a row of its page; others are entries of the page tree.
    virtual bool isInline() const { return false; }
    virtual void setSortKey(const char* key) { sortKey_ = key ? key : ""; }
    virtual const CmCString& getSortKey() const { return sortKey_; }
    // Binds the preference to the settings store (value preferences register their default).
    virtual void setDefaultsKey(const char* section, const char* key);
    // Section and key joined, for the manager's stored state; false with an empty key.
    virtual bool getStateName(CmCString& out) const;
    virtual void setStateName(const char* name);
    virtual void saveDefaults() { save(); }
    virtual void loadDefaults() { load(); }

private:
    UTranslatableString* title_ = nullptr; // static, not owned
    CmCString name_;
    int32_t group_ = 0;
    CmCString sortKey_;
    CmCString section_;
    CmCString key_;
};

// The program's tree of preference pages. The editing application creates the global manager and
// destroys it; getInstance makes one on demand for code that runs without that application. It
// owns every preference added. Main thread.
class GPreferenceManager {
public:
    // A page (no preference) or a preference of the tree.
    struct Entry {
        std::string name;
        GPreference* preference = nullptr; // owned
        bool visible = true;               // inline preferences are hidden in the page tree
        Entry* parent = nullptr;
        std::vector<std::unique_ptr<Entry>> children;

        ~Entry();
        // Countable: not the root, and a preference or a page with a preference directly below.
        bool isCountable() const;
        int32_t countObjects() const;
    };
    using PagePath = std::vector<std::string>;

    GPreferenceManager();
    GPreferenceManager(const GPreferenceManager&) = delete;
    GPreferenceManager& operator=(const GPreferenceManager&) = delete;
    ~GPreferenceManager();

    static void create();
    static void destroy();
    // The global manager, or null.
    static GPreferenceManager* get();
    static GPreferenceManager& getInstance();

    // Takes over the preference in every case; false (the preference released) when it cannot be
    // placed. A null sort key leaves the preference's own.
    bool addPreference(GPreference* preference, const PagePath& path, const char* sortKey);
    // One page level named by the text (empty: the root).
    void addPreference(GPreference* preference, const char* pagePath, int32_t option);
    Entry* findPage(const PagePath& path, bool create);
    // The preference the path names (its last name is the preference's), or null.
    GPreference* getPreference(const PagePath& path);
    bool collectPreferences(const PagePath& path, std::vector<GPreference*>& into);
    // The preference kept under the section and key; null when there is none.
    GPreference* find(const char* section, const char* key) const;
    int32_t countPreferences() const;
    // The top page of the index-th preference (depth first).
    const char* getPagePath(int32_t index) const;
    // The index-th preference (depth first), or null.
    GPreference* getPreference(int32_t index) const;

    // Every preference in depth-first order.
    void loadAll();
    void saveAll();
    bool store(FAttributes& attributes);
    bool restore(FAttributes& attributes);

    // Opens the preferences dialog on the entry of the path text ("Page-Sub"), else where it was
    // left; modal.
    static void showEditor(const char* pathText);
    // Installed by the program's user interface for tests or a different dialog.
    using EditorRunner = void (*)(GPreferenceManager& manager, int32_t index);
    static void setEditorRunner(EditorRunner runner);

    Entry& getRoot() { return root_; }
    // Countable entries in depth-first order.
    std::vector<Entry*> countableEntries();
    // The entry's names below the root joined by "-".
    static std::string pathText(const Entry* entry);

private:
    static void walk(Entry& entry, std::vector<Entry*>& into);
    Entry root_;
};
