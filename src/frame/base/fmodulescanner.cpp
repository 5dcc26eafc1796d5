// FModuleScanner: walking the module folder, the per-module cache sections and the module lists.
#include "frame/base/fmodulescanner.h"

#include <cstdio>
#include <string>
#include <vector>

#include "frame/base/cmtime.h"
#include "frame/base/fdefaultpool.h"
#include "frame/base/fdefaults.h"
#include "frame/base/fmodule.h"
#include "frame/base/utranslator.h"
#include "frame/storage/ffiletype.h"
#include "frame/storage/fnpath.h"
#include "frame/storage/fspecialfolders.h"
#include "platform/modules/module.h"
#include "frame/base/flog.h"
#include "frame/base/fref.h"

namespace {


// Seconds from 1 January 1901 to 1 January 1970.
constexpr int64_t kUnixEpochIn1901Seconds = 2177452800LL;

} // namespace

FModuleScanner::FModuleScanner(const char* folderName) : folderName_(folderName)
{
    modules_.ownership = CmOwnership::kOwns;
}

FModuleScanner::~FModuleScanner() = default;

const FFileType& FModuleScanner::getFileType() const
{
    static const FFileType type("Module", "shlb", platform::kModuleExtension, platform::kModuleExtension);
    return type;
}

bool FModuleScanner::isModuleFile(FPath* path) const
{
    if (!path)
        return false;
    if (path->isKindOf<FNPath>() && static_cast<FNPath*>(path)->isKind3())
        return true;
    CmCString extension;
    if (!path->getExtension(extension))
        return false;
    // Only the extension decides: file names here are case-sensitive, so is the extension.
    return std::string(extension.getText()) == getFileType().getExtension().getText();
}

FModuleBase* FModuleScanner::createModule(const FPath*)
{
    return nullptr;
}

bool FModuleScanner::registerFromCache(FDefaults*, FModuleBase*)
{
    return false;
}

bool FModuleScanner::registerAndCache(FDefaults*, FModuleBase*)
{
    return true;
}

CmCString FModuleScanner::getModuleFolder() const
{
    CmCString folder = getSpecialFolder(FNPath::kProgramFolder);
    if (folder.isEmpty())
        return folder;
    folder.append(folderName_);
    platform::createModuleFolder(folder.getText());
    folder.append("/");
    return folder;
}

int32_t FModuleScanner::scanAll()
{
    const CmCString folder = getModuleFolder();
    if (folder.isEmpty())
        return 0;
    FRef<FNPath> path = FRef<FNPath>::adopt(new FNPath(folder.getText(), FPath::kFolder));
    return scanFolder(path.get());
}

int32_t FModuleScanner::scanFolder(const FPath* folder)
{
    if (!folder)
        return 0;
    const CmCString text = folder->fullPath();
    std::vector<std::string> files;
    if (!platform::listModuleFiles(text.getText(), getFileType().getExtension().getText(), files))
        return 0;
    int32_t added = 0;
    for (const std::string& file : files)
        if (addModuleFile(file.c_str()))
            ++added;
    return added;
}

bool FModuleScanner::scanFile(const FPath* path)
{
    if (!path)
        return false;
    return addModuleFile(path->fullPath().getText());
}

bool FModuleScanner::addModuleFile(const char* fullPath)
{
    FRef<FNPath> path = FRef<FNPath>::adopt(new FNPath(fullPath, FPath::kFile));
    if (!isModuleFile(path.get()))
        return false;
    std::string reason;
    if (!platform::isTrustedModulePath(fullPath, &reason)) {
        lastRefusal_.assign(("Module refused, " + reason).c_str());
        fLog(FLog::kModules, "%s", lastRefusal_.getText());
        return false;
    }
    FRef<FModuleBase> module = FRef<FModuleBase>::adopt(createModule(path.get()));
    if (!module || modules_.contains(module.get()))
        return false;
    // useCache and refreshCache append the module to the list with a reference of its own.
    return useCache(module.get()) || refreshCache(module.get());
}

CmCString FModuleScanner::getSectionName(const FPath* modulePath) const
{
    CmCString name;
    CmCString folder;
    if (modulePath) {
        modulePath->getNameWithoutExtension(name);
        modulePath->getFolder(folder);
    }
    // The scanned folder without its closing '/': a module folder inside it begins with this and '/'.
    CmCString base = getModuleFolder();
    if (base.getLength() > 1)
        base.remove(base.getLength() - 1);
    CmCString section(folderName_);
    if (!base.isEmpty() && folder.getLength() > base.getLength() &&
        folder.compareN(base, base.getLength()) == 0 && folder.getText()[base.getLength()] == '/') {
        CmCString inner = folder.substring(base.getLength());
        inner.replaceChar('/', '\\');
        section.append(inner);
    } else {
        section.append("\\");
    }
    section.append(name);
    return section;
}

FDefaults* FModuleScanner::getSection(const FModuleBase* module) const
{
    FDefaultPool* pool = FDefaultPool::get();
    if (!pool || !module)
        return nullptr;
    const CmCString name = getSectionName(module->getPath());
    return pool->getSection(name.getText(), kCacheVersion, true);
}

uint32_t FModuleScanner::getFileTime(const FModuleBase* module)
{
    if (!module || !module->getPath())
        return 0;
    int64_t seconds = 0;
    if (!platform::getModificationTime(module->getPath()->fullPath().getText(), &seconds))
        return 0;
    const int64_t since1901 = seconds + kUnixEpochIn1901Seconds;
    if (since1901 < 0 || since1901 > 0xFFFFFFFFLL)
        return 0;
    return CmTime(static_cast<uint32_t>(since1901)).localTime().getSeconds();
}

bool FModuleScanner::useCache(FModuleBase* module)
{
    FDefaults* section = getSection(module);
    if (!section)
        return false;
    int32_t stored = 0;
    section->findInt("LastModified", &stored);
    const uint32_t fileTime = getFileTime(module);
    // The stored value is the same 32-bit seconds count, kept in a signed setting.
    if (stored != 0 && fileTime != 0 && static_cast<uint32_t>(stored) >= fileTime &&
        registerFromCache(section, module)) {
        module->retain();
        modules_.append(module);
        return true;
    }
    FDefaultPool::get()->removeSection(section->getName().getText(), section);
    return false;
}

bool FModuleScanner::refreshCache(FModuleBase* module)
{
    FDefaults* section = getSection(module);
    if (!section)
        return false;
    if (!registerAndCache(section, module))
        return false;
    section->setInt("LastModified", static_cast<int32_t>(getFileTime(module)));
    module->retain();
    modules_.append(module);
    return true;
}

FModuleBase* FModuleScanner::getModule(int32_t index) const
{
    return static_cast<FModuleBase*>(modules_.at(index));
}

int32_t FModuleScanner::indexOfModule(const char* name) const
{
    if (!name)
        return -1;
    const int32_t count = countModules();
    CmCString moduleName;
    for (int32_t i = 0; i < count; ++i) {
        getModule(i)->getName(moduleName);
        if (moduleName.compare(name) == 0)
            return i;
    }
    return -1;
}

FModuleBase* FModuleScanner::findModule(const char* name) const
{
    const int32_t index = indexOfModule(name);
    return index < 0 ? nullptr : getModule(index);
}

FModuleBase* FModuleScanner::detachModule(int32_t index)
{
    FModuleBase* module = getModule(index);
    if (!module)
        return nullptr;
    module->retain();
    modules_.removeAt(index);
    return module;
}
