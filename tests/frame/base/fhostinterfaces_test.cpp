// The host application, services, settings and language objects as a plug-in sees them: reached
// through the services interface it is given, called only through the interfaces.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "frame/base/fhostclasses.h"
#include "frame/base/fhostenvironment.h"
#include "frame/base/fhostinterfaces.h"
#include "frame/base/utranslator.h"
#include "frame/storage/fnpath.h"
#include "frame/storage/fspecialfolders.h"
#include "settingstestsupport.h"

namespace {

// An application as the shell will offer it.
struct TestEnvironment : FHostEnvironment {
    const char* getApplicationName() override { return "Oxbeam ZQ"; }
    const char* getApplicationVersion() override { return "1.0"; }
    void getProgramFolder(char* buffer, int32_t size) override
    {
        const std::string text = folder;
        if (static_cast<int32_t>(text.size()) < size)
            std::memcpy(buffer, text.c_str(), text.size() + 1);
        else
            buffer[0] = 0;
    }
    uintptr_t getFrameWindow() override { return frame; }
    int32_t executeCommand(const char*, const char* name) override
    {
        lastCommand = name ? name : "";
        return commandResult;
    }
    bool isCommandEnabled(const char*, const char* name) override { return std::strcmp(name, "Enabled") == 0; }
    bool openDocument(FNPath* path) override
    {
        lastDocument = path->nativePath().getText();
        return true;
    }
    bool addStringTable(const char* text, int32_t length) override
    {
        table.assign(text, static_cast<size_t>(length));
        return table.find("<") != std::string::npos;
    }

    std::string folder = "/opt/oxbeam/";
    uintptr_t frame = 0;
    int32_t commandResult = 0;
    std::string lastCommand, lastDocument, table;
};

class FHostInterfacesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        FHostEnvironment::set(&environment);
        services = FHostApplication::get().asServices();
        void* object = nullptr;
        ASSERT_EQ(services->queryInterface(kCmHostApplicationIID.data(), &object), cmresult::kOk);
        application = static_cast<CmHostApplicationInterface*>(object);
    }
    void TearDown() override { FHostEnvironment::set(nullptr); }

    TestEnvironment environment;
    CmHostServicesInterface* services = nullptr;
    CmHostApplicationInterface* application = nullptr;
};

} // namespace

TEST_F(FHostInterfacesTest, ApplicationAndServicesAreTwoInterfacesOfOneStaticObject)
{
    void* viaServices = nullptr;
    void* viaSecondId = nullptr;
    void* viaBase = nullptr;
    EXPECT_EQ(application->queryInterface(kCmHostServicesIID.data(), &viaServices), cmresult::kOk);
    EXPECT_EQ(application->queryInterface(kCmHostApplicationIID2.data(), &viaSecondId), cmresult::kOk);
    EXPECT_EQ(application->queryInterface(kCmUnknownIID.data(), &viaBase), cmresult::kOk);
    EXPECT_EQ(viaServices, static_cast<void*>(services));
    EXPECT_NE(viaServices, static_cast<void*>(application));
    EXPECT_EQ(viaSecondId, static_cast<void*>(application));
    EXPECT_EQ(viaBase, static_cast<void*>(application));
    EXPECT_EQ(application->release(), 1u);
    EXPECT_EQ(services->release(), 1u);
    EXPECT_EQ(services->addRef(), 1u);

    void* none = &viaBase;
    EXPECT_EQ(application->queryInterface(kCmPathIID.data(), &none), cmresult::kNoInterface);
    EXPECT_EQ(none, nullptr);
    EXPECT_EQ(application->queryInterface(kCmPathIID.data(), nullptr), cmresult::kInvalidArgument);
}

