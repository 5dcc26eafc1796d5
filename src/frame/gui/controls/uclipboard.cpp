// The clipboard and the primary selection over the window layer's selections.
#include "frame/gui/controls/uclipboard.h"

#include <algorithm>

#include "frame/base/cmstring.h"
#include "frame/gui/core/uwindow.h"
#include "platform/window/windowsystem.h"

namespace {
// Without a window layer (tests that make no windows) the texts stay in the program.
std::string gMemory[2];
bool gHeld[2] = {false, false};

int slot(platform::Selection which) { return which == platform::Selection::Primary ? 1 : 0; }

void put(platform::Selection which, const std::string& text)
{
    if (platform::WindowSystem* layer = UWindow::getLayer()) {
        layer->backend().setSelectionText(which, text);
        return;
    }
    std::string& kept = gMemory[slot(which)];
    std::fill(kept.begin(), kept.end(), '\0');
    kept = text;
    gHeld[slot(which)] = true;
}

bool get(platform::Selection which, std::string& out)
{
    if (platform::WindowSystem* layer = UWindow::getLayer())
        return layer->backend().getSelectionText(which, out);
    if (!gHeld[slot(which)])
        return false;
    out = gMemory[slot(which)];
    return true;
}
} // namespace

bool UClipboard::putObject(CmObject* object)
{
    auto* text = dynamic_cast<CmString*>(object);
    if (!text)
        return false;
    putText(text->getText() ? text->getText() : "");
    return true;
}

void UClipboard::putText(const std::string& text) { put(platform::Selection::Clipboard, text); }

bool UClipboard::getText(std::string& out) { return get(platform::Selection::Clipboard, out); }

void UClipboard::setPrimaryText(const std::string& text) { put(platform::Selection::Primary, text); }

bool UClipboard::getPrimaryText(std::string& out) { return get(platform::Selection::Primary, out); }
