// The skin builder: loading descriptions (into scratch, in force only on success), conditions,
// listeners, and building view trees from templates.
#include "frame/gui/skins/uiwizard.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <sstream>

#include "frame/base/fcast.h"
#include "frame/base/flog.h"
#include "frame/base/fmessage.h"
#include "frame/base/uresloader.h"
#include "frame/base/uskindelegate.h"
#include "frame/base/utranslator.h"
#include "frame/gui/core/ucoordinate.h"
#include "frame/gui/core/umodaldialog.h"
#include "frame/gui/core/uscheme.h"
#include "frame/gui/core/uview.h"
#include "frame/gui/core/uwindow.h"
#include "frame/gui/core/uwindowshape.h"
#include "frame/gui/skinned/uexpandableview.h"
#include "frame/gui/skinned/urowcolumn.h"
#include "frame/gui/skins/uicompiledskin.h"
#include "frame/gui/skins/uidescriptionreader.h"
#include "frame/gui/skins/uielement.h"
#include "frame/gui/skins/uiskinfiles.h"
#include "frame/gui/skins/uiviewtemplate.h"
#include "frame/storage/fattributes.h"
#include "frame/storage/fmemorystream.h"

namespace {

UIWizard* instance = nullptr;
bool gIncludesEnabled = true;
UTranslatableString kInvalidSkinFile("Invalid Skin File!");

// The scheme elements of the skin in force, where UScheme::findColor looks up colours by name (the
// program's own colours, which the scheme has no slot for).
USchemeDescription& skinSchemeInForce()
{
    static USchemeDescription scheme;
    return scheme;
}

} // namespace

// ---- listeners

USkinListener::USkinListener() { UIWizard::getInstance()->addSkinListener(this); }

USkinListener::~USkinListener()
{
    if (UIWizard* wizard = UIWizard::getExisting())
        wizard->removeSkinListener(this);
}

// ---- the wizard

UIWizard* UIWizard::getInstance()
{
    // Kept to the end of the process: listeners in static storage may unregister late.
    if (!instance) {
        instance = new UIWizard;
        UExpandableView::setBitmapFinder([](const char* name) -> UBitmap* {
            UIDescription* description = instance->getDescription();
            return description ? description->getBitmap(name) : nullptr;
        });
    }
    return instance;
}

UIWizard* UIWizard::getExisting() { return instance; }

UIWizard::~UIWizard() { delete description_; }

UIDescription* UIWizard::getDescription()
{
    if (!description_)
        description_ = new UIDescription;
    return description_;
}

void UIWizard::setDescription(UIDescription* description)
{
    UIDescription* old = description_;
    description_ = description ? description : new UIDescription;
    skinSchemeInForce() = description_->makeSchemeDescription();
    UScheme::setSkinDescription(&skinSchemeInForce());
    notifySkinChanged();
    // The old skin's pictures go only after every listener has taken the new ones.
    delete old;
}

void UIWizard::setIncludesEnabled(bool enabled) { gIncludesEnabled = enabled; }

UIDescription* UIWizard::readDescription(const std::shared_ptr<USkinFiles>& files, const char* skinPath, int32_t depth)
{
    if (depth > 1 || !files)
        return nullptr;
    std::string text;
    if (!files->read(skinPath, text)) {
        errorText_ = files->describe(skinPath) + ": " + kInvalidSkinFile.getText();
        return nullptr;
    }
    FMemoryStream stream(text.data(), static_cast<int64_t>(text.size()));
    UIDescriptionReader reader(&stream);
    UIDescription* description = reader.read() ? reader.takeDescription() : nullptr;
    if (!description) {
        CmCString line;
        reader.getLineText(line);
        errorText_ = files->describe(skinPath) + ": " + reader.getErrorText() + " " + line.getText();
        return nullptr;
    }
    description->setFiles(files, skinPath);
    for (const UIViewTemplate* element : description->findUnresolvedSizes())
        fLog(FLog::kGeneral, "skin: %s: Line %d: the size \"%s\" of \"%s\" refers to itself and stays unresolved",
             files->describe(skinPath).c_str(), element->getLine(), element->getSizeExpression().c_str(), element->getName());
    if (gIncludesEnabled && depth == 0)
        for (const std::string& include : description->getIncludes()) {
            UIDescription* included = readDescription(files, include.c_str(), depth + 1);
            if (!included) {
                // A broken include breaks the skin: half a skin would show empty windows.
                delete description;
                return nullptr;
            }
            description->merge(included);
        }
    if (depth == 0)
        loadTranslationTables(*description);
    return description;
}

