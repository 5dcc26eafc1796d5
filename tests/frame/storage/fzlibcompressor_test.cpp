// The zlib engine: registration, round trips through memory streams, interchange with Python's zlib,
// and the errors of failing sinks, empty, corrupt and truncated input.
#include <gtest/gtest.h>

#include <zlib.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "frame/base/fcomponentregistry.h"
#include "frame/base/fref.h"
#include "frame/storage/fmemorystream.h"
#include "frame/storage/fspecialfolders.h"
#include "frame/storage/pzlibcompressor.h"
#include "support/missingtool.h"

namespace {

std::vector<uint8_t> sample(size_t size, bool compressible)
{
    std::vector<uint8_t> data(size);
    uint32_t state = 12345;
    for (size_t i = 0; i < size; ++i) {
        state = state * 1103515245u + 12345u;
        data[i] = compressible ? static_cast<uint8_t>("oxbeam sequencer "[i % 17]) : static_cast<uint8_t>(state >> 24);
    }
    return data;
}

std::vector<uint8_t> compress(const std::vector<uint8_t>& data, float quality, int32_t parts = 3)
{
    FRef<FMemoryStream> sink = FRef<FMemoryStream>::adopt(new FMemoryStream);
    PZlibDeflater deflater;
    EXPECT_TRUE(deflater.begin(sink.get(), quality));
    const size_t step = data.size() / static_cast<size_t>(parts) + 1;
    for (size_t at = 0; at < data.size(); at += step)
        EXPECT_TRUE(deflater.write(data.data() + at, static_cast<int32_t>(std::min(step, data.size() - at))));
    EXPECT_TRUE(deflater.finish());
    const auto* bytes = reinterpret_cast<const uint8_t*>(sink->getBuffer());
    return std::vector<uint8_t>(bytes, bytes + sink->getSize());
}

// Inflates everything; `ok` tells whether no read failed and end agreed.
std::vector<uint8_t> expand(const std::vector<uint8_t>& packed, bool& ok, int32_t chunk = 10000)
{
    FRef<FMemoryStream> source = FRef<FMemoryStream>::adopt(new FMemoryStream(packed.data(), static_cast<int64_t>(packed.size())));
    PZlibInflater inflater;
    std::vector<uint8_t> out;
    ok = inflater.begin(source.get());
    if (!ok)
        return out;
    std::vector<uint8_t> block(static_cast<size_t>(chunk));
    int32_t got = 0;
    while ((got = inflater.read(block.data(), chunk)) > 0)
        out.insert(out.end(), block.begin(), block.begin() + got);
    ok = got == 0;
    EXPECT_EQ(inflater.end(), ok);
    return out;
}

std::string runPython(const std::string& script, const std::string& argument)
{
    const std::string command = "python3 -c '" + script + "' '" + argument + "'";
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe)
        return "<no python>";
    std::string out;
    char line[256];
    while (std::fgets(line, sizeof line, pipe))
        out += line;
    return ::pclose(pipe) == 0 ? out : "<no python>";
}

std::string tempFile(const char* name)
{
    return (std::filesystem::path(getenv("OXBEAM_HOME")) / name).string();
}

} // namespace

TEST(PZlibCompressor, IsRegisteredAsACompressionEngine)
{
    ASSERT_TRUE(PZlibCompressor::registerComponent());
    EXPECT_TRUE(PZlibCompressor::registerComponent()); // a second run adds nothing
    FComponentRegistry* registry = FComponentRegistry::get();
    const FComponent* component = registry->findComponentByID(PZlibCompressor::engineID());
    ASSERT_NE(component, nullptr);
    EXPECT_STREQ(component->getName().getText(), "Zlib Compressor");
    EXPECT_EQ(registry->countComponents("Compression Engine"), 1);

    FRef<CmObject> made = FRef<CmObject>::adopt(registry->createInstance(nullptr, "Compression Engine", "Zlib Compressor"));
    ASSERT_TRUE(made && made->isKindOf("FCompressionEngine"));
    auto* engine = static_cast<FCompressionEngine*>(made.get());
    FUID id;
    engine->getID(id);
    char text[FUID::kRegistryStringSize];
    id.toRegistryString(text);
    EXPECT_STREQ(text, "{443752F1-5680-439C-AC5C-B48A13A8D6DE}");
    std::unique_ptr<FCompressor> compressor(engine->createCompressor());
    std::unique_ptr<FDecompressor> decompressor(engine->createDecompressor());
    EXPECT_TRUE(compressor && decompressor);
}

TEST(PZlibCompressor, RoundTripsAtEveryQuality)
{
    struct Case {
        size_t size;
        bool compressible;
        float quality;
    } cases[] = {{0, true, 1.0f}, {1, true, 0.5f}, {200000, true, 0.0f}, {200000, false, 1.0f}, {65536, false, 0.3f}};
    for (const Case& c : cases) {
        const std::vector<uint8_t> data = sample(c.size, c.compressible);
        const std::vector<uint8_t> packed = compress(data, c.quality);
        bool ok = false;
        EXPECT_EQ(expand(packed, ok, 777), data) << c.size;
        EXPECT_TRUE(ok) << c.size;
    }
    EXPECT_EQ(compress({}, 1.0f).size(), 8u); // header, empty final block, checksum

    struct Level {
        float quality;
        int32_t level;
    } levels[] = {{1.0f, 9}, {0.99f, 8}, {0.5f, 4}, {0.0f, 0}, {-0.1f, -1}, {1.5f, -1}, {NAN, -1}};
    for (const Level& l : levels)
        EXPECT_EQ(PZlibDeflater::levelForQuality(l.quality), l.level) << l.quality;
    FRef<FMemoryStream> sink = FRef<FMemoryStream>::adopt(new FMemoryStream);
    PZlibDeflater deflater;
    EXPECT_FALSE(deflater.begin(sink.get(), 2.0f));
}

