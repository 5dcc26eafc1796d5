// PArrInformer, the model side: view, insert and filter kinds of the open folder, the column
// layouts stored per view kind, and the insert and filter lists.
#include "project/parrinformer.h"

#include "engine/mevent.h"
#include "engine/mroot.h"
#include "engine/mtempotrackevent.h"
#include "engine/msignaturetrackevent.h"
#include <cstring>

#include "frame/base/fclass.h"
#include "frame/base/fcomponentregistry.h"
#include "frame/base/fdefaultpool.h"
#include "frame/base/fdefaults.h"
#include "frame/base/finitializer.h"
#include "frame/base/utranslator.h"
#include "frame/gui/controls/ucolumnlist.h"
#include "frame/trees/gtree.h"
#include "frame/values/ustringvalue.h"
#include "project/parrbrowselink.h"
#include "transport/ttimedomainvalue.h"

OX_REGISTER_CLASS(PArrInformer, 0)

namespace {

// Insert and filter list texts.
UTranslatableString gPart("Part"), gMarker("Marker"), gCycleMarker("Cycle Marker"), gNote("Note"),
    gController("Controller"), gProgramChange("Program Change"), gAftertouch("Aftertouch"), gPitchbend("Pitchbend"),
    gSysEx("SysEx"), gSmf("SMF"), gText("Text"), gTempo("Tempo"), gSignature("Signature"), gRegion("Region"),
    gPolyPressure("Poly Pressure"), gRegions("Regions");

const char* const kViewNames[PArrInformer::kViewKindCount] = {
    "View Undefined",        "View Default",     "View Marker Track",   "View Audio Track",   "View Video Track",
    "View Midi Part",        "View Tempo Track", "View Signature Track", "View Automation Track", "View Any Event",
    "View Audio Event",      "View Midi Track",  "View Any Event",
};

struct Column {
    int32_t width;
    const char* title;
    int32_t minWidth;
    int32_t flags;
};
struct Layout {
    int16_t listFlags;
    int16_t sortColumn;
    std::vector<Column> columns;
};

const Layout* defaultLayout(int32_t kind)
{
    static const Layout layouts[PArrInformer::kViewKindCount] = {
        {0, 0, {}},
        {15, 1, {{100, "Name", 50, 0}, {90, "Start Position", 50, 0}, {90, "End", 50, 0}, {60, "Length", 50, 0},
                 {60, "Offset", 50, 8}, {60, "Mute", 30, 8}}},
        {15, 1, {{100, "Name", 50, 0}, {90, "Start Position", 50, 0}, {90, "End", 50, 0}, {60, "Length", 50, 0},
                 {50, "ID", 20, 0}}},
        {15, 2, {{100, "Name", 50, 0}, {100, "File", 50, 0}, {90, "Start Position", 50, 0}, {90, "End", 50, 0},
                 {90, "Snap Position", 50, 0}, {60, "Length", 50, 0}, {90, "Offset", 50, 8}, {60, "Volume", 50, 8},
                 {60, "Fade In", 50, 8}, {60, "Fade Out", 50, 8}, {50, "Mute", 30, 8}, {100, "Image", 50, 8}}},
        {15, 1, {{100, "Name", 50, 0}, {90, "Start Position", 50, 0}, {90, "End", 50, 0}, {60, "Length", 50, 0},
                 {60, "Offset", 50, 8}}},
        {15, 1, {{100, "Type", 50, 0}, {90, "Start Position", 50, 0}, {90, "End", 50, 0}, {60, "Length", 50, 0},
                 {50, "Data 1", 50, 0}, {50, "Data 2", 50, 0}, {50, "Channel", 50, 0}, {100, "Comment", 50, 8}}},
        {7, 0, {{90, "Position", 50, 0}, {50, "Tempo", 50, 0}, {50, "Type", 50, 0}}},
        {7, 0, {{90, "Position", 50, 0}, {50, "Signature", 50, 0}}},
        {15, 0, {{90, "Position", 50, 0}, {80, "Value", 50, 8}}},
        {7, 0, {{200, "Name", 50, 0}}},
        {15, 1, {{100, "Name", 50, 0}, {90, "Start Position", 50, 0}, {90, "End", 50, 0}, {90, "Image", 50, 8}}},
        {15, 1, {{100, "Name", 50, 0}, {90, "Start Position", 50, 0}, {90, "End", 50, 0}, {60, "Length", 50, 0},
                 {60, "Offset", 50, 8}, {60, "Mute", 30, 8}}},
        {7, 0, {{200, "Name", 50, 0}}},
    };
    return kind > 0 && kind < PArrInformer::kViewKindCount ? &layouts[kind] : nullptr;
}

void copyLayout(const UColumnList& from, UColumnList& to)
{
    to.removeAll();
    for (int32_t i = 0; i < from.getCount(); ++i)
        if (const UColumn* column = from.getColumnAt(i))
            to.insertColumnAt(to.getCount(), new UColumn(*column));
    to.flags = from.flags;
    to.sortingColumn = from.sortingColumn;
}

// Leading "L" columns of a stored layout are left-overs of the list editor.
void removeListColumns(UColumnList& list)
{
    while (list.getCount() > 0 && list.getColumnAt(0)->name.getText() &&
           std::strcmp(list.getColumnAt(0)->name.getText(), "L") == 0)
        delete list.takeColumnAt(0);
}

} // namespace

