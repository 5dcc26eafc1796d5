// UWindowLayout: a named snapshot of the open windows (their kinds, stored states and front-to-back
// order) that can be captured and applied again; ULayoutWindowState: one window in it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "frame/base/cmobject.h"
#include "frame/base/fref.h"
#include <memory>

class FArchive;
class FAttributes;
class FStream;
class UWindow;
class UWindowFactory;

// One captured window: the ID of its factory and the state the factory wrote. Owned by its layout;
// main thread.
class ULayoutWindowState {
public:
    ULayoutWindowState();
    ~ULayoutWindowState();
    ULayoutWindowState(const ULayoutWindowState&) = delete;
    ULayoutWindowState& operator=(const ULayoutWindowState&) = delete;

    const std::string& getFactoryID() const { return factoryID_; }
    void setFactoryID(std::string id) { factoryID_ = std::move(id); }
    FAttributes& getState() { return *state_; }

    // Empties the state and lets the factory store the window into it.
    bool capture(UWindowFactory& factory, UWindow* window, CmObject* context);
    // The window the registered factory with this ID makes from the state (from the old binary
    // state data when the state came from an old file); null when none.
    UWindow* restore(CmObject* context);

    // The old binary form (layout versions 0 to 3): the factory ID, a byte count below 1 MiB and
    // the window's own state bytes. False when the stream holds less than the count says.
    bool readOldForm(FArchive& archive, int16_t dataFormat);
    bool hasOldStateData() const { return oldForm_; }
    const std::vector<uint8_t>& getStateData() const { return stateData_; }
    int16_t getDataFormat() const { return dataFormat_; }

    static constexpr int32_t kMaxStateData = 1048576;

private:
    std::string factoryID_;
    FRef<FAttributes> state_;
    // Read from an old file: the window restores itself from these bytes instead of attributes.
    bool oldForm_ = false;
    std::vector<uint8_t> stateData_;
    int16_t dataFormat_ = 0;
};

// Owned by the window manager's list (or by the caller of UWindowManager::captureLayout); main thread.
class UWindowLayout {
public:
    static constexpr int32_t kMaxStates = 1000;

    UWindowLayout() = default;
    UWindowLayout(const UWindowLayout&) = delete;
    UWindowLayout& operator=(const UWindowLayout&) = delete;

    const std::string& getName() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    bool isValid() const { return valid_; }
    int32_t countStates() const { return static_cast<int32_t>(states_.size()); }
    ULayoutWindowState* getState(int32_t index) const;
    const std::vector<int32_t>& getZOrder() const { return zOrder_; }
    int32_t getScreenWidth() const { return screenWidth_; }
    int32_t getScreenHeight() const { return screenHeight_; }

    // Notes every window of the panel and normal planes that a factory owns, owners before the
    // windows they own, and stores each one.
    bool capture(CmObject* context);
    // Closes the windows of the context that the layout does not hold, re-creates the ones it
    // holds and restores their order and the maximized one. False for an invalid layout, or (for a
    // project layout) one captured on a larger screen.
    bool apply(CmObject* context);
    // Restores only the given window's state (used while a project opens its windows one by one).
    bool applyToWindow(CmObject* context, UWindow* window);

    // "Name", "Window States", "Z-Order", "ScreenWidth", "ScreenHeight".
    bool store(FAttributes& attributes) const;
    // False, and the layout unchanged, for too many states or a z-order longer than the states.
    bool restore(FAttributes& attributes);

    // The binary form of the project file and of the manager's list: version 5 as written; every
    // version from 0 up is read. False, and the layout unchanged, for damaged or cut-short data.
    static constexpr int32_t kBinaryVersion = 5;
    bool writeBinary(FArchive& archive) const;
    bool readBinary(FArchive& archive);

private:
    bool screenTooSmall() const;

    std::string name_ = "Untitled";
    std::vector<std::unique_ptr<ULayoutWindowState>> states_;
    std::vector<int32_t> zOrder_;
    bool valid_ = false;
    int32_t screenWidth_ = 0;
    int32_t screenHeight_ = 0;
};
