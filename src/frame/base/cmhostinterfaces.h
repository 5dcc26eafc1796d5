// The interfaces the host offers to plug-in modules (and the few a plug-in offers back), with their ids:
// host application and services, settings, language, files, streams, paths, values, attributes, XML,
// progress, list window and alerts.
#pragma once

// Header-only on purpose: a plug-in module includes it without linking the framework. Operations are
// declared in their fixed order; the order is the contract (Itanium virtual tables, x86-64). Results
// are the 32-bit codes of cmresult; text is 8-bit UTF-8 and zero-terminated; a caller buffer whose
// size is not passed holds at least kCmTextBufferSize bytes.

#include <cstdint>

#include "frame/base/cmpluginterface.h"

// The size of a caller buffer whose size is not passed: a path of 260 characters and the terminator.
inline constexpr int32_t kCmTextBufferSize = 261;

// A 16-byte id in the COM byte layout, spelt in source as in the id's text form.
struct CmIID {
    uint8_t bytes[16];
    constexpr const uint8_t* data() const { return bytes; }
};

constexpr CmIID cmMakeIID(uint32_t group1, uint16_t group2, uint16_t group3, uint64_t rest)
{
    CmIID id{};
    for (int i = 0; i < 4; ++i)
        id.bytes[i] = static_cast<uint8_t>(group1 >> (8 * i));
    for (int i = 0; i < 2; ++i) {
        id.bytes[4 + i] = static_cast<uint8_t>(group2 >> (8 * i));
        id.bytes[6 + i] = static_cast<uint8_t>(group3 >> (8 * i));
    }
    for (int i = 0; i < 8; ++i)
        id.bytes[8 + i] = static_cast<uint8_t>(rest >> (8 * (7 - i)));
    return id;
}

constexpr bool cmSameIID(const uint8_t* a, const CmIID& b)
{
    if (!a)
        return false;
    for (int i = 0; i < 16; ++i)
        if (a[i] != b.bytes[i])
            return false;
    return true;
}

inline constexpr CmIID kCmUnknownIID = cmMakeIID(0x00000000, 0x0000, 0x0000, 0xC000000000000046);
inline constexpr CmIID kCmHostApplicationIID = cmMakeIID(0xCC0B7716, 0x362B, 0x4EE5, 0x89EE5F415458463F);
inline constexpr CmIID kCmHostApplicationIID2 = cmMakeIID(0x14129EE3, 0x8119, 0x48A8, 0x83C6B4BA6FBAE976);
inline constexpr CmIID kCmHostServicesIID = cmMakeIID(0x0466B784, 0xA086, 0x11D5, 0xBECC00A0C9A636BC);
inline constexpr CmIID kCmHostSettingsIID = cmMakeIID(0x14960B00, 0xA154, 0x11D5, 0xBECC00A0C9A636BC);
inline constexpr CmIID kCmLanguageIID = cmMakeIID(0x739A30DB, 0x2264, 0x4812, 0x8FE9297A89EEF4FC);
inline constexpr CmIID kCmFileSystemIID = cmMakeIID(0xE75C4FCC, 0x3E32, 0x494D, 0x85F22763851CEED4);
inline constexpr CmIID kCmStreamIID = cmMakeIID(0xC3BF6EA2, 0x3099, 0x4752, 0x9B6BF9901EE33E9B);
inline constexpr CmIID kCmPathIID = cmMakeIID(0xA1C994FE, 0x749E, 0x4BFD, 0xAE8F5A055AFE8B5E);
inline constexpr CmIID kCmAttributesIID = cmMakeIID(0xEDBE024B, 0x94EB, 0x4191, 0x9A0CE1E39E98018F);
inline constexpr CmIID kCmXmlWriterIID = cmMakeIID(0xB17ED555, 0xCA82, 0x4F33, 0xAF3AE93C6B7260B7);
inline constexpr CmIID kCmXmlParserIID = cmMakeIID(0x1E918FA1, 0x96E9, 0x11D5, 0xBECC00A0C9A636BC);
inline constexpr CmIID kCmValueIID = cmMakeIID(0x0466B780, 0xA086, 0x11D5, 0xBECC00A0C9A636BC);
inline constexpr CmIID kCmStringListValueIID = cmMakeIID(0x65F8DAC0, 0xA124, 0x11D5, 0xBECC00A0C9A636BC);
inline constexpr CmIID kCmValueSourceIID = cmMakeIID(0x6A1937C8, 0x5B9B, 0x4C5F, 0xBAA6082CEEAB330F);
inline constexpr CmIID kCmValueListenerIID = cmMakeIID(0x0466B781, 0xA086, 0x11D5, 0xBECC00A0C9A636BC);
inline constexpr CmIID kCmParameterListIID = cmMakeIID(0x0466B782, 0xA086, 0x11D5, 0xBECC00A0C9A636BC);
inline constexpr CmIID kCmEditorDescriptionIID = cmMakeIID(0x0466B783, 0xA086, 0x11D5, 0xBECC00A0C9A636BC);
inline constexpr CmIID kCmPlugInitIID = cmMakeIID(0x22888DDB, 0x156E, 0x45AE, 0x8358B34808190625);
inline constexpr CmIID kCmResourceIID = cmMakeIID(0x4B99140E, 0x67E4, 0x4D4C, 0xA93F8F4FCEE79F70);
inline constexpr CmIID kCmViewFactoryIID = cmMakeIID(0x5DB44BA4, 0xF1F7, 0x41D5, 0xBD3121B958BA994B);
inline constexpr CmIID kCmAlertIID = cmMakeIID(0xC0FD6F81, 0x9CA1, 0x11D5, 0xBECC00A0C9A636BC);
inline constexpr CmIID kCmListWindowIID = cmMakeIID(0xB7FB7C20, 0x9E03, 0x11D5, 0xBECC00A0C9A636BC);
inline constexpr CmIID kCmProgressIID = cmMakeIID(0xEC01E581, 0xCC4E, 0x4A06, 0xAFD4AD62BDBDBE15);
// Declared beside the others for plug-ins; no host operation asks for them.
inline constexpr CmIID kCmReservedIID1 = cmMakeIID(0xAA3E50FF, 0xB788, 0x40EE, 0xADCD48E8094CEDB7);
inline constexpr CmIID kCmMidiEffectIID1 = cmMakeIID(0xEEC89683, 0x80DB, 0x4336, 0x9177273E138A763B);
inline constexpr CmIID kCmMidiEffectIID2 = cmMakeIID(0xBA4A5357, 0x7FBD, 0x4845, 0xAC119E97FE77D756);
inline constexpr CmIID kCmReservedIID4 = cmMakeIID(0x7A4D811C, 0x5211, 0x4A1F, 0xAED9D2EE0B43BF9F);
inline constexpr CmIID kCmReservedIID5 = cmMakeIID(0x1C10EB9F, 0xDC23, 0x437C, 0x99E00FBB90F8BB44);

