// The crash report: a program that faults on purpose appends a report with its fields and a
// symbolised stack to its log under the state folder, starts the message process and ends by the
// signal.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>

#include "frame/base/fexception.h"

namespace {

std::string readFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

int countOf(const std::string& text, const std::string& piece)
{
    int count = 0;
    for (size_t at = text.find(piece); at != std::string::npos; at = text.find(piece, at + 1))
        ++count;
    return count;
}

class CrashReport : public ::testing::Test {
protected:
    void SetUp() override
    {
        home = std::filesystem::temp_directory_path() / ("oxbeam-crash-" + std::to_string(getpid()));
        std::filesystem::remove_all(home);
        std::filesystem::create_directories(home);
    }
    void TearDown() override { std::filesystem::remove_all(home); }

    // The text the message process wrote, once it has written it: the process outlives the faulting
    // program and starts slowly on a loaded machine. Empty when it never comes.
    static std::string messageIn(const std::filesystem::path& marker)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        for (;;) {
            std::string text = readFile(marker);
            if (!text.empty() || std::chrono::steady_clock::now() > deadline)
                return text;
            usleep(20000);
        }
    }

    // Runs the faulting program; answers its wait status. Without a home of its own it has neither
    // OXBEAM_HOME nor HOME nor XDG_STATE_HOME.
    int runFaulter(const std::filesystem::path& marker, const char* kind = "", bool withHome = true)
    {
        const pid_t child = fork();
        if (child == 0) {
            if (withHome) {
                setenv("OXBEAM_HOME", home.c_str(), 1);
            } else {
                unsetenv("OXBEAM_HOME");
                unsetenv("HOME");
                unsetenv("XDG_STATE_HOME");
            }
            // The sanitizer would take the fault for itself; the program's own handler must.
            setenv("ASAN_OPTIONS", "handle_segv=0:detect_leaks=0", 1);
            execl(OXBEAM_FAULTER, OXBEAM_FAULTER, marker.c_str(), kind, static_cast<char*>(nullptr));
            _exit(127);
        }
        int status = 0;
        waitpid(child, &status, 0);
        return status;
    }

    std::filesystem::path home;
};

} // namespace

TEST_F(CrashReport, FaultAppendsSymbolisedReportShowsMessageAndEnds)
{
    const std::filesystem::path marker = home / "message.txt";
    const int status = runFaulter(marker);
    ASSERT_TRUE(WIFSIGNALED(status)) << "status " << status;
    EXPECT_EQ(WTERMSIG(status), SIGSEGV);

    const std::filesystem::path log = home / "state" / "oxbeam_faulter.LOG";
    const std::string report = readFile(log);
    ASSERT_FALSE(report.empty()) << log;
    const std::string header[] = {
        "\n===================================================================\n",
        "oxbeam_faulter Version 9.8 Build 765 - ",
        "Signal: 11 SIGSEGV code ",
        "Fault address:  0000000000000010\n",
        "Registers:\n",
        "\nBytes at instruction:\n",
        "\nCall stack:\n",
        std::string(OXBEAM_FAULTER) + "\n",
    };
    for (const std::string& piece : header)
        EXPECT_NE(report.find(piece), std::string::npos) << "missing: " << piece << "\n" << report;
    // The build id of the program, the date and time, every register, the code bytes.
    EXPECT_TRUE(std::regex_search(report, std::regex("Build id: [0-9a-f]{40}\n"))) << report;
    EXPECT_TRUE(std::regex_search(report, std::regex("Build 765 - [0-9]{1,2}\\.[0-9]{1,2}\\.[0-9]{4} [0-9]{1,2}:[0-9]{2}\n")));
    for (const char* reg : {"RAX=", "RSP=", "RIP=", "R15=", "EFL="})
        EXPECT_NE(report.find(reg), std::string::npos) << reg;
    EXPECT_TRUE(std::regex_search(report, std::regex("Bytes at instruction:\n([0-9a-f]{2} ){15}[0-9a-f]{2}\n")));
    // The faulting function first, named (as the linker knows it: demangling is not safe in the
    // handler), then its caller.
    EXPECT_TRUE(std::regex_search(report, std::regex("#0  [0-9a-f]{16}  .*oxbeam_faulter\\([^)]*faultOnPurpose[^)]*\\+0x")))
        << report;
    EXPECT_NE(report.find("(main+0x"), std::string::npos) << report;

    // The message went to a process of its own, with the program's name and the log's path in it.
    const std::string message = messageIn(marker);
    EXPECT_NE(message.find("restart oxbeam_faulter."), std::string::npos) << message;
    EXPECT_NE(message.find(log.string()), std::string::npos) << message;

    // A second fault appends; the first report stays.
    std::filesystem::remove(marker);
    EXPECT_TRUE(WIFSIGNALED(runFaulter(marker)));
    EXPECT_NE(messageIn(marker), ""); // and its message process is done before the folder goes
    const std::string both = readFile(log);
    EXPECT_EQ(both.compare(0, report.size(), report), 0);
    EXPECT_EQ(countOf(both, "===================================================================\n"), 2);
    EXPECT_EQ(countOf(both, "Signal: 11 SIGSEGV"), 2);
}

