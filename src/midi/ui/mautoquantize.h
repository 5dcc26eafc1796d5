// The quantize panel's "Auto Quantize": a new quantize of the same parts takes the place of the last
// one in the undo history instead of stacking another step on it.
#pragma once

#include <cstdint>

class GAction;
class MEditCandidateList;
class MMacroCommand;
class MRoot;

namespace mautoquantize {
// The earlier quantize that was undone to make room; both borrowed from the history.
struct Replaced {
    GAction* action = nullptr;
    MMacroCommand* macro = nullptr;
};
// Undoes the last quantize when it touched exactly the candidates' parts (in an editor, only
// events now to be quantized), so that the new one starts from the restored notes.
Replaced undoPrevious(MRoot* root, MEditCandidateList& candidates, bool editorCase, bool selectedOnly);
// Nothing new was gathered: the earlier quantize is done again and keeps its step.
void restore(const Replaced& replaced);
// The new quantize is about to be committed: the earlier step leaves the history.
void forget(MRoot* root, const Replaced& replaced);
} // namespace mautoquantize
