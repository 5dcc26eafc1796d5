// The static host objects a plug-in reaches: the host application (application and services
// interfaces), the settings object and the language object; and the "FHostClasses" registration.
#pragma once

#include "frame/base/cmhostwrapper.h"

// The host application object: one static object with two interfaces, built at static
// initialisation and never destroyed. A plug-in gets its services interface when initialised and
// reaches the application interface through queryInterface. Main thread only.
class FHostApplication : public CmHostApplicationInterface, public CmHostServicesInterface {
public:
    // Both interfaces: base id and the two application ids give the application interface, the
    // services id the services interface.
    int32_t queryInterface(const uint8_t* iid, void** object) override;
    uint32_t addRef() override { return 1; }
    uint32_t release() override { return 1; }

    const char* getApplicationName() override;
    const char* getApplicationVersion() override;
    const char* getApplicationBuild() override;
    int32_t getProgramFolder(char** cell) override;
    int32_t getFrameWindow(uintptr_t* window) override;
    int32_t getLanguage(char* buffer) override;
    int32_t translate(const char* key, char* buffer, int32_t size) override;
    int32_t executeCommand(const char* category, const char* name, bool execute) override;
    int32_t openDocument(const char* path) override;

    int32_t runDialog(const char* viewName, const char* skinDescription, IUnknown* controller,
                      const char* helpTopic) override;
    CmValueInterface* createValue() override;
    CmHostSettingsInterface* getSettings() override;
    int32_t createInstance(const uint8_t* classID, void** object) override;

    static FHostApplication& get();
    CmHostApplicationInterface* asApplication() { return this; }
    CmHostServicesInterface* asServices() { return this; }

    // The language code into a caller buffer; the translation of a key into a buffer of a size
    // (shared with the language object).
    static int32_t copyLanguage(char* buffer);
    static int32_t copyTranslation(const char* key, char* buffer, int32_t size);
};

// The settings object: forwards to the settings store's section-named operations and answers their
// results unchanged. Made on the first getSettings, never destroyed.
class FHostSettings : public CmStaticInterface<CmHostSettingsInterface, kCmHostSettingsIID> {
public:
    bool setInt(const char* section, const char* key, int32_t value) override;
    bool findInt(const char* section, const char* key, int32_t* value) override;
    bool setDouble(const char* section, const char* key, double value) override;
    bool findDouble(const char* section, const char* key, double* value) override;
    bool setString(const char* section, const char* key, const char* text) override;
    const char* getString(const char* section, const char* key) override;
};

// The language object: string tables for the translator, the language code and translations.
class FHostLanguage : public CmStaticInterface<CmLanguageInterface, kCmLanguageIID> {
public:
    int32_t addStringTable(const char* text, int32_t length, int32_t* result) override;
    int32_t reserved(intptr_t argument) override;
    int32_t getLanguage(char* buffer) override;
    int32_t translate(const char* key, char* buffer, int32_t size) override;
    static FHostLanguage& get();
};

// Makes sure the "FHostClasses" initialiser is part of the program; does nothing.
void linkFHostClasses();
// The initialiser's work: registers the non-GUI host classes and providers. Always true.
bool registerFHostClasses();
