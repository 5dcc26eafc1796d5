// The host application, settings and language objects, and the registration of the host classes.
#include "frame/base/fhostinterfaces.h"

#include <cstring>

#include "frame/base/fdefaultpool.h"
#include "frame/base/fhostclasses.h"
#include "frame/base/fhostenvironment.h"
#include "frame/base/finitializer.h"
#include "frame/base/fref.h"
#include "frame/base/utranslator.h"
#include "frame/storage/fhostattributes.h"
#include "frame/storage/fhostfiles.h"
#include "frame/storage/fhostvalues.h"
#include "frame/storage/fhostxml.h"
#include "frame/storage/fnpath.h"
#include "frame/storage/fplugfilesystem.h"

namespace {

const char* orEmpty(const char* text)
{
    return text ? text : "";
}

// Built at static initialisation so that a plug-in never sees it half made.
FHostApplication& hostApplication = FHostApplication::get();

} // namespace

// ---- FHostApplication

FHostApplication& FHostApplication::get()
{
    static FHostApplication application;
    return application;
}

int32_t FHostApplication::queryInterface(const uint8_t* iid, void** object)
{
    if (!object)
        return cmresult::kInvalidArgument;
    if (cmSameIID(iid, kCmUnknownIID) || cmSameIID(iid, kCmHostApplicationIID) ||
        cmSameIID(iid, kCmHostApplicationIID2)) {
        *object = asApplication();
        return cmresult::kOk;
    }
    if (cmSameIID(iid, kCmHostServicesIID)) {
        *object = asServices();
        return cmresult::kOk;
    }
    *object = nullptr;
    return cmresult::kNoInterface;
}

const char* FHostApplication::getApplicationName()
{
    return orEmpty(FHostEnvironment::get().getApplicationName());
}

const char* FHostApplication::getApplicationVersion()
{
    return orEmpty(FHostEnvironment::get().getApplicationVersion());
}

const char* FHostApplication::getApplicationBuild()
{
    return orEmpty(FHostEnvironment::get().getApplicationBuild());
}

int32_t FHostApplication::getProgramFolder(char** cell)
{
    if (cell && *cell)
        FHostEnvironment::get().getProgramFolder(*cell, kCmTextBufferSize);
    return cmresult::kOk;
}

int32_t FHostApplication::getFrameWindow(uintptr_t* window)
{
    if (window)
        *window = FHostEnvironment::get().getFrameWindow();
    return cmresult::kOk;
}

int32_t FHostApplication::getLanguage(char* buffer)
{
    return copyLanguage(buffer);
}

int32_t FHostApplication::translate(const char* key, char* buffer, int32_t size)
{
    return copyTranslation(key, buffer, size);
}

int32_t FHostApplication::executeCommand(const char* category, const char* name, bool execute)
{
    FHostEnvironment& environment = FHostEnvironment::get();
    if (!execute)
        return environment.isCommandEnabled(category, name) ? cmresult::kOk : cmresult::kFalse;
    switch (environment.executeCommand(category, name)) {
    case 1:
        return cmresult::kOk;
    case -1:
        return cmresult::kFail;
    default:
        return cmresult::kFalse;
    }
}

int32_t FHostApplication::openDocument(const char* path)
{
    if (!path || !*path)
        return cmresult::kFalse;
    FRef<FNPath> document = FRef<FNPath>::adopt(new FNPath(path, FPath::kFile));
    return FHostEnvironment::get().openDocument(document.get()) ? cmresult::kOk : cmresult::kFalse;
}

int32_t FHostApplication::runDialog(const char* viewName, const char* skinDescription, IUnknown* controller,
                                    const char* helpTopic)
{
    return FHostEnvironment::get().runDialog(viewName, skinDescription, controller, helpTopic) ? cmresult::kOk
                                                                                               : cmresult::kFalse;
}

CmValueInterface* FHostApplication::createValue()
{
    return (new FHostValue)->asValue();
}

CmHostSettingsInterface* FHostApplication::getSettings()
{
    static FHostSettings settings;
    return &settings;
}

int32_t FHostApplication::createInstance(const uint8_t* classID, void** object)
{
    if (!object)
        return cmresult::kInvalidArgument;
    *object = FHostClassEntry::createInstance(classID);
    return *object ? cmresult::kOk : cmresult::kFalse;
}