TEST(PZlibCompressor, ReadsOnlyWhatRemains)
{
    const std::vector<uint8_t> data = sample(100, true);
    const std::vector<uint8_t> packed = compress(data, 0.5f);
    FRef<FMemoryStream> source = FRef<FMemoryStream>::adopt(new FMemoryStream(packed.data(), static_cast<int64_t>(packed.size())));
    PZlibInflater inflater;
    ASSERT_TRUE(inflater.begin(source.get()));
    std::vector<uint8_t> out(1000);
    EXPECT_EQ(inflater.read(out.data(), 1000), 100);
    EXPECT_EQ(inflater.read(out.data(), 1000), 0);
    EXPECT_TRUE(inflater.end());
}

TEST(PZlibCompressor, InterchangesWithPythonZlib)
{
    const std::vector<uint8_t> data = sample(150000, false);
    const std::vector<uint8_t> packed = compress(data, 0.7f);
    const std::string ours = tempFile("ours.z");
    std::ofstream(ours, std::ios::binary).write(reinterpret_cast<const char*>(packed.data()),
                                                static_cast<std::streamsize>(packed.size()));
    const std::string answer = runPython(
        "import sys,zlib\nd=zlib.decompress(open(sys.argv[1],\"rb\").read())\nprint(len(d),zlib.crc32(d))", ours);
    if (answer == "<no python>")
        SKIP_FOR_MISSING_TOOL() << "python3 is not available";
    const uLong crc = crc32(0, data.data(), static_cast<uInt>(data.size()));
    EXPECT_EQ(answer, std::to_string(data.size()) + " " + std::to_string(crc) + "\n");

    const std::string theirs = tempFile("theirs.z");
    const std::string written = runPython(
        "import sys,zlib\nd=bytes(range(256))*1000+b\"end\"\nopen(sys.argv[1],\"wb\").write(zlib.compress(d,9))\nprint(len(d))",
        theirs);
    ASSERT_EQ(written, "256003\n");
    std::ifstream in(theirs, std::ios::binary);
    const std::vector<uint8_t> pythonPacked((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<uint8_t> expected;
    for (int i = 0; i < 1000; ++i)
        for (int b = 0; b < 256; ++b)
            expected.push_back(static_cast<uint8_t>(b));
    expected.insert(expected.end(), {'e', 'n', 'd'});
    bool ok = false;
    EXPECT_EQ(expand(pythonPacked, ok), expected);
    EXPECT_TRUE(ok);
}

TEST(PZlibCompressor, DamagedInputIsAnErrorNotAnEnd)
{
    const std::vector<uint8_t> data = sample(300000, false);
    const std::vector<uint8_t> packed = compress(data, 1.0f);
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
    };
    std::vector<Case> cases;
    cases.push_back({"truncated", std::vector<uint8_t>(packed.begin(), packed.end() - 10)});
    cases.push_back({"cut in half", std::vector<uint8_t>(packed.begin(), packed.begin() + packed.size() / 2)});
    std::vector<uint8_t> badChecksum = packed;
    badChecksum.back() ^= 0xFF;
    cases.push_back({"checksum", badChecksum});
    std::vector<uint8_t> badHeader = packed;
    badHeader[0] = 0x00;
    cases.push_back({"header", badHeader});
    const std::vector<uint8_t> compressible = compress(sample(300000, true), 1.0f);
    std::vector<uint8_t> badBlock = compressible;
    for (size_t i = 2; i < 40 && i < badBlock.size(); ++i)
        badBlock[i] = 0xFF;
    cases.push_back({"block", badBlock});
    for (const Case& c : cases) {
        bool ok = true;
        expand(c.bytes, ok);
        EXPECT_FALSE(ok) << c.what;
    }

    FRef<FMemoryStream> empty = FRef<FMemoryStream>::adopt(new FMemoryStream);
    PZlibInflater inflater;
    EXPECT_FALSE(inflater.begin(empty.get()));
    char buffer[8];
    EXPECT_EQ(inflater.read(buffer, 8), -1);
}

TEST(PZlibCompressor, FailingSinkIsReported)
{
    std::vector<char> small(100);
    FRef<FMemoryStream> sink = FRef<FMemoryStream>::adopt(new FMemoryStream(small.data(), static_cast<int64_t>(small.size())));
    const std::vector<uint8_t> data = sample(200000, false);
    PZlibDeflater deflater;
    ASSERT_TRUE(deflater.begin(sink.get(), 1.0f));
    EXPECT_FALSE(deflater.write(data.data(), static_cast<int32_t>(data.size())));
    EXPECT_FALSE(deflater.finish());
}