TEST_F(FHostInterfacesTest, ApplicationTextsFolderAndFrame)
{
    EXPECT_STREQ(application->getApplicationName(), "Oxbeam ZQ");
    EXPECT_STREQ(application->getApplicationVersion(), "1.0");
    EXPECT_STREQ(application->getApplicationBuild(), ""); // none given

    char buffer[kCmTextBufferSize] = "x";
    char* cell = buffer;
    EXPECT_EQ(application->getProgramFolder(&cell), cmresult::kOk);
    EXPECT_STREQ(buffer, "/opt/oxbeam/");
    environment.folder = "/" + std::string(300, 'a') + "/";
    application->getProgramFolder(&cell);
    EXPECT_STREQ(buffer, "");
    EXPECT_EQ(application->getProgramFolder(nullptr), cmresult::kOk);

    uintptr_t frame = 99;
    EXPECT_EQ(application->getFrameWindow(&frame), cmresult::kOk);
    EXPECT_EQ(frame, 0u); // without a frame
    environment.frame = 0x4200001;
    application->getFrameWindow(&frame);
    EXPECT_EQ(frame, 0x4200001u);
    EXPECT_EQ(application->getFrameWindow(nullptr), cmresult::kOk);
}

TEST_F(FHostInterfacesTest, BuiltInEnvironmentGivesTheProgramFolder)
{
    FHostEnvironment::set(nullptr);
    char buffer[kCmTextBufferSize] = "x";
    char* cell = buffer;
    application->getProgramFolder(&cell);
    EXPECT_EQ(std::string(buffer), getSpecialFolder(FNPath::kProgramFolder).getText());
    EXPECT_NE(buffer[0], 0);
    EXPECT_STREQ(application->getApplicationName(), "");
}

TEST_F(FHostInterfacesTest, CommandResultsAreMapped)
{
    struct Case {
        int32_t commandResult;
        int32_t expected;
    } cases[] = {{1, cmresult::kOk}, {-1, cmresult::kFail}, {0, cmresult::kFalse}, {7, cmresult::kFalse}};
    for (const Case& c : cases) {
        environment.commandResult = c.commandResult;
        EXPECT_EQ(application->executeCommand("File", "Save", true), c.expected) << c.commandResult;
    }
    EXPECT_EQ(environment.lastCommand, "Save");
    EXPECT_EQ(application->executeCommand("Edit", "Enabled", false), cmresult::kOk);
    EXPECT_EQ(application->executeCommand("Edit", "Disabled", false), cmresult::kFalse);
}

TEST_F(FHostInterfacesTest, OpenDocumentHandsANativePath)
{
    EXPECT_EQ(application->openDocument("/home/user/Song.zq"), cmresult::kOk);
    EXPECT_EQ(environment.lastDocument, "/home/user/Song.zq");
    EXPECT_EQ(application->openDocument(nullptr), cmresult::kFalse);
    FHostEnvironment::set(nullptr);
    EXPECT_EQ(application->openDocument("/home/user/Song.zq"), cmresult::kFalse);
}

TEST_F(FHostInterfacesTest, LanguageAndTranslationThroughBothObjects)
{
    UTranslator::get().addTranslation("Host Test Key", "Gastschl\xC3\xBCssel");
    IUnknown* unknown = FHostClassEntry::createInstance(kCmLanguageIID.data());
    if (!unknown) {
        registerFHostClasses();
        unknown = FHostClassEntry::createInstance(kCmLanguageIID.data());
    }
    ASSERT_NE(unknown, nullptr);
    void* object = nullptr;
    ASSERT_EQ(unknown->queryInterface(kCmLanguageIID.data(), &object), cmresult::kOk);
    auto* language = static_cast<CmLanguageInterface*>(object);
    EXPECT_EQ(language->release(), 1u);

    const std::string translation = "Gastschl\xC3\xBCssel";
    // The language object and the application answer alike.
    using Translate = int32_t (*)(CmHostApplicationInterface*, CmLanguageInterface*, const char*, char*, int32_t);
    const Translate both[] = {
        [](CmHostApplicationInterface*, CmLanguageInterface* l, const char* k, char* b, int32_t s) { return l->translate(k, b, s); },
        [](CmHostApplicationInterface* a, CmLanguageInterface*, const char* k, char* b, int32_t s) { return a->translate(k, b, s); },
    };
    char buffer[64];
    for (Translate translate : both) {
        EXPECT_EQ(translate(application, language, "Host Test Key", buffer, sizeof buffer), cmresult::kOk);
        EXPECT_EQ(buffer, translation);
        // Exactly the translation's length leaves no room for the terminator: empty, not cut.
        std::strcpy(buffer, "old");
        EXPECT_EQ(translate(application, language, "Host Test Key", buffer, static_cast<int32_t>(translation.size())),
                  cmresult::kOk);
        EXPECT_STREQ(buffer, "");
        EXPECT_EQ(translate(application, language, "Untranslated", buffer, sizeof buffer), cmresult::kOk);
        EXPECT_STREQ(buffer, "Untranslated");
        EXPECT_EQ(translate(application, language, nullptr, buffer, sizeof buffer), cmresult::kInvalidArgument);
        EXPECT_EQ(translate(application, language, "Host Test Key", nullptr, sizeof buffer), cmresult::kInvalidArgument);
        EXPECT_EQ(translate(application, language, "Host Test Key", buffer, 0), cmresult::kInvalidArgument);
    }

    char code[kCmTextBufferSize] = "";
    EXPECT_EQ(language->getLanguage(code), cmresult::kOk);
    EXPECT_STREQ(code, getLanguage());
    EXPECT_EQ(application->getLanguage(nullptr), cmresult::kOk);

    int32_t result = -5;
    const char table[] = "<StringTable/>";
    EXPECT_EQ(language->addStringTable(table, sizeof table - 1, &result), cmresult::kOk);
    EXPECT_EQ(result, 0);
    EXPECT_EQ(environment.table, "<StringTable/>");
    EXPECT_EQ(language->addStringTable("plain", 5, nullptr), cmresult::kFalse);
    EXPECT_EQ(language->addStringTable(nullptr, 5, &result), cmresult::kFalse);
    EXPECT_EQ(language->reserved(0), cmresult::kOk);
}

