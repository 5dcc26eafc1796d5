// After tempo edits in the editor (a jump, a ramp, another jump), the tempo map's conversions agree
// with an independent integration of the tempo curve (scipy, tests/transport/tempoeditor/checks).
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "support/missingtool.h"
#include "tempoeditorfixture.h"

using namespace tempotest;

namespace {

// Runs the program with its arguments (no shell) and collects what it prints; its exit status.
int run(std::vector<std::string> argv, std::string& out)
{
    std::vector<char*> raw;
    for (auto& a : argv)
        raw.push_back(a.data());
    raw.push_back(nullptr);
    int fds[2];
    if (::pipe(fds) != 0)
        return -1;
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::dup2(fds[1], 1);
        ::dup2(fds[1], 2);
        ::close(fds[0]);
        ::execv(raw[0], raw.data());
        ::_exit(127);
    }
    ::close(fds[1]);
    char buffer[4096];
    ssize_t n;
    out.clear();
    while ((n = ::read(fds[0], buffer, sizeof buffer)) > 0)
        out.append(buffer, size_t(n));
    ::close(fds[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

} // namespace

TEST_F(TempoEditorTest, AfterEditsTheTempoMapAgreesWithAnIndependentIntegrationOfTheCurve)
{
    const char* python = "/usr/bin/python3";
    if (::access(python, X_OK) != 0)
        SKIP_FOR_MISSING_TOOL() << "python3 is not installed";

    useTool(lane, new GSelectTool);
    UValue* newKind = unit->getValue("newTempoKind");
    drag(lane, at(2.0, 90.0), {}, 2);
    newKind->setValue(PTempoViewer::kRamp);
    drag(lane, at(5.0, 150.0), {}, 2);
    newKind->setValue(PTempoViewer::kJump);
    drag(lane, at(8.0, 100.0), {}, 2);
    const Tempi points = tempi();
    ASSERT_EQ(points.size(), 4u);
    EXPECT_EQ(std::get<2>(points[2]), PTempoViewer::kRamp);

    std::ostringstream curve;
    curve.precision(17);
    for (size_t i = 0; i < points.size(); ++i)
        curve << (i ? "," : "") << std::get<0>(points[i]) << ":" << double(std::get<1>(points[i])) << ":"
              << std::get<2>(points[i]);
    std::vector<double> queries;
    for (double ticks = 0.0; ticks <= 24000.0; ticks += 797.0)
        queries.push_back(ticks);
    for (const auto& point : points)
        queries.push_back(std::get<0>(point));
    std::ostringstream asked;
    asked.precision(17);
    for (size_t i = 0; i < queries.size(); ++i)
        asked << (i ? "," : "") << queries[i];

    std::string out;
    ASSERT_EQ(run({python, std::string(TEMPO_CHECKS) + "/tempocurve.py", curve.str(), asked.str()}, out), 0)
        << out;
    std::istringstream answers(out);
    TTempoTrack& map = track->getInterface();
    for (double ticks : queries) {
        double seconds = 0.0;
        double bpm = 0.0;
        ASSERT_TRUE(answers >> seconds >> bpm) << out;
        EXPECT_NEAR(map.musicalToSeconds(ticks), seconds, 1e-6) << ticks << " ticks";
        EXPECT_NEAR(map.secondsToMusical(seconds), ticks, 1e-3) << ticks << " ticks";
        EXPECT_NEAR(map.getTempo(ticks), bpm, 1e-3) << ticks << " ticks";
    }
}
