// The deck's playback tests' fixture: sources made by sox, segments placed on a timeline, and the
// independent oracle that says what the engine must have played.
#pragma once

#include <string>
#include <vector>

#include "audiofile/audiofile.h"
#include "deckfixture.h"

namespace decktest {

constexpr double kRate = 44100.0;

inline int32_t frames(double seconds) { return int32_t(seconds * kRate + 0.5); }

// One segment of a timeline, as a test places it and as the oracle reads it.
struct Placed {
    std::string file; // a sox-made file, or empty for the memory block
    double start;
    double length;
    double offset;
    float gain;
};

class DeckPlayFixture : public DeckFixture {
protected:
    // Skips without sox; opens the engine on the Dummy driver.
    void SetUp() override;

    // A source file made by sox from its arguments (after the output's format options).
    std::string make(const std::string& name, const std::vector<std::string>& format, const std::string& synth);
    // The file as the program reads it; held by the fixture.
    AudioFile* file(const std::string& name);
    // Every engine channel silent except the one asked for: a mono one at unity on the left, a pair
    // its first channel left and its second right.
    static void solo(int32_t channel, bool stereo = false);
    // Outputs rendered from engine frame `first` on must match the timeline exactly.
    void checkRendered(const std::vector<std::vector<float>>& outputs, int32_t first, const std::vector<Placed>& timeline,
        const std::string& raw = {}, int32_t endLimit = -1);
    // A recording of the outputs must hold the timeline, wherever it starts, within the tolerance.
    void checkRecorded(const std::string& recorded, const std::vector<Placed>& timeline, double tolerance);

private:
    void runOracle(const std::string& head, const std::vector<Placed>& timeline, const std::string& raw);

    std::vector<FRef<AudioFile>> files_;
};

} // namespace decktest