TEST_F(CrashReport, StackOverflowAbortAndTrapAreReportedToo)
{
    // The overflow is reported from the alternate stack; the others name their signal.
    const struct {
        const char* kind;
        int signal;
        const char* line;
    } cases[] = {{"overflow", SIGSEGV, "Signal: 11 SIGSEGV"},
                 {"abort", SIGABRT, "Signal: 6 SIGABRT"},
                 {"trap", SIGFPE, "Signal: 8 SIGFPE"}};
    const std::filesystem::path log = home / "state" / "oxbeam_faulter.LOG";
    int reports = 0;
    for (const auto& c : cases) {
        const std::filesystem::path marker = home / (std::string(c.kind) + ".txt");
        const int status = runFaulter(marker, c.kind);
        ASSERT_TRUE(WIFSIGNALED(status)) << c.kind << " " << status;
        EXPECT_EQ(WTERMSIG(status), c.signal) << c.kind;
        const std::string report = readFile(log);
        EXPECT_EQ(countOf(report, "\nCall stack:\n"), ++reports) << c.kind;
        EXPECT_NE(report.rfind(c.line), std::string::npos) << c.kind << "\n" << report;
        // The message process writes into the test's folder: it must be done before the folder is
        // removed, or the removal finds a file appearing under it.
        EXPECT_NE(messageIn(marker).find("restart oxbeam_faulter."), std::string::npos) << c.kind;
    }
    EXPECT_NE(readFile(log).find("recurseForever"), std::string::npos);
}

TEST_F(CrashReport, IsWrittenOnlyIntoAFolderOfTheUsersOwnNeverThroughALink)
{
    const std::filesystem::path state = home / "state", elsewhere = home / "elsewhere";
    std::filesystem::create_directories(state);
    std::filesystem::create_directories(elsewhere);
    std::ofstream(elsewhere / "kept.txt") << "kept";
    // A link planted at the log's name leads to a file that must stay as it is.
    std::filesystem::create_symlink(elsewhere / "kept.txt", state / "oxbeam_faulter.LOG");
    std::filesystem::path marker = home / "linked-log.txt";
    EXPECT_TRUE(WIFSIGNALED(runFaulter(marker)));
    EXPECT_NE(messageIn(marker), "");
    EXPECT_EQ(readFile(elsewhere / "kept.txt"), "kept");

    // A state folder that is a link is not written into either.
    std::filesystem::remove_all(state);
    std::filesystem::create_directory_symlink(elsewhere, state);
    marker = home / "linked-folder.txt";
    EXPECT_TRUE(WIFSIGNALED(runFaulter(marker)));
    EXPECT_NE(messageIn(marker), "");
    EXPECT_FALSE(std::filesystem::exists(elsewhere / "oxbeam_faulter.LOG"));

    // Without a home, no folder shared with other users takes the report: the message still comes.
    const std::filesystem::path shared = "/tmp/Quillmark/Oxbeam ZQ/oxbeam_faulter.LOG";
    std::error_code missing;
    const auto sizeBefore = std::filesystem::file_size(shared, missing);
    marker = home / "homeless.txt";
    const int status = runFaulter(marker, "", false);
    ASSERT_TRUE(WIFSIGNALED(status)) << "status " << status;
    EXPECT_EQ(WTERMSIG(status), SIGSEGV);
    const std::string message = messageIn(marker);
    EXPECT_NE(message.find("restart oxbeam_faulter."), std::string::npos) << message;
    EXPECT_EQ(message.find("/tmp/"), std::string::npos) << message;
    EXPECT_EQ(std::filesystem::file_size(shared, missing), sizeBefore);
}

TEST(CrashHandler, SignalNamesAndMessageKeepTheirShape)
{
    const struct {
        int signal;
        const char* name;
    } cases[] = {{SIGSEGV, "SIGSEGV"}, {SIGBUS, "SIGBUS"}, {SIGILL, "SIGILL"},
                 {SIGFPE, "SIGFPE"},   {SIGABRT, "SIGABRT"}, {SIGTERM, ""}};
    for (const auto& c : cases)
        EXPECT_STREQ(FExceptionHandler::getSignalName(c.signal), c.name);
    // Prepared without installing: names the program and the log, never longer than its buffer.
    FExceptionHandler::prepareMessage();
    const std::string message = FExceptionHandler::getMessage();
    EXPECT_LT(message.size(), 1024u);
    EXPECT_NE(message.find("A serious problem has occurred"), std::string::npos);
}
