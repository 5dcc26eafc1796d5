// The shown-frame X11 fixture for tests whose texts another program reads through the X selections:
// xclip, run while our loop serves the selection. Skips without xclip (fails under CI).
#pragma once

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <future>
#include <string>

#include "support/missingtool.h"
#include "support/x11frametest.h"
#include "support/xtestsupport.h"

namespace xtest {

class X11ClipboardTest : public X11ShownFrameTest {
protected:
    using X11ShownFrameTest::X11ShownFrameTest;

    void SetUp() override
    {
        XTEST_REQUIRE_DISPLAY();
        if (std::system("command -v xclip > /dev/null") != 0)
            SKIP_FOR_MISSING_TOOL() << "xclip is not installed (scripts/deps installs it)";
        X11ShownFrameTest::SetUp();
    }

    // What xclip reads from the selection ("clipboard" or "primary"); our loop runs meanwhile, for
    // ten seconds at the most.
    std::string readWithXclip(const std::string& selection)
    {
        const std::string command = "xclip -o -selection " + selection;
        auto reader = std::async(std::launch::async, [command] { return output(command); });
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (reader.wait_for(std::chrono::milliseconds(0)) != std::future_status::ready &&
               std::chrono::steady_clock::now() < end) {
            system->backend().pump();
            controller.processMessage();
        }
        return reader.get();
    }

private:
    static std::string output(const std::string& command)
    {
        std::string out;
        if (FILE* pipe = popen(command.c_str(), "r")) {
            char buffer[256];
            size_t n;
            while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0)
                out.append(buffer, n);
            pclose(pipe);
        }
        return out;
    }
};

} // namespace xtest
