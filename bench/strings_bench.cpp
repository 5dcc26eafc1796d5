// Appending to CmCString (exact-size blocks, no spare capacity) against std::string, for short and
// long texts built from short and long pieces.
#include <benchmark/benchmark.h>

#include <string>

#include "frame/base/cmcstring.h"

namespace {

const char kShortPiece[] = "abc";
const char kLongPiece[] = "a longer piece of text, some sixty-four bytes in all, to append.";

// Arguments: number of appends, long pieces (1) or short ones (0).
void BM_AppendCmCString(benchmark::State& state)
{
    const char* piece = state.range(1) ? kLongPiece : kShortPiece;
    for (auto _ : state) {
        CmCString text;
        for (int64_t i = 0; i < state.range(0); ++i)
            text.append(piece);
        benchmark::DoNotOptimize(text.getBuffer());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_AppendStdString(benchmark::State& state)
{
    const char* piece = state.range(1) ? kLongPiece : kShortPiece;
    for (auto _ : state) {
        std::string text;
        for (int64_t i = 0; i < state.range(0); ++i)
            text.append(piece);
        benchmark::DoNotOptimize(text.data());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void appendArguments(benchmark::internal::Benchmark* bench)
{
    for (int64_t appends : {4, 64, 1024})
        for (int64_t longPieces : {0, 1})
            bench->Args({appends, longPieces});
}

} // namespace

BENCHMARK(BM_AppendCmCString)->Apply(appendArguments);
BENCHMARK(BM_AppendStdString)->Apply(appendArguments);
