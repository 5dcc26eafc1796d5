// A transport and transport device double for the root tests, a project list installed for one
// test, and a small project with a track, a part and notes.
#pragma once

#include <string>
#include <vector>

#include "engine/mproject.h"
#include "engine/mroot.h"
#include "transport/tgtransport.h"

class MPartEvent;
class MTrackEvent;

// Installed as the global transport and transport device for its lifetime; records what it is told.
class TestTransport : public TGTransport, public TransportDevice {
public:
    TestTransport();
    ~TestTransport() override;

    void setTempoTrack(TTempoTrack* track) override;
    void setSignatureTrack(TSignatureTrack* track) override;
    void tempoChanged() override { ++tempoChanges; }
    bool isRecording() const override { return recording; }
    double getPosition() const override { return position; }
    void lock() override { ++locks; }
    void unlock() override { ++unlocks; }
    void setMaximumTime(const TTime& time) override { maximum = time.getValueIn(TTimeDomain::seconds()); }
    void setMarkerDevice(TMarkerDevice* device) override;
    TTime getPositionTime() const override { return TTime(TTimeDomain::seconds(), position); }
    void locateTo(const TTime&) override { ++locates; }

    TTempoTrack* tempo = nullptr;
    TSignatureTrack* signature = nullptr;
    TMarkerDevice* marker = nullptr; // counted
    std::vector<std::string> log;    // "tempo set", "tempo cleared"
    int32_t tempoChanges = 0;
    int32_t locks = 0;
    int32_t unlocks = 0;
    int32_t locates = 0;
    bool recording = false;
    double position = 0.0;
    double maximum = 0.0;
};

// The global project list for one test.
class ProjectList {
public:
    ProjectList() : project(new MProject) { MProject::setInstance(project); }
    ~ProjectList()
    {
        MProject::setInstance(nullptr);
        project->release();
    }
    ProjectList(const ProjectList&) = delete;
    ProjectList& operator=(const ProjectList&) = delete;
    MProject* project;
};

// A track "Keys" holding a part at 2 s (4 s long) with notes at 0.5 s and 1.5 s in the part.
struct SmallSong {
    explicit SmallSong(MRoot* root);
    MTrackEvent* track; // borrowed: the root's track list holds it
    MPartEvent* part;   // borrowed
};