void UIWizard::loadTranslationTables(UIDescription& description)
{
    const std::shared_ptr<USkinFiles>& files = description.getFiles();
    if (!files)
        return;
    for (const std::string& file : description.getTranslationFiles()) {
        std::string table;
        if (files->read(file.c_str(), table) && !table.empty() &&
            !addTranslations(table.data(), static_cast<int32_t>(table.size())))
            fLog(FLog::kGeneral, "skin: the translation table %s cannot be read", files->describe(file.c_str()).c_str());
    }
}

namespace {

void applyScheme(UIDescription* description)
{
    UScheme* scheme = UScheme::getDefaultScheme();
    if (!scheme)
        return;
    // Every skin starts from the default look; only what it names changes.
    scheme->resetToSystem();
    if (description->hasScheme())
        scheme->applyDescription(description->makeSchemeDescription());
}

} // namespace

bool UIWizard::loadDescription(const char* path)
{
    errorText_.clear();
    std::string skinPath;
    std::shared_ptr<USkinFiles> files = USkinFiles::openSkin(path, skinPath);
    if (!files) {
        errorText_ = std::string(path ? path : "") + ": " + kInvalidSkinFile.getText();
        return false;
    }
    // A compiled skin of this language, newer than the skin and its includes, saves the parse.
    if (UIDescription* compiled = readCompiledSkin(path, false)) {
        loadTranslationTables(*compiled);
        applyScheme(compiled);
        setDescription(compiled);
        rebuildBaseViews();
        return true;
    }
    // Read into a scratch description: the one in force and the scheme change only on success.
    UIDescription* description = readDescription(files, skinPath.c_str(), 0);
    if (!description) {
        fLog(FLog::kGeneral, "skin: %s", errorText_.c_str());
        return false;
    }
    applyScheme(description);
    setDescription(description);
    rebuildBaseViews();
    return true;
}

bool UIWizard::loadDescriptionResource(int32_t resourceId, bool merge)
{
    errorText_.clear();
    const std::string file = UResLoader::getDefault().findFile(UResLoader::kData, resourceId);
    std::shared_ptr<USkinFiles> files;
    if (!file.empty()) {
        const std::filesystem::path path(file);
        files = USkinFiles::openFolder(path.parent_path().c_str());
    }
    if (!files) {
        errorText_ = "resource " + std::to_string(resourceId) + ": " + kInvalidSkinFile.getText();
        fLog(FLog::kGeneral, "skin: %s", errorText_.c_str());
        return false;
    }
    UIDescription* description = readDescription(files, std::filesystem::path(file).filename().c_str(), 0);
    if (!description) {
        fLog(FLog::kGeneral, "skin: %s", errorText_.c_str());
        return false;
    }
    if (merge && description_) {
        description_->merge(description);
        notifySkinChanged();
        return true;
    }
    if (!merge)
        applyScheme(description);
    setDescription(description);
    return true;
}

bool UIWizard::addDescriptionText(const char* text, const char* sourceName)
{
    errorText_.clear();
    FMemoryStream stream(text ? text : "", text ? static_cast<int64_t>(std::strlen(text)) : 0);
    UIDescriptionReader reader(&stream);
    UIDescription* description = reader.read() ? reader.takeDescription() : nullptr;
    if (!description) {
        CmCString line;
        reader.getLineText(line);
        errorText_ = std::string(sourceName ? sourceName : "") + ": " + reader.getErrorText() + " " + line.getText();
        return false;
    }
    for (const UIViewTemplate* element : description->findUnresolvedSizes())
        fLog(FLog::kGeneral, "skin: %s: Line %d: the size \"%s\" of \"%s\" refers to itself and stays unresolved",
             sourceName ? sourceName : "", element->getLine(), element->getSizeExpression().c_str(), element->getName());
    if (description_) {
        description_->merge(description);
        notifySkinChanged();
    } else {
        setDescription(description);
    }
    return true;
}

bool UIWizard::reloadDescription()
{
    UIDescription* current = getDescription();
    if (!current->getFiles())
        return false;
    UIDescription* description = readDescription(current->getFiles(), current->getSkinPath().c_str(), 0);
    if (!description)
        return false;
    applyScheme(description);
    setDescription(description);
    rebuildBaseViews();
    return true;
}

