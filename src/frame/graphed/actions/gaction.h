// GAction, the request that every command and every undoable edit travels as, with its named
// attributes (GActionAttribute) and the one-test interface used to search actions (GActionFilter).
#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>
#include <vector>

#include "collect/cmlinkedlist.h"
#include "frame/base/cmcstring.h"
#include "frame/base/cmobject.h"
#include "frame/base/fmessageids.h"

class CmString;
class GAction;

// Message ids of requests and of the work an action asks of its target (see fmessageids.h), all with
// the attribute "Action".
enum GActionMessage : int32_t {
    kActionExecute = FMessageId::kActionExecute,       // handle the request; non-zero when handled
    kActionQueryState = FMessageId::kActionQueryState, // positive enabled, negative disabled, 0 no opinion
    kActionDo = FMessageId::kActionDo, // do the work; mark the action reversible when it can be undone
    kActionUndo = FMessageId::kActionUndo,
    kActionRedo = FMessageId::kActionRedo,
};

// One named attribute of an action: an object (owned or only pointed to) or a 32-bit integer. The
// value is a tagged union, so an integer is never taken for a pointer and a pointer is never cut to
// 32 bits. Owned by the action's attribute list; main thread.
class GActionAttribute : public CmObject {
    OX_CLASS(GActionAttribute, CmObject)
public:
    enum Flags : uint16_t { kOwned = 1, kObject = 2, kInteger = 4 };

    GActionAttribute() = default;
    GActionAttribute(const char* name, CmObject* object, bool owned); // retains an owned object
    GActionAttribute(const char* name, int32_t value);
    // An owned object is shared (retained) when it is an FShared, otherwise cloned; an object that
    // is not owned is pointed to again.
    GActionAttribute(const GActionAttribute& other);
    GActionAttribute& operator=(const GActionAttribute&) = delete;
    ~GActionAttribute() override; // releases an owned object

    const CmCString& getName() const { return name_; }
    uint16_t getFlags() const { return flags_; }
    bool isObject() const { return (flags_ & kObject) != 0; }
    bool isInteger() const { return (flags_ & kInteger) != 0; }
    bool isOwned() const { return (flags_ & kOwned) != 0; }

    // Null unless the attribute holds an object.
    CmObject* getObject() const { return isObject() ? object_ : nullptr; }
    // 0 unless the attribute holds an integer.
    int32_t getInt() const { return isInteger() ? integer_ : 0; }

    // Unless the same object is already held the same way: an owned old object is released, the
    // new one retained when owned, and the attribute becomes an object attribute.
    void setObject(CmObject* object, bool owned);
    // Makes it an integer attribute; an owned object held so far is released.
    void setInt(int32_t value);

    void dump(std::ostream& out) const override;

private:
    void dropObject();

    CmCString name_;
    union {
        CmObject* object_ = nullptr;
        int32_t integer_;
    };
    uint16_t flags_ = 0;
};

// The one test used to find actions. Not a CmObject: whoever holds it deletes it.
class GActionFilter {
public:
    GActionFilter() = default;
    GActionFilter(const GActionFilter&) = delete;
    GActionFilter& operator=(const GActionFilter&) = delete;
    virtual ~GActionFilter();
    virtual bool matches(GAction* action) = 0;
};

// An action: category and name of the request, a title for menus and the edit history, named
// attributes, sub-actions done with it, and a target that does the work. Reference-counted (the
// creator holds the first reference); it owns its attributes and sub-actions, never its target,
// which must outlive it or be removed from the processors first. Main thread only.
// The front panel and the front normal window, which see a dispatched request before the command
// handlers and the application. The desktop installs the one site at static initialisation; the
// actions layer itself knows no windows.
class GActionDispatchSite {
public:
    virtual CmObject* getFrontPanel() = 0;
    virtual CmObject* getFrontWindow() = 0;

protected:
    ~GActionDispatchSite() = default;
};

class GAction : public FShared {
    OX_CLASS(GAction, FShared)
public:
    GAction() : GAction(nullptr, nullptr) {}
    GAction(const char* category, const char* name); // null taken as empty
    // A deep copy: flag, target, texts, cloned attributes and cloned sub-actions.
    GAction(const GAction& other);
    GAction& operator=(const GAction&) = delete;
    ~GAction() override;

    // A new action (reference 1 for the caller) with the same texts and attributes, but no target,
    // no sub-actions and not reversible.
    GAction* duplicate() const;

    const CmCString& getTitle() const { return title_; }
    void setTitle(const char* title) { title_ = title; }
    // The text of an Undo or Redo item: the verb, then the step's title (its name when untitled).
    static std::string stepMenuText(const char* verb, const GAction* action);
    const CmCString& getName() const { return name_; }
    void setName(const char* name) { name_ = name; }
    const CmCString& getCategory() const { return category_; }
    void setCategory(const char* category) { category_ = category; }
    bool isReversible() const { return reversible_; }
    void setReversible(bool reversible) { reversible_ = reversible; }
    CmObject* getTarget() const { return target_; }
    void setTarget(CmObject* target) { target_ = target; }

    // Attributes share one name space; the first of a name counts. Each adder and setter answers true.
    bool addObject(const char* name, CmObject* object, bool owned);
    bool setObject(const char* name, CmObject* object, bool owned);
    // Null when there is no attribute of that name or it holds an integer.
    CmObject* getObject(const char* name) const;
    bool addInt(const char* name, int32_t value);
    bool setInt(const char* name, int32_t value);
    // 0 when there is no attribute of that name or it holds an object.
    int32_t getInt(const char* name) const;
    bool removeAttribute(const char* name);
    void clearAttributes();
    const CmLinkedList& getAttributes() const { return attributes_; }

    // Takes over the caller's reference; null is ignored.
    void addSubAction(GAction* action);
    // Removes the action from the sub-action tree; a sub-action left without any target on the way
    // goes as well. False when not found.
    bool removeSubAction(GAction* action);
    // Adds every descendant, parents before their own sub-actions.
    void collectSubActions(CmContainer& container) const;
    int32_t countSubActions(bool recursive) const;
    // The first descendant the filter matches (depth first), or null.
    GAction* findSubAction(GActionFilter& filter) const;
    bool hasTarget() const;
    bool refersTo(const CmObject* object) const;
    const CmLinkedList& getSubActions() const { return subActions_; }

    // Sub-actions first (undo from the last), then the target with 2002, 2003 or 2004. True.
    bool perform();
    bool undo();
    bool redo();

    // The windows that see a dispatched request first, installed by the user interface (null: none).
    static void setDispatchSite(GActionDispatchSite* site);

    // Message 2000 to the front panel, the front window, the command handlers and the application:
    // the first non-zero answer, else the application's; -1 while the messenger is suspended.
    int32_t dispatch();
    // Message 2001 to the front window, the command handlers and the application: the first
    // non-zero answer decides, positive meaning enabled.
    bool queryState();
    // Asks the target and every sub-action to write into the string; true when any did.
    bool getDescription(CmString& description);

    void dump(std::ostream& out) const override;

private:
    GActionAttribute* findAttribute(const char* name) const;
    // The sub-actions as they stand, so that the list may change while they work.
    std::vector<GAction*> subActionList() const;
    void sendToTarget(int32_t messageId);

    bool reversible_ = false;
    CmObject* target_ = nullptr;
    CmCString title_;
    CmCString category_;
    CmCString name_;
    CmLinkedList attributes_; // of GActionAttribute, owned
    CmLinkedList subActions_; // of GAction, owned
};
