// Insertion and search in the framework's containers beside their standard-library counterparts.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <list>
#include <memory>
#include <numeric>
#include <random>
#include <set>
#include <vector>

#include "collect/cmarray.h"
#include "collect/cmbtree.h"
#include "collect/cmlinkedlist.h"
#include "collect/cmorderedarray.h"
#include "frame/base/fclass.h"

namespace {

// An element ordered and compared by its value, as container elements usually are.
class Key : public CmObject {
    OX_CLASS(Key, CmObject)
public:
    explicit Key(int value = 0) : value(value) {}
    bool isEqual(const CmObject* other) const override { return static_cast<const Key*>(other)->value == value; }
    int32_t compare(const CmObject* other) const override
    {
        const int theirs = static_cast<const Key*>(other)->value;
        return value < theirs ? -1 : (value > theirs ? 1 : 0);
    }
    int value;
};
OX_UNREGISTERED_CLASS(Key)

struct KeyLess {
    bool operator()(const CmObject* a, const CmObject* b) const { return a->compare(b) < 0; }
};

// n keys with the values 0..n - 1 in a fixed shuffled order, and 100 probes among them.
struct Keys {
    explicit Keys(int n)
    {
        std::vector<int> values(static_cast<size_t>(n));
        std::iota(values.begin(), values.end(), 0);
        std::mt19937 random(42);
        std::shuffle(values.begin(), values.end(), random);
        for (int value : values)
            owned.push_back(std::make_unique<Key>(value));
        for (const auto& key : owned)
            pointers.push_back(key.get());
        for (int i = 0; i < 100; ++i)
            probes.push_back(std::make_unique<Key>(static_cast<int>(random() % static_cast<unsigned>(n))));
    }
    std::vector<std::unique_ptr<Key>> owned;
    std::vector<CmObject*> pointers;
    std::vector<std::unique_ptr<Key>> probes;
};

constexpr int kProbes = 100;

template <class Container>
void fill(Container& container, const Keys& keys)
{
    for (CmObject* key : keys.pointers)
        container.add(key);
}

// --- insertion ---

void CmArrayAdd(benchmark::State& state)
{
    Keys keys(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        CmArray array;
        fill(array, keys);
        benchmark::DoNotOptimize(array.getCount());
    }
}

void VectorPushBack(benchmark::State& state)
{
    Keys keys(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        std::vector<CmObject*> vector;
        for (CmObject* key : keys.pointers)
            vector.push_back(key);
        benchmark::DoNotOptimize(vector.size());
    }
}

void CmOrderedArrayAdd(benchmark::State& state)
{
    Keys keys(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        CmOrderedArray array;
        fill(array, keys);
        benchmark::DoNotOptimize(array.getCount());
    }
}

void SortedVectorInsert(benchmark::State& state)
{
    Keys keys(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        std::vector<CmObject*> vector;
        for (CmObject* key : keys.pointers)
            vector.insert(std::upper_bound(vector.begin(), vector.end(), key, KeyLess{}), key);
        benchmark::DoNotOptimize(vector.size());
    }
}

void CmBTreeAdd(benchmark::State& state)
{
    Keys keys(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        CmBTree tree(static_cast<int32_t>(state.range(1)));
        fill(tree, keys);
        benchmark::DoNotOptimize(tree.getCount());
    }
}

void MultisetInsert(benchmark::State& state)
{
    Keys keys(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        std::multiset<CmObject*, KeyLess> set;
        for (CmObject* key : keys.pointers)
            set.insert(key);
        benchmark::DoNotOptimize(set.size());
    }
}

void CmLinkedListAdd(benchmark::State& state)
{
    Keys keys(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        CmLinkedList list;
        fill(list, keys);
        benchmark::DoNotOptimize(list.getCount());
    }
}

void ListPushBack(benchmark::State& state)
{
    Keys keys(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        std::list<CmObject*> list;
        for (CmObject* key : keys.pointers)
            list.push_back(key);
        benchmark::DoNotOptimize(list.size());
    }
}

// --- search: kProbes lookups per iteration ---

template <class Container>
void findInContainer(benchmark::State& state, Container& container, const Keys& keys)
{
    for (auto _ : state)
        for (const auto& probe : keys.probes)
            benchmark::DoNotOptimize(container.find(probe.get()));
    state.SetItemsProcessed(state.iterations() * kProbes);
}

void CmArrayFind(benchmark::State& state)
{
    Keys keys(static_cast<int>(state.range(0)));
    CmArray array;
    fill(array, keys);
    findInContainer(state, array, keys);
}

void VectorFind(benchmark::State& state)
{
    Keys keys(static_cast<int>(state.range(0)));
    std::vector<CmObject*> vector(keys.pointers);
    for (auto _ : state)
        for (const auto& probe : keys.probes)
            benchmark::DoNotOptimize(std::find_if(vector.begin(), vector.end(), [&](const CmObject* element) {
                return element->isEqual(probe.get());
            }));
    state.SetItemsProcessed(state.iterations() * kProbes);
}

void CmOrderedArrayFind(benchmark::State& state)
{
    Keys keys(static_cast<int>(state.range(0)));
    CmOrderedArray array;
    fill(array, keys);
    findInContainer(state, array, keys);
}

void SortedVectorFind(benchmark::State& state)
{
    Keys keys(static_cast<int>(state.range(0)));
    std::vector<CmObject*> vector(keys.pointers);
    std::sort(vector.begin(), vector.end(), KeyLess{});
    for (auto _ : state)
        for (const auto& probe : keys.probes)
            benchmark::DoNotOptimize(std::lower_bound(vector.begin(), vector.end(), probe.get(), KeyLess{}));
    state.SetItemsProcessed(state.iterations() * kProbes);
}

void CmBTreeFind(benchmark::State& state)
{
    Keys keys(static_cast<int>(state.range(0)));
    CmBTree tree(static_cast<int32_t>(state.range(1)));
    fill(tree, keys);
    findInContainer(state, tree, keys);
}

void MultisetFind(benchmark::State& state)
{
    Keys keys(static_cast<int>(state.range(0)));
    std::multiset<CmObject*, KeyLess> set(keys.pointers.begin(), keys.pointers.end());
    for (auto _ : state)
        for (const auto& probe : keys.probes)
            benchmark::DoNotOptimize(set.find(probe.get()));
    state.SetItemsProcessed(state.iterations() * kProbes);
}

void CmLinkedListFind(benchmark::State& state)
{
    Keys keys(static_cast<int>(state.range(0)));
    CmLinkedList list;
    fill(list, keys);
    findInContainer(state, list, keys);
}

void ListFind(benchmark::State& state)
{
    Keys keys(static_cast<int>(state.range(0)));
    std::list<CmObject*> list(keys.pointers.begin(), keys.pointers.end());
    for (auto _ : state)
        for (const auto& probe : keys.probes)
            benchmark::DoNotOptimize(std::find_if(list.begin(), list.end(), [&](const CmObject* element) {
                return element->isEqual(probe.get());
            }));
    state.SetItemsProcessed(state.iterations() * kProbes);
}

} // namespace

