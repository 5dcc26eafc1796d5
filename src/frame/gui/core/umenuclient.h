// UMenuClient: what the framework tells the window layer's menus: icons and owner-drawn entries,
// the update of a bar menu just before it opens, commands chosen from a bar, idle steps meanwhile.
#pragma once

#include "platform/window/menusystem.h"

// One instance for the process, installed on the layer's menu system by the first menu or bar made
// (unless another client is installed already); main thread.
class UMenuClient : public platform::MenuClient {
public:
    static void install();

    void measureItem(const platform::MenuItem& item, int32_t& width, int32_t& height) override;
    void drawItem(platform::DrawSurface& surface, const platform::PixelRect& rect, const platform::MenuItem& item,
                  int32_t state) override;
    void menuOpening(platform::MenuHandle menu, bool fromBar) override;
    int32_t menuChar(platform::MenuHandle menu, uint32_t character) override;
    void commandChosen(platform::WindowHandle window, uint32_t id) override;
    void menuIdle() override;
};
