// A real plug-in module reaching the host only through the interfaces offered to plug-ins.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "frame/base/fdefaultpool.h"
#include "frame/base/fhostclasses.h"
#include "frame/base/fhostinterfaces.h"
#include "frame/base/utranslator.h"
#include "frame/gui/core/uhostclasses.h"
#include "platform/modules/module.h"
#include "settingstestsupport.h"

TEST(FHostPlugin, APlugInUsesTheHostThroughItsInterfaces)
{
    if (!FHostClassEntry::createInstance(kCmLanguageIID.data()))
        registerFHostClasses();
    if (!FHostClassEntry::createInstance(kCmAlertIID.data()))
        registerUHostClasses();
    UTranslator::get().addTranslation("Client Key", "Client Translation");
    FDefaultPool pool;
    settingstest::startRun(pool);
    FDefaultPool::setGlobal(&pool);
    const std::string folder = std::string(std::getenv("OXBEAM_HOME")) + "/hostclient";
    std::filesystem::create_directories(folder);

    std::string error;
    void* module = platform::openModule(OXBEAM_HOSTCLIENT, &error);
    ASSERT_NE(module, nullptr) << error;
    using Run = int32_t (*)(CmHostServicesInterface*, const char*, char*, int32_t);
    auto run = reinterpret_cast<Run>(platform::findModuleSymbol(module, "oxHostClientRun"));
    ASSERT_NE(run, nullptr);
    char report[128] = "";
    EXPECT_EQ(run(FHostApplication::get().asServices(), folder.c_str(), report, sizeof report), 0) << report;
    platform::closeModule(module);

    int32_t runs = 0;
    EXPECT_TRUE(pool.findInt("Host Client", "Runs", &runs));
    EXPECT_EQ(runs, 3);
    EXPECT_FALSE(std::filesystem::exists(folder + "/client.xml"));
    FDefaultPool::setGlobal(nullptr);
}
