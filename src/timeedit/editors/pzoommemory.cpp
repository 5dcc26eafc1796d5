// PZoomMemory: the zoom menu with the zoom commands, the range markers and the zoom presets, the
// presets' store and restore in seconds per pixel, the "Zoom Preset <n>" commands; PZoomLocations.
#include "timeedit/editors/pzoommemory.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "engine/mdatanode.h"
#include "engine/mevent.h"
#include "engine/mroot.h"
#include "engine/mtrackevent.h"
#include "frame/base/fcast.h"
#include "frame/base/fclass.h"
#include "frame/base/fmessage.h"
#include "frame/base/fmessageids.h"
#include "frame/base/utranslator.h"
#include "frame/graphed/actions/gaction.h"
#include "frame/graphed/commands/gcommand.h"
#include "frame/graphed/commands/gcommandmanager.h"
#include "frame/gui/core/udesktop.h"
#include "frame/gui/core/udrawport.h"
#include "frame/gui/core/umenu.h"
#include "frame/gui/core/umenuitem.h"
#include "frame/gui/core/unestedloop.h"
#include "frame/gui/core/uscheme.h"
#include "frame/gui/skinned/uupdownbox.h"
#include "frame/storage/farchive.h"
#include "frame/storage/fattributes.h"
#include "frame/storage/fpresetlist.h"
#include "frame/storage/fpresetpool.h"
#include "frame/storage/fstream.h"
#include "marker/mmarkerevent.h"
#include "marker/pmarkerdevice.h"
#include "timeedit/editors/mtimeeditcontroller.h"
#include "timeedit/editors/ptimeeditcontroller.h"
#include "timeedit/editors/ptimescale.h"
#include "timeedit/editors/pzoompresetsdialog.h"
#include "transport/ttransportdevice.h"

OX_REGISTER_CLASS(PZoomMemory, 0)
OX_REGISTER_CLASS(PZoomLocations, 0)

namespace {

UTranslatableString gAdd("Add");
UTranslatableString gOrganize("Organize...");
UTranslatableString gMarkerNumber("Marker %d");

constexpr const char* kZoomMemoryZoomFactor = "Zoom Factor";
constexpr const char* kPresetCommand = "Zoom Preset";

bool zoomMemoryIsText(const CmCString& text, const char* wanted)
{
    return text.getText() && std::strcmp(text.getText(), wanted) == 0;
}

// A zoom (a duration per pixel) measured from the scale's start, so that tempo changes there count.
double convertZoom(const PTimeScale& scale, double zoom, const TTimeDomain& from, const TTimeDomain& to)
{
    if (from.isEqual(to))
        return zoom;
    const double startFrom = scale.getStart().getValueIn(from);
    const double startTo = scale.getStart().getValueIn(to);
    return from.convertValue(startFrom + zoom, to) - startTo;
}

} // namespace

// --- The preset handler ---

CmObject* PZoomMemory::Presets::createPresetObject(CmObject* target)
{
    return makePreset(fCast<PTimeEditController>(target));
}

void PZoomMemory::Presets::applyPresetObject(CmObject* target, CmObject* object)
{
    applyPreset(fCast<PTimeEditController>(target), object);
}

FAttributes* PZoomMemory::makePreset(PTimeEditController* controller)
{
    PTimeScale* scale = controller ? controller->getTimeScale() : nullptr;
    if (!scale)
        return nullptr;
    auto* preset = new FAttributes;
    preset->setFloat(kZoomMemoryZoomFactor, convertZoom(*scale, scale->getZoom(), scale->getLinearDomain(), TTimeDomain::seconds()));
    return preset;
}

bool PZoomMemory::applyPreset(PTimeEditController* controller, CmObject* preset)
{
    auto* attributes = fCast<FAttributes>(preset);
    if (!attributes)
        return false;
    PTimeScale* scale = controller ? controller->getTimeScale() : nullptr;
    double seconds = 0.0;
    if (!scale || !attributes->getDouble(kZoomMemoryZoomFactor, &seconds))
        return true;
    // Stored presets come from a file: a factor that is no positive number changes nothing.
    if (!std::isfinite(seconds) || !(seconds > 0.0))
        return true;
    const double zoom = convertZoom(*scale, seconds, TTimeDomain::seconds(), scale->getLinearDomain());
    if (!std::isfinite(zoom) || !(zoom > 0.0))
        return true;
    TTime origin = controller->getCursorTime();
    if (!controller->isDetached())
        if (TTransportDevice* device = TTransportDevice::get())
            origin = device->getRunningTime();
    controller->setZoom(origin, float(zoom), true, true);
    return true;
}

