// Actions: attributes, sub-action trees, performing, undoing and redoing through the target, and the
// dispatch of requests to the front windows, the command handlers and the application.
#include "frame/graphed/actions/gaction.h"

#include <cstring>
#include <ostream>

#include "frame/base/cmstring.h"
#include "frame/base/fclass.h"
#include "frame/base/fmainloop.h"
#include "frame/base/fmessage.h"
#include "frame/base/fmessenger.h"
#include "frame/graphed/actions/gcommandhandlers.h"

OX_REGISTER_CLASS(GActionAttribute, 0)
OX_REGISTER_CLASS(GAction, 0)

namespace {
constexpr const char* kActionKey = "Action";

// Keeps each walked sub-action alive while the walk runs, whatever its target does to the tree.
class RetainedActions {
public:
    explicit RetainedActions(std::vector<GAction*> actions) : actions_(std::move(actions))
    {
        for (GAction* action : actions_)
            action->retain();
    }
    ~RetainedActions()
    {
        for (GAction* action : actions_)
            action->release();
    }
    RetainedActions(const RetainedActions&) = delete;
    RetainedActions& operator=(const RetainedActions&) = delete;
    const std::vector<GAction*>& get() const { return actions_; }

private:
    std::vector<GAction*> actions_;
};

// Set at static initialisation by the desktop, before any request is dispatched.
GActionDispatchSite* gDispatchSite = nullptr;

int32_t ask(CmObject* receiver, FMessage& message) { return receiver ? receiver->handleMessage(message) : 0; }

CmObject* frontPanel() { return gDispatchSite ? gDispatchSite->getFrontPanel() : nullptr; }
CmObject* frontWindow() { return gDispatchSite ? gDispatchSite->getFrontWindow() : nullptr; }

CmObject* application()
{
    FMainLoop* controller = FMainLoop::get();
    return controller ? controller->getApplication() : nullptr;
}
} // namespace

std::string GAction::stepMenuText(const char* verb, const GAction* action)
{
    std::string text = verb ? verb : "";
    if (!action)
        return text;
    const CmCString& title = action->title_.getLength() > 0 ? action->title_ : action->name_;
    if (title.getLength() > 0) {
        text += ' ';
        text += title.getText();
    }
    return text;
}

// --- GActionAttribute ---

GActionAttribute::GActionAttribute(const char* name, CmObject* object, bool owned) : name_(name)
{
    setObject(object, owned);
}

GActionAttribute::GActionAttribute(const char* name, int32_t value) : name_(name) { setInt(value); }

GActionAttribute::GActionAttribute(const GActionAttribute& other) : CmObject(other), name_(other.name_)
{
    flags_ = other.flags_;
    if (other.isInteger()) {
        integer_ = other.integer_;
        return;
    }
    if (!other.isObject())
        return;
    object_ = other.object_;
    if (isOwned() && object_) {
        if (object_->isKindOf<FShared>())
            object_->retain();
        else
            object_ = object_->clone();
    }
}

GActionAttribute::~GActionAttribute() { dropObject(); }

void GActionAttribute::dropObject()
{
    if (isObject() && isOwned() && object_)
        object_->release();
    object_ = nullptr;
    flags_ = 0;
}

void GActionAttribute::setObject(CmObject* object, bool owned)
{
    if (isObject() && object_ == object && isOwned() == owned)
        return;
    dropObject();
    if (owned && object)
        object->retain();
    object_ = object;
    flags_ = static_cast<uint16_t>(kObject | (owned ? kOwned : 0));
}

void GActionAttribute::setInt(int32_t value)
{
    if (!isInteger())
        dropObject();
    integer_ = value;
    flags_ = kInteger;
}

void GActionAttribute::dump(std::ostream& out) const
{
    out << "Action Attribute - " << name_.getText();
    if (isInteger()) {
        out << ": 0x" << std::hex << static_cast<uint32_t>(integer_) << std::dec << '\n';
        return;
    }
    out << '\n';
    if (CmObject* object = getObject())
        object->dump(out);
}

