// Shared by the fuzz targets: the private home folder, the seed corpus mode and small helpers.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

class FMemoryStream;

namespace fuzz {

// Each target defines this: it writes its seeds with our own writers through addSeed.
void makeSeeds();

// Stores one seed file in the folder given by --make-seeds=<folder>.
void addSeed(const std::string& name, const void* data, size_t size);
void addSeed(const std::string& name, const std::string& bytes);
void addSeed(const std::string& name, const FMemoryStream& stream);

// The private OXBEAM_HOME of this run, made at start and removed at exit.
const std::string& home();

// Writes bytes to a file below home(); gives its full path.
std::string writeFile(const std::string& relative, const uint8_t* data, size_t size);

} // namespace fuzz
