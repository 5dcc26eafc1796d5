// USkinDelegate, the interface through which the skin asks the object behind a window or view for
// values, options and custom views; USkinDelegateForwarder and USkinDelegateChain, the two
// ready-made delegates.
#pragma once

#include <cstdint>

#include "collect/cmvaluelist.h"

class CmObject;
class FMessage;
class UIViewTemplate;
class UValue;
class UView;

// A second base beside CmObject, without fields; every operation has a neutral default except
// getValue, which each implementing class answers. Its life is that of the object that implements
// it: a shared object forwards retainDelegate and releaseDelegate to its own retain and release.
// Used on the main thread.
class USkinDelegate {
public:
    USkinDelegate() = default;
    USkinDelegate(const USkinDelegate&) = default;
    USkinDelegate& operator=(const USkinDelegate&) = default;
    virtual ~USkinDelegate() = default;

    virtual void retainDelegate() {}
    virtual void releaseDelegate() {}
    // The object that implements the delegate, or null.
    virtual CmObject* getOwner() { return nullptr; }
    // The same signature as CmObject's, so one override in a class with both bases answers both.
    virtual int32_t handleMessage(FMessage& message);
    // The value object that controls of that name bind to, or null.
    virtual UValue* getValue(const char* name) = 0;
    virtual bool hasFlag(const char* name);
    // The delegate for a named template inserted into a description; null means this one.
    virtual USkinDelegate* getSubDelegate(const char* name);
    // A view used instead of the one the description would make, or null.
    virtual UView* createView(UIViewTemplate* description, void* context);
    // Called for each view the skin made: the view to go on with (null drops it).
    virtual UView* checkView(UView* view, UIViewTemplate* description);
    virtual void notify(intptr_t first, intptr_t second);
};

// Passes every question to a target delegate that can be exchanged (not owned, may be null); a
// view that is the delegate of its content embeds one and points it at its owner's delegate. The
// target must outlive the forwarder or be replaced first.
class USkinDelegateForwarder : public USkinDelegate {
public:
    explicit USkinDelegateForwarder(USkinDelegate* target = nullptr) : target_(target) {}

    void setTarget(USkinDelegate* target) { target_ = target; }
    USkinDelegate* getTarget() const { return target_; }

    void retainDelegate() override;
    void releaseDelegate() override;
    CmObject* getOwner() override;
    int32_t handleMessage(FMessage& message) override;
    UValue* getValue(const char* name) override;
    bool hasFlag(const char* name) override;
    // Not passed on: always null.
    USkinDelegate* getSubDelegate(const char* name) override;
    UView* createView(UIViewTemplate* description, void* context) override;
    UView* checkView(UView* view, UIViewTemplate* description) override;
    void notify(intptr_t first, intptr_t second) override;

private:
    USkinDelegate* target_;
};

// Asks a list of delegates in turn (the skin's group factory keeps one per group of views).
// Reference-counted through retainDelegate/releaseDelegate: the creator holds the first reference
// and the last release deletes the chain. An owning chain holds a reference to each member.
// Members must not be added or removed by a member while the chain is asking it. Main thread.
class USkinDelegateChain : public USkinDelegate {
public:
    explicit USkinDelegateChain(USkinDelegate* first = nullptr, bool owning = false);
    // Releases every member of an owning chain, in order.
    ~USkinDelegateChain() override;
    USkinDelegateChain(const USkinDelegateChain&) = delete;
    USkinDelegateChain& operator=(const USkinDelegateChain&) = delete;

    // Ignored for null; an owning chain retains the member.
    void addDelegate(USkinDelegate* delegate);
    // When the chain holds it: removes its first entry and, when owning, releases it.
    void removeDelegate(USkinDelegate* delegate);
    int32_t getCount() const { return members_.getCount(); }
    int32_t getRetainCount() const { return retainCount_; }

    void retainDelegate() override;
    void releaseDelegate() override;
    CmObject* getOwner() override;
    int32_t handleMessage(FMessage& message) override;
    UValue* getValue(const char* name) override;
    bool hasFlag(const char* name) override;
    // Not asked of the members: always null.
    USkinDelegate* getSubDelegate(const char* name) override;
    UView* createView(UIViewTemplate* description, void* context) override;
    UView* checkView(UView* view, UIViewTemplate* description) override;
    void notify(intptr_t first, intptr_t second) override;

private:
    // Calls the function for each member in order until it answers true.
    template <class Function>
    void untilAnswered(Function function);

    int32_t retainCount_ = 1;
    bool owning_;
    CmValueList<USkinDelegate*> members_;
};
