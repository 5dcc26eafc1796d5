// The B-tree: insertion with splits, search, removal with borrowing and merging, in-order walks.
#include "collect/cmbtree.h"

#include <new>

#include "frame/base/fclass.h"

OX_REGISTER_CLASS(CmBTree, 0)

// The place of a child among its parent's children.
static int32_t childIndex(const CmBTreeNode* parent, const CmBTreeNode* child)
{
    for (int32_t i = 0; i <= parent->count; ++i)
        if (parent->children[i] == child)
            return i;
    return -1;
}

CmBTree::CmBTree(int32_t order) : order_(order < 3 ? 3 : order) {}

CmBTree::CmBTree(const CmBTree& other) : CmContainer(other), order_(other.order_) { copyFrom(other); }

CmBTree::CmBTree(const CmContainer& other) : order_(3) { copyFrom(other); }

CmBTree& CmBTree::operator=(const CmBTree& other)
{
    if (&other != this) {
        removeAll();
        order_ = other.order_;
        copyFrom(other);
    }
    return *this;
}

CmBTree::~CmBTree() { removeAll(); }

std::unique_ptr<CmBTreeNode> CmBTree::newNode() const
{
    try {
        auto node = std::make_unique<CmBTreeNode>();
        node->elements = std::make_unique<CmObject*[]>(static_cast<size_t>(order_));
        node->children = std::make_unique<CmBTreeNode*[]>(static_cast<size_t>(order_) + 1);
        return node;
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

// After every element that the new one does not precede (an upper bound).
int32_t CmBTree::insertIndex(const CmBTreeNode* node, const CmObject* element) const
{
    const int32_t count = node->count;
    if (count == 0 || element->compare(node->elements[0]) < 0)
        return 0;
    if (element->compare(node->elements[count - 1]) >= 0)
        return count;
    for (int32_t i = count - 2; i >= 0; --i)
        if (element->compare(node->elements[i]) >= 0)
            return i + 1;
    return 0;
}

// --- insertion ---

// The nodes an insertion's splits will need, made beforehand; those not taken are freed.
struct CmBTree::Spares {
    static constexpr int32_t kMax = 64;
    CmBTreeNode* nodes[kMax]; // 0..made - 1 are set
    int32_t wanted = 0;
    int32_t made = 0;
    int32_t taken = 0;

    Spares() = default;
    Spares(const Spares&) = delete;
    Spares& operator=(const Spares&) = delete;
    ~Spares()
    {
        for (int32_t i = taken; i < made; ++i)
            delete nodes[i];
    }
    bool allocate(const CmBTree& tree)
    {
        if (wanted > kMax)
            return false;
        for (; made < wanted; ++made) {
            std::unique_ptr<CmBTreeNode> node = tree.newNode();
            if (!node)
                return false;
            nodes[made] = node.release();
        }
        return true;
    }
    CmBTreeNode* take() { return nodes[taken++]; }
};

bool CmBTree::add(CmObject* element)
{
    if (!insert(element))
        return false;
    retainElement(element);
    return true;
}

bool CmBTree::insert(CmObject* element)
{
    if (!element)
        return false;
    if (!root_) {
        std::unique_ptr<CmBTreeNode> node = newNode();
        if (!node)
            return false;
        node->elements[0] = element;
        node->count = 1;
        root_ = node.release();
        ++size_;
        return true;
    }
    CmBTreeNode* leaf = root_;
    int32_t index = insertIndex(leaf, element);
    while (!leaf->isLeaf()) {
        leaf = leaf->children[index];
        index = insertIndex(leaf, element);
    }

    // Every full node from the leaf up splits, and a full root needs a new root above it. Their
    // nodes are allocated before anything moves, so that a failed allocation leaves the tree as it
    // was. A tree of at most 2^31 elements is far less than 64 levels high.
    Spares spares;
    for (CmBTreeNode* node = leaf; node && node->count == order_ - 1; node = node->parent)
        spares.wanted += node->parent ? 1 : 2;
    if (!spares.allocate(*this))
        return false;

    for (int32_t i = leaf->count; i > index; --i)
        leaf->elements[i] = leaf->elements[i - 1];
    leaf->elements[index] = element;
    ++leaf->count;
    ++size_;

    for (CmBTreeNode* node = leaf; node->count == order_; node = node->parent)
        split(node, spares);
    return true;
}

// Splits a node holding order elements: the middle one moves up into the parent (a new root when
// there is none), the elements and children after it move into a new right sibling.
void CmBTree::split(CmBTreeNode* node, Spares& spares)
{
    const int32_t count = node->count;
    const int32_t middle = count / 2;
    CmObject* up = node->elements[middle];

    CmBTreeNode* right = spares.take();
    right->count = count - middle - 1;
    for (int32_t i = 0; i < right->count; ++i) {
        right->elements[i] = node->elements[middle + 1 + i];
        node->elements[middle + 1 + i] = nullptr;
    }
    node->elements[middle] = nullptr;
    for (int32_t i = 0; i <= right->count; ++i) {
        CmBTreeNode* child = node->children[middle + 1 + i];
        node->children[middle + 1 + i] = nullptr;
        right->children[i] = child;
        if (child)
            child->parent = right;
    }
    node->count = middle;

    CmBTreeNode* parent = node->parent;
    if (!parent) {
        parent = spares.take();
        parent->children[0] = node;
        node->parent = parent;
        root_ = parent;
    }
    // The element goes up to the split node's own place in the parent: with equal elements a
    // search by compare could pick another place and break the order.
    const int32_t at = childIndex(parent, node);
    for (int32_t i = parent->count; i > at; --i) {
        parent->elements[i] = parent->elements[i - 1];
        parent->children[i + 1] = parent->children[i];
    }
    parent->elements[at] = up;
    parent->children[at + 1] = right;
    right->parent = parent;
    ++parent->count;
}

// --- search ---

CmBTree::Position CmBTree::findPosition(const CmObject* element) const
{
    if (!element)
        return {};
    for (CmBTreeNode* node = root_; node;) {
        // Left to right: the first equal element is the answer; the first greater one (or the
        // end) is where the search goes down, since the elements are in order.
        int32_t i = 0;
        for (; i < node->count; ++i) {
            const int32_t order = element->compare(node->elements[i]);
            if (order == 0)
                return {node, i};
            if (order < 0)
                break;
        }
        if (node->isLeaf())
            break;
        node = node->children[i];
    }
    return {};
}

CmObject* CmBTree::find(const CmObject* element) const
{
    Position position = findPosition(element);
    return position.node ? position.node->elements[position.index] : nullptr;
}

int32_t CmBTree::countEqual(const CmObject* element) const
{
    if (!element)
        return 0;
    int32_t count = 0;
    CmBTreeIterator iterator(*this);
    while (!iterator.isDone())
        if (element->compare(iterator.next()) == 0)
            ++count;
    return count;
}

CmBTree::Position CmBTree::takePosition(CmIterator& iterator) const
{
    auto* own = dynamic_cast<CmBTreeIterator*>(&iterator);
    if (own && &own->tree_ == this) {
        Position position = own->node_ ? Position{own->node_, own->index_} : Position{};
        own->node_ = nullptr; // its node may be freed by the removal; done until first or last
        return position;
    }
    const CmObject* element = iterator.current();
    if (!element)
        return {};
    CmBTreeIterator walk(*this);
    for (; !walk.isDone(); walk.next())
        if (walk.current() == element)
            return {walk.node_, walk.index_};
    return {};
}

CmBTree::Position CmBTree::positionAt(int32_t index) const
{
    if (index < 0 || index >= size_)
        return {};
    CmBTreeIterator walk(*this);
    for (int32_t i = 0; i < index && !walk.isDone(); ++i)
        walk.next();
    return walk.node_ ? Position{walk.node_, walk.index_} : Position{};
}

int32_t CmBTree::getHeight() const
{
    int32_t height = 0;
    for (const CmBTreeNode* node = root_; node; node = node->children[0])
        ++height;
    return height;
}

CmIterator* CmBTree::createIterator() const { return new CmBTreeIterator(*this); }

// --- removal ---

bool CmBTree::remove(const CmObject* element)
{
    Position position = findPosition(element);
    if (!position.node)
        return false;
    releaseElement(detach(position));
    return true;
}

bool CmBTree::removeCurrent(CmIterator& iterator)
{
    Position position = takePosition(iterator);
    if (!position.node)
        return false;
    releaseElement(detach(position));
    return true;
}

bool CmBTree::removeAt(int32_t index)
{
    Position position = positionAt(index);
    if (!position.node)
        return false;
    releaseElement(detach(position));
    return true;
}

CmObject* CmBTree::detach(Position position)
{
    CmBTreeNode* node = position.node;
    int32_t index = position.index;
    CmObject* removed = node->elements[index];
    --size_;
    if (!node->isLeaf()) {
        // An inner element is replaced by its in-order successor, which then leaves its leaf.
        CmBTreeNode* leaf = node->children[index + 1];
        while (!leaf->isLeaf())
            leaf = leaf->children[0];
        node->elements[index] = leaf->elements[0];
        node = leaf;
        index = 0;
    }
    for (int32_t i = index; i < node->count - 1; ++i)
        node->elements[i] = node->elements[i + 1];
    --node->count;
    node->elements[node->count] = nullptr;
    rebalance(node);
    return removed;
}

// Refills a node left with too few elements from its right sibling (the left one only for a
// last child), merging the two when the sibling has none to spare, up to the root.
void CmBTree::rebalance(CmBTreeNode* node)
{
    const int32_t minimum = (order_ + 1) / 2 - 1;
    while (node != root_ && node->count < minimum) {
        CmBTreeNode* parent = node->parent;
        const int32_t at = childIndex(parent, node);
        if (at < parent->count) {
            CmBTreeNode* right = parent->children[at + 1];
            if (right->count > minimum) {
                node->elements[node->count] = parent->elements[at];
                CmBTreeNode* moved = right->children[0];
                node->children[node->count + 1] = moved;
                if (moved)
                    moved->parent = node;
                ++node->count;
                parent->elements[at] = right->elements[0];
                for (int32_t i = 0; i < right->count - 1; ++i)
                    right->elements[i] = right->elements[i + 1];
                for (int32_t i = 0; i < right->count; ++i)
                    right->children[i] = right->children[i + 1];
                --right->count;
                right->elements[right->count] = nullptr;
                right->children[right->count + 1] = nullptr;
                return;
            }
            merge(parent, at);
        } else {
            CmBTreeNode* left = parent->children[at - 1];
            if (left->count > minimum) {
                for (int32_t i = node->count; i > 0; --i)
                    node->elements[i] = node->elements[i - 1];
                for (int32_t i = node->count + 1; i > 0; --i)
                    node->children[i] = node->children[i - 1];
                node->elements[0] = parent->elements[at - 1];
                CmBTreeNode* moved = left->children[left->count];
                node->children[0] = moved;
                if (moved)
                    moved->parent = node;
                ++node->count;
                parent->elements[at - 1] = left->elements[left->count - 1];
                left->elements[left->count - 1] = nullptr;
                left->children[left->count] = nullptr;
                --left->count;
                return;
            }
            merge(parent, at - 1);
        }
        node = parent;
    }
    if (root_->count == 0) {
        // The tree loses a level (or its last node).
        CmBTreeNode* old = root_;
        root_ = old->children[0];
        if (root_)
            root_->parent = nullptr;
        delete old;
    }
}

// Joins child separator + 1 into child separator, with the separating element between them.
void CmBTree::merge(CmBTreeNode* parent, int32_t separator)
{
    CmBTreeNode* left = parent->children[separator];
    CmBTreeNode* right = parent->children[separator + 1];
    left->elements[left->count] = parent->elements[separator];
    for (int32_t i = 0; i < right->count; ++i)
        left->elements[left->count + 1 + i] = right->elements[i];
    for (int32_t i = 0; i <= right->count; ++i) {
        CmBTreeNode* child = right->children[i];
        left->children[left->count + 1 + i] = child;
        if (child)
            child->parent = left;
    }
    left->count += 1 + right->count;
    for (int32_t i = separator; i < parent->count - 1; ++i)
        parent->elements[i] = parent->elements[i + 1];
    for (int32_t i = separator + 1; i < parent->count; ++i)
        parent->children[i] = parent->children[i + 1];
    --parent->count;
    parent->elements[parent->count] = nullptr;
    parent->children[parent->count + 1] = nullptr;
    delete right;
}

// Frees a detached subtree, handing its elements to dispose in order.
static void freeSubtree(CmBTreeNode* node, const CmContainer& tree,
                        void (*dispose)(const CmContainer& tree, CmObject* element))
{
    if (!node)
        return;
    for (int32_t i = 0; i <= node->count; ++i) {
        freeSubtree(node->children[i], tree, dispose);
        if (i < node->count && dispose)
            dispose(tree, node->elements[i]);
    }
    delete node;
}

void CmBTree::clear(void (*dispose)(const CmContainer& tree, CmObject* element))
{
    // Emptied first, so that a release that reaches back into the tree finds it empty.
    CmBTreeNode* root = root_;
    root_ = nullptr;
    size_ = 0;
    freeSubtree(root, *this, dispose);
}

void CmBTree::removeAll()
{
    clear([](const CmContainer& tree, CmObject* element) { tree.releaseElement(element); });
}

// --- CmBTreeIterator ---

CmBTreeIterator::CmBTreeIterator(const CmBTree& tree) : tree_(tree) { first(); }

void CmBTreeIterator::first()
{
    node_ = tree_.root_;
    index_ = 0;
    if (!node_)
        return;
    while (!node_->isLeaf())
        node_ = node_->children[0];
}

void CmBTreeIterator::last()
{
    node_ = tree_.root_;
    if (!node_)
        return;
    while (!node_->isLeaf())
        node_ = node_->children[node_->count];
    index_ = node_->count - 1;
}

CmObject* CmBTreeIterator::next()
{
    if (!node_)
        return nullptr;
    CmObject* element = node_->elements[index_];
    if (!node_->isLeaf()) {
        CmBTreeNode* node = node_->children[index_ + 1];
        while (!node->isLeaf())
            node = node->children[0];
        node_ = node;
        index_ = 0;
    } else if (index_ + 1 < node_->count) {
        ++index_;
    } else {
        // Up to the first ancestor reached from a child that is not its last.
        CmBTreeNode* child = node_;
        node_ = nullptr;
        for (CmBTreeNode* parent = child->parent; parent; child = parent, parent = parent->parent) {
            const int32_t at = childIndex(parent, child);
            if (at < parent->count) {
                node_ = parent;
                index_ = at;
                break;
            }
        }
    }
    return element;
}

CmObject* CmBTreeIterator::previous()
{
    if (!node_)
        return nullptr;
    CmObject* element = node_->elements[index_];
    if (!node_->isLeaf()) {
        CmBTreeNode* node = node_->children[index_];
        while (!node->isLeaf())
            node = node->children[node->count];
        node_ = node;
        index_ = node->count - 1;
    } else if (index_ > 0) {
        --index_;
    } else {
        // Up to the first ancestor reached from a child that is not its first.
        CmBTreeNode* child = node_;
        node_ = nullptr;
        for (CmBTreeNode* parent = child->parent; parent; child = parent, parent = parent->parent) {
            const int32_t at = childIndex(parent, child);
            if (at > 0) {
                node_ = parent;
                index_ = at - 1;
                break;
            }
        }
    }
    return element;
}
