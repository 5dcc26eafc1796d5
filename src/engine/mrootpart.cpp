// The registry of root part makers.
#include "engine/mrootpart.h"

#include <map>
#include <string>

#include "frame/base/fclass.h"

OX_REGISTER_CLASS(MRootPart, 0)

namespace {
// Filled at static initialisation, read afterwards on the main thread.
std::map<std::string, MRootPart::Maker>& makers()
{
    static std::map<std::string, MRootPart::Maker> registry;
    return registry;
}
} // namespace

void MRootPart::registerMaker(const char* name, Maker maker)
{
    if (name && maker)
        makers()[name] = maker;
}

MRootPart* MRootPart::make(const char* name, MRoot* root)
{
    if (!name)
        return nullptr;
    const auto found = makers().find(name);
    return found == makers().end() ? nullptr : found->second(root);
}
