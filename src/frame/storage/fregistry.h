// FRegistry: the framework's one access to the settings store (the registry): typed values, strings
// and numbers written as text, key counting and recursive key deletion, by root index and key path.
#pragma once

#include <cstdint>

#include "frame/base/cmcstring.h"

class FPath;

// Stateless: every operation is static and goes to platform::Registry, which serialises callers.
// Roots: 0 machine, 1 user, 2 classes (read-only); any other index fails. A key path separates its
// keys with '\' or '/'; a value name of "" (or null) is the key's default value. Failures answer 0 or
// false and leave the caller's variables unchanged.
//
// A path names an item: a folder path names a key and its default value, any other path the value
// called by its name in the key named by its folder. Counting, emptiness and deletion take the full
// path as the key.
class FRegistry {
public:
    enum Root : int32_t { kLocalMachine = 0, kCurrentUser = 1, kClassesRoot = 2 };
    enum Type : int32_t { kAnyType = -1, kString = 1, kBinary = 3, kDword = 4 };

    // Bytes read into the buffer; 0 when the value is missing, does not fit, or is not of the
    // expected type (kAnyType takes every type).
    static int32_t readValue(int32_t root, const char* keyPath, const char* valueName, void* buffer, int32_t size,
                             int32_t expectedType);
    static int32_t readBinary(int32_t root, const char* keyPath, const char* valueName, void* buffer, int32_t size);
    // Bytes written (the key is created when missing); 0 on failure.
    static int32_t writeValue(int32_t root, const char* keyPath, const char* valueName, const void* data, int32_t size,
                              int32_t type);
    static int32_t writeBinary(int32_t root, const char* keyPath, const char* valueName, const void* data, int32_t size);

    static bool getInt(int32_t root, const char* keyPath, const char* valueName, int32_t* value);
    static bool setInt(int32_t root, const char* keyPath, const char* valueName, int32_t value);
    // The largest data size among the values of the key; 0 when it is missing.
    static int32_t getMaxValueSize(int32_t root, const char* keyPath);
    static bool getString(int32_t root, const char* keyPath, const char* valueName, CmCString& text);
    // A null text writes the empty string.
    static bool setString(int32_t root, const char* keyPath, const char* valueName, const char* text);
    // The string parsed as a whole number (value unchanged when it holds none); true whenever the
    // string was read.
    static bool getIntText(int32_t root, const char* keyPath, const char* valueName, int32_t* value);
    static bool setIntText(int32_t root, const char* keyPath, const char* valueName, int32_t value);
    // The string parsed as a decimal number, 0 when it holds none.
    static bool getDouble(int32_t root, const char* keyPath, const char* valueName, double* value);
    // Written with six decimals, '.' as the decimal point.
    static bool setDouble(int32_t root, const char* keyPath, const char* valueName, double value);

    // 0 when the key is missing.
    static int32_t countSubKeys(int32_t root, const char* keyPath);
    // True for a missing key, or one with no subkeys and at most one value.
    static bool isKeyEmpty(int32_t root, const char* keyPath);
    // Deletes the key with all its subkeys; true when all of it went.
    static bool deleteKey(int32_t root, const char* keyPath);
    // Deletes the key alone; fails when it has subkeys.
    static bool deleteSingleKey(int32_t root, const char* keyPath);
    static bool deleteValue(int32_t root, const char* keyPath, const char* valueName);

    static bool isValidRoot(int32_t root) { return root >= kLocalMachine && root <= kClassesRoot; }

    // The key path and value name of a path; false for another root, a null path or an empty key.
    static bool splitPath(int32_t root, const FPath* path, CmCString& keyPath, CmCString& valueName);

    static int32_t readValue(int32_t root, const FPath* path, void* buffer, int32_t size, int32_t expectedType);
    static int32_t readBinary(int32_t root, const FPath* path, void* buffer, int32_t size);
    static int32_t writeValue(int32_t root, const FPath* path, const void* data, int32_t size, int32_t type);
    static int32_t writeBinary(int32_t root, const FPath* path, const void* data, int32_t size);
    static bool getInt(int32_t root, const FPath* path, int32_t* value);
    static bool setInt(int32_t root, const FPath* path, int32_t value);
    static int32_t getMaxValueSize(int32_t root, const FPath* path);
    static bool getString(int32_t root, const FPath* path, CmCString& text);
    static bool setString(int32_t root, const FPath* path, const char* text);
    static bool getIntText(int32_t root, const FPath* path, int32_t* value);
    static bool setIntText(int32_t root, const FPath* path, int32_t value);
    static bool getDouble(int32_t root, const FPath* path, double* value);
    static bool setDouble(int32_t root, const FPath* path, double value);
    static bool deleteValue(int32_t root, const FPath* path);
    static int32_t countSubKeys(int32_t root, const FPath* path);
    static bool isKeyEmpty(int32_t root, const FPath* path);
    // A file path deletes only the key named by its full path; a folder path the whole tree.
    static bool deleteKey(int32_t root, const FPath* path);
};