// Declares the protected destructor every interface has: objects die by their own release.
#define CM_INTERFACE_END(Name)                                                                     \
protected:                                                                                         \
    ~Name() = default;

// ---- Progress, list window, alerts -----------------------------------------------------------

struct CmProgressInterface : IUnknown {
    static constexpr int32_t kSingleBar = 1;
    static constexpr int32_t kTwoBars = 2;
    // The dialog sets *abort to 1 when the user cancels.
    virtual int32_t open(int32_t type, const char* title, uint8_t* abort) = 0;
    virtual int32_t setMin(int32_t value) = 0;
    virtual int32_t setMax(int32_t value) = 0;
    virtual int32_t setProgress(int32_t value) = 0;
    virtual int32_t setText(const char* text) = 0;
    virtual int32_t setStepCount(int32_t count) = 0;
    virtual int32_t nextStep() = 0;
    virtual int32_t setStepText(const char* text) = 0;
    virtual int32_t show() = 0;
    virtual int32_t close() = 0;
    CM_INTERFACE_END(CmProgressInterface)
};

struct CmListWindowInterface : IUnknown {
    virtual int32_t open(const char* title) = 0;
    virtual int32_t show(bool visible) = 0;
    virtual int32_t addString(const char* text) = 0;
    virtual int32_t removeAll() = 0;
    virtual int32_t countStrings() = 0;
    CM_INTERFACE_END(CmListWindowInterface)
};

struct CmAlertInterface : IUnknown {
    // The 1-based number of the button pressed; null button texts give the defaults.
    virtual int32_t showAlert(const char* message, const char* button1, const char* button2,
                              const char* button3) = 0;
    // The same with the check box "Do not show this message again", whose state goes to *option.
    virtual int32_t showAlertWithOption(const char* message, const char* button1, const char* button2,
                                        const char* button3, uint8_t* option) = 0;
    CM_INTERFACE_END(CmAlertInterface)
};

// ---- Values ------------------------------------------------------------------------------------

struct CmValueListenerInterface;

struct CmValueInterface : IUnknown {
    static constexpr int32_t kTextSize = 128; // the buffer getText fills
    // Value types of createValue.
    static constexpr int32_t kSwitch = 0;
    static constexpr int32_t kInteger = 1;
    static constexpr int32_t kText = 2;
    static constexpr int32_t kStringList = 3;