void UIWizard::rebuildBaseViews()
{
    UIDescription* description = getDescription();
    dropAbandonedBaseViews();
    for (const BaseView& base : std::vector<BaseView>(baseViews_)) {
        std::vector<UIViewTemplate*> family = description->findTemplates(
            std::string(base.templateName.substr(0, base.templateName.find(':'))).c_str());
        UIViewTemplate* again = description->findTemplate(base.templateName.c_str());
        if (!again && !family.empty())
            again = family.front();
        if (again)
            changeTemplate(base.view, again, base.delegate);
    }
}

// ---- conditions

void UIWizard::define(const char* word)
{
    if (word && *word && !isDefined(word))
        defines_.emplace_back(word);
}

void UIWizard::undefine(const char* word)
{
    const auto found = std::find(defines_.begin(), defines_.end(), word ? word : "");
    if (found != defines_.end())
        defines_.erase(found);
}

bool UIWizard::isDefined(const char* word) const
{
    return word && std::find(defines_.begin(), defines_.end(), word) != defines_.end();
}

bool UIWizard::evaluateCondition(const char* text, USkinDelegate* delegate) const
{
    std::istringstream words(text ? text : "");
    std::string word;
    bool result = false, negate = false, any = false;
    int32_t pending = 0; // 0 none, 1 AND, 2 OR
    while (words >> word) {
        if (word == "NOT") {
            negate = !negate;
        } else if (word == "AND") {
            pending = 1;
        } else if (word == "OR") {
            pending = 2;
        } else {
            bool value = (delegate && delegate->hasFlag(word.c_str())) || isDefined(word.c_str());
            if (negate)
                value = !value;
            result = !any || pending == 0 ? value : pending == 1 ? (result && value) : (result || value);
            any = true;
            negate = false;
            pending = 0;
        }
    }
    return result;
}

// ---- building

UView* UIWizard::createView(const char* templateName, USkinDelegate* delegate, UView* parent)
{
    UIViewTemplate* found = getDescription()->findTemplate(templateName);
    if (!found) {
        if (templateName && *templateName)
            fLog(FLog::kGeneral, "skin: no template \"%s\"", templateName);
        return nullptr;
    }
    UView* view = buildView(found, delegate, nullptr);
    if (view && parent)
        parent->addView(view);
    return view;
}

UView* UIWizard::buildView(UIViewTemplate* viewTemplate, USkinDelegate* delegate, UView* baseView)
{
    if (!viewTemplate)
        return nullptr;
    if (viewTemplate->getMaker()) {
        // A template built by code makes its own tree.
        UView* made = viewTemplate->getMaker()(delegate);
        if (made && baseView) {
            baseView->addView(made);
            return baseView;
        }
        return made;
    }
    const URect rect = viewTemplate->getRect();
    UView* base = baseView;
    if (base) {
        while (UView* child = base->getFirstView()) {
            base->removeView(child);
            child->release();
        }
        base->setName(viewTemplate->getText("title"));
        base->setSize(rect, true);
    } else {
        base = new UView(rect, viewTemplate->getText("title"));
    }
    UView* into = base;
    if (UBitmap* background = getDescription()->getBitmap(viewTemplate->getText("background"))) {
        UView* image = nullptr;
        UIAttributeList list;
        list.set("bitmap", viewTemplate->getText("background"));
        // The background is an image view of the bitmap that holds the controls.
        auto imageElement = std::make_unique<UIViewTemplate>(UIElement::kImage);
        imageElement->readAttributes(list);
        image = createControl(base, imageElement.get(), delegate);
        if (image) {
            if (viewTemplate->isRectEmpty())
                image->setSize(URect(0, 0, background->getWidth(), background->getHeight()), true);
            into = image;
        }
    }
    buildChildren(into, viewTemplate, delegate);
    if (viewTemplate->isRectEmpty()) {
        if (into != base) {
            base->setSize(into->getSize(), true);
        } else {
            base->setFixedChildren(true);
            base->autoSize(0, 0);
            base->setFixedChildren(false);
        }
    }
    if (viewTemplate->getAttach())
        base->setAttachment(viewTemplate->getAttach());
    return base;
}