void PZoomMemory::getListName(PTimeEditController* controller, CmCString& name)
{
    CmCString key;
    int32_t number = 0;
    std::string text;
    if (controller && controller->getSettingsKey(key, number) && key.getText())
        text = key.getText();
    text += "Zoom";
    name = text.c_str();
}

// --- The view ---

PZoomMemory::PZoomMemory() = default;

PZoomMemory::PZoomMemory(const URect& rect, PTimeEditController* controller)
    : UView(rect, "Zoom Memory"), controller_(controller)
{
    CmCString listName;
    getListName(controller, listName);
    FPresetList* list = FPresetPool::get().getList(listName.getText());
    presetValue_ = FRef<UPresetListValue>::adopt(new UPresetListValue(controller, list, &presets_));
    auto* button = new UUpDownBox(URect(0, 0, rect.getWidth(), rect.getHeight()), UUpDownBox::kArrowDown,
                                  fAdopt(new UIntValue(0, 1)).get(), "Zoom Menu");
    button->setTarget(this, 0);
    button->setAttachment(0x0E00);
    addView(button);
    GCommandManager::get().addHandler(this);
}

PZoomMemory::~PZoomMemory()
{
    GCommandManager::get().removeHandler(this);
}

FPresetList* PZoomMemory::getPresetList() const { return presetValue_ ? presetValue_->getList() : nullptr; }

bool PZoomMemory::draw(const URect& update)
{
    if (UScheme* scheme = getScheme()) {
        UDrawPort port(this);
        port.setBrush(scheme->getBrush(0));
        port.fillRect(update);
    }
    return UView::draw(update);
}

void PZoomMemory::update(CmObject* sender, int32_t code)
{
    auto* value = fCast<UValue>(sender);
    if (value && value != presetValue_.get() && code != 2 && value->getValue() != 0 && !menuOpen_)
        openMenu();
}

MDataNode* PZoomMemory::getMarkerList() const
{
    auto* editor = fCast<MTimeEditController>(controller_);
    MEvent* event = editor ? editor->getEvent() : nullptr;
    MRoot* root = event ? event->getRoot() : nullptr;
    PMarkerDevice* device = PMarkerDevice::of(root);
    MTrackEvent* track = device ? device->getMarkerTrack() : nullptr;
    return track ? track->getNode() : nullptr;
}

std::vector<MEvent*> PZoomMemory::getRangeMarkers() const
{
    std::vector<MEvent*> markers;
    if (MDataNode* list = getMarkerList())
        for (int32_t i = 0; i < list->countEvents(); ++i)
            if (MEvent* event = list->getEventAt(i); event && !event->isPointEvent())
                markers.push_back(event);
    return markers;
}

UMenu* PZoomMemory::buildMenu()
{
    if (!presetValue_)
        return nullptr;
    presetValue_->setNotifying(false);
    presetValue_->setValue(-1);
    presetValue_->setNotifying(true);
    UMenu* menu = presetValue_->buildMenu();
    if (!menu)
        return nullptr;
    // Each goes in at the top, so that "Zoom Full" ends up first.
    for (const char* name : {"Zoom to Locators", "Zoom Full"}) {
        GCommand* command = GCommandManager::get().findCommand("Zoom", name);
        if (!command || !controller_)
            continue;
        auto action = fAdopt(new GAction("Zoom", name));
        FMessage query(FMessageId::kActionQueryState);
        query.setObject("Action", action.get(), false);
        if (controller_->handleMessage(query) != 1)
            continue;
        const char* title = command->getTitle().getText();
        menu->insertItem(0, title && *title ? title : name, 0, command);
    }
    const std::vector<MEvent*> markers = getRangeMarkers();
    for (size_t i = 0; i < markers.size(); ++i) {
        if (i == 0)
            menu->addItem(UMenuItem::kSeparatorText);
        const char* name = markers[i]->getName();
        std::string text = name ? name : "";
        if (text.empty()) {
            const auto* marker = fCast<MMarkerEvent>(markers[i]);
            char buffer[96];
            std::snprintf(buffer, sizeof buffer, gMarkerNumber.getText(), marker ? marker->getId() : int32_t(i + 1));
            text = buffer;
        }
        menu->addItem(text.c_str(), kFirstMarkerTag + int32_t(i), this);
    }
    menu->addItem(UMenuItem::kSeparatorText);
    menu->addItem(gAdd.getText(), kAddTag, this);
    menu->addItem(gOrganize.getText(), kOrganizeTag, this);
    return menu;
}

