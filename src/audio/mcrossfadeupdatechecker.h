// MCrossFadeUpdateChecker: the roots whose tempo changed, for the crossfades of their audio events
// to be brought up to date on idle ticks.
#pragma once

#include <vector>

class MRoot;

// One global list, main thread. It does not retain the roots: a root leaves it when it dies.
class MCrossFadeUpdateChecker {
public:
    // Added once.
    static void addRoot(MRoot* root);
    static void removeRoot(MRoot* root);
    static bool contains(const MRoot* root);

private:
    static std::vector<MRoot*>& roots();
};
