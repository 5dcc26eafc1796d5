// Log lines to the program's callback or standard error; libjack's messages among them.
#include "vurovo/systemlog.h"

#include <atomic>
#include <cstdio>
#include <string>

#ifdef VUROVO_HAVE_JACK
#include <jack/jack.h>
#endif

namespace vurovo {

namespace {
std::atomic<SM_LogCallback> logCallback{nullptr};
std::atomic<int> jackQuiet{0};

void jackLine(const char* prefix, const char* text)
{
    if (jackQuiet.load() > 0 || !text)
        return;
    logLine((std::string(prefix) + text).c_str());
}
}

void setLogCallback(SM_LogCallback callback) { logCallback.store(callback); }

void logLine(const char* text)
{
    if (SM_LogCallback callback = logCallback.load())
        callback(text);
    else
        std::fprintf(stderr, "audio engine: %s\n", text);
}

void routeJackMessages()
{
#ifdef VUROVO_HAVE_JACK
    jack_set_error_function([](const char* text) { jackLine("JACK: ", text); });
    jack_set_info_function([](const char* text) { jackLine("JACK info: ", text); });
#endif
}

QuietJack::QuietJack() { jackQuiet.fetch_add(1); }

QuietJack::~QuietJack() { jackQuiet.fetch_sub(1); }

} // namespace vurovo
