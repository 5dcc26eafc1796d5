// The settings store: typed values and keys without regard to case, the files it writes, the
// read-only classes root, damaged files kept aside, and two instances writing one file.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/registry/jsonvalue.h"
#include "platform/registry/registry.h"
#include "support/missingtool.h"
#include "support/testlabels.h"

namespace fs = std::filesystem;
using platform::Registry;

namespace {

// Each test gets its own OXBEAM_HOME below the one the test program made.
class RegistryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        previous_ = std::getenv("OXBEAM_HOME");
        folder_ = fs::path(previous_) / ::testing::UnitTest::GetInstance()->current_test_info()->name();
        fs::create_directories(folder_);
        ::setenv("OXBEAM_HOME", folder_.c_str(), 1);
    }
    void TearDown() override { ::setenv("OXBEAM_HOME", previous_.c_str(), 1); }

    static std::string readFile(const fs::path& path)
    {
        std::ifstream in(path, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    static void writeFile(const fs::path& path, const std::string& text)
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out << text;
    }
    static std::string readString(Registry& registry, int32_t root, const char* key, const char* name)
    {
        std::vector<uint8_t> data;
        int32_t type = 0;
        if (!registry.readValue(root, key, name, data, &type) || type != Registry::kString)
            return "<none>";
        return std::string(data.begin(), data.end());
    }

    std::string previous_;
    fs::path folder_;
};

} // namespace

TEST_F(RegistryTest, TypedValuesSurviveAFreshRead)
{
    Registry registry;
    const char text[] = "Grüße";
    const int32_t number = -5;
    const uint8_t blob[] = {0, 1, 2, 0xFF, 0x80};
    const char odd[] = {'a', 0, 'b'}; // a string value without its terminator, an inner zero
    ASSERT_TRUE(registry.writeValue(Registry::kCurrentUser, "Software\\Quillmark\\App", "Language", text, sizeof text,
                                    Registry::kString));
    ASSERT_TRUE(registry.writeValue(Registry::kCurrentUser, "Software/Quillmark/App", "", "dflt", 5, Registry::kString));
    ASSERT_TRUE(registry.writeValue(Registry::kCurrentUser, "software\\quillmark\\app", "Count", &number, 4, Registry::kDword));
    ASSERT_TRUE(registry.writeValue(Registry::kCurrentUser, "Software\\Quillmark\\App\\Blob", "Data", blob, sizeof blob,
                                    Registry::kBinary));
    ASSERT_TRUE(registry.writeValue(Registry::kCurrentUser, "Software\\Quillmark\\App", "Odd", odd, 3, Registry::kString));
    EXPECT_FALSE(registry.writeValue(Registry::kCurrentUser, "X", "Bad", "x", 1, 7));

    Registry fresh; // reads the file anew
    EXPECT_EQ(readString(fresh, Registry::kCurrentUser, "SOFTWARE\\QUILLMARK\\APP", "language"), std::string(text, sizeof text));
    EXPECT_EQ(readString(fresh, Registry::kCurrentUser, "/Software/Quillmark/App/", ""), std::string("dflt", 5));
    EXPECT_EQ(readString(fresh, Registry::kCurrentUser, "Software\\Quillmark\\App", "Odd"), std::string(odd, 3));
    std::vector<uint8_t> data;
    int32_t type = 0;
    ASSERT_TRUE(fresh.readValue(Registry::kCurrentUser, "Software\\Quillmark\\App", "COUNT", data, &type));
    EXPECT_EQ(type, Registry::kDword);
    int32_t back = 0;
    std::memcpy(&back, data.data(), 4);
    EXPECT_EQ(back, -5);
    ASSERT_TRUE(fresh.readValue(Registry::kCurrentUser, "Software\\Quillmark\\App\\Blob", "Data", data, &type));
    EXPECT_EQ(data, std::vector<uint8_t>(blob, blob + sizeof blob));
    EXPECT_FALSE(fresh.readValue(Registry::kLocalMachine, "Software\\Quillmark\\App", "Count", data, &type));

    // Names keep the case they were made with; the file is readable JSON.
    std::vector<std::string> names;
    ASSERT_TRUE(fresh.listSubKeys(Registry::kCurrentUser, "software", names));
    EXPECT_EQ(names, std::vector<std::string>{"Quillmark"});
    EXPECT_EQ(fresh.countValues(Registry::kCurrentUser, "Software\\Quillmark\\App"), 4);
    EXPECT_EQ(fresh.getLargestValueSize(Registry::kCurrentUser, "Software\\Quillmark\\App"), 8);
    const std::string file = readFile(folder_ / "registry-user.json");
    EXPECT_NE(file.find("\"text\": \"Grüße\""), std::string::npos);
    EXPECT_NE(file.find("\"value\": -5"), std::string::npos);
}

