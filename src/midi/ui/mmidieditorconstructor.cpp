// The choice of the editor that opens MIDI parts.
#include "midi/ui/mmidieditorconstructor.h"

#include "engine/mcontext.h"
#include "frame/base/fcast.h"
#include "frame/base/fclass.h"
#include "frame/base/fref.h"
#include "frame/graphed/actions/gaction.h"
#include "frame/graphed/app/gpreference.h"
#include "midi/mmiditrackevent.h"
#include "midi/ui/gmidieditorpreference.h"
#include "timeedit/editors/meditcontextowner.h"

OX_REGISTER_CLASS(MMidiEditorContructor, 0)

namespace {
FRef<MMidiEditorContructor>& instance()
{
    static FRef<MMidiEditorContructor> constructor;
    return constructor;
}

bool onDrumMapTrack(const MContextList& contexts)
{
    MContext* first = contexts.empty() ? nullptr : contexts.front();
    auto* track = first ? fCast<MMidiTrackEvent>(first->getTrackEvent()) : nullptr;
    return track && track->usesDrumMap();
}
} // namespace

MMidiEditorContructor* MMidiEditorContructor::get() { return instance().get(); }

void MMidiEditorContructor::reset() { instance() = nullptr; }

bool MMidiEditorContructor::createEditor(const MContextList& contexts, MWindowList& result)
{
    MEditorConstructor* drums = findConstructor(kDrumEditorName);
    MEditorConstructor* current = getCurrentConstructor();
    if (drums && current && current != drums && onDrumMapTrack(contexts))
        return drums->createEditor(contexts, result);
    return MMultiEditorConstructor::createEditor(contexts, result);
}

bool MMidiEditorContructor::setCurrentIndex(int32_t index)
{
    MEditorConstructor* constructor = getEntryAt(index);
    return constructor && setCurrentConstructor(constructor);
}

int32_t MMidiEditorContructor::registerMidiEditor(MEditorConstructor* constructor, const char* name, bool asCurrent)
{
    if (!instance())
        instance() = FRef<MMidiEditorContructor>::adopt(new MMidiEditorContructor);
    MMidiEditorContructor& editors = *instance();
    editors.addConstructor(constructor, name, asCurrent);
    GPreferenceManager* manager = GPreferenceManager::get();
    if (editors.countEntries() == 2 && manager)
        return manager->addPreference(new GMidiEditorPreference, GMidiEditorPreference::pagePath(), nullptr) ? 1 : 0;
    return editors.countEntries();
}

int32_t MMidiEditorContructor::openByCommand(MEditContextOwner& owner, GAction& action, bool checkOnly)
{
    MMidiEditorContructor* editors = get();
    MEditorConstructor* found = editors ? editors->findConstructor(action.getName().getText()) : nullptr;
    if (!found || !found->isKindOf<MEventEditorConstructor>())
        return 0;
    return owner.openEditorFor(action, checkOnly, found);
}
