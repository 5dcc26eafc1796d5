// PMidiChannel: a channel of the MIDI mixer, as far as the track mixer shows it: its view types and
// its views, which the user interface makes, and its settings window.
#pragma once

#include "devices/pmixerchannel.h"

// Reference-counted; held by the MIDI mixer device's "Channels" node. Main thread.
class PMidiChannel : public PMixerChannel {
    OX_CLASS(PMidiChannel, PMixerChannel)
public:
    // Makes a channel's views by editor kind (0 the settings window); installed by the user interface.
    using ViewMaker = CmObject* (*)(PMidiChannel* channel, int32_t kind);

    // The name is also the channel's display name.
    explicit PMidiChannel(const char* name = nullptr);
    PMidiChannel(const PMidiChannel& other) : PMixerChannel(other) {}

    // Answers the maker it replaces.
    static ViewMaker setViewMaker(ViewMaker maker);
    UStringListValue* createViewTypeList(int32_t kind) override;
    // Its name and selection, by tag and by the skin's names "name" and "selected".
    intptr_t queryParameter(int32_t kind, intptr_t tagOrIndex, const char* key) override;
    // Kind 0: the settings window, brought to the front when it is open.
    CmObject* createEditor(int32_t kind) override;
};