PArrInformer::PArrInformer(GTree* tree, MRoot* root, bool listEditorMode)
    : GTreeInformer(tree, 0), root_(FRef<MRoot>::retain(root)), listEditorMode_(listEditorMode)
{
    if (root)
        root->addDependent(this);
}

PArrInformer::~PArrInformer()
{
    if (root_)
        root_->removeDependent(this);
    if (settings()) {
        storeLayout(true);
        if (filterKind_ != kNoFilter && filterValue_)
            settings()->setInt(filterName(filterKind_), filterValue_->getValue());
    }
    if (filterValue_ && filterValue_->getTarget() == this)
        filterValue_->setTarget(nullptr, 0);
    if (displayFormatValue_ && displayFormatValue_->getTarget() == this)
        displayFormatValue_->setTarget(nullptr, 0);
}

FDefaults* PArrInformer::settings() const
{
    FDefaultPool* pool = FDefaultPool::get();
    return pool ? pool->getSection(kSection, kSectionVersion, true) : nullptr;
}

int32_t PArrInformer::viewKindOf(const PArrBrowseLink* link, const MRoot* root)
{
    if (!link || !link->getObject())
        return kViewAnyEvent;
    const MEvent* object = link->getObject();
    if (root && object == reinterpret_cast<const MEvent*>(root->getTempoTrack()))
        return kViewTempoTrack;
    if (root && object == reinterpret_cast<const MEvent*>(root->getSignatureTrack()))
        return kViewSignatureTrack;
    if (object == static_cast<const MEvent*>(root))
        return kViewRoot;
    using L = PArrBrowseLink;
    if (link->is(L::kTrack)) {
        if (link->is(L::kSharesParentContext))
            return kViewAnyEvent;
        if (link->is(L::kMarkerTrack))
            return kViewMarkerTrack;
        if (link->is(L::kAudioTrack))
            return kViewAudioTrack;
        if (link->is(L::kVideoTrack))
            return kViewVideoTrack;
        if (link->is(L::kAutomationTrack))
            return kViewAutomationTrack;
        if (link->is(L::kMidiTrack))
            return kViewMidiTrack;
        return kViewDefault;
    }
    if (link->is(L::kPart))
        return link->is(L::kMidiPart) ? kViewMidiPart : link->is(L::kAudioPart) ? kViewAudioTrack : kViewDefault;
    if (link->getKind() != L::kSignature && link->is(L::kAudioEvent))
        return kViewAudioEvent;
    return kViewDefault;
}

int32_t PArrInformer::insertKindOf(const PArrBrowseLink* link) const
{
    using L = PArrBrowseLink;
    if (!link || !link->getObject())
        return 7;
    const uint32_t kind = link->getKind();
    if (kind != L::kSignature) {
        if (kind & L::kMidiTrack)
            return 1;
        if (kind & L::kMarkerTrack)
            return 2;
        if (kind & L::kAudioTrack)
            return 3;
        if (kind & L::kMidiPart)
            return 4;
    }
    const MEvent* object = link->getObject();
    if (root_ && object == reinterpret_cast<const MEvent*>(root_->getTempoTrack()))
        return 5;
    if (root_ && object == reinterpret_cast<const MEvent*>(root_->getSignatureTrack()))
        return 6;
    if (object != static_cast<const MEvent*>(root_.get()))
        return kind != L::kSignature && (kind & L::kAudioEvent) ? 8 : 0;
    return 7;
}

