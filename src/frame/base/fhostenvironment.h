// FHostEnvironment: what the host interfaces offered to plug-ins ask of the application, its frame,
// its commands, its translator and its dialogs; a seam that the application shell fills in.
#pragma once

#include <cstdint>

class FFileType;
class FNPath;
struct IUnknown;

// The active environment is the one set, else the built-in one, which knows only what exists without
// the application shell: the program folder and no application name, frame, commands, documents,
// string tables or dialogs. Main thread only.
class FHostEnvironment {
public:
    virtual ~FHostEnvironment() = default;

    // The application's name, version and build texts, or null.
    virtual const char* getApplicationName();
    virtual const char* getApplicationVersion();
    virtual const char* getApplicationBuild();
    // The folder of the program file into the buffer (empty when it does not fit).
    virtual void getProgramFolder(char* buffer, int32_t size);
    // The frame window's native id; 0 without a frame.
    virtual uintptr_t getFrameWindow();
    // Runs a command: 1 when a handler took it, -1 when refused (a modal window is open), else other.
    virtual int32_t executeCommand(const char* category, const char* name);
    virtual bool isCommandEnabled(const char* category, const char* name);
    // True when the application opened the document.
    virtual bool openDocument(FNPath* path);
    // Hands an XML string table (text and length) to the translator; true when accepted.
    virtual bool addStringTable(const char* text, int32_t length);
    // Runs a modal dialog built from a plug-in's skin description; true when the user confirmed.
    virtual bool runDialog(const char* viewName, const char* skinDescription, IUnknown* controller,
                           const char* helpTopic);

    // Lets the user choose one file of the type to open or to save; the chosen path with one
    // reference for the caller, or null when the user chose nothing.
    virtual FNPath* selectFile(bool save, const char* title, const FFileType& type);

    static FHostEnvironment& get();
    // Not owned; null goes back to the built-in one.
    static void set(FHostEnvironment* environment);
};
