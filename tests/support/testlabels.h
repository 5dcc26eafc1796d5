// Labels that pick tests for a run of their own. A test program started with --label=<name> runs only
// the tests that carry that label; scripts/test-tsan builds and runs the tests labelled `threaded`
// under ThreadSanitizer. A label goes beside the tests it marks, as a GoogleTest pattern of a whole
// suite or of single tests:
//
//     OXBEAM_TEST_LABEL(threaded, "FLock.*");
//     OXBEAM_TEST_LABEL(threaded, "MListNode.SeeksFromSeveralThreadsAfterEdits");
//
// The build finds the programs that hold a label by that spelling, so keep it on one line.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace testsupport {

// Every label with its patterns, in the order the program's files gave them.
inline std::map<std::string, std::vector<std::string>>& testLabels()
{
    static std::map<std::string, std::vector<std::string>> labels;
    return labels;
}

inline bool addTestLabel(const char* label, const char* pattern)
{
    testLabels()[label].push_back(pattern);
    return true;
}

} // namespace testsupport

#define OXBEAM_TEST_LABEL_JOIN2(a, b) a##b
#define OXBEAM_TEST_LABEL_JOIN(a, b) OXBEAM_TEST_LABEL_JOIN2(a, b)
#define OXBEAM_TEST_LABEL(label, pattern)                                                                  \
    [[maybe_unused]] static const bool OXBEAM_TEST_LABEL_JOIN(oxbeamTestLabel, __COUNTER__) =          \
        ::testsupport::addTestLabel(#label, pattern)
