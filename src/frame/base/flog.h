// FLog: the program's one diagnostic channel, with a category on every line. Lines go to stderr
// unless a sink (a test's capture) takes them.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

// Used from any thread; a line is written whole, never interleaved with another.
class FLog {
public:
    enum Category {
        kGeneral,
        kStorage,  // settings store, files, archives
        kModules,  // loading and scanning plug-in modules
        kThreads,  // threads that do not finish
        kMessages, // the message loop and its handlers
        kCommands, // commands, key bindings and their stored tables
        kSystem,   // errors the operating system reports
    };

    // The category's name as it stands at the front of a line.
    static const char* categoryName(Category category);

    // Writes "<category>: <text>" as one line.
    static void write(Category category, const char* text);

    // Takes every line instead of stderr until it is given back (an empty function restores stderr).
    // Answers the sink it replaced.
    using Sink = std::function<void(Category, const std::string&)>;
    static Sink setSink(Sink sink);
};

// printf-style shorthand: fLog(FLog::kStorage, "%s could not be read", path).
void fLog(FLog::Category category, const char* format, ...) __attribute__((format(printf, 2, 3)));

// Collects every line written during its life as "<category>: <text>", in place of stderr; tests
// read what was logged through it. Captures do not nest across threads: one at a time.
class FLogCapture {
public:
    FLogCapture();
    ~FLogCapture();
    FLogCapture(const FLogCapture&) = delete;
    FLogCapture& operator=(const FLogCapture&) = delete;

    std::vector<std::string> lines() const;
    // True when a captured line contains the text.
    bool contains(const std::string& text) const;

private:
    struct Lines;
    std::shared_ptr<Lines> lines_;
    FLog::Sink previous_;
};