int32_t PArrInformer::filterKindOf(const PArrBrowseLink* link)
{
    using L = PArrBrowseLink;
    if (!link || link->getKind() == L::kSignature)
        return kNoFilter;
    if (link->is(L::kMidiPart))
        return kMidiFilter;
    if (link->is(L::kAudioEvent))
        return kAudioEventFilter;
    if (link->is(L::kMarkerTrack))
        return kMarkerTrackFilter;
    return kNoFilter;
}

const char* PArrInformer::viewName(int32_t kind)
{
    return kind > 0 && kind < kViewKindCount ? kViewNames[kind] : nullptr;
}

const char* PArrInformer::filterName(int32_t kind)
{
    switch (kind) {
    case kMidiFilter: return "Midi Filter";
    case kAudioEventFilter: return "Audio Event Filter";
    case kMarkerTrackFilter: return "Marker Track Filter";
    default: return nullptr;
    }
}

UColumnList* PArrInformer::makeDefaultLayout(int32_t kind)
{
    const Layout* layout = defaultLayout(kind);
    if (!layout)
        return nullptr;
    auto* list = new UColumnList(layout->listFlags);
    for (const Column& column : layout->columns)
        list->addColumn(column.width, column.title, column.minWidth, column.flags);
    list->setSortingColumn(layout->sortColumn);
    return list;
}

bool PArrInformer::registerDefaults()
{
    FDefaultPool* pool = FDefaultPool::get();
    FDefaults* section = pool ? pool->getSection(kSection, kSectionVersion, true) : nullptr;
    if (!section || !section->isEmpty())
        return true;
    section->setInt("Midi Filter", 0);
    section->setInt("Audio Event Filter", 0);
    section->setInt("Sync Selection", 1);
    for (int32_t kind = kViewDefault; kind < kViewRoot; ++kind)
        section->setObject(viewName(kind), makeDefaultLayout(kind));
    return true;
}

void PArrInformer::storeLayout(bool forStorage)
{
    FDefaults* section = settings();
    if (!columns_ || !section || !viewName(viewKind_))
        return;
    auto* stored = new UColumnList;
    copyLayout(*columns_, *stored);
    if (listColumnShown_)
        removeListColumns(*stored);
    // In the list editor the MIDI part's columns but the last are stored hideable.
    if (forStorage || (listEditorMode_ && viewKind_ == kViewMidiPart))
        for (int32_t i = 0; i + 1 < stored->getCount(); ++i)
            stored->getColumnAt(i)->flags |= 0x4;
    section->setObject(viewName(viewKind_), stored);
    columns_.reset();
}

bool PArrInformer::updateColumns(PArrBrowseLink* link, UColumnList& list, bool enabled)
{
    if (!link || !enabled)
        return false;
    const int32_t view = viewKindOf(link), insert = insertKindOf(link), filter = filterKindOf(link);
    if (view == viewKind_ && insert == insertKind_ && filter == filterKind_)
        return false;
    FDefaults* section = settings();
    if (!section)
        return false;
    bool replaced = false;
    if (view != viewKind_ && view != kViewUndefined) {
        storeLayout(false);
        auto* stored = static_cast<UColumnList*>(section->getObject(viewName(view), "UColumnList"));
        if (stored) {
            FRef<UColumnList> layout = fAdopt(new UColumnList);
            copyLayout(*stored, *layout);
            removeListColumns(*layout);
            listColumnShown_ = listEditorMode_ && view != kViewAnyEvent && view != kViewRoot;
            if (listColumnShown_) {
                layout->insertFirstColumn(20, "L", 20, 8);
                layout->setSortingColumn(-1);
            }
            if (listEditorMode_ && view == kViewMidiPart)
                for (int32_t i = 0; i + 1 < layout->getCount(); ++i)
                    layout->getColumnAt(i)->flags &= ~0x4;
            copyLayout(*layout, list);
            list.changed(1);
            columns_ = FRef<UColumnList>::retain(&list);
        }
        viewKind_ = view;
        replaced = stored != nullptr;
    }
    fillInsertMenu(insert);
    if (filter != filterKind_)
        refillFilter(filter);
    return replaced;
}

