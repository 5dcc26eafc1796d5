// PHitpointTool, the sample editor's hitpoint tool: it keeps a mode (0 lock, 1 disable, 2 move) set
// through "ToolConfigure"; the sample editor handles the presses by that mode.
#pragma once

#include <cstdint>

#include "frame/graphed/edit/gtool.h"

// Made by the sample editor for its tool group; reference counted. Main thread.
class PHitpointTool : public GTool {
    OX_CLASS(PHitpointTool, GTool)
public:
    static constexpr int32_t kLock = 0;
    static constexpr int32_t kDisable = 1;
    static constexpr int32_t kMove = 2;

    explicit PHitpointTool(GViewer* owner = nullptr) : GTool(owner) {}

    // 1 when it took a "ToolConfigure" for its class, 0 for one naming another tool class.
    int32_t handleMessage(FMessage& message) override;
    UCursor* getCursor(const UPoint& where) override;
    UBitmap* getIcon() override;
    const char* getTitle() override;
    const char* getName() const override { return "Hitpoint Tool"; }

    int32_t getMode() const { return mode_; }

private:
    int32_t mode_ = kDisable;
};
