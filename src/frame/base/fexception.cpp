// The crash handler: fatal signals write a report into the program's log, hand the user's message to a
// separate process and end the program.
#include "frame/base/fexception.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <dlfcn.h>
#include <elf.h>
#include <execinfo.h>
#include <fcntl.h>
#include <link.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <ucontext.h>
#include <unistd.h>
#include <vector>

#include "frame/base/utranslator.h"

namespace {

UTranslatableString gCrashMessage(
    "A serious problem has occurred: Please try to save your song under another name and then restart %s. "
    "If this problem persists please contact Quillmark Technical Support with a description of what you do "
    "to create this problem, and the created file %s.");

constexpr int kSignals[] = {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT};
constexpr int kSignalCount = int(sizeof kSignals / sizeof kSignals[0]);
constexpr size_t kPathSize = 4096;
constexpr int kMaxFrames = 64;

// Everything the handler reads, filled before any fault; the handler never allocates.
struct Prepared {
    char programPath[kPathSize] = {};
    char programName[256] = {};
    char logPath[kPathSize] = {};
    char logName[300] = {};
    int logFolder = -1; // the state folder, opened when installed; -1 when there is none to write into
    char buildId[80] = {};
    char version[64] = "Uninitialized";
    char build[64] = {};
    char message[1024] = {};
    long utcOffset = 0; // seconds east of UTC, taken when installed
    int probe[2] = {-1, -1}; // a pipe through which memory is read without faulting
    std::vector<std::string> commandTemplate;
    std::vector<std::string> command;
    std::vector<char*> commandArgv; // points into `command`, null-terminated
    struct sigaction previous[kSignalCount] = {};
    bool installed = false;
};

Prepared& prepared()
{
    // Never destroyed: a fault while the program exits (after the static destructors) still finds it.
    static Prepared* instance = new Prepared;
    return *instance;
}

std::atomic<int> gReporting{0};

void copyText(char* target, size_t size, const char* text)
{
    if (!size)
        return;
    size_t n = text ? std::strlen(text) : 0;
    if (n >= size)
        n = size - 1;
    if (n)
        std::memcpy(target, text, n);
    target[n] = 0;
}

// A line being built in a fixed buffer with only async-signal-safe steps, written with write(2).
class SafeWriter {
public:
    explicit SafeWriter(int fd) : fd_(fd) {}
    ~SafeWriter() { flush(); }
    SafeWriter(const SafeWriter&) = delete;
    SafeWriter& operator=(const SafeWriter&) = delete;

