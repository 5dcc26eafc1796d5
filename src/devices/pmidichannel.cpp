// MIDI mixer channels: their view types and the views the user interface makes for them.
#include "devices/pmidichannel.h"

#include "frame/base/fclass.h"
#include "frame/base/fmessage.h"

OX_REGISTER_CLASS(PMidiChannel, 0)

namespace {

PMidiChannel::ViewMaker gViewMaker = nullptr;

} // namespace

PMidiChannel::PMidiChannel(const char* name) : PMixerChannel(name, nullptr, 0)
{
    if (name)
        setName(name);
}

PMidiChannel::ViewMaker PMidiChannel::setViewMaker(ViewMaker maker)
{
    ViewMaker old = gViewMaker;
    gViewMaker = maker;
    return old;
}

UStringListValue* PMidiChannel::createViewTypeList(int32_t kind)
{
    if (kind != 1)
        return PMixerChannel::createViewTypeList(kind);
    static const char* const kTypes[] = {"Narrow", "Wide", "Inserts", "Sends"};
    return makeViewTypeList(kTypes, 4);
}

CmObject* PMidiChannel::createEditor(int32_t kind)
{
    if (kind == 0 && getEditorWindow()) {
        FMessage front("bringToFront");
        (void)getEditorWindow()->handleMessage(front);
        return getEditorWindow();
    }
    return gViewMaker ? gViewMaker(this, kind) : nullptr;
}
