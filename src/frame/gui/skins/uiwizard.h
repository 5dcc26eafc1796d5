// UIWizard: the skin builder: loads skin files into the active description, tells the skin
// listeners, and builds views from the description's templates.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "frame/base/cmobject.h"
#include "frame/gui/skins/uidescription.h"

class FMessage;
class UIElement;
class UIViewTemplate;
class USkinDelegate;
class USkinFiles;
class UView;
class UWindow;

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

// Makes the view of a "control" element (or of a tag) for a delegate; null when it cannot.
using UControlCreator = std::function<UView*(UIViewTemplate* element, USkinDelegate* delegate)>;

// Registers a control class by name; the first registration of a name wins. Main thread.
void registerControlClass(const char* className, UControlCreator creator);
// Whether a class of that name is registered.
bool isControlClassRegistered(const char* className);
// The application's maker for "control" elements whose class nobody registered (null: none).
void setApplicationControlCreator(UControlCreator creator);

// One process-wide wizard, made on first use. Main thread.
class UIWizard {
public:
    static UIWizard* getInstance();
    // The instance when it has been made, without making it.
    static UIWizard* getExisting();

    UIDescription* getDescription();
    // A new skin: the wizard takes over the description (null: an empty one) and tells the listeners.
    void setDescription(UIDescription* description);

    // ---- loading
    // A skin.xml (its folder is the skin) or a "qrf" archive holding skin.xml. On failure the
    // description and the colour scheme stay exactly as they were, and getErrorText says why. On
    // success the registered views are rebuilt from the new skin.
    [[nodiscard]] bool loadDescription(const char* path);
    // Reads one description file of a skin (includes one level deep); null on failure.
    [[nodiscard]] UIDescription* readDescription(const std::shared_ptr<USkinFiles>& files, const char* skinPath,
                                                 int32_t depth);
    // A skin text the program ships as a raw data resource (its includes beside it): without merge it
    // replaces the description (and the scheme) on success; with merge it joins the description.
    // On failure nothing changes and getErrorText says why.
    [[nodiscard]] bool loadDescriptionResource(int32_t resourceId, bool merge);
    // Parses a text in memory and merges it into the description (or makes it the description).
    [[nodiscard]] bool addDescriptionText(const char* text, const char* sourceName = "skin text");
    // Reads the description again from where it came from and rebuilds the registered views.
    [[nodiscard]] bool reloadDescription();
    // The last load's message: the file, the parser's text and "Line n"; empty after a success.
    const std::string& getErrorText() const { return errorText_; }
    static void setIncludesEnabled(bool enabled);

    // ---- conditions
    // Words the program defines for the skin's conditions (as "Language:de"); defining twice keeps one.
    void define(const char* word);
    void undefine(const char* word);
    // Whether the word itself was defined.
    bool isDefined(const char* word) const;
    void clearDefines() { defines_.clear(); }
    // Words joined by NOT, AND and OR, left to right; a word holds when the delegate's flag or a
    // define says so. An empty text is false.
    bool evaluateCondition(const char* text, USkinDelegate* delegate) const;

    // ---- building
    // A new view tree (one reference for the caller) from the named template of the description,
    // its controls bound through the delegate and added to `parent` when one is given (which then
    // holds the reference); null when the template is missing.
    UView* createView(const char* templateName, USkinDelegate* delegate, UView* parent);
    // The template's view tree; into `baseView` (emptied first) when given.
    UView* buildView(UIViewTemplate* viewTemplate, USkinDelegate* delegate, UView* baseView);
    void buildChildren(UView* parent, UIElement* element, USkinDelegate* delegate);
    // One control of a view element, added to parent when given; null when none is made.
    UView* createControl(UView* parent, UIViewTemplate* element, USkinDelegate* delegate);
    // The skin's "group" of that name as one view (one reference for the caller): its single control,
    // or a plain view holding its children; null when the skin has no such group or it is empty.
    UView* createGroupView(const char* groupName, USkinDelegate* delegate);
    // Runs the template in a modal dialog (style and title of UModalDialog) fitted around it with the
    // margin (negative: the scheme's margin), the delegate hearing the dialog; false when the
    // template is missing. `prepare`, when given, sees the dialog before it runs.
    bool runTemplateDialog(const char* templateName, USkinDelegate* delegate, int32_t style, const char* title, int32_t margin,
                           const std::function<void(UWindow* dialog)>& prepare = {});
    // Rebuilds a view made by buildView from another template of the description. Its window keeps
    // its place and size, and named views of the old tree hand their state (scroll places, group
    // layouts) to the views of the same name in the new one.
    bool changeTemplate(UView* baseView, UIViewTemplate* viewTemplate, USkinDelegate* delegate);
    // Views rebuilt when the skin is reloaded or their template is changed by a message; the list
    // holds a reference to each until it is unregistered or only the list still holds it.
    void registerBaseView(UView* view, const char* templateName, USkinDelegate* delegate);
    void unregisterBaseView(UView* view);
    // "ChangeTemplate" (object "BaseView", integer "Selection") and "ReloadDescription"; 1 when handled.
    int32_t handleMessage(FMessage& message);

    void addSkinListener(USkinListener* listener);
    void removeSkinListener(USkinListener* listener);
    void notifySkinChanged();

private:
    UIWizard() = default;
    ~UIWizard();

    struct BaseView {
        UView* view;
        std::string templateName;
        USkinDelegate* delegate;
    };
    // The translation tables the description names, from its files.
    void loadTranslationTables(UIDescription& description);
    // Registered views take their templates from the new description.
    void rebuildBaseViews();
    void buildLayout(UView* parent, UIElement* element, USkinDelegate* delegate);
    void dropAbandonedBaseViews();

    UIDescription* description_ = nullptr;
    std::vector<USkinListener*> listeners_;
    std::vector<std::string> defines_;
    std::vector<BaseView> baseViews_;
    std::string errorText_;
};
