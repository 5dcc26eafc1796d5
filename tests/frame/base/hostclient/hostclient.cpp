// A small plug-in module that uses the host only through the interfaces it is given: application,
// settings, language, files and streams, XML, attribute lists, values and a progress dialog. It links
// nothing of ours. The test calls oxHostClientRun and reads back the first check that failed.
#include <cstdio>
#include <cstring>
#include <string>

#include "frame/base/cmhostinterfaces.h"

namespace {

std::string firstFailure;
int failures = 0;

void check(bool ok, const char* what)
{
    if (ok)
        return;
    if (failures++ == 0)
        firstFailure = what;
}

template <class Interface>
Interface* create(CmHostServicesInterface* services, const CmIID& id)
{
    void* object = nullptr;
    if (services->createInstance(id.data(), &object) != cmresult::kOk || !object)
        return nullptr;
    // Ask for the interface the plug-in wants, as a plug-in would, and let go of the first pointer.
    void* wanted = nullptr;
    const int32_t result = static_cast<IUnknown*>(object)->queryInterface(id.data(), &wanted);
    static_cast<IUnknown*>(object)->release();
    return result == cmresult::kOk ? static_cast<Interface*>(wanted) : nullptr;
}

// Counts the elements of a document and collects its text.
struct Counter : CmXmlHandler {
    bool startElement(CmXmlParserInterface*, const char* name, int32_t count, const char* const* names,
                      const char* const* values, bool, int32_t user) override
    {
        ++elements;
        if (count == 1 && std::strcmp(names[0], "id") == 0)
            id = values[0];
        firstName = firstName.empty() ? name : firstName;
        userSeen = user;
        return true;
    }
    bool endElement(CmXmlParserInterface*, const char*, int32_t) override { return true; }
    void characters(CmXmlParserInterface*, const char* text, int32_t length, int32_t) override
    {
        this->text.append(text, static_cast<size_t>(length));
    }
    int elements = 0;
    int32_t userSeen = 0;
    std::string id, firstName, text;
};

struct Listener : CmValueListenerInterface {
    int32_t queryInterface(const uint8_t* iid, void** object) override
    {
        if (cmSameIID(iid, kCmValueListenerIID) || cmSameIID(iid, kCmUnknownIID)) {
            *object = this;
            addRef();
            return cmresult::kOk;
        }
        *object = nullptr;
        return cmresult::kNoInterface;
    }
    uint32_t addRef() override { return static_cast<uint32_t>(++count); }
    uint32_t release() override { return static_cast<uint32_t>(--count); }
    int32_t findValue(const char*, CmValueInterface** value) override
    {
        *value = nullptr;
        return cmresult::kFalse;
    }
    int32_t valueChanged(CmValueInterface* value, int32_t tag) override
    {
        lastValue = value->getValue();
        lastTag = tag;
        return cmresult::kOk;
    }
    int count = 1;
    int32_t lastValue = -1;
    int32_t lastTag = -1;
};

void useApplication(CmHostServicesInterface* services)
{
    void* object = nullptr;
    check(services->queryInterface(kCmHostApplicationIID.data(), &object) == cmresult::kOk, "application");
    auto* application = static_cast<CmHostApplicationInterface*>(object);
    if (!application)
        return;
    check(application->getApplicationName() != nullptr, "application name");
    char language[kCmTextBufferSize] = "";
    application->getLanguage(language);
    check(std::strlen(language) == 2, "language code");
    char translated[64];
    check(application->translate("Client Key", translated, sizeof translated) == cmresult::kOk &&
              std::strcmp(translated, "Client Translation") == 0,
          "translate");
    application->release();

    CmHostSettingsInterface* settings = services->getSettings();
    int32_t stored = 0;
    check(settings && settings->setInt("Host Client", "Runs", 3) && settings->findInt("Host Client", "Runs", &stored) &&
              stored == 3,
          "settings");

    auto* languageObject = create<CmLanguageInterface>(services, kCmLanguageIID);
    check(languageObject && languageObject->translate("Client Key", translated, 5) == cmresult::kOk &&
              translated[0] == 0,
          "language object");
    void* none = nullptr;
    check(services->createInstance(kCmReservedIID1.data(), &none) == cmresult::kFalse && !none, "unknown class");
}

void useFiles(CmHostServicesInterface* services, const char* folder)
{
    auto* files = create<CmFileSystemInterface>(services, kCmFileSystemIID);
    auto* path = create<CmPathInterface>(services, kCmPathIID);
    check(files && path, "file system and path");
    if (!files || !path)
        return;
    path->setPath(folder, 1);
    path->descend("client.xml", 0);

    CmStreamInterface* stream = nullptr;
    check(files->createStream(path, 2, &stream) == cmresult::kOk, "create stream");
    auto* writer = create<CmXmlWriterInterface>(services, kCmXmlWriterIID);
    check(writer && writer->attach(stream) == cmresult::kOk, "writer");
    const char* names[] = {"id"};
    const char* values[] = {"7 & 8"};
    writer->startElement("Preset", 1, names, values, 0);
    writer->startElement("Knob", 0, nullptr, nullptr, 1);
    writer->writeText("warm\n", 0);
    writer->endElement("Preset");
    writer->release();
    check(files->closeStream(stream) == cmresult::kOk, "close written stream");

    bool present = false;
    files->exists(path, &present);
    check(present, "exists");
    check(files->openStream(path, 5, &stream) == cmresult::kOk, "open stream");
    auto* parser = create<CmXmlParserInterface>(services, kCmXmlParserIID);
    Counter counter;
    check(parser && parser->attach(stream, &counter) == cmresult::kOk, "parser");
    check(parser->parse(42) == cmresult::kOk, "parse");
    check(counter.elements == 2 && counter.id == "7 & 8" && counter.firstName == "Preset" && counter.userSeen == 42,
          "parsed content");
    check(counter.text.find("warm") != std::string::npos, "parsed text");
    parser->release();
    int64_t position = 0;
    check(stream->seek(0, 2, &position) == cmresult::kOk && position > 0, "seek to end");
    check(files->closeStream(stream) == cmresult::kOk, "close read stream");
    check(files->deleteFile(path) == cmresult::kOk, "delete");
    check(files->openStream(path, 5, &stream) == cmresult::kFalse && !stream, "open deleted");
    path->release();
}

void useValuesAndAttributes(CmHostServicesInterface* services)
{
    auto* attributes = create<CmAttributesInterface>(services, kCmAttributesIID);
    auto* copy = create<CmAttributesInterface>(services, kCmAttributesIID);
    check(attributes && copy, "attributes");
    if (attributes && copy) {
        attributes->setInt("Count", 5);
        attributes->setString("Name", "Client");
        check(attributes->copyTo(copy) == 2 && copy->getIntValue("Count") == 5, "copy attributes");
        attributes->release();
        copy->release();
    }

    CmValueInterface* value = services->createValue();
    check(value && value->createValue(CmValueInterface::kInteger) == cmresult::kOk, "value");
    if (!value)
        return;
    Listener listener;
    value->setListener(&listener, 9);
    value->setMax(10);
    value->setValue(4);
    check(listener.lastValue == 4 && listener.lastTag == 9, "value change");
    value->release();

    auto* progress = create<CmProgressInterface>(services, kCmProgressIID);
    uint8_t cancelled = 0;
    check(progress && progress->open(1, "Client", &cancelled) == cmresult::kOk, "progress");
    if (progress) {
        progress->setProgress(50);
        check(progress->setStepCount(2) == cmresult::kFalse, "progress steps");
        progress->close();
        progress->release();
    }
}

} // namespace

// Runs every use; the number of failed checks, with the first one's name in `report`.
extern "C" __attribute__((visibility("default"))) int32_t oxHostClientRun(CmHostServicesInterface* services,
                                                                          const char* folder, char* report,
                                                                          int32_t reportSize)
{
    failures = 0;
    firstFailure.clear();
    useApplication(services);
    useFiles(services, folder);
    useValuesAndAttributes(services);
    if (report && reportSize > 0)
        std::snprintf(report, static_cast<size_t>(reportSize), "%s", firstFailure.c_str());
    return failures;
}
