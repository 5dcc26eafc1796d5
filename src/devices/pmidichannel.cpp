// MIDI mixer channels: their view types and the views the user interface makes for them.
#include "devices/pmidichannel.h"

#include <iterator>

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

intptr_t PMidiChannel::queryParameter(int32_t kind, intptr_t tagOrIndex, const char* key)
{
    static const PParameterRow rows[] = {
        {kNameTag, [](CmObject& n) -> UValue* { return static_cast<PMidiChannel&>(n).getNameValue(); }, "name", nullptr,
         nullptr, false, false},
        {kSelectedTag, [](CmObject& n) -> UValue* { return static_cast<PMidiChannel&>(n).getSelectedValue(); },
         "selected", nullptr, nullptr, false, false},
    };
    if (kind == kCount)
        return intptr_t(std::size(rows));
    return queryParameterTable(*this, kind, tagOrIndex, key, rows, int32_t(std::size(rows)));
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
