// TTransportWindow: the floating transport panel: its parts (record mode, locators, pre- and
// post-roll, the main transport, master and sync, activity) side by side between two end pieces,
// or one of two compact layouts; a context menu chooses them and the choice is kept.
#pragma once

#include <cstdint>
#include <vector>

#include "frame/base/fref.h"
#include "frame/gui/controls/upanel.h"

class TTimeControl;
class TTransportDevice;
class TIntValue;

// Made by the transport device's host (or by the class factory without a device); the desktop
// holds it while it is open. Main thread. The views inside are built in code from the device's
// values.
class TTransportWindow : public UPanel {
    OX_CLASS(TTransportWindow, UPanel)
public:
    static constexpr int32_t kPartCount = 6;
    static constexpr int32_t kInitialParts = int32_t(0xFFFFF3FFu); // parts layout, every part
    static constexpr int32_t kStateTag = 237623486;
    static constexpr const char* kSettingsSection = "TransportWindow";
    static constexpr int32_t kHeight = 64;

    TTransportWindow();
    explicit TTransportWindow(TTransportDevice* device);
    TTransportWindow(const TTransportWindow& other);
    ~TTransportWindow() override;

    int32_t getPartsWord() const { return partsWord_; }
    int32_t getLayout() const { return (partsWord_ >> 16) - 1; }
    bool isPartVisible(int32_t part) const;
    void setPartVisible(int32_t part, bool visible);
    void setLayout(int32_t layout);
    void showAll();
    void buildContent();

    TTimeControl* getPositionControl() const { return positionControl_; }
    TTimeControl* getLeftLocatorControl() const { return leftLocatorControl_; }
    TTimeControl* getRightLocatorControl() const { return rightLocatorControl_; }
    // The visible views (end pieces included), left to right.
    const std::vector<UView*>& getParts() const { return parts_; }

    // A right click (without Alt and Ctrl both held) opens the context menu.
    bool onMouseDown(const UPoint& where) override;
    // The chosen item of the context menu: 0 to 5 a part, 6 and 7 the layouts, 8 "Show All".
    void chooseMenuItem(int32_t index);
    // "Input Position", "Input Left Locator", "Input Right Locator" focus their time controls.
    int32_t handleMessage(FMessage& message) override;
    void update(CmObject* sender, int32_t code) override;
    bool writeState(FStream& stream) override;
    bool readState(FStream& stream) override;
    bool store(FAttributes& attributes) override;
    bool restore(FAttributes& attributes) override;

private:
    void setUp();
    UView* createPart(int32_t index);
    UView* createLayout(int32_t layout);
    UView* makeButtons(int32_t width);
    UView* makePosition(int32_t width);

    TTransportDevice* device_ = nullptr; // not owned: the device outlives its panel
    int32_t partsWord_ = kInitialParts;
    FRef<TIntValue> closeValue_;
    TTimeControl* positionControl_ = nullptr;
    TTimeControl* leftLocatorControl_ = nullptr;
    TTimeControl* rightLocatorControl_ = nullptr;
    std::vector<UView*> parts_;
};
