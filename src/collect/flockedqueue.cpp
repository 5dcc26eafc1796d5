// The locked pointer queue.
#include "collect/flockedqueue.h"

#include <new>

#include "frame/base/cmobject.h"

FLockedQueue::~FLockedQueue()
{
    Node* node = head_;
    while (node) {
        Node* next = node->next;
        delete node;
        node = next;
    }
}

bool FLockedQueue::push(void* item)
{
    FScopedLock guard(lock_);
    auto* node = new (std::nothrow) Node{nullptr, item, tail_};
    if (!node)
        return false;
    (tail_ ? tail_->next : head_) = node;
    tail_ = node;
    count_.fetch_add(1, std::memory_order_relaxed);
    return true;
}

bool FLockedQueue::pushFront(void* item)
{
    FScopedLock guard(lock_);
    auto* node = new (std::nothrow) Node{head_, item, nullptr};
    if (!node)
        return false;
    (head_ ? head_->previous : tail_) = node;
    head_ = node;
    count_.fetch_add(1, std::memory_order_relaxed);
    return true;
}

void* FLockedQueue::pop()
{
    FScopedLock guard(lock_);
    Node* node = head_;
    if (!node)
        return nullptr;
    head_ = node->next;
    (head_ ? head_->previous : tail_) = nullptr;
    count_.fetch_sub(1, std::memory_order_relaxed);
    void* item = node->item;
    delete node;
    return item;
}

void* FLockedQueue::popBack()
{
    FScopedLock guard(lock_);
    Node* node = tail_;
    if (!node)
        return nullptr;
    tail_ = node->previous;
    (tail_ ? tail_->next : head_) = nullptr;
    count_.fetch_sub(1, std::memory_order_relaxed);
    void* item = node->item;
    delete node;
    return item;
}