void PArrInformer::refillFilter(int32_t kind)
{
    FDefaults* section = settings();
    if (filterValue_) {
        if (filterKind_ != kNoFilter && section)
            section->setInt(filterName(filterKind_), filterValue_->getValue());
        filterValue_->setNotifying(false);
        filterValue_->setEnabled(false);
        filterValue_->removeAll();
        std::vector<UTranslatableString*> texts;
        static UTranslatableString none("---");
        switch (kind) {
        case kMidiFilter:
            texts = {&none, &gNote, &gController, &gProgramChange, &gPolyPressure, &gAftertouch, &gPitchbend, &gSysEx};
            break;
        case kAudioEventFilter: texts = {&none, &gMarker, &gRegions}; break;
        case kMarkerTrackFilter: texts = {&none, &gMarker, &gCycleMarker}; break;
        default: break;
        }
        for (UTranslatableString* text : texts)
            filterValue_->addString(text->getText());
        int32_t stored = 0;
        if (kind != kNoFilter && section && section->findInt(filterName(kind), &stored) && stored >= 0 &&
            stored < int32_t(texts.size()))
            filterValue_->setValue(stored);
        else
            filterValue_->setValue(0);
        filterValue_->setNotifying(true);
        filterValue_->setEnabled(kind != kNoFilter);
    }
    filterKind_ = kind;
}

void PArrInformer::fillInsertMenu(int32_t kind)
{
    if (kind == insertKind_ || !insertValue_)
        return;
    insertValue_->setNotifying(false);
    insertValue_->setEnabled(false);
    insertValue_->removeAll();
    std::vector<const char*> texts;
    switch (kind) {
    case 1:
    case 3: texts = {gPart.getText()}; break;
    case 2: texts = {gMarker.getText(), gCycleMarker.getText()}; break;
    case 4:
        texts = {gNote.getText(),      gController.getText(), gProgramChange.getText(), gAftertouch.getText(),
                 gPitchbend.getText(), gSysEx.getText(),      gSmf.getText(),           gText.getText()};
        break;
    case 5: texts = {gTempo.getText()}; break;
    case 6: texts = {gSignature.getText()}; break;
    case 7:
        if (FComponentRegistry* registry = FComponentRegistry::get())
            for (int32_t i = 0; i < registry->countComponents("Track Class"); ++i)
                if (const char* name = registry->getComponentName("Track Class", i))
                    texts.push_back(UTranslator::get().translate(name));
        break;
    case 8: texts = {gRegion.getText()}; break;
    default: break;
    }
    for (const char* text : texts)
        insertValue_->addString(text);
    insertValue_->setValue(0);
    insertValue_->setNotifying(true);
    insertValue_->setEnabled(kind != 0);
    insertKind_ = kind;
}

void PArrInformer::setInsertValue(UStringListValue* value)
{
    insertValue_ = value;
    if (value)
        value->setEnabled(false);
}

void PArrInformer::setFilterValue(UStringListValue* value)
{
    filterValue_ = FRef<UStringListValue>::retain(value);
    if (value) {
        value->setEnabled(false);
        value->setTarget(this, 0);
    }
}

void PArrInformer::setDomainValue(TTimeDomainValue* value)
{
    if (displayFormatValue_ && displayFormatValue_->getTarget() == this)
        displayFormatValue_->setTarget(nullptr, 0);
    displayFormatValue_ = FRef<TTimeDomainValue>::retain(value);
    if (value)
        value->setTarget(this, 0);
}

FInitializer arrInformerInitializer(PArrInformer::registerDefaults, "PArrInformer");

bool PArrInformer::getColumns(CmObject* folder, UColumnList& columns, bool folderViewer)
{
    // Only the folder list shows the layouts of the open folder; the tree keeps its one column.
    auto* link = folder && folder->isClass<PArrBrowseLink>() ? static_cast<PArrBrowseLink*>(folder) : nullptr;
    if (!folderViewer)
        return false;
    updateColumns(link, columns, true);
    return columns.getCount() > 0;
}
