// The built-in General MIDI drum kit.
#include "devices/pdrummap.h"

#include <algorithm>
#include <iterator>

namespace {
struct Instrument {
    int32_t note;
    const char* name;
    int8_t displayNote;
    int8_t voice;
    int8_t headSymbol;
};

// The kit's instruments; every other note is "---".
constexpr Instrument kInstruments[] = {
    {29, "Scratch Push", 0, 0, 0},      {30, "Scratch Pull", 0, 0, 0},      {33, "Metronome", 0, 0, 0},
    {35, "Acoustic Bass Drum", 65, 1, 0}, {36, "Bass Drum", 65, 1, 0},        {37, "Side Stick", 72, 1, 10},
    {38, "Acoustic Snare", 72, 1, 0},   {39, "Hand Clap", 0, 0, 0},         {40, "Electric Snare", 72, 1, 0},
    {41, "Low Floor Tom", 71, 1, 14},   {42, "Closed Hi-Hat", 76, 0, 3},    {43, "High Floor Tom", 74, 1, 14},
    {44, "Pedal Hi-Hat", 76, 0, 1},     {45, "Low Tom", 60, 1, 14},         {46, "Open Hi-Hat", 76, 0, 2},
    {47, "Low Middle Tom", 67, 1, 14},  {48, "High Middle Tom", 69, 1, 14}, {49, "Crash Cymbal 1", 79, 0, 2},
    {50, "High Tom", 72, 1, 14},        {51, "Ride Cymbal 1", 79, 0, 3},    {52, "Chinese Cymbal", 79, 0, 3},
    {53, "Ride Bell", 79, 0, 3},        {54, "Tambourine", 0, 0, 0},        {55, "Splash Cymbal", 79, 0, 2},
    {56, "Cowbell", 0, 0, 0},           {57, "Crash Cymbal 2", 79, 0, 2},   {58, "Vibraslap", 0, 0, 0},
    {59, "Ride Cymbal 2", 79, 0, 3},    {60, "High Bongo", 0, 0, 0},        {61, "Low Bongo", 0, 0, 0},
    {62, "Mute High Bongo", 0, 0, 0},   {63, "Open High Conga", 0, 0, 0},   {64, "Low Conga", 0, 0, 0},
    {65, "High Timbale", 0, 0, 0},      {66, "Low Timbale", 0, 0, 0},       {67, "High Agogo", 0, 0, 0},
    {68, "Low Agogo", 0, 0, 0},         {69, "Cabasa", 0, 0, 0},            {70, "Maracas", 0, 0, 0},
    {71, "Short Whistle", 0, 0, 0},     {72, "Long Whistle", 0, 0, 0},      {73, "Short Guiro", 0, 0, 0},
    {74, "Long Guiro", 0, 0, 0},        {75, "Claves", 0, 0, 0},            {76, "High Wood Block", 0, 0, 0},
    {77, "Low Wood Block", 0, 0, 0},    {78, "Mute Cuica", 0, 0, 0},        {79, "Open Cuica", 0, 0, 0},
    {80, "Mute Triangle", 0, 0, 0},     {81, "Open Triangle", 0, 0, 0},     {82, "Shaker", 0, 0, 0},
    {83, "Castanets", 0, 0, 0},
};

// The display order: the kit's main range first, then the rest of the named notes, then the others.
void appendRange(std::vector<int32_t>& order, int32_t first, int32_t last)
{
    for (int32_t note = first; note <= last; ++note)
        order.push_back(note);
}
} // namespace

PDrumMap* PDrumMap::makeGMMap()
{
    auto* map = new PDrumMap("GM Map", false);
    for (int32_t note = 0; note < kNoteCount; ++note) {
        const auto* known = std::find_if(std::begin(kInstruments), std::end(kInstruments),
                                         [&](const Instrument& i) { return i.note == note; });
        const Instrument instrument = known != std::end(kInstruments) ? *known : Instrument{note, "---", 0, 0, 0};
        auto entry = std::make_unique<PDrumMapEntry>(note);
        (void)entry->setName(instrument.name);
        (void)entry->setLength(kMapLength);
        (void)entry->setDisplayNote(instrument.displayNote);
        (void)entry->setVoice(instrument.voice);
        (void)entry->setHeadSymbol(instrument.headSymbol);
        map->entries_.push_back(std::move(entry));
    }
    appendRange(map->order_, 36, 83);
    map->order_.insert(map->order_.end(), {29, 30, 33, 35});
    appendRange(map->order_, 0, 28);
    map->order_.insert(map->order_.end(), {31, 32, 34});
    appendRange(map->order_, 84, 127);
    return map;
}
