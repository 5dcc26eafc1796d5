// Splitting a path or a path pattern into its pieces between runs of '/'.
#pragma once

#include <string>
#include <vector>

// The non-empty pieces of the text between runs of '/', in order.
inline std::vector<std::string> fSplitAtSlashes(const char* text)
{
    std::vector<std::string> pieces;
    std::string piece;
    for (const char* c = text; *c; ++c) {
        if (*c == '/') {
            if (!piece.empty())
                pieces.push_back(piece);
            piece.clear();
        } else {
            piece += *c;
        }
    }
    if (!piece.empty())
        pieces.push_back(piece);
    return pieces;
}
