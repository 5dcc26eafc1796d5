// CmBTree, the sorted container (a B-tree ordered by the elements' compare), its node record and
// its iterator.
#pragma once

#include <memory>

#include "collect/cmcontainer.h"

// One node of a CmBTree: a plain record owned by its tree. Holds up to order - 1 elements in
// ascending order (the one spare slot takes the overflow before a split); in an inner node with n
// elements children 0..n are set, in a leaf every child is null.
struct CmBTreeNode {
    int32_t count = 0;
    CmBTreeNode* parent = nullptr;
    std::unique_ptr<CmObject*[]> elements;     // order slots
    std::unique_ptr<CmBTreeNode*[]> children; // order + 1 slots

    bool isLeaf() const { return children[0] == nullptr; }
};

// A B-tree of element pointers: a precedes b when a->compare(b) < 0. Equal elements may be stored
// several times; a new one goes after those it equals. The searches ask the argument:
// argument->compare(element). Reference-counted; its holder serialises access.
class CmBTree : public CmContainer {
    OX_CLASS(CmBTree, CmContainer)
public:
    // An order below 3 becomes 3.
    explicit CmBTree(int32_t order = 3);
    CmBTree(const CmBTree& other);
    explicit CmBTree(const CmContainer& other);
    CmBTree& operator=(const CmBTree& other);
    ~CmBTree() override;

    // False for null and when a node cannot be allocated (the tree is then unchanged).
    bool add(CmObject* element) override;
    // Removes the stored element that find returns (equal, not necessarily that object).
    bool remove(const CmObject* element) override;
    // Remove that very element, at the iterator's position or at an in-order index.
    bool removeCurrent(CmIterator& iterator) override;
    bool removeAt(int32_t index) override;
    void removeAll() override;

    CmObject* find(const CmObject* element) const override;
    bool contains(const CmObject* element) const override { return find(element) != nullptr; }
    // Elements e with argument->compare(e) == 0, over the whole tree.
    int32_t countEqual(const CmObject* element) const override;
    CmIterator* createIterator() const override;

    int32_t getHeight() const;
    int32_t getOrder() const { return order_; }

protected:
    struct Position {
        CmBTreeNode* node = nullptr;
        int32_t index = 0;
    };
    // Inserts without retaining; false when a node cannot be allocated.
    bool insert(CmObject* element);
    // The first element found equal to the argument on its search path.
    Position findPosition(const CmObject* element) const;
    // The position of the element to remove at an iterator (of this tree: its own position, and
    // the iterator is left done since the removal may free its node; of another container: its
    // current element, found by identity) or at an in-order index.
    Position takePosition(CmIterator& iterator) const;
    Position positionAt(int32_t index) const;
    // Takes the element out of the tree without releasing it.
    CmObject* detach(Position position);
    // Empties the tree; every element is handed to `dispose` in order (may be null).
    void clear(void (*dispose)(const CmContainer& tree, CmObject* element));

private:
    friend class CmBTreeIterator;
    std::unique_ptr<CmBTreeNode> newNode() const;
    int32_t insertIndex(const CmBTreeNode* node, const CmObject* element) const;
    struct Spares;
    void split(CmBTreeNode* node, Spares& spares);
    void rebalance(CmBTreeNode* node);
    void merge(CmBTreeNode* parent, int32_t separator);

    int32_t order_;
    CmBTreeNode* root_ = nullptr; // nodes are owned by the tree and freed by it
};

// Iterator of CmBTree: a node and an element index, in element order. Owned by whoever asked for
// it; invalid once an element is removed from the tree unless repositioned with first or last.
class CmBTreeIterator : public CmIterator {
public:
    explicit CmBTreeIterator(const CmBTree& tree);

    bool isDone() const override { return node_ == nullptr; }
    CmObject* next() override;
    CmObject* previous() override;
    CmObject* current() const override { return node_ ? node_->elements[index_] : nullptr; }
    void first() override;
    void last() override;

private:
    friend class CmBTree;
    const CmBTree& tree_;
    CmBTreeNode* node_ = nullptr;
    int32_t index_ = 0;
};
