// The clipboard and the primary selection over the window layer's selections, and the clipboard's
// data package.
#include "frame/gui/controls/uclipboard.h"

#include <algorithm>

#include "frame/base/cmstring.h"
#include "frame/base/fclass.h"
#include "frame/base/fref.h"
#include "frame/gui/controls/uconverter.h"
#include "frame/gui/controls/utextfilter.h"
#include "frame/storage/fmemorystream.h"
#include "frame/gui/core/uwindow.h"
#include "platform/window/windowsystem.h"

OX_REGISTER_CLASS(UClipboard, 0)

namespace {
UClipboard gClipboard;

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

UClipboard& UClipboard::instance() { return gClipboard; }

bool UClipboard::addObject(CmObject* object)
{
    const FFileType& text = UTextFilter::getTextFileType();
    if (object && UConverter::get().canWrite(object, text)) {
        auto stream = FRef<FMemoryStream>::adopt(new FMemoryStream);
        stream->setFileType(text);
        // The block handed over is a C string: the text and one terminating zero byte.
        if (UConverter::get().writeObject(object, stream.get()) && stream->writeInt8(0)) {
            (void)stream->trimToSize();
            putText(std::string(stream->getBuffer()));
        }
    }
    return UDataPackage::addObject(object);
}

void UClipboard::removeAll()
{
    putText(std::string());
    UDataPackage::removeAll();
}
