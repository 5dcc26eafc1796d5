// The frame window's title, following the front document window.
#include "frame/gui/core/uframetitle.h"

#include <string>

#include "frame/gui/core/udesktop.h"
#include "frame/gui/core/uwindow.h"
#include "platform/window/windowsystem.h"

void UFrameTitle::showDocument(const char* title)
{
    platform::WindowSystem* layer = UWindow::getLayer();
    const intptr_t client = UWindow::getLayerClient();
    if (!layer || !client || UDesktop::isSingleWindowMode())
        return;
    const platform::WindowHandle frame = layer->getTopLevel(static_cast<platform::WindowHandle>(client));
    // The frame's own title, the program's name, as it was before a document was named in it.
    static std::string programName = layer->getTitle(frame);
    std::string text = programName;
    while (title && *title == ' ')
        ++title;
    if (title && *title)
        text += std::string(" - ") + title;
    layer->setTitle(frame, text);
}
