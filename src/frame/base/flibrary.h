// FLibrary: an outside library loaded by its base name at run time, with its functions looked up by
// name.
#pragma once

// Owns the loaded library: destroying it unloads the library, so callers stop using its functions
// first. Any thread; one object is not shared between threads while it is made or destroyed.
class FLibrary {
public:
    // Loads "lib<baseName>.so" through the dynamic linker's search. A base name that would make a
    // file name longer than 2047 characters, or that holds '/', loads nothing.
    explicit FLibrary(const char* baseName);
    ~FLibrary();
    FLibrary(const FLibrary&) = delete;
    FLibrary& operator=(const FLibrary&) = delete;

    [[nodiscard]] bool isLoaded() const { return loaded_; }
    // The function's address; null when the library is not loaded or has no such function.
    [[nodiscard]] void* getProc(const char* name) const;

private:
    bool loaded_ = false;
    void* module_ = nullptr;
};