void PZoomMemory::openMenu()
{
    auto menu = FRef<UMenu>::adopt(buildMenu());
    if (!menu)
        return;
    UPoint where(0, getHeight());
    localToScreen(where);
    menuOpen_ = true;
    int32_t tag = 0;
    const int32_t index = UNestedLoop::get().popupMenu(menu.get(), where, &tag);
    menuOpen_ = false;
    if (index < 0)
        return;
    // The index counts the top level; an entry of a preset sub-list is found by its tag.
    UMenuItem* chosen = menu->getItem(index);
    if (!chosen || chosen->getTag() != tag)
        chosen = menu->findItemByTag(tag);
    if (chosen)
        chosen->execute();
}

int32_t PZoomMemory::zoomToMarker(int32_t index)
{
    const std::vector<MEvent*> markers = getRangeMarkers();
    if (index < 0 || size_t(index) >= markers.size() || !controller_)
        return -1;
    MEvent* marker = markers[size_t(index)];
    const TTimeDomain& domain = marker->getDomain();
    controller_->zoomToRange(TTime(domain, marker->getStart()), TTime(domain, marker->getStart() + marker->getLength()),
                             true, true);
    return 1;
}

bool PZoomMemory::isInFrontWindow()
{
    UView* window = getWindow();
    return window && UDesktop::getFrontWindow() == window;
}

int32_t PZoomMemory::handleCommand(FMessage& message, bool query)
{
    auto* action = fCast<GAction>(message.getObject("Action"));
    if (!action)
        return -1;
    const CmCString& name = action->getName();
    if (!zoomMemoryIsText(action->getCategory(), "Zoom") || !name.getText() ||
        std::strncmp(name.getText(), kPresetCommand, std::strlen(kPresetCommand)) != 0)
        return 0;
    // Every editor's zoom button hears the command: only the front window's answers it.
    if (!isInFrontWindow())
        return 0;
    if (query)
        return 1;
    int32_t number = 0;
    if (std::sscanf(name.getText(), "Zoom Preset %d", &number) != 1 || number <= 0)
        return 1;
    FPresetList* list = getPresetList();
    if (!list || number > list->getPresetCount())
        return 1;
    CmObject* preset = list->getPresetObject(number - 1);
    applyPreset(controller_, preset);
    if (preset && list->isFileList())
        preset->release();
    return 1;
}

int32_t PZoomMemory::handleMessage(FMessage& message)
{
    if (message.isId(FMessageId::kActionExecute) || message.isId(FMessageId::kActionQueryState))
        return handleCommand(message, message.isId(FMessageId::kActionQueryState));
    if (!message.isId(FMessageId::kMenuItem))
        return UView::handleMessage(message);
    const int32_t tag = message.getInt("Tag");
    if (tag == kAddTag) {
        if (presetValue_)
            presetValue_->storePreset();
        return 1;
    }
    if (tag == kOrganizeTag) {
        if (FPresetList* list = getPresetList()) {
            auto dialog = FRef<PZoomPresetsDialog>::adopt(new PZoomPresetsDialog(list));
            dialog->runModal();
        }
        return 1;
    }
    if (tag >= kFirstMarkerTag)
        return zoomToMarker(tag - kFirstMarkerTag);
    return 0;
}

// --- Older zoom locations ---

bool PZoomLocations::writeTo(FArchive& archive)
{
    return archive.stream && archive.stream->writeInt32(0);
}

bool PZoomLocations::readFrom(FArchive& archive)
{
    FStream* stream = archive.stream;
    int32_t count = 0;
    if (!stream || !stream->readInt32(&count) || count < 0)
        return false;
    // Nothing is kept, and every entry takes bytes from the stream: the loop ends with the data.
    for (int32_t i = 0; i < count; ++i) {
        CmCString name;
        TTime start;
        TTime end;
        int32_t first = 0;
        int32_t second = 0;
        if (!archive.readString(name) || !start.read(archive) || !end.read(archive) || !stream->readInt32(&first) ||
            !stream->readInt32(&second))
            return false;
    }
    return true;
}