void UIWizard::buildChildren(UView* parent, UIElement* element, USkinDelegate* delegate)
{
    for (UIElement* child : element->getChildren()) {
        const int32_t type = child->getType();
        if (type == UIElement::kRow || type == UIElement::kCol || type == UIElement::kFrame) {
            buildLayout(parent, child, delegate);
        } else if (type == UIElement::kVariant) {
            if (!*child->getName() || evaluateCondition(child->getName(), delegate))
                buildChildren(parent, child, delegate);
        } else if (type == UIElement::kTemplate) {
            // A template inside a template is not built.
        } else if (child->isView()) {
            auto* viewElement = static_cast<UIViewTemplate*>(child);
            UView* view = createControl(parent, viewElement, delegate);
            if (view && type != UIElement::kRadioGroup && !child->getChildren().empty()) {
                buildChildren(view, child, delegate);
                if (viewElement->isRectEmpty()) {
                    view->setFixedChildren(true);
                    view->autoSize(0, 0);
                    view->setFixedChildren(false);
                }
            }
        } else if (type != UIElement::kGroup) {
            buildChildren(parent, child, delegate);
        }
    }
}

void UIWizard::buildLayout(UView* parent, UIElement* element, USkinDelegate* delegate)
{
    const UIAttributeList& list = element->getAttributes();
    const int32_t width = UIViewTemplate::clampExtent(list.getInt("width", 0));
    const int32_t height = UIViewTemplate::clampExtent(list.getInt("height", 0));
    UScheme* scheme = UScheme::getDefaultScheme();
    const int32_t gap = scheme ? scheme->getMetric(0) : 8;
    const bool row = element->getType() == UIElement::kRow;
    auto* layout = new URowColumn(URect(0, 0, width, height), row ? URowColumn::kHorizontal : URowColumn::kVertical);
    const int32_t margin = UIViewTemplate::clampExtent(list.getInt("margin", gap));
    layout->setSpacing(margin, margin, gap, gap);
    buildChildren(layout, element, delegate);
    layout->setFixedChildren(true);
    layout->autoSize(0, 0);
    layout->setFixedChildren(false);
    URect size = layout->getSize();
    if (width > uWidthOf(size))
        size.right = uCoordinate(int64_t(size.left) + width);
    if (height > uHeightOf(size))
        size.bottom = uCoordinate(int64_t(size.top) + height);
    layout->setSize(size, true);
    if (const char* attach = element->getAttribute("attach"))
        layout->setAttachment(uiReadAttach(attach));
    parent->addView(layout);
}

namespace {

// The views of a tree that carry a name, by their path of names from the root.
void collectNamedViews(UView* view, const std::string& path, std::vector<std::pair<std::string, UView*>>& out)
{
    for (UView* child = view->getFirstView(); child; child = view->getNextView(child)) {
        const std::string name = *child->getName() ? path + "/" + child->getName() : path;
        if (*child->getName())
            out.emplace_back(name, child);
        collectNamedViews(child, name, out);
    }
}

} // namespace

UView* UIWizard::createGroupView(const char* groupName, USkinDelegate* delegate)
{
    UIElement* group = groupName && *groupName ? getDescription()->findGroup(groupName) : nullptr;
    if (!group || group->getChildren().empty())
        return nullptr;
    if (group->getChildren().size() == 1 && group->getChildren().front()->isView()) {
        auto* element = static_cast<UIViewTemplate*>(group->getChildren().front());
        UView* view = createControl(nullptr, element, delegate);
        if (view && element->getType() != UIElement::kRadioGroup && !element->getChildren().empty())
            buildChildren(view, element, delegate);
        return view;
    }
    auto* view = new UView(URect(), nullptr);
    buildChildren(view, group, delegate);
    view->setFixedChildren(true);
    view->autoSize(0, 0);
    view->setFixedChildren(false);
    return view;
}

bool UIWizard::runTemplateDialog(const char* templateName, USkinDelegate* delegate, int32_t style, const char* title, int32_t margin,
                                 const std::function<void(UWindow* dialog)>& prepare)
{
    UView* content = createView(templateName, delegate, nullptr);
    if (!content)
        return false;
    auto dialog = FRef<UModalDialog>::adopt(new UModalDialog(URect(0, 0, 100, 100), style, title));
    if (margin < 0) {
        UScheme* scheme = UScheme::getDefaultScheme();
        margin = scheme ? scheme->getMetric(0) : 8;
    }
    // The dialog fits around the template and never shrinks below it.
    dialog->addView(content); // the dialog takes over the reference
    dialog->setFixedChildren(true);
    dialog->autoSize(margin, margin);
    dialog->setFixedChildren(false);
    const URect size = dialog->getSize();
    dialog->setSizeLimits(URect(uCoordinate(uWidthOf(size)), uCoordinate(uHeightOf(size)), 2147483647, 2147483647));
    dialog->setController(delegate);
    dialog->setName(templateName);
    // A template with a "shape" gives the dialog that outline.
    UIViewTemplate* found = getDescription()->findTemplate(templateName);
    if (UWindowShape* shape = found ? getDescription()->getShape(found->getText("shape")) : nullptr)
        dialog->setShape(shape);
    dialog->center();
    if (prepare)
        prepare(dialog.get());
    dialog->runModal();
    dialog->setController(nullptr);
    return true;
}