TEST_F(RegistryTest, KeysAndTheirDeletion)
{
    Registry registry;
    ASSERT_TRUE(registry.createKey(Registry::kLocalMachine, "A\\B\\C"));
    EXPECT_EQ(registry.countSubKeys(Registry::kLocalMachine, "a"), 1);
    EXPECT_EQ(registry.countSubKeys(Registry::kLocalMachine, "missing"), -1);
    EXPECT_FALSE(registry.deleteKey(Registry::kLocalMachine, "A\\B")); // has a subkey
    EXPECT_FALSE(registry.deleteKey(Registry::kLocalMachine, ""));
    EXPECT_TRUE(registry.deleteKey(Registry::kLocalMachine, "a\\b\\c"));
    EXPECT_TRUE(registry.deleteKey(Registry::kLocalMachine, "A\\B"));
    EXPECT_FALSE(registry.keyExists(Registry::kLocalMachine, "A\\B"));
    EXPECT_TRUE(registry.keyExists(Registry::kLocalMachine, "A"));
    EXPECT_FALSE(registry.deleteValue(Registry::kLocalMachine, "A", "none"));
}

TEST_F(RegistryTest, ClassesRootIsReadOnlyAndSizesAreLimited)
{
    writeFile(folder_ / "registry-classes.json",
              R"({"format": "Oxbeam settings store", "version": 1, "key": {"keys": [{"name": ".qpr",
                 "values": [{"name": "", "type": "string", "text": "Project"}]}]}})");
    Registry registry;
    EXPECT_EQ(readString(registry, Registry::kClassesRoot, ".QPR", ""), std::string("Project", 8));
    EXPECT_FALSE(registry.writeValue(Registry::kClassesRoot, ".qpr", "", "x", 2, Registry::kString));
    EXPECT_FALSE(registry.createKey(Registry::kClassesRoot, ".new"));
    EXPECT_FALSE(registry.writeValue(3, "A", "", "x", 2, Registry::kString));

    registry.setMaxValueSize(16);
    const std::string big(17, 'b');
    EXPECT_FALSE(registry.writeValue(Registry::kCurrentUser, "A", "Big", big.data(), 17, Registry::kBinary));
    EXPECT_TRUE(registry.writeValue(Registry::kCurrentUser, "A", "Big", big.data(), 16, Registry::kBinary));
}