    virtual int32_t getText(char* buffer) = 0;
    virtual int32_t setText(const char* text) = 0;
    virtual int32_t getValue() = 0;
    virtual int32_t setValue(int32_t value) = 0;
    virtual int32_t getMin() = 0;
    virtual int32_t getMax() = 0;
    virtual int32_t setListener(CmValueListenerInterface* listener, int32_t tag) = 0;
    virtual int32_t createValue(int32_t type) = 0;
    virtual int32_t setMin(int32_t value) = 0;
    virtual int32_t setMax(int32_t value) = 0;
    virtual int32_t addString(const char* text) = 0;
    virtual int32_t setStrings(const char* const* texts) = 0;
    virtual bool setStringAt(int32_t index, const char* text) = 0;
    virtual int32_t removeAll() = 0;
    virtual bool removeStringAt(int32_t index) = 0;
    virtual int32_t countStrings() = 0;
    virtual bool containsString(const char* text) = 0;
    CM_INTERFACE_END(CmValueInterface)
};

struct CmValueSourceInterface : IUnknown {
    virtual int32_t addListener(IUnknown* listener) = 0;
    virtual int32_t removeListener(IUnknown* listener) = 0;
    CM_INTERFACE_END(CmValueSourceInterface)
};

struct CmValueListenerInterface : IUnknown {
    virtual int32_t findValue(const char* name, CmValueInterface** value) = 0;
    virtual int32_t valueChanged(CmValueInterface* value, int32_t tag) = 0;
    CM_INTERFACE_END(CmValueListenerInterface)
};

// ---- Host application, services, settings, language ----------------------------------------

struct CmHostSettingsInterface;

struct CmHostApplicationInterface : IUnknown {
    virtual const char* getApplicationName() = 0;
    virtual const char* getApplicationVersion() = 0;
    virtual const char* getApplicationBuild() = 0;
    // *cell points to a caller buffer of kCmTextBufferSize bytes.
    virtual int32_t getProgramFolder(char** cell) = 0;
    // The frame window's native id, 0 when the program runs without a frame.
    virtual int32_t getFrameWindow(uintptr_t* window) = 0;
    virtual int32_t getLanguage(char* buffer) = 0;
    virtual int32_t translate(const char* key, char* buffer, int32_t size) = 0;
    virtual int32_t executeCommand(const char* category, const char* name, bool execute) = 0;
    virtual int32_t openDocument(const char* path) = 0;
    CM_INTERFACE_END(CmHostApplicationInterface)
};

struct CmHostServicesInterface : IUnknown {
    virtual int32_t runDialog(const char* viewName, const char* skinDescription, IUnknown* controller,
                              const char* helpTopic) = 0;
    virtual CmValueInterface* createValue() = 0;
    virtual CmHostSettingsInterface* getSettings() = 0;
    // A new object of a host class (streams, paths, attribute lists, XML, language, progress, list
    // window, alerts) by its class id, with one reference for the caller: 0, or 1 and null.
    virtual int32_t createInstance(const uint8_t* classID, void** object) = 0;
    CM_INTERFACE_END(CmHostServicesInterface)
};

// Answers are the settings store's own: true when found or stored, the text or null.
struct CmHostSettingsInterface : IUnknown {
    virtual bool setInt(const char* section, const char* key, int32_t value) = 0;
    virtual bool findInt(const char* section, const char* key, int32_t* value) = 0;
    virtual bool setDouble(const char* section, const char* key, double value) = 0;
    virtual bool findDouble(const char* section, const char* key, double* value) = 0;
    virtual bool setString(const char* section, const char* key, const char* text) = 0;
    virtual const char* getString(const char* section, const char* key) = 0;
    CM_INTERFACE_END(CmHostSettingsInterface)
};

struct CmLanguageInterface : IUnknown {
    virtual int32_t addStringTable(const char* text, int32_t length, int32_t* result) = 0;
    virtual int32_t reserved(intptr_t argument) = 0;
    virtual int32_t getLanguage(char* buffer) = 0;
    virtual int32_t translate(const char* key, char* buffer, int32_t size) = 0;
    CM_INTERFACE_END(CmLanguageInterface)
};

// ---- Files, streams, paths, resources ----------------------------------------------------------

// A file type as it crosses the boundary (76 bytes).
struct CmPlugFileType {
    uint32_t type;       // four-character code, first character in the lowest byte
    char extension[8];   // at most 7 characters
    char mimeType[64];   // at most 63 characters
};
static_assert(sizeof(CmPlugFileType) == 76, "file-type record is 76 bytes");

struct CmStreamInterface : IUnknown {
    virtual int32_t read(void* buffer, int32_t count, int32_t* countRead) = 0;
    virtual int32_t write(const void* buffer, int32_t count, int32_t* countWritten) = 0;
    // mode 1 from the current position, 2 from the end, anything else from the start.
    virtual int32_t seek(int64_t position, int32_t mode, int64_t* newPosition) = 0;
    virtual int32_t tell(int64_t* position) = 0;
    CM_INTERFACE_END(CmStreamInterface)
};