bool UIWizard::changeTemplate(UView* baseView, UIViewTemplate* viewTemplate, USkinDelegate* delegate)
{
    if (!baseView || !viewTemplate)
        return false;
    // What the user arranged survives the rebuild: the window's place and size, and the state of
    // every named view the new tree also has.
    auto* window = fCast<UWindow>(baseView->getWindow());
    UPoint place;
    URect windowSize;
    if (window) {
        window->getPosition(place);
        windowSize = window->getSize();
    }
    std::vector<std::pair<std::string, UView*>> before;
    collectNamedViews(baseView, "", before);
    std::vector<std::pair<std::string, FRef<FAttributes>>> states;
    for (const auto& [path, view] : before) {
        auto state = FRef<FAttributes>::adopt(new FAttributes);
        if (view->store(*state))
            states.emplace_back(path, std::move(state));
    }
    buildView(viewTemplate, delegate, baseView);
    std::vector<std::pair<std::string, UView*>> after;
    collectNamedViews(baseView, "", after);
    for (auto& [path, state] : states)
        for (const auto& [newPath, view] : after)
            if (newPath == path) {
                if (!view->restore(*state))
                    fLog(FLog::kGeneral, "skin: the state of \"%s\" does not fit its new template", path.c_str());
                break;
            }
    if (window) {
        window->setSize(windowSize, true);
        window->setPosition(place);
    }
    for (BaseView& base : baseViews_)
        if (base.view == baseView)
            base.templateName = viewTemplate->getName();
    return true;
}

void UIWizard::registerBaseView(UView* view, const char* templateName, USkinDelegate* delegate)
{
    if (!view)
        return;
    unregisterBaseView(view);
    // Held, so that a view released without unregistering is never rebuilt after it is gone.
    view->retain();
    baseViews_.push_back({view, templateName ? templateName : "", delegate});
}

void UIWizard::unregisterBaseView(UView* view)
{
    const auto found = std::find_if(baseViews_.begin(), baseViews_.end(), [view](const BaseView& b) { return b.view == view; });
    if (found == baseViews_.end())
        return;
    baseViews_.erase(found);
    view->release();
}

void UIWizard::dropAbandonedBaseViews()
{
    // A view that only this list still holds has been let go by its owner (and with it, its delegate).
    for (const BaseView& base : std::vector<BaseView>(baseViews_))
        if (base.view->getRetainCount() == 1)
            unregisterBaseView(base.view);
}

int32_t UIWizard::handleMessage(FMessage& message)
{
    if (message.isName("ReloadDescription")) {
        if (!reloadDescription())
            fLog(FLog::kGeneral, "skin: %s", errorText_.c_str());
        return 1;
    }
    if (!message.isName("ChangeTemplate"))
        return 0;
    dropAbandonedBaseViews();
    auto* view = dynamic_cast<UView*>(message.getObject("BaseView"));
    if (!view)
        return 0;
    const auto found = std::find_if(baseViews_.begin(), baseViews_.end(), [view](const BaseView& b) { return b.view == view; });
    if (found == baseViews_.end())
        return 1;
    const std::string family = found->templateName.substr(0, found->templateName.find(':'));
    const std::vector<UIViewTemplate*> templates = getDescription()->findTemplates(family.c_str());
    const int32_t selection = message.getInt("Selection");
    if (selection >= 0 && selection < static_cast<int32_t>(templates.size()))
        changeTemplate(view, templates[static_cast<size_t>(selection)], found->delegate);
    return 1;
}

void UIWizard::addSkinListener(USkinListener* listener)
{
    if (listener && std::find(listeners_.begin(), listeners_.end(), listener) == listeners_.end())
        listeners_.push_back(listener);
}

void UIWizard::removeSkinListener(USkinListener* listener)
{
    listeners_.erase(std::remove(listeners_.begin(), listeners_.end(), listener), listeners_.end());
}

void UIWizard::notifySkinChanged()
{
    // A listener may come or go while the others are told: each is told from a copy of the list,
    // and only while it is still registered.
    const std::vector<USkinListener*> listeners = listeners_;
    for (USkinListener* listener : listeners)
        if (std::find(listeners_.begin(), listeners_.end(), listener) != listeners_.end())
            listener->skinChanged();
}