TEST_F(RegistryTest, DamagedFilesAreReportedAndKeptAside)
{
    Registry registry;
    ASSERT_TRUE(registry.writeValue(Registry::kCurrentUser, "Key", "Name", "value", 6, Registry::kString));
    const fs::path file = folder_ / "registry-user.json";
    const std::string good = readFile(file);

    // Any cut of the file is a clear failure, never a crash or a partial store.
    for (size_t length : {size_t(0), size_t(1), good.size() / 3, good.size() / 2, good.size() - 3}) {
        writeFile(file, good.substr(0, length));
        Registry reader;
        EXPECT_EQ(readString(reader, Registry::kCurrentUser, "Key", "Name"), "<none>") << length;
        EXPECT_FALSE(reader.getLastError(Registry::kCurrentUser).empty()) << length;
    }
    const std::vector<std::string> bad = {
        "[" + std::string(5000, '[') + std::string(5000, ']') + "]",
        R"({"format": "Oxbeam settings store", "version": 1, "key": {"values": [{"name": "a", "type": "dword", "value": 1e3}]}})",
        R"({"format": "Oxbeam settings store", "version": 1, "key": {"values": [{"name": "a", "type": "binary", "base64": "AB"}]}})",
        R"({"format": "Oxbeam settings store", "version": 1, "key": {"keys": [{"name": "x"}, {"name": "X"}]}})",
        "{\"format\": \"Oxbeam settings store\", \"version\": 1, \"key\": {\"keys\": [{\"name\": \"\xC3\"}]}}",
    };
    for (const std::string& text : bad) {
        writeFile(file, text);
        Registry reader;
        EXPECT_FALSE(reader.keyExists(Registry::kCurrentUser, "")) << text.substr(0, 60);
    }

    // A write keeps the damaged file under another name, says so, and starts a new store.
    writeFile(file, good.substr(0, 20));
    Registry writer;
    EXPECT_FALSE(writer.keyExists(Registry::kCurrentUser, "Key"));
    static std::vector<std::string> notices;
    notices.clear();
    const Registry::NoticeSink previous =
        Registry::setNoticeSink([](const std::string& text) { notices.push_back(text); });
    ASSERT_TRUE(writer.writeValue(Registry::kCurrentUser, "Other", "N", "v", 2, Registry::kString));
    Registry::setNoticeSink(previous);
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_NE(notices[0].find(file.string() + " could not be read"), std::string::npos) << notices[0];
    EXPECT_EQ(readFile(folder_ / "registry-user.json.damaged"), good.substr(0, 20));
    writeFile(file, "garbage");
    ASSERT_TRUE(writer.writeValue(Registry::kCurrentUser, "Other", "N", "w", 2, Registry::kString));
    EXPECT_EQ(readFile(folder_ / "registry-user.json.damaged.1"), "garbage");
    EXPECT_EQ(readString(writer, Registry::kCurrentUser, "Other", "N"), std::string("w", 2));
}

TEST_F(RegistryTest, TemporaryFilesOfAKilledSaveAreRemovedAtStart)
{
    {
        Registry registry;
        const int32_t value = 7;
        ASSERT_TRUE(registry.writeValue(Registry::kCurrentUser, "Key", "Value", &value, 4, Registry::kDword));
    }
    const std::vector<std::string> stale = {"registry-user.json.Ab12Cd", "registry-user.json.000000"};
    const std::vector<std::string> kept = {"registry-user.json.damaged", "registry-user.json.Ab12C",
                                           "registry-user.json.Ab12Cde", "notes.json.Ab12Cd"};
    auto layOut = [&] {
        for (const std::string& name : stale)
            writeFile(folder_ / name, "{\"format\"");
        for (const std::string& name : kept)
            writeFile(folder_ / name, "other");
    };

    // While another instance holds the store's lock a file may be its save in progress.
    layOut();
    {
        const int lock = ::open((folder_ / "registry.lock").c_str(), O_RDWR);
        ASSERT_GE(lock, 0);
        ASSERT_EQ(::flock(lock, LOCK_EX), 0);
        Registry registry;
        EXPECT_TRUE(registry.keyExists(Registry::kCurrentUser, "Key"));
        for (const std::string& name : stale)
            EXPECT_TRUE(fs::exists(folder_ / name)) << name;
        ::close(lock);
    }

    Registry registry;
    EXPECT_TRUE(registry.keyExists(Registry::kCurrentUser, "Key"));
    for (const std::string& name : stale)
        EXPECT_FALSE(fs::exists(folder_ / name)) << name;
    for (const std::string& name : kept)
        EXPECT_TRUE(fs::exists(folder_ / name)) << name;
}