// --- GActionFilter ---

GActionFilter::~GActionFilter() = default;

// --- GAction: construction ---

GAction::GAction(const char* category, const char* name) : category_(category), name_(name)
{
    attributes_.ownership = CmOwnership::kOwns;
    subActions_.ownership = CmOwnership::kOwns;
}

// The lists' copies clone each element because they own them: attributes by their own rule,
// sub-actions deeply.
GAction::GAction(const GAction& other)
    : FShared(other), reversible_(other.reversible_), target_(other.target_), title_(other.title_),
      category_(other.category_), name_(other.name_), attributes_(other.attributes_), subActions_(other.subActions_)
{
}

GAction::~GAction() = default;

GAction* GAction::duplicate() const
{
    auto* copy = new GAction(category_.getText(), name_.getText());
    copy->title_ = title_;
    copy->attributes_.addAll(attributes_);
    return copy;
}

// --- attributes ---

GActionAttribute* GAction::findAttribute(const char* name) const
{
    const char* wanted = name ? name : "";
    CmAutoPtr<CmIterator> iterator(attributes_.createIterator());
    while (!iterator->isDone()) {
        auto* attribute = static_cast<GActionAttribute*>(iterator->next());
        if (std::strcmp(attribute->getName().getText(), wanted) == 0)
            return attribute;
    }
    return nullptr;
}

bool GAction::addObject(const char* name, CmObject* object, bool owned)
{
    attributes_.append(new GActionAttribute(name, object, owned));
    return true;
}

bool GAction::setObject(const char* name, CmObject* object, bool owned)
{
    GActionAttribute* attribute = findAttribute(name);
    if (!attribute)
        return addObject(name, object, owned);
    attribute->setObject(object, owned);
    return true;
}

CmObject* GAction::getObject(const char* name) const
{
    const GActionAttribute* attribute = findAttribute(name);
    return attribute ? attribute->getObject() : nullptr;
}

bool GAction::addInt(const char* name, int32_t value)
{
    attributes_.append(new GActionAttribute(name, value));
    return true;
}

bool GAction::setInt(const char* name, int32_t value)
{
    GActionAttribute* attribute = findAttribute(name);
    if (!attribute)
        return addInt(name, value);
    attribute->setInt(value);
    return true;
}

int32_t GAction::getInt(const char* name) const
{
    const GActionAttribute* attribute = findAttribute(name);
    return attribute ? attribute->getInt() : 0;
}

bool GAction::removeAttribute(const char* name)
{
    GActionAttribute* attribute = findAttribute(name);
    return attribute && attributes_.removeObject(attribute);
}

void GAction::clearAttributes() { attributes_.removeAll(); }

// --- sub-actions ---

std::vector<GAction*> GAction::subActionList() const
{
    std::vector<GAction*> list;
    list.reserve(static_cast<size_t>(subActions_.getCount()));
    CmAutoPtr<CmIterator> iterator(subActions_.createIterator());
    while (!iterator->isDone())
        list.push_back(static_cast<GAction*>(iterator->next()));
    return list;
}

void GAction::addSubAction(GAction* action)
{
    if (action)
        subActions_.append(action);
}

bool GAction::removeSubAction(GAction* action)
{
    if (!action || subActions_.isEmpty())
        return false;
    if (subActions_.removeObject(action))
        return true;
    for (GAction* sub : subActionList()) {
        if (sub->removeSubAction(action)) {
            if (!sub->hasTarget())
                subActions_.removeObject(sub);
            return true;
        }
    }
    return false;
}

void GAction::collectSubActions(CmContainer& container) const
{
    for (GAction* sub : subActionList()) {
        container.add(sub);
        sub->collectSubActions(container);
    }
}

int32_t GAction::countSubActions(bool recursive) const
{
    int32_t count = subActions_.getCount();
    if (recursive) {
        for (GAction* sub : subActionList())
            count += sub->countSubActions(true);
    }
    return count;
}