TEST_F(FHostInterfacesTest, SettingsForwardToTheStore)
{
    FDefaultPool pool;
    settingstest::startRun(pool);
    FDefaultPool::setGlobal(&pool);
    CmHostSettingsInterface* settings = services->getSettings();
    ASSERT_EQ(settings, services->getSettings());
    void* object = nullptr;
    EXPECT_EQ(settings->queryInterface(kCmHostSettingsIID.data(), &object), cmresult::kOk);
    EXPECT_EQ(object, static_cast<void*>(settings));

    int32_t number = -1;
    double real = -1;
    EXPECT_FALSE(settings->findInt("Plug", "Count", &number));
    EXPECT_EQ(number, -1);
    EXPECT_TRUE(settings->setInt("Plug", "Count", 12));
    EXPECT_TRUE(settings->findInt("Plug", "Count", &number));
    EXPECT_EQ(number, 12);
    EXPECT_TRUE(settings->setDouble("Plug", "Gain", 0.25));
    EXPECT_TRUE(settings->findDouble("Plug", "Gain", &real));
    EXPECT_EQ(real, 0.25);
    EXPECT_TRUE(settings->setString("Plug", "Name", "Chorus"));
    EXPECT_STREQ(settings->getString("Plug", "Name"), "Chorus");
    EXPECT_EQ(settings->getString("Plug", "Missing"), nullptr);
    EXPECT_FALSE(settings->findInt("Plug", nullptr, &number));
    EXPECT_FALSE(settings->findInt("Plug", "Count", nullptr));
    EXPECT_EQ(pool.getString("Plug", "Name"), std::string("Chorus"));
    FDefaultPool::setGlobal(nullptr);
}

TEST_F(FHostInterfacesTest, CreateInstanceByClassId)
{
    if (!FHostClassEntry::createInstance(kCmLanguageIID.data()))
        registerFHostClasses();
    void* object = &object;
    EXPECT_EQ(services->createInstance(kCmAttributesIID.data(), &object), cmresult::kOk);
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(static_cast<IUnknown*>(object)->release(), 0u);
    object = &object;
    EXPECT_EQ(services->createInstance(kCmReservedIID4.data(), &object), cmresult::kFalse);
    EXPECT_EQ(object, nullptr);
    EXPECT_EQ(services->createInstance(nullptr, &object), cmresult::kFalse);
    EXPECT_EQ(services->createInstance(kCmAttributesIID.data(), nullptr), cmresult::kInvalidArgument);
}

TEST_F(FHostInterfacesTest, DialogsAreRefusedWithoutTheDialogLayer)
{
    FHostEnvironment::set(nullptr);
    EXPECT_EQ(services->runDialog("Page", "<skin/>", nullptr, nullptr), cmresult::kFalse);
}
