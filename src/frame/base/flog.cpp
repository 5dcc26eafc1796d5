// The diagnostic channel: formatting, the stderr writer and the replaceable sink.
#include "frame/base/flog.h"

#include "platform/registry/registry.h"

#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <vector>

namespace {

std::mutex& sinkLock()
{
    static std::mutex lock;
    return lock;
}

FLog::Sink& currentSink()
{
    static FLog::Sink sink;
    return sink;
}

} // namespace

const char* FLog::categoryName(Category category)
{
    switch (category) {
    case kGeneral: return "General";
    case kStorage: return "Storage";
    case kModules: return "Modules";
    case kThreads: return "Threads";
    case kMessages: return "Messages";
    case kCommands: return "Commands";
    case kSystem: return "System";
    }
    return "General";
}

void FLog::write(Category category, const char* text)
{
    const std::string line = text ? text : "";
    std::lock_guard guard(sinkLock());
    if (currentSink()) {
        currentSink()(category, line);
        return;
    }
    std::fprintf(stderr, "%s: %s\n", categoryName(category), line.c_str());
}

FLog::Sink FLog::setSink(Sink sink)
{
    std::lock_guard guard(sinkLock());
    Sink previous = std::move(currentSink());
    currentSink() = std::move(sink);
    return previous;
}

void fLog(FLog::Category category, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    va_list again;
    va_copy(again, args);
    const int length = std::vsnprintf(nullptr, 0, format, args);
    va_end(args);
    std::vector<char> text(length > 0 ? static_cast<size_t>(length) + 1 : 1, '\0');
    if (length > 0)
        std::vsnprintf(text.data(), text.size(), format, again);
    va_end(again);
    FLog::write(category, text.data());
}

struct FLogCapture::Lines {
    mutable std::mutex lock;
    std::vector<std::string> lines;
};

FLogCapture::FLogCapture() : lines_(std::make_shared<Lines>())
{
    previous_ = FLog::setSink([lines = lines_](FLog::Category category, const std::string& text) {
        std::lock_guard guard(lines->lock);
        lines->lines.push_back(std::string(FLog::categoryName(category)) + ": " + text);
    });
}

FLogCapture::~FLogCapture() { FLog::setSink(std::move(previous_)); }

std::vector<std::string> FLogCapture::lines() const
{
    std::lock_guard guard(lines_->lock);
    return lines_->lines;
}

bool FLogCapture::contains(const std::string& text) const
{
    for (const std::string& line : lines())
        if (line.find(text) != std::string::npos)
            return true;
    return false;
}

namespace {
// The settings store sits below the framework: its notices come here once the framework is linked in.
const bool storeNoticesLogged = [] {
    platform::Registry::setNoticeSink([](const std::string& text) { FLog::write(FLog::kStorage, text.c_str()); });
    return true;
}();
} // namespace