struct CmPathInterface : IUnknown {
    // Kinds: 0 file, 1 folder, 2 the third kind.
    virtual int32_t getFullPath(char* buffer) = 0;
    virtual int32_t setPath(const char* fullPath, int32_t kind) = 0;
    virtual int32_t setName(const char* name) = 0;
    virtual int32_t getName(char* buffer) = 0;
    virtual int32_t getFolder(char* buffer) = 0;
    virtual int32_t getKind(int32_t* kind) = 0;
    virtual int32_t descend(const char* name, int32_t kind) = 0;
    virtual int32_t ascend() = 0;
    virtual int32_t getFileType(CmPlugFileType* type) = 0;
    virtual int32_t setFileType(const CmPlugFileType* type) = 0;
    CM_INTERFACE_END(CmPathInterface)
};

// Every path and stream handed to it must be one the host made.
struct CmFileSystemInterface : IUnknown {
    virtual int32_t createStream(CmPathInterface* path, int32_t mode, CmStreamInterface** stream) = 0;
    virtual int32_t openStream(CmPathInterface* path, int32_t mode, CmStreamInterface** stream) = 0;
    virtual int32_t closeStream(CmStreamInterface* stream) = 0;
    virtual int32_t deleteFile(CmPathInterface* path) = 0;
    virtual int32_t exists(CmPathInterface* path, bool* result) = 0;
    virtual int32_t rename(CmPathInterface* path, const char* newName) = 0;
    virtual int32_t move(CmPathInterface* path, CmPathInterface* destination, int32_t flags) = 0;
    virtual int32_t makeValidName(char* name) = 0;
    virtual int32_t createPathFromUrl(const char* url, CmPathInterface** path) = 0;
    virtual int32_t selectFile(bool save, const char* title, const CmPlugFileType* type,
                               CmPathInterface** path) = 0;
    CM_INTERFACE_END(CmFileSystemInterface)
};

// Implemented by a plug-in: its named resources (bitmaps of its skin and the like).
struct CmResourceInterface : IUnknown {
    virtual int32_t reserved1() = 0;
    virtual int32_t reserved2() = 0;
    // With a null buffer stores the resource's size; with a buffer of that size fills it. 0 on success.
    virtual int32_t getResource(const char* name, void* buffer, int32_t* size) = 0;
    CM_INTERFACE_END(CmResourceInterface)
};

// ---- Attributes and XML ------------------------------------------------------------------------

struct CmAttributesInterface : IUnknown {
    virtual bool setInt(const char* name, int64_t value) = 0;
    virtual bool getInt(const char* name, int64_t* value) = 0;
    virtual int64_t getIntValue(const char* name) = 0;
    virtual bool setFloat(const char* name, double value) = 0;
    virtual bool getFloat(const char* name, double* value) = 0;
    virtual double getFloatValue(const char* name) = 0;
    virtual bool setString(const char* name, const char* text) = 0;
    virtual const char* getString(const char* name) = 0;
    virtual bool contains(const char* name) = 0;
    virtual bool remove(const char* name) = 0;
    virtual bool isEmpty() = 0;
    virtual int32_t copyTo(CmAttributesInterface* other) = 0;
    CM_INTERFACE_END(CmAttributesInterface)
};

struct CmXmlWriterInterface : IUnknown {
    virtual int32_t attach(CmStreamInterface* stream) = 0;
    virtual int32_t startElement(const char* name, int32_t count, const char* const* names,
                                 const char* const* values, int32_t flags) = 0;
    virtual int32_t endElement(const char* name) = 0;
    virtual int32_t writeText(const char* text, int32_t unused) = 0;
    CM_INTERFACE_END(CmXmlWriterInterface)
};

struct CmXmlParserInterface;

// Supplied by a plug-in: a plain table of three operations, no base interface. `cookie` is the
// parser's interface; `user` the value given to parse.
struct CmXmlHandler {
    static constexpr int32_t kMaxAttributes = 64;
    virtual bool startElement(CmXmlParserInterface* cookie, const char* name, int32_t count,
                              const char* const* names, const char* const* values, bool isEmpty,
                              int32_t user) = 0;
    virtual bool endElement(CmXmlParserInterface* cookie, const char* name, int32_t user) = 0;
    // A run of text in pieces, ended by a call with length 0.
    virtual void characters(CmXmlParserInterface* cookie, const char* text, int32_t length, int32_t user) = 0;
    CM_INTERFACE_END(CmXmlHandler)
};

struct CmXmlParserInterface : IUnknown {
    virtual int32_t attach(CmStreamInterface* stream, CmXmlHandler* handler) = 0;
    virtual int32_t parse(int32_t user) = 0;
    virtual int32_t stop(int32_t reason) = 0;
    virtual int32_t getCurrentElement(const char** name) = 0;
    CM_INTERFACE_END(CmXmlParserInterface)
};

#undef CM_INTERFACE_END
