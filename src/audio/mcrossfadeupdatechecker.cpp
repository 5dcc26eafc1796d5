// The global list of roots waiting for their crossfades to be checked.
#include "audio/mcrossfadeupdatechecker.h"

#include <algorithm>

std::vector<MRoot*>& MCrossFadeUpdateChecker::roots()
{
    static std::vector<MRoot*> list;
    return list;
}

void MCrossFadeUpdateChecker::addRoot(MRoot* root)
{
    if (root && !contains(root))
        roots().push_back(root);
}

void MCrossFadeUpdateChecker::removeRoot(MRoot* root)
{
    auto& list = roots();
    list.erase(std::remove(list.begin(), list.end(), root), list.end());
}

bool MCrossFadeUpdateChecker::contains(const MRoot* root)
{
    const auto& list = roots();
    return std::find(list.begin(), list.end(), root) != list.end();
}