    SafeWriter& text(const char* s)
    {
        for (; s && *s; ++s)
            put(*s);
        return *this;
    }
    SafeWriter& hex(uint64_t value, int digits)
    {
        static const char kDigits[] = "0123456789abcdef";
        char buffer[16];
        for (int i = 15; i >= 0; --i, value >>= 4)
            buffer[i] = kDigits[value & 15];
        int first = 16 - digits;
        if (first < 0)
            first = 0;
        while (first > 0 && buffer[first - 1] != '0')
            --first; // a value wider than asked for is written whole
        for (int i = first; i < 16; ++i)
            put(buffer[i]);
        return *this;
    }
    SafeWriter& dec(int64_t value, int width = 0, char pad = '0')
    {
        char buffer[24];
        int n = 0;
        const bool negative = value < 0;
        uint64_t magnitude = negative ? uint64_t(-(value + 1)) + 1 : uint64_t(value);
        do {
            buffer[n++] = char('0' + magnitude % 10);
            magnitude /= 10;
        } while (magnitude);
        if (negative)
            put('-');
        for (int i = n; i < width; ++i)
            put(pad);
        while (n)
            put(buffer[--n]);
        return *this;
    }
    void flush()
    {
        size_t done = 0;
        while (done < used_) {
            const ssize_t n = ::write(fd_, buffer_ + done, used_ - done);
            if (n <= 0) {
                if (n < 0 && errno == EINTR)
                    continue;
                break;
            }
            done += size_t(n);
        }
        used_ = 0;
    }

private:
    void put(char c)
    {
        if (used_ == sizeof buffer_)
            flush();
        buffer_[used_++] = c;
    }
    int fd_;
    char buffer_[512];
    size_t used_ = 0;
};

// Reads memory that may be unmapped without faulting: the kernel reports EFAULT instead.
bool readMemory(const void* address, uint8_t* out, size_t size)
{
    Prepared& p = prepared();
    if (p.probe[0] < 0 || !address)
        return false;
    if (::write(p.probe[1], address, size) != ssize_t(size))
        return false;
    return ::read(p.probe[0], out, size) == ssize_t(size);
}

// Civil date of a day count since 1970-01-01 (proleptic Gregorian).
void civilFromDays(int64_t days, int64_t& year, int& month, int& day)
{
    days += 719468;
    const int64_t era = (days >= 0 ? days : days - 146096) / 146097;
    const int64_t dayOfEra = days - era * 146097;
    const int64_t yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const int64_t mp = (5 * dayOfYear + 2) / 153;
    day = int(dayOfYear - (153 * mp + 2) / 5 + 1);
    month = int(mp < 10 ? mp + 3 : mp - 9);
    year = yearOfEra + era * 400 + (month <= 2);
}

// "module(symbol+0xoffset)" or "module+0xoffset" of a code address.
void writeLocation(SafeWriter& out, uintptr_t address)
{
    Dl_info info{};
    if (!dladdr(reinterpret_cast<void*>(address), &info) || !info.dli_fname) {
        out.text("?");
        return;
    }
    out.text(info.dli_fname);
    if (info.dli_sname && info.dli_saddr)
        out.text("(").text(info.dli_sname).text("+0x").hex(address - uintptr_t(info.dli_saddr), 1).text(")");
    else
        out.text("+0x").hex(address - uintptr_t(info.dli_fbase), 1);
}

void writeReport(int fd, int signal, const siginfo_t* info, const ucontext_t* context)
{
    Prepared& p = prepared();
    SafeWriter out(fd);
    out.text("\n===================================================================\n");
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    const int64_t local = int64_t(now.tv_sec) + p.utcOffset;
    int64_t days = local / 86400;
    int64_t seconds = local % 86400;
    if (seconds < 0) {
        seconds += 86400;
        --days;
    }
    int64_t year = 0;
    int month = 0, day = 0;
    civilFromDays(days, year, month, day);
    out.text(p.programName).text(" Version ").text(p.version).text(" Build ").text(p.build).text(" - ");
    out.dec(day).text(".").dec(month).text(".").dec(year, 4).text(" ");
    out.dec(seconds / 3600).text(":").dec(seconds / 60 % 60, 2).text("\n");
    out.text("-------------------------------------------------------------------\n");
    out.text("Build id: ").text(p.buildId[0] ? p.buildId : "none").text("\n");
    out.text(p.programPath).text("\n");
    out.text("-------------------------------------------------------------------\n");
    out.text("Signal: ").dec(signal).text(" ").text(FExceptionHandler::getSignalName(signal));
    out.text(" code ").dec(info ? info->si_code : 0).text("\n");
    out.text("Fault address:  ").hex(info ? uintptr_t(info->si_addr) : 0, 16).text("\n");

    uintptr_t pc = 0;
#if defined(__x86_64__)
    if (context) {
        const greg_t* r = context->uc_mcontext.gregs;
        pc = uintptr_t(r[REG_RIP]);
        out.text("Instruction:    ").hex(pc, 16).text(" ");
        writeLocation(out, pc);
        out.text("\n\nRegisters:\n");
        struct Named {
            const char* name;
            int index;
        };
        static const Named kRegisters[] = {
            {"RAX", REG_RAX}, {"RBX", REG_RBX}, {"RCX", REG_RCX}, {"RDX", REG_RDX}, {"RSI", REG_RSI},
            {"RDI", REG_RDI}, {"RBP", REG_RBP}, {"RSP", REG_RSP}, {"R8 ", REG_R8},  {"R9 ", REG_R9},
            {"R10", REG_R10}, {"R11", REG_R11}, {"R12", REG_R12}, {"R13", REG_R13}, {"R14", REG_R14},
            {"R15", REG_R15}, {"RIP", REG_RIP}, {"EFL", REG_EFL}};
        int column = 0;
        for (const Named& reg : kRegisters) {
            out.text(reg.name).text("=").hex(uint64_t(r[reg.index]), 16);
            out.text(++column % 3 == 0 ? "\n" : " ");
        }
        if (column % 3)
            out.text("\n");
    }
#else
    (void)context;
#endif
    out.text("\nBytes at instruction:\n");
    uint8_t bytes[32];
    if (pc && readMemory(reinterpret_cast<const void*>(pc), bytes, sizeof bytes)) {
        for (int i = 0; i < 32; ++i)
            out.hex(bytes[i], 2).text(i % 16 == 15 ? "\n" : " ");
    } else {
        out.text("(not readable)\n");
    }

    out.text("\nCall stack:\n");
    void* frames[kMaxFrames];
    const int count = backtrace(frames, kMaxFrames);
    int shown = 0;
    if (pc) {
        out.text("#0  ").hex(pc, 16).text("  ");
        writeLocation(out, pc);
        out.text("\n");
        shown = 1;
    }
    // The frames up to the signal trampoline are the handler's own.
    int first = 0;
    for (int i = 0; i < count; ++i)
        if (uintptr_t(frames[i]) == pc || uintptr_t(frames[i]) == pc + 1) {
            first = i + 1;
            break;
        }
    for (int i = first; i < count; ++i, ++shown) {
        const uintptr_t address = uintptr_t(frames[i]);
        out.text("#").dec(shown).text(shown < 10 ? "  " : " ").hex(address, 16).text("  ");
        writeLocation(out, address);
        out.text("\n");
    }
}

void startMessageProcess()
{
    Prepared& p = prepared();
    if (p.commandArgv.size() < 2)
        return;
    const pid_t child = fork();
    if (child == 0) {
        // Detach from the dying program's process group handling; the message outlives it.
        setsid();
        execv(p.commandArgv[0], p.commandArgv.data());
        _exit(127);
    }
}

void onFatalSignal(int signal, siginfo_t* info, void* context)
{
    if (gReporting.exchange(1) != 0) {
        // Another thread is already reporting; it ends the program.
        for (;;)
            pause();
    }
    Prepared& p = prepared();
    // Into the folder checked when installed, and never through a link planted at the log's name.
    const int fd = p.logFolder < 0 ? -1
                                   : ::openat(p.logFolder, p.logName,
                                              O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0600);
    if (fd >= 0) {
        struct stat file{};
        if (::fstat(fd, &file) == 0 && S_ISREG(file.st_mode) && file.st_uid == ::geteuid()) {
            writeReport(fd, signal, info, static_cast<const ucontext_t*>(context));
            ::fsync(fd);
        }
        ::close(fd);
    }
    startMessageProcess();
    // Carrying on after a fault is not safe: end with the signal's own default action.
    struct sigaction fallback{};
    fallback.sa_handler = SIG_DFL;
    sigemptyset(&fallback.sa_mask);
    sigaction(signal, &fallback, nullptr);
    sigset_t unblock;
    sigemptyset(&unblock);
    sigaddset(&unblock, signal);
    sigprocmask(SIG_UNBLOCK, &unblock, nullptr);
    raise(signal);
    _exit(128 + signal);
}

int findBuildId(dl_phdr_info* info, size_t, void* data)
{
    auto* target = static_cast<char*>(data);
    // The first object listed is the program itself.
    for (int i = 0; i < info->dlpi_phnum; ++i) {
        const ElfW(Phdr)& header = info->dlpi_phdr[i];
        if (header.p_type != PT_NOTE)
            continue;
        const auto* cursor = reinterpret_cast<const uint8_t*>(info->dlpi_addr + header.p_vaddr);
        const uint8_t* end = cursor + header.p_memsz;
        while (cursor + sizeof(ElfW(Nhdr)) <= end) {
            const auto* note = reinterpret_cast<const ElfW(Nhdr)*>(cursor);
            const uint8_t* name = cursor + sizeof(ElfW(Nhdr));
            const uint8_t* desc = name + ((note->n_namesz + 3) & ~3u);
            const uint8_t* next = desc + ((note->n_descsz + 3) & ~3u);
            if (next > end)
                break;
            if (note->n_type == NT_GNU_BUILD_ID && note->n_namesz == 4 && std::memcmp(name, "GNU", 4) == 0) {
                static const char kDigits[] = "0123456789abcdef";
                size_t n = 0;
                for (uint32_t b = 0; b < note->n_descsz && n + 2 < 80; ++b) {
                    target[n++] = kDigits[desc[b] >> 4];
                    target[n++] = kDigits[desc[b] & 15];
                }
                target[n] = 0;
                return 1;
            }
            cursor = next;
        }
    }
    return 1; // only the program's own id counts
}

void makeFolders(const std::string& path)
{
    for (size_t slash = path.find('/', 1); slash != std::string::npos; slash = path.find('/', slash + 1))
        ::mkdir(path.substr(0, slash).c_str(), 0700);
}

// Where reports go: a base folder of the user's choosing (taken as it is) and the folders below it
// that the program makes for itself.
struct StateFolder {
    std::string base;
    std::vector<std::string> own;
};

// $OXBEAM_HOME/state/, else $XDG_STATE_HOME (or ~/.local/state) + "/Quillmark/Oxbeam ZQ/". Without
// a home there is no such folder: a folder shared with other users is never used instead.
StateFolder stateFolder()
{
    if (const char* home = std::getenv("OXBEAM_HOME"); home && *home) {
        std::string base = home;
        if (base[0] != '/') {
            char cwd[kPathSize];
            if (getcwd(cwd, sizeof cwd))
                base = std::string(cwd) + "/" + base;
        }
        return {base, {"state"}};
    }
    if (const char* state = std::getenv("XDG_STATE_HOME"); state && state[0] == '/')
        return {state, {"Quillmark", "Oxbeam ZQ"}};
    if (const char* user = std::getenv("HOME"); user && user[0] == '/')
        return {std::string(user) + "/.local/state", {"Quillmark", "Oxbeam ZQ"}};
    return {};
}

// Opens the program's own folders below the base, making those that are missing, one by one and
// never through a link; -1 unless each is a folder that this user owns.
int openOwnFolder(const StateFolder& folder)
{
    makeFolders(folder.base + "/");
    int fd = ::open(folder.base.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    for (const std::string& piece : folder.own) {
        if (fd < 0)
            return -1;
        ::mkdirat(fd, piece.c_str(), 0700);
        const int next = ::openat(fd, piece.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        ::close(fd);
        fd = next;
        struct stat info{};
        if (fd >= 0 && (::fstat(fd, &info) != 0 || info.st_uid != ::geteuid())) {
            ::close(fd);
            fd = -1;
        }
    }
    return fd;
}

void prepareCommand()
{
    Prepared& p = prepared();
    p.command.clear();
    p.commandArgv.clear();
    for (const std::string& part : p.commandTemplate) {
        std::string filled = part;
        if (const size_t at = filled.find("%s"); at != std::string::npos)
            filled.replace(at, 2, p.message);
        p.command.push_back(std::move(filled));
    }
    for (std::string& part : p.command)
        p.commandArgv.push_back(part.data());
    p.commandArgv.push_back(nullptr);
}

} // namespace

bool FExceptionHandler::install()
{
    Prepared& p = prepared();
    const ssize_t n = readlink("/proc/self/exe", p.programPath, sizeof p.programPath - 1);
    p.programPath[n > 0 ? n : 0] = 0;
    const char* slash = std::strrchr(p.programPath, '/');
    copyText(p.programName, sizeof p.programName, slash ? slash + 1 : p.programPath);
    p.buildId[0] = 0;
    dl_iterate_phdr(findBuildId, p.buildId);

    // The log is never the program itself: it has a name of its own in a folder of its own.
    const StateFolder folder = stateFolder();
    if (p.logFolder >= 0)
        ::close(p.logFolder);
    p.logFolder = folder.base.empty() ? -1 : openOwnFolder(folder);
    copyText(p.logName, sizeof p.logName, (std::string(p.programName[0] ? p.programName : "program") + ".LOG").c_str());
    std::string logPath;
    if (p.logFolder >= 0) {
        logPath = folder.base + "/";
        for (const std::string& piece : folder.own)
            logPath += piece + "/";
        logPath += p.logName;
    }
    copyText(p.logPath, sizeof p.logPath, logPath.c_str());

    const time_t now = time(nullptr);
    tm local{};
    localtime_r(&now, &local);
    p.utcOffset = local.tm_gmtoff;

    if (p.probe[0] < 0 && pipe2(p.probe, O_CLOEXEC | O_NONBLOCK) != 0)
        p.probe[0] = p.probe[1] = -1;
    // The first backtrace loads the unwinder, which must not happen inside the handler.
    void* frames[4];
    backtrace(frames, 4);
    Dl_info info{};
    dladdr(reinterpret_cast<void*>(&install), &info);

    prepareMessage();
    if (!prepareThread())
        return false;
    bool ok = true;
    for (int i = 0; i < kSignalCount; ++i) {
        struct sigaction action{};
        action.sa_sigaction = onFatalSignal;
        action.sa_flags = SA_SIGINFO | SA_ONSTACK;
        sigemptyset(&action.sa_mask);
        struct sigaction old{};
        if (sigaction(kSignals[i], &action, &old) != 0) {
            ok = false;
            continue;
        }
        if (!p.installed)
            p.previous[i] = old;
    }
    p.installed = ok;
    return ok;
}

void FExceptionHandler::restore()
{
    Prepared& p = prepared();
    if (!p.installed)
        return;
    for (int i = 0; i < kSignalCount; ++i)
        sigaction(kSignals[i], &p.previous[i], nullptr);
    p.installed = false;
}

bool FExceptionHandler::isInstalled() { return prepared().installed; }

namespace {

// A thread's alternate signal stack, switched off and given back when the thread ends.
struct AlternateStack {
    void* memory = nullptr;
    ~AlternateStack()
    {
        if (!memory)
            return;
        stack_t off{};
        off.ss_flags = SS_DISABLE;
        sigaltstack(&off, nullptr);
        std::free(memory);
    }
};
thread_local AlternateStack tAlternateStack;

} // namespace

bool FExceptionHandler::prepareThread()
{
    stack_t current{};
    if (sigaltstack(nullptr, &current) == 0 && !(current.ss_flags & SS_DISABLE) && current.ss_size >= 65536)
        return true;
    // Kept for the life of the thread: a report can come at any time.
    constexpr size_t kSize = 256 * 1024;
    void* memory = std::malloc(kSize);
    if (!memory)
        return false;
    stack_t stack{};
    stack.ss_sp = memory;
    stack.ss_size = kSize;
    if (sigaltstack(&stack, nullptr) != 0) {
        std::free(memory);
        return false;
    }
    tAlternateStack.memory = memory;
    return true;
}

const char* FExceptionHandler::getLogPath() { return prepared().logPath; }

const char* FExceptionHandler::getProgramPath() { return prepared().programPath; }

void FExceptionHandler::setVersion(const char* version, const char* build)
{
    copyText(prepared().version, sizeof prepared().version, version);
    copyText(prepared().build, sizeof prepared().build, build);
}

void FExceptionHandler::setMessageCommand(const char* const* argv)
{
    Prepared& p = prepared();
    p.commandTemplate.clear();
    for (; argv && *argv; ++argv)
        p.commandTemplate.emplace_back(*argv);
    prepareCommand();
}

void FExceptionHandler::prepareMessage()
{
    Prepared& p = prepared();
    // A translation must keep the key's two text tags and no others, or it is not used as a format.
    const char* format = gCrashMessage.getText();
    int texts = 0, others = 0;
    for (const char* c = std::strchr(format, '%'); c; c = std::strchr(c + 2, '%')) {
        if (c[1] == 's')
            ++texts;
        else if (c[1] != '%')
            ++others;
        if (!c[1])
            break;
    }
    if (texts != 2 || others)
        format = "A serious problem has occurred: Please try to save your song under another name and then "
                 "restart %s. If this problem persists please contact Quillmark Technical Support with a "
                 "description of what you do to create this problem, and the created file %s.";
    // A long translation with a long path is cut, never overflows.
    std::snprintf(p.message, sizeof p.message, format, p.programName, p.logPath);
    prepareCommand();
}

const char* FExceptionHandler::getMessage() { return prepared().message; }

const char* FExceptionHandler::getSignalName(int signal)
{
    switch (signal) {
    case SIGSEGV: return "SIGSEGV";
    case SIGBUS: return "SIGBUS";
    case SIGILL: return "SIGILL";
    case SIGFPE: return "SIGFPE";
    case SIGABRT: return "SIGABRT";
    default: return "";
    }
}
