// DropData: what another program dropped on one of our windows: file addresses and/or text.
#pragma once

#include <string>
#include <vector>

namespace platform {

struct DropData {
    std::vector<std::string> uris; // as the source wrote them ("file:" addresses, not yet checked)
    std::string text;
    bool hasText = false;
};

} // namespace platform
