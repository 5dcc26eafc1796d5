// PFolderTrackView: the folder row's construction, its components for folder tracks and the
// start-up registration of the folder editor constructor.
#include "timeedit/rows/pfoldertrackview.h"

#include "engine/meditcontext.h"
#include "engine/meventcontroller.h"
#include "engine/mfolderdatatrack.h"
#include "engine/mfoldertrack.h"
#include "frame/base/fcast.h"
#include "frame/base/fclass.h"
#include "frame/base/fcomponentregistry.h"
#include "frame/base/finitializer.h"
#include "frame/base/fref.h"
#include "frame/gui/core/ubrush.h"
#include "frame/gui/core/udragpack.h"
#include "frame/gui/skins/uiwizard.h"
#include "timeedit/rows/mfolderdataimage.h"
#include "timeedit/rows/mfoldereditorconstructor.h"
#include "timeedit/rows/ptrackcontrols.h"
#include "timeedit/rows/ptracklistentry.h"
#include "timeedit/rows/ptrackviewlist.h"

OX_REGISTER_CLASS(PFolderTrackView, 0)

namespace {

constexpr const char* kFolderTrackViewFolderClass = "MFolderTrack";
// Standard colour of the folder controls' background (Gray 70).
constexpr int kControlsBackground = 9;

bool registerFolderTrackView() { return PFolderTrackView::registerComponents(); }
FInitializer gFolderTrackViewStartup(&registerFolderTrackView, "PFolderTrackView");

} // namespace

PFolderTrackView::PFolderTrackView(MTrackEvent* dataTrack, MContext* context) : PTrackView(dataTrack, context)
{
    setEventImage(new MFolderDataImage(this));
    setViewerFlag(kValueOrdered, true);
}

bool PFolderTrackView::registerComponents()
{
    FComponentRegistry* registry = FComponentRegistry::get();
    if (!registry)
        return false;
    bool done =
        registry->addViewComponent(kFolderTrackViewFolderClass, PTrackViewList::kRowCategory, "Folder Track View", createTrackView);
    done &=
        registry->addViewComponent(kFolderTrackViewFolderClass, "Track Control View", "Folder Track Controls", createTrackControls);
    // Registered once, however often the components are (tests register them again).
    static const bool constructorRegistered = [] {
        FRef<MFolderEditorConstructor> constructor = fAdopt(new MFolderEditorConstructor);
        return MEditorConstructor::registerConstructor(constructor.get());
    }();
    return done && constructorRegistered;
}

CmObject* PFolderTrackView::createTrackView(CmObject* model, void* ownerContext)
{
    auto* folder = fCast<MFolderTrack>(model);
    auto* owner = fCast<MEditContext>(static_cast<CmObject*>(ownerContext));
    if (!folder || !owner)
        return nullptr;
    FRef<MFolderDataTrack> track = fAdopt(new MFolderDataTrack(owner));
    FRef<MContext> context = fAdopt<MContext>(new MEditContext(owner, track.get()));
    return new PFolderTrackView(track.get(), context.get());
}

CmObject* PFolderTrackView::createTrackControls(CmObject* model, void*)
{
    auto* folder = fCast<MFolderTrack>(model);
    UIWizard* wizard = UIWizard::getInstance();
    if (!folder || !wizard)
        return nullptr;
    UView* made = wizard->createView("FolderTrackControls", MEventController::findFor(folder), nullptr);
    if (!made)
        return nullptr;
    auto* controls = new PTrackControls(made);
    controls->setBackgroundBrush(UBrush(kControlsBackground));
    return controls;
}

MFolderDataTrack* PFolderTrackView::getDataTrack() const
{
    MContext* context = getContext();
    return context ? fCast<MFolderDataTrack>(context->getEvent()) : nullptr;
}

bool PFolderTrackView::snapPoint(UPoint& where, CmObject* source)
{
    auto* parent = fCast<PTimeView>(getParent());
    const bool snapped = parent ? parent->snapPoint(where, source) : PTrackView::snapPoint(where, source);
    where.y = 0;
    return snapped;
}

bool PFolderTrackView::canAcceptDrop(const UPoint&, UDragPack* pack) { return pack && pack->isSource(this); }

bool PFolderTrackView::onDrop(const UPoint& where, UDragPack* pack)
{
    return dropFolderData(where, pack) != kNothingDropped;
}