BENCHMARK(CmArrayAdd)->Arg(100)->Arg(1000)->Arg(10000);
BENCHMARK(VectorPushBack)->Arg(100)->Arg(1000)->Arg(10000);
BENCHMARK(CmOrderedArrayAdd)->Arg(100)->Arg(1000)->Arg(10000);
BENCHMARK(SortedVectorInsert)->Arg(100)->Arg(1000)->Arg(10000);
BENCHMARK(CmBTreeAdd)->ArgsProduct({{100, 1000, 10000, 100000}, {3, 16}});
BENCHMARK(MultisetInsert)->Arg(100)->Arg(1000)->Arg(10000)->Arg(100000);
BENCHMARK(CmLinkedListAdd)->Arg(100)->Arg(1000)->Arg(10000);
BENCHMARK(ListPushBack)->Arg(100)->Arg(1000)->Arg(10000);

BENCHMARK(CmArrayFind)->Arg(100)->Arg(1000)->Arg(10000);
BENCHMARK(VectorFind)->Arg(100)->Arg(1000)->Arg(10000);
BENCHMARK(CmOrderedArrayFind)->Arg(100)->Arg(1000)->Arg(10000);
BENCHMARK(SortedVectorFind)->Arg(100)->Arg(1000)->Arg(10000);
BENCHMARK(CmBTreeFind)->ArgsProduct({{100, 1000, 10000, 100000}, {3, 16}});
BENCHMARK(MultisetFind)->Arg(100)->Arg(1000)->Arg(10000)->Arg(100000);
BENCHMARK(CmLinkedListFind)->Arg(100)->Arg(1000)->Arg(10000);
BENCHMARK(ListFind)->Arg(100)->Arg(1000)->Arg(10000);