OXBEAM_TEST_LABEL(threaded, "RegistryTest.TwoInstancesDoNotLoseEachOthersWrites");
TEST_F(RegistryTest, TwoInstancesDoNotLoseEachOthersWrites)
{
    Registry first;
    Registry second;
    auto writeMany = [](Registry* registry, const char* prefix) {
        for (int i = 0; i < 25; ++i) {
            const std::string name = prefix + std::to_string(i);
            registry->writeValue(Registry::kCurrentUser, "Shared", name, &i, 4, Registry::kDword);
        }
    };
    std::thread one(writeMany, &first, "a");
    std::thread two(writeMany, &second, "b");
    one.join();
    two.join();
    Registry reader;
    EXPECT_EQ(reader.countValues(Registry::kCurrentUser, "Shared"), 50);
}

TEST(JsonValue, StrictReading)
{
    platform::JsonValue value;
    std::string error;
    EXPECT_TRUE(platform::JsonValue::parse(R"({"a": [1, -2, "x\u00e9\ud83d\ude00"], "b": {}})", value, error));
    EXPECT_EQ(value.find("a")->getElements()[2].getString(), "x\xC3\xA9\xF0\x9F\x98\x80");
    for (const char* text : {"", "{", "{\"a\" 1}", "[1,]", "\"\\ud800\"", "01", "99999999999999999999", "\"a", "nul",
                             "{} x"}) {
        EXPECT_FALSE(platform::JsonValue::parse(text, value, error)) << text;
        EXPECT_NE(error.find("at byte"), std::string::npos) << text;
    }
}

// An independent JSON tool (jq) reads our file, and we read what it writes. Skipped without jq.
TEST_F(RegistryTest, JqReadsAndWritesTheFile)
{
    if (std::system("jq --version >/dev/null 2>&1") != 0)
        SKIP_FOR_MISSING_TOOL() << "jq is not installed";
    Registry registry;
    ASSERT_TRUE(registry.writeValue(Registry::kCurrentUser, "Software\\Päth", "Name", "v\"al", 5, Registry::kString));
    const std::string file = (folder_ / "registry-user.json").string();
    const std::string command = "jq -r '.key.keys[0] | .name + \"/\" + .keys[0].name + \"/\" + .keys[0].values[0].text' '" +
                                file + "'";
    FILE* pipe = ::popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    char buffer[128] = {};
    const size_t n = std::fread(buffer, 1, sizeof buffer - 1, pipe);
    ::pclose(pipe);
    EXPECT_EQ(std::string(buffer, n), "Software/Päth/v\"al\n");

    const std::string made = (folder_ / "registry-machine.json").string();
    const std::string write = "jq -n '{format: \"Oxbeam settings store\", version: 1, key: {keys: [{name: \"K\", "
                              "values: [{name: \"N\", type: \"dword\", value: 4294967295}]}]}}' > '" + made + "'";
    ASSERT_EQ(std::system(write.c_str()), 0);
    std::vector<uint8_t> data;
    int32_t type = 0;
    Registry reader;
    ASSERT_TRUE(reader.readValue(Registry::kLocalMachine, "k", "n", data, &type));
    EXPECT_EQ(data, (std::vector<uint8_t>{0xFF, 0xFF, 0xFF, 0xFF}));
}

TEST(JsonValue, SurvivesRandomDamage)
{
    const std::string sample = R"({"format": "x", "version": 1, "key": {"keys": [{"name": "A\u00e9", "values": )"
                               R"([{"name": "", "type": "binary", "base64": "AAEC"}, {"n": [1, -2, true, null]}]}]}})";
    platform::JsonValue value;
    std::string error;
    ASSERT_TRUE(platform::JsonValue::parse(sample, value, error)) << error;
    std::mt19937 random(7);
    for (int round = 0; round < 1000; ++round) {
        std::string text = sample;
        for (int e = 0; e < 2; ++e)
            text[random() % text.size()] = static_cast<char>(random() % 128);
        if (round % 5 == 0)
            text.resize(random() % text.size());
        if (!platform::JsonValue::parse(text, value, error)) {
            EXPECT_FALSE(error.empty());
        }
    }
}