GAction* GAction::findSubAction(GActionFilter& filter) const
{
    for (GAction* sub : subActionList()) {
        if (filter.matches(sub))
            return sub;
        if (GAction* found = sub->findSubAction(filter))
            return found;
    }
    return nullptr;
}

bool GAction::hasTarget() const
{
    if (target_)
        return true;
    for (GAction* sub : subActionList()) {
        if (sub->hasTarget())
            return true;
    }
    return false;
}

bool GAction::refersTo(const CmObject* object) const
{
    if (!object)
        return false;
    if (target_ == object)
        return true;
    for (GAction* sub : subActionList()) {
        if (sub->refersTo(object))
            return true;
    }
    return false;
}

// --- work ---

void GAction::sendToTarget(int32_t messageId)
{
    if (!target_)
        return;
    FMessage message(messageId);
    message.setObject(kActionKey, this, false);
    target_->handleMessage(message); // the answer carries nothing: a target refuses by not marking
}

bool GAction::perform()
{
    {
        RetainedActions subs(subActionList());
        for (GAction* sub : subs.get())
            sub->perform();
        // Only what can be undone stays; dropped after all have run, so each saw the same tree.
        for (GAction* sub : subs.get()) {
            if (!sub->isReversible())
                subActions_.removeObject(sub);
        }
    }
    sendToTarget(kActionDo);
    if (!subActions_.isEmpty())
        reversible_ = true;
    return true;
}

bool GAction::undo()
{
    {
        RetainedActions subs(subActionList());
        for (auto sub = subs.get().rbegin(); sub != subs.get().rend(); ++sub)
            (*sub)->undo();
    }
    sendToTarget(kActionUndo);
    return true;
}

bool GAction::redo()
{
    {
        RetainedActions subs(subActionList());
        for (GAction* sub : subs.get())
            sub->redo();
    }
    sendToTarget(kActionRedo);
    return true;
}

void GAction::setDispatchSite(GActionDispatchSite* site) { gDispatchSite = site; }

int32_t GAction::dispatch()
{
    // Asking puts the state straight back: the messenger is only suspended while windows change
    // activation or the active project switches, and requests arriving then are refused.
    const bool suspended = FMessenger::setSuspended(true);
    FMessenger::setSuspended(suspended);
    if (suspended)
        return -1;

    FMessage message(kActionExecute);
    message.setObject(kActionKey, this, false);
    if (const int32_t answer = ask(frontPanel(), message))
        return answer;
    if (const int32_t answer = ask(frontWindow(), message))
        return answer;
    for (CmObject* handler : GCommandHandlers::getHandlers()) {
        if (const int32_t answer = ask(handler, message))
            return answer;
    }
    return ask(application(), message);
}

bool GAction::queryState()
{
    FMessage message(kActionQueryState);
    message.setObject(kActionKey, this, false);
    if (const int32_t answer = ask(frontWindow(), message))
        return answer > 0;
    for (CmObject* handler : GCommandHandlers::getHandlers()) {
        if (const int32_t answer = ask(handler, message))
            return answer > 0;
    }
    return ask(application(), message) > 0;
}

bool GAction::getDescription(CmString& description)
{
    bool found = false;
    if (target_) {
        FMessage message("Get Action Description");
        message.setObject(kActionKey, this, false);
        message.setObject("String", &description, false);
        found = target_->handleMessage(message) == 1;
    }
    RetainedActions subs(subActionList());
    for (GAction* sub : subs.get()) {
        if (sub->getDescription(description))
            found = true;
    }
    return found;
}

void GAction::dump(std::ostream& out) const
{
    out << "Action " << category_.getText() << '-' << name_.getText() << ' ' << title_.getText();
    if (reversible_)
        out << " Reversible";
    out << '\n';
    if (target_) {
        out << "Action Target ";
        target_->dump(out);
    } else {
        out << "No Action Target\n";
    }
    attributes_.dump(out);
    subActions_.dump(out);
}
