// CmTLinkedList: the singly linked list of value copies behind the CmTCollection interface, and its
// iterator. Holds the file-type and detector registries and the archive hooks.
#pragma once

#include "collect/cmtarray.h" // CmTCollection and CmTIterator

template <class T>
class CmTLinkedListIterator;

// Owns its nodes and the copies in them. A member (or static) of its owner, used on the owner's
// thread; no lock. The count lives in the collection's size field. Elements are equal by their ==
// (pointers: the same address; file types: FFileType::isEqual).
template <class T>
class CmTLinkedList : public CmTCollection<T> {
public:
    struct Node {
        Node* next;
        T element;
    };

    CmTLinkedList() = default;
    ~CmTLinkedList() override { removeAll(); }

    CmTCollection<T>* createEmpty() const override { return new CmTLinkedList<T>(); }

    bool add(const T* value) override
    {
        if (!value)
            return false;
        Node* node = new (std::nothrow) Node{nullptr, *value};
        if (!node)
            return false;
        if (tail_)
            tail_->next = node;
        else
            head_ = node;
        tail_ = node;
        ++this->size_;
        return true;
    }
    bool add(const T& value) { return add(&value); }

    bool removeCurrent(CmTIterator<T>& iterator) override
    {
        if (iterator.isDone())
            return false;
        return remove(iterator.current());
    }

    bool remove(const T* value) override
    {
        int32_t index = 0;
        for (Node* node = head_; value && node; node = node->next, ++index)
            if (node->element == *value)
                return removeAt(index);
        return false;
    }

    bool removeAt(int32_t index) override
    {
        if (index < 0 || index >= this->size_)
            return false;
        Node* previous = nullptr;
        Node* node = head_;
        for (int32_t i = 0; i < index; ++i) {
            previous = node;
            node = node->next;
        }
        if (previous)
            previous->next = node->next;
        else
            head_ = node->next;
        if (node == tail_)
            tail_ = previous;
        delete node;
        --this->size_;
        return true;
    }

    void removeAll() override
    {
        while (head_) {
            Node* next = head_->next;
            delete head_;
            head_ = next;
        }
        tail_ = nullptr;
        this->size_ = 0;
    }

    T* at(int32_t index) override
    {
        if (index < 0 || index >= this->size_)
            return this->getSpare();
        Node* node = head_;
        for (int32_t i = 0; i < index; ++i)
            node = node->next;
        return &node->element;
    }

    // The first equal element held, or the spare.
    T* find(const T* value) override
    {
        for (Node* node = head_; value && node; node = node->next)
            if (node->element == *value)
                return &node->element;
        return this->getSpare();
    }

    bool contains(const T* value) override { return find(value) != this->getSpare(); }

    int32_t countEqual(const T* value) override
    {
        int32_t count = 0;
        for (Node* node = head_; value && node; node = node->next)
            if (node->element == *value)
                ++count;
        return count;
    }

    CmTIterator<T>* createIterator() override { return new CmTLinkedListIterator<T>(*this); }
    bool isSpare(const T* element) { return element == this->getSpare(); }

    Node* getHead() const { return head_; }
    Node* getTail() const { return tail_; }

private:
    Node* head_ = nullptr;
    Node* tail_ = nullptr;
};

// Iterator of CmTLinkedList: the current node; previous walks from the head. Owned by whoever asked
// for it; it must not outlive the list or a removal of its current node.
template <class T>
class CmTLinkedListIterator : public CmTIterator<T> {
public:
    using Node = typename CmTLinkedList<T>::Node;

    explicit CmTLinkedListIterator(CmTLinkedList<T>& list) : list_(list), node_(list.getHead()) {}

    bool isDone() const override { return node_ == nullptr; }

    T* next() override
    {
        if (!node_)
            return list_.getSpare();
        T* element = &node_->element;
        node_ = node_->next;
        return element;
    }

    T* previous() override
    {
        if (!node_)
            return list_.getSpare();
        T* element = &node_->element;
        Node* before = nullptr;
        for (Node* walk = list_.getHead(); walk && walk != node_; walk = walk->next)
            before = walk;
        node_ = before; // at the head nothing comes before: the iterator is done
        return element;
    }

    T* current() override { return node_ ? &node_->element : list_.getSpare(); }
    void first() override { node_ = list_.getHead(); }
    void last() override { node_ = list_.getTail(); }

private:
    CmTLinkedList<T>& list_;
    Node* node_;
};
