// UWindowManager: the user's list of window layouts, the registered window factories, the layout
// commands and the "Window Layouts" settings file.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "frame/base/cmobject.h"
#include "frame/base/fmessageids.h"
#include "frame/gui/core/uwindowlayout.h"

class UMenu;
class UWindow;
class UWindowFactory;

// One per program, made on first use by getInstance and living to the end of the program; main thread.
// Factories are borrowed (they register and unregister themselves); layouts are owned.
class UWindowManager : public FShared {
    OX_CLASS(UWindowManager, FShared)
public:
    enum Flags : int32_t { kRestoring = 1, kChanged = 2, kBusy = 4, kEnabled = 8 };

    // Menu item tags. The layout items start above the fixed ones, so that no layout item ever
    // carries the tag of "Recapture" (or of any other fixed item).
    static constexpr int32_t kNewTag = 10005;
    static constexpr int32_t kOrganizeTag = 10006;
    static constexpr int32_t kRecaptureTag = 10008;
    static constexpr int32_t kFirstLayoutTag = 10010;
    static constexpr int32_t kMenuItemMessage = FMessageId::kMenuItem;
    static constexpr int32_t kActionMessage = FMessageId::kActionExecute;

    UWindowManager() = default;
    UWindowManager(const UWindowManager& other) : FShared(other) {}
    ~UWindowManager() override;

    static UWindowManager& getInstance();
    // Once per program, when the Window menu is built: the manager takes layout commands, and the
    // preferences store loads the user's layouts at start-up and saves them at exit.
    static void install();
    static bool isInstalled();
    // The category of the layout commands. Their key commands live with the command manager, which
    // installs a registrar at static initialisation; install calls it (none: no key commands).
    static constexpr const char* kCategory = "Window Layout";
    using CommandRegistrar = void (*)();
    static void setCommandRegistrar(CommandRegistrar registrar);
    // Gives the layout commands their keys unless the command manager has them already.
    static void registerCommands();

    // A new "Window Layouts" submenu (one reference for the caller): "New...", "Organize...",
    // "Recapture", a separator, the first nine layouts and "More..." when there are more; only the
    // title while not enabled. The Window menu makes it when it opens, so it is always current.
    UMenu* createLayoutsMenu();

    void addFactory(UWindowFactory* factory);
    void removeFactory(UWindowFactory* factory);
    // The first registered factory with exactly this ID, or that owns the window; null for none.
    UWindowFactory* findFactory(const char* id) const;
    UWindowFactory* findFactoryFor(UWindow* window) const;

    void enable() { flags_ |= kEnabled; }
    void disable() { flags_ &= ~kEnabled; }
    bool isEnabled() const { return (flags_ & kEnabled) != 0; }
    void setChanged() { flags_ |= kChanged; }
    void clearChanged() { flags_ &= ~kChanged; }
    bool isChanged() const { return (flags_ & kChanged) != 0; }
    bool isApplyingLayout() const { return (flags_ & kBusy) != 0; }
    bool isRestoring() const { return (flags_ & kRestoring) != 0; }
    void setRestoring(bool on) { flags_ = on ? (flags_ | kRestoring) : (flags_ & ~kRestoring); }

    int32_t getLayoutCount() const { return static_cast<int32_t>(layouts_.size()); }
    UWindowLayout* getLayout(int32_t index) const;
    // "Not found" for an index without a layout.
    const char* getLayoutName(int32_t index) const;
    int32_t getActiveLayoutIndex() const;
    bool isActiveLayout(int32_t index) const { return index >= 0 && index == getActiveLayoutIndex(); }
    void setActiveLayout(UWindowLayout* layout);

    // A layout named "Layout <count + 1>" of the current windows, appended and made active: its
    // position, or -1 when the capture failed.
    int32_t newLayout();
    // With askName the name dialog ("New Window Layout") names it first: 1 when accepted, -1 when
    // cancelled; without, as newLayout().
    int32_t newLayout(bool askName);
    bool activateLayout(int32_t index);
    bool removeLayout(int32_t index);
    bool renameLayout(int32_t index, const char* name);
    // Runs the name dialog ("Recapture Layout") for the active layout and, accepted, captures the
    // current windows into it again; false without an active layout or when cancelled.
    bool recaptureActiveLayout();
    // Brings the organizer panel to the front, opening it when none is open.
    bool openOrganizer();
    // Moves a layout to another place in the list (the organizer's drag); false for bad indices.
    bool moveLayout(int32_t from, int32_t to);

    // For the project file: a layout captured or applied on its behalf (the screen size counts).
    std::unique_ptr<UWindowLayout> captureLayout(CmObject* context);
    bool restoreLayout(UWindowLayout* layout, CmObject* context);
    // Restores one window from a layout; otherwise shows it and brings it to the front.
    bool applyLayout(UWindow* window, CmObject* context, UWindowLayout* layout);

    // Menu items (1002 with "Tag") and layout key commands (2000 carrying an action of category
    // "Window Layout"); -1 while not enabled or for other messages.
    int32_t handleMessage(FMessage& message) override;
    int32_t runCommand(const char* name);

    // The binary form: version 1, a reserved int16, the list (marker 0, count, each layout's binary
    // form), the stored value. Another version is stepped over as read; damaged data changes nothing.
    static constexpr int32_t kBinaryVersion = 1;
    bool writeTo(FArchive& archive) override;
    bool readFrom(FArchive& archive) override;
    int16_t getStoredValue() const { return storedValue_; }
    // A list in the manager's list form followed by an int32 position: the layout at that position
    // (owned by the caller), or null.
    static std::unique_ptr<UWindowLayout> readStoredLayout(FArchive& archive);

    // "Layouts": one nested set per layout, in list order.
    bool store(FAttributes& attributes) override;
    bool restore(FAttributes& attributes) override;
    // The "Window Layouts" settings file.
    bool loadSettings();
    bool saveSettings();

private:
    // The marker, the count and the layouts; false (and `out` untouched) for damaged data.
    static bool readLayoutList(FArchive& archive, std::vector<std::unique_ptr<UWindowLayout>>& out);

    // Tells the dependents (the organizer) that the list, a name or the active layout changed.
    void announceChange();

    int32_t flags_ = 0;
    int16_t storedValue_ = -1; // kept through the binary form, used for nothing else
    std::vector<std::unique_ptr<UWindowLayout>> layouts_;
    std::vector<UWindowFactory*> factories_;
    UWindowLayout* active_ = nullptr;
};
