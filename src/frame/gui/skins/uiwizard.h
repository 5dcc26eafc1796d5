// The skin wizard as far as pictures need it: the current skin description with its named bitmaps
// and bitmap collections, and the listeners told when the skin changes.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "frame/base/cmobject.h"

class UBitmap;
class UBitmapCollection;
class UIViewTemplate;
class USkinDelegate;
class UView;

// Told of every skin change. Registers with the wizard when made and unregisters when it goes.
// Main thread.
class USkinListener {
public:
    USkinListener();
    virtual ~USkinListener();
    USkinListener(const USkinListener&) = delete;
    USkinListener& operator=(const USkinListener&) = delete;

    virtual void skinChanged() = 0;
};

// The loaded skin's named pictures. Keeps one reference to each bitmap and collection it holds;
// callers that keep one retain it. Owned by the wizard. Main thread.
class UIDescription : public CmObject {
    OX_CLASS(UIDescription, CmObject)
public:
    UIDescription() = default;
    UIDescription(const UIDescription& other);
    ~UIDescription() override;

    // Null for a null or empty name or one the skin lacks. A bitmap entry's own key colour is applied
    // by whoever filled the description, so the flag changes nothing here.
    UBitmap* getBitmap(const char* name, bool applyTransparent = true) const;
    UBitmapCollection* getBitmapCollection(const char* name) const;

    // Filling, as the skin loader does: the description takes over the caller's reference and
    // releases an entry of the same name it held before.
    void addBitmap(const char* name, UBitmap* bitmap);
    void addBitmapCollection(const char* name, UBitmapCollection* collection);

    // The view template of that name, or null. Adding takes over the caller's template and deletes
    // one of the same name held before.
    UIViewTemplate* findTemplate(const char* name) const;
    void addTemplate(UIViewTemplate* viewTemplate);

private:
    std::map<std::string, UIViewTemplate*> templates_; // owned
    std::map<std::string, UBitmap*> bitmaps_;
    std::map<std::string, UBitmapCollection*> collections_;
};

// One process-wide wizard, made on first use. Main thread.
class UIWizard {
public:
    static UIWizard* getInstance();
    // The instance when it has been made, without making it.
    static UIWizard* getExisting();

    UIDescription* getDescription();
    // A new skin: the wizard takes over the description (null: an empty one) and tells the listeners.
    void setDescription(UIDescription* description);
    // A new view tree (one reference for the caller) from the named template of the description,
    // its controls bound through the delegate and added to `parent` when one is given (which then
    // holds the reference); null when the template is missing.
    UView* createView(const char* templateName, USkinDelegate* delegate, UView* parent);

    // Words the program defines for the skin's conditions (as "Language:de"); defining twice keeps one.
    void define(const char* word);
    bool isDefined(const char* word) const;

    void addSkinListener(USkinListener* listener);
    void removeSkinListener(USkinListener* listener);
    void notifySkinChanged();

private:
    UIWizard() = default;
    ~UIWizard();

    UIDescription* description_ = nullptr;
    std::vector<USkinListener*> listeners_;
    std::vector<std::string> defines_;
};
