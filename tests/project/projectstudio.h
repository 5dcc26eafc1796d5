// The program-wide objects a project window needs in the window tests: the transport, the mixer and
// the project list. They are given back when the test ends, however it ends.
#pragma once

#include "devices/pstudio.h"
#include "engine/mproject.h"
#include "transport/tgtransport.h"
#include "zrtmixer/zrtmixerdevice.h"

struct ProjectStudio {
    TGTransport* transport = new TGTransport;
    ZRTMixerDevice* mixer = new ZRTMixerDevice;
    MProject* projects = new MProject;

    ProjectStudio() { MProject::setInstance(projects); }
    ~ProjectStudio()
    {
        MProject::setInstance(nullptr);
        projects->release();
        mixer->release();
        delete transport;
        PStudio::getInstance().clearModified();
    }
    ProjectStudio(const ProjectStudio&) = delete;
    ProjectStudio& operator=(const ProjectStudio&) = delete;
};
