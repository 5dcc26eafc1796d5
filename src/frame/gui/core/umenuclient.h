// UMenuClient: what the framework tells the window layer's menus: icons and owner-drawn entries,
// the update of a bar menu just before it opens, commands chosen from a bar, idle steps meanwhile.
#pragma once

#include "platform/window/menusystem.h"

class UMenuItem;

// Measures and draws the framework's own items in the program's look (the colour schemes install
// one); without one the client's plain look is used. Main thread; not owned by the client.
class UMenuItemPainter {
public:
    virtual ~UMenuItemPainter() = default;
    // False when it cannot (no look installed): the client's plain look stands in. State: as for
    // draw, of which only Default (bold text) changes the size.
    virtual bool measure(const UMenuItem& item, int32_t state, int32_t& width, int32_t& height) = 0;
    // State bits as MenuClient::DrawState.
    virtual bool draw(platform::DrawSurface& surface, const platform::PixelRect& rect, const UMenuItem& item,
                      int32_t state) = 0;
};

// One instance for the process, installed on the layer's menu system by the first menu or bar made
// (unless another client is installed already); main thread.
class UMenuClient : public platform::MenuClient {
public:
    static void install();
    static void setItemPainter(UMenuItemPainter* painter);

    void measureItem(const platform::MenuItem& item, int32_t& width, int32_t& height) override;
    void drawItem(platform::DrawSurface& surface, const platform::PixelRect& rect, const platform::MenuItem& item,
                  int32_t state) override;
    void menuOpening(platform::MenuHandle menu, bool fromBar) override;
    int32_t menuChar(platform::MenuHandle menu, uint32_t character) override;
    void commandChosen(platform::WindowHandle window, uint32_t id) override;
    void menuIdle() override;
};
