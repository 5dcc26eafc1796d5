// The skin wizard's pictures: the description's named bitmaps and collections, and skin-change
// notices to the registered listeners.
#include "frame/gui/skins/uiwizard.h"

#include <algorithm>

#include "frame/base/fclass.h"
#include "frame/gui/core/ubitmap.h"
#include "frame/gui/controls/ubitmapcollection.h"
#include "frame/gui/core/uview.h"
#include "frame/gui/skins/uiviewtemplate.h"

OX_REGISTER_CLASS(UIDescription, 0)

// ---- listeners

USkinListener::USkinListener() { UIWizard::getInstance()->addSkinListener(this); }

USkinListener::~USkinListener()
{
    if (UIWizard* wizard = UIWizard::getExisting())
        wizard->removeSkinListener(this);
}

// ---- the description

UIDescription::UIDescription(const UIDescription& other)
    : CmObject(other), bitmaps_(other.bitmaps_), collections_(other.collections_)
{
    for (auto& entry : bitmaps_)
        entry.second->retain();
    for (auto& entry : collections_)
        entry.second->retain();
}

UIDescription::~UIDescription()
{
    for (auto& entry : templates_)
        delete entry.second;
    for (auto& entry : bitmaps_)
        entry.second->release();
    for (auto& entry : collections_)
        entry.second->release();
}

UBitmap* UIDescription::getBitmap(const char* name, bool) const
{
    if (!name || !*name)
        return nullptr;
    const auto found = bitmaps_.find(name);
    return found == bitmaps_.end() ? nullptr : found->second;
}

UBitmapCollection* UIDescription::getBitmapCollection(const char* name) const
{
    if (!name || !*name)
        return nullptr;
    const auto found = collections_.find(name);
    return found == collections_.end() ? nullptr : found->second;
}

void UIDescription::addBitmap(const char* name, UBitmap* bitmap)
{
    if (!name || !*name || !bitmap)
        return;
    UBitmap*& slot = bitmaps_[name];
    if (slot)
        slot->release();
    slot = bitmap;
}

void UIDescription::addBitmapCollection(const char* name, UBitmapCollection* collection)
{
    if (!name || !*name || !collection)
        return;
    UBitmapCollection*& slot = collections_[name];
    if (slot)
        slot->release();
    slot = collection;
}

UIViewTemplate* UIDescription::findTemplate(const char* name) const
{
    if (!name || !*name)
        return nullptr;
    const auto found = templates_.find(name);
    return found == templates_.end() ? nullptr : found->second;
}

void UIDescription::addTemplate(UIViewTemplate* viewTemplate)
{
    if (!viewTemplate || !*viewTemplate->getName())
        return;
    UIViewTemplate*& slot = templates_[viewTemplate->getName()];
    if (slot != viewTemplate)
        delete slot;
    slot = viewTemplate;
}

// ---- the wizard

namespace {
UIWizard* instance = nullptr;
} // namespace

UIWizard* UIWizard::getInstance()
{
    // Kept to the end of the process: listeners in static storage may unregister late.
    if (!instance)
        instance = new UIWizard;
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

UView* UIWizard::createView(const char* templateName, USkinDelegate* delegate, UView* parent)
{
    const UIViewTemplate* found = getDescription()->findTemplate(templateName);
    UView* view = found ? found->createView(delegate) : nullptr;
    if (view && parent)
        parent->addView(view);
    return view;
}

void UIWizard::setDescription(UIDescription* description)
{
    UIDescription* old = description_;
    description_ = description ? description : new UIDescription;
    notifySkinChanged();
    // The old skin's pictures go only after every listener has taken the new ones.
    delete old;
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

void UIWizard::define(const char* word)
{
    if (word && *word && !isDefined(word))
        defines_.emplace_back(word);
}

bool UIWizard::isDefined(const char* word) const
{
    for (const std::string& defined : defines_)
        if (word && defined == word)
            return true;
    return false;
}
