// The common start of every fuzz target: a private OXBEAM_HOME, and --make-seeds=<folder>, which
// writes the target's seed corpus with our writers and ends the program.
#include "fuzzsupport.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "frame/base/fclass.h"
#include "frame/base/fclassregistry.h"
#include "frame/base/uskindelegate.h"
#include "frame/gui/core/uresourcefiles.h"
#include "frame/gui/core/uscheme.h"
#include "frame/gui/core/uview.h"
#include "frame/gui/skins/uidescription.h"
#include "frame/gui/skins/uielement.h"
#include "frame/gui/skins/uiviewtemplate.h"
#include "frame/gui/skins/uiwizard.h"
#include "frame/storage/fmemorystream.h"

namespace fuzz {
namespace {

std::string gHome;
std::string gSeedFolder;

void removeHome()
{
    std::error_code ignored;
    if (!gHome.empty())
        std::filesystem::remove_all(gHome, ignored);
}

} // namespace

const std::string& home() { return gHome; }

void addSeed(const std::string& name, const void* data, size_t size)
{
    std::ofstream out(gSeedFolder + "/" + name, std::ios::binary | std::ios::trunc);
    out.write(static_cast<const char*>(data), static_cast<std::streamsize>(size));
    if (!out) {
        std::fprintf(stderr, "cannot write seed %s\n", name.c_str());
        std::exit(1);
    }
}

void addSeed(const std::string& name, const std::string& bytes) { addSeed(name, bytes.data(), bytes.size()); }

void addSeed(const std::string& name, const FMemoryStream& stream)
{
    addSeed(name, stream.getBuffer(), static_cast<size_t>(stream.getSize()));
}

std::string writeFile(const std::string& relative, const uint8_t* data, size_t size)
{
    const std::filesystem::path path = std::filesystem::path(gHome) / relative;
    std::error_code ignored;
    std::filesystem::create_directories(path.parent_path(), ignored);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    return path.string();
}

namespace {

// Binds no values: controls that need one are left out, the rest are built.
class NoValues : public USkinDelegate {
public:
    UValue* getValue(const char*) override { return nullptr; }
};

// The names of the groups below an element.
void collectGroups(const UIElement* element, std::vector<std::string>& names)
{
    for (const UIElement* child : element->getChildren()) {
        if (child->getType() == UIElement::kGroup && *child->getName())
            names.emplace_back(child->getName());
        collectGroups(child, names);
    }
}

void layOut(UView* view)
{
    for (const URect& size : {URect(0, 0, 1, 1), URect(0, 0, 1920, 1080), URect(-50, -50, 0, 0)})
        view->setSize(size, true);
    view->release();
}

} // namespace

std::string programSkinText()
{
    UIWizard* wizard = UIWizard::getInstance();
    const std::string path = findResourceFile("skin/skin.xml");
    if (path.empty() || !wizard->loadDescription(path.c_str())) {
        std::fprintf(stderr, "cannot read the program's skin: %s\n", wizard->getErrorText().c_str());
        std::exit(1);
    }
    std::string text = wizard->getDescription()->writeXml();
    wizard->setDescription(nullptr);
    UScheme::getDefaultScheme()->resetToSystem();
    return text;
}

void buildSkinViews(UIDescription* description)
{
    UIWizard* wizard = UIWizard::getInstance();
    wizard->setDescription(description);
    NoValues delegate;
    std::vector<std::string> templates, groups;
    if (const UIElement* section = description->getSection(UIElement::kTemplates))
        for (const UIElement* child : section->getChildren())
            if (child->getType() == UIElement::kTemplate && *child->getName())
                templates.emplace_back(child->getName());
    collectGroups(description->getSection(UIElement::kTemplates), groups);
    for (const std::string& name : templates)
        if (UView* view = wizard->createView(name.c_str(), &delegate, nullptr))
            layOut(view);
    for (const std::string& name : groups)
        if (UView* view = wizard->createGroupView(name.c_str(), &delegate))
            layOut(view);
    wizard->setDescription(nullptr);
    UScheme::getDefaultScheme()->resetToSystem();
}

std::vector<const FClass*> creatableClasses()
{
    std::vector<const FClass*> classes;
    CmAutoPtr<CmIterator> walk(FClassRegistry::get()->createIterator("CmObject"));
    while (!walk->isDone()) {
        const auto* type = static_cast<const FClass*>(walk->next());
        if (CmObject* probe = type->createObject()) {
            probe->release();
            classes.push_back(type);
        }
    }
    return classes;
}

const char* StandIn::getClassName() const { return type_.getName(); }

} // namespace fuzz

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    std::string pattern = (std::filesystem::temp_directory_path() / "oxbeam-fuzz-XXXXXX").string();
    if (const char* made = ::mkdtemp(pattern.data())) {
        fuzz::gHome = made;
        ::setenv("OXBEAM_HOME", made, 1);
        std::atexit(fuzz::removeHome);
    }
    // libFuzzer ignores arguments that begin with "--", which leaves this one to us.
    constexpr const char* kSeedsFlag = "--make-seeds=";
    for (int i = 1; i < *argc; ++i) {
        if (std::strncmp((*argv)[i], kSeedsFlag, std::strlen(kSeedsFlag)) != 0)
            continue;
        fuzz::gSeedFolder = (*argv)[i] + std::strlen(kSeedsFlag);
        std::error_code ignored;
        std::filesystem::create_directories(fuzz::gSeedFolder, ignored);
        fuzz::makeSeeds();
        std::exit(0);
    }
    return 0;
}

// Fontconfig reaches parts of its loaded configuration only through offsets, which the leak check
// between inputs cannot follow; the program releases them at its end. Leaks of ours stay reported.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }
