// Small secrets (the proxy password, the messenger's key) kept each in a file of its own in the
// user's settings folder, readable and writable by the user only.
#pragma once

#include <string>

// Reads the named file of the settings folder; false when it is missing, unreadable, larger than
// 4 KiB, or open to other users (then it is not trusted).
bool readSecretFile(const char* fileName, std::string& content);
// Writes the whole content with mode 0600 through a temporary file and a rename, so that a crash
// never leaves it half written; an empty content removes the file.
bool writeSecretFile(const char* fileName, const std::string& content);
