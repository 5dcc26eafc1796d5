// The skin delegate's defaults, the forwarder and the chain.
#include "frame/base/uskindelegate.h"

#include <memory>

// USkinDelegate ------------------------------------------------------------------------------------

int32_t USkinDelegate::handleMessage(FMessage&) { return 0; }
bool USkinDelegate::hasFlag(const char*) { return false; }
USkinDelegate* USkinDelegate::getSubDelegate(const char*) { return nullptr; }
UView* USkinDelegate::createView(UIViewTemplate*, void*) { return nullptr; }
UView* USkinDelegate::checkView(UView* view, UIViewTemplate*) { return view; }
void USkinDelegate::notify(intptr_t, intptr_t) {}

// USkinDelegateForwarder ---------------------------------------------------------------------------

void USkinDelegateForwarder::retainDelegate()
{
    if (target_)
        target_->retainDelegate();
}

void USkinDelegateForwarder::releaseDelegate()
{
    if (target_)
        target_->releaseDelegate();
}

CmObject* USkinDelegateForwarder::getOwner() { return target_ ? target_->getOwner() : nullptr; }

int32_t USkinDelegateForwarder::handleMessage(FMessage& message)
{
    return target_ ? target_->handleMessage(message) : 0;
}

UValue* USkinDelegateForwarder::getValue(const char* name) { return target_ ? target_->getValue(name) : nullptr; }

bool USkinDelegateForwarder::hasFlag(const char* name) { return target_ && target_->hasFlag(name); }

USkinDelegate* USkinDelegateForwarder::getSubDelegate(const char*) { return nullptr; }

UView* USkinDelegateForwarder::createView(UIViewTemplate* description, void* context)
{
    return target_ ? target_->createView(description, context) : nullptr;
}

UView* USkinDelegateForwarder::checkView(UView* view, UIViewTemplate* description)
{
    return target_ ? target_->checkView(view, description) : view;
}

void USkinDelegateForwarder::notify(intptr_t first, intptr_t second)
{
    if (target_)
        target_->notify(first, second);
}

// USkinDelegateChain -------------------------------------------------------------------------------

USkinDelegateChain::USkinDelegateChain(USkinDelegate* first, bool owning) : owning_(owning) { addDelegate(first); }

USkinDelegateChain::~USkinDelegateChain()
{
    if (owning_)
        untilAnswered([](USkinDelegate* member) {
            member->releaseDelegate();
            return false;
        });
    members_.removeAll();
}

template <class Function>
void USkinDelegateChain::untilAnswered(Function function)
{
    std::unique_ptr<CmValueIterator<USkinDelegate*>> walk(members_.createIterator());
    while (!walk->isDone())
        if (function(*walk->next()))
            return;
}

void USkinDelegateChain::addDelegate(USkinDelegate* delegate)
{
    if (!delegate || !members_.add(delegate))
        return;
    if (owning_)
        delegate->retainDelegate();
}

void USkinDelegateChain::removeDelegate(USkinDelegate* delegate)
{
    if (!delegate || !members_.remove(delegate))
        return;
    if (owning_)
        delegate->releaseDelegate();
}

void USkinDelegateChain::retainDelegate() { ++retainCount_; }

void USkinDelegateChain::releaseDelegate()
{
    if (--retainCount_ < 1)
        delete this;
}

CmObject* USkinDelegateChain::getOwner() { return members_.isEmpty() ? nullptr : (*members_.at(0))->getOwner(); }

int32_t USkinDelegateChain::handleMessage(FMessage& message)
{
    int32_t result = 0;
    untilAnswered([&](USkinDelegate* member) { return (result = member->handleMessage(message)) != 0; });
    return result;
}

UValue* USkinDelegateChain::getValue(const char* name)
{
    UValue* value = nullptr;
    untilAnswered([&](USkinDelegate* member) { return (value = member->getValue(name)) != nullptr; });
    return value;
}

bool USkinDelegateChain::hasFlag(const char* name)
{
    bool flag = false;
    untilAnswered([&](USkinDelegate* member) { return flag = member->hasFlag(name); });
    return flag;
}

USkinDelegate* USkinDelegateChain::getSubDelegate(const char*) { return nullptr; }

UView* USkinDelegateChain::createView(UIViewTemplate* description, void* context)
{
    UView* view = nullptr;
    untilAnswered([&](USkinDelegate* member) { return (view = member->createView(description, context)) != nullptr; });
    return view;
}

UView* USkinDelegateChain::checkView(UView* view, UIViewTemplate* description)
{
    UView* result = view;
    untilAnswered([&](USkinDelegate* member) { return (result = member->checkView(view, description)) != view; });
    return result;
}

void USkinDelegateChain::notify(intptr_t first, intptr_t second)
{
    untilAnswered([&](USkinDelegate* member) {
        member->notify(first, second);
        return false;
    });
}