int32_t FHostApplication::copyLanguage(char* buffer)
{
    if (buffer) {
        // The code is two letters; the copy is bounded all the same.
        std::strncpy(buffer, ::getLanguage(), kCmTextBufferSize - 1);
        buffer[kCmTextBufferSize - 1] = 0;
    }
    return cmresult::kOk;
}

int32_t FHostApplication::copyTranslation(const char* key, char* buffer, int32_t size)
{
    if (!key || !buffer || size <= 0)
        return cmresult::kInvalidArgument;
    UTranslatableString text(key);
    const char* translation = text.getText();
    const size_t length = std::strlen(translation);
    // A translation that does not fit gives the empty text, never a cut one.
    if (length < static_cast<size_t>(size))
        std::memcpy(buffer, translation, length + 1);
    else
        buffer[0] = 0;
    return cmresult::kOk;
}

// ---- FHostSettings

bool FHostSettings::setInt(const char* section, const char* key, int32_t value)
{
    FDefaultPool* pool = FDefaultPool::get();
    return pool && key && pool->setInt(section, key, value);
}

bool FHostSettings::findInt(const char* section, const char* key, int32_t* value)
{
    FDefaultPool* pool = FDefaultPool::get();
    return pool && key && value && pool->findInt(section, key, value);
}

bool FHostSettings::setDouble(const char* section, const char* key, double value)
{
    FDefaultPool* pool = FDefaultPool::get();
    return pool && key && pool->setDouble(section, key, value);
}

bool FHostSettings::findDouble(const char* section, const char* key, double* value)
{
    FDefaultPool* pool = FDefaultPool::get();
    return pool && key && value && pool->findDouble(section, key, value);
}

bool FHostSettings::setString(const char* section, const char* key, const char* text)
{
    FDefaultPool* pool = FDefaultPool::get();
    return pool && key && pool->setString(section, key, text);
}

const char* FHostSettings::getString(const char* section, const char* key)
{
    FDefaultPool* pool = FDefaultPool::get();
    return pool && key ? pool->getString(section, key) : nullptr;
}

// ---- FHostLanguage

FHostLanguage& FHostLanguage::get()
{
    static FHostLanguage language;
    return language;
}

int32_t FHostLanguage::addStringTable(const char* text, int32_t length, int32_t* result)
{
    if (result)
        *result = 0;
    if (!text || length <= 0)
        return cmresult::kFalse;
    return FHostEnvironment::get().addStringTable(text, length) ? cmresult::kOk : cmresult::kFalse;
}

int32_t FHostLanguage::reserved(intptr_t)
{
    return cmresult::kOk;
}

int32_t FHostLanguage::getLanguage(char* buffer)
{
    return FHostApplication::copyLanguage(buffer);
}

int32_t FHostLanguage::translate(const char* key, char* buffer, int32_t size)
{
    return FHostApplication::copyTranslation(key, buffer, size);
}

// ---- Registration

namespace {

IUnknown* languageObject()
{
    return &FHostLanguage::get();
}

IUnknown* makeAttributes()
{
    return (new FHostAttributes)->asInterface();
}

IUnknown* makeXmlParser()
{
    return (new FHostXmlParser)->asInterface();
}

IUnknown* makeXmlWriter()
{
    return (new FHostXmlWriter)->asInterface();
}

IUnknown* makePath()
{
    return (new FHostPath)->asInterface();
}

IUnknown* fileSystemObject()
{
    return &FPlugFileSystem::get();
}

FHostLanguage& hostLanguage = FHostLanguage::get();
const FInitializer fHostClassesInitializer(&registerFHostClasses, "FHostClasses");

} // namespace

void linkFHostClasses() {}

bool registerFHostClasses()
{
    FHostClassEntry::registerClass(kCmAttributesIID.data(), &makeAttributes);
    FHostClassEntry::registerClass(kCmPathIID.data(), &makePath);
    FHostClassEntry::registerClass(kCmXmlParserIID.data(), &makeXmlParser);
    FHostClassEntry::registerClass(kCmXmlWriterIID.data(), &makeXmlWriter);
    FHostClassEntry::registerProvider(&FPlugFileSystem::provideStream);
    FHostClassEntry::registerProvider(&FPlugFileSystem::providePath);
    FHostClassEntry::registerClass(kCmFileSystemIID.data(), &fileSystemObject);
    FHostClassEntry::registerProvider(&FPlugFileSystem::provideFileSystem);
    FHostClassEntry::registerClass(kCmLanguageIID.data(), &languageObject);
    return true;
}
