// The stored forms of a window's place.
#include "frame/gui/core/uwindowstate.h"

#include "frame/gui/core/uwindow.h"
#include "frame/storage/fattributes.h"
#include "frame/storage/fstream.h"

int32_t UWindowState::checkedKind(int32_t stored)
{
    switch (stored) {
    case 1:
    case 2:
    case 3:
    case 5:
        return stored;
    default:
        return 1;
    }
}

void UWindowState::capture(UWindow& window)
{
    window.getPosition(position);
    window.getClientSize(clientSize);
    minimized = window.isMinimized();
    maximized = window.isMaximized();
    hasPosition = hasSize = true;
}

bool UWindowState::store(FAttributes& attributes, bool withSize) const
{
    UPoint where(position);
    attributes.setObjectState("Position", where);
    if (withSize) {
        UPoint size(clientSize);
        attributes.setObjectState("Size", size);
    }
    if (minimized)
        attributes.setInt64("Minimized", 1);
    if (maximized)
        attributes.setInt64("Maximized", 1);
    return true;
}

bool UWindowState::restore(const FAttributes& attributes)
{
    int16_t flag = 0;
    maximized = attributes.getInt16("Maximized", &flag) && flag != 0;
    flag = 0;
    minimized = attributes.getInt16("Minimized", &flag) && flag != 0;
    hasPosition = attributes.getObjectState("Position", position);
    hasSize = attributes.getObjectState("Size", clientSize);
    return true;
}

bool UWindowState::write(FStream& stream) const
{
    return stream.writeInt32(position.x) && stream.writeInt32(position.y) && stream.writeInt32(clientSize.x) &&
           stream.writeInt32(clientSize.y) && stream.writeInt16(minimized ? 1 : 0) &&
           stream.writeInt16(maximized ? 1 : 0);
}

bool UWindowState::read(FStream& stream)
{
    int32_t values[4];
    int16_t flags[2];
    for (int32_t& value : values)
        if (!stream.readInt32(&value))
            return false;
    for (int16_t& flag : flags)
        if (!stream.readInt16(&flag))
            return false;
    position = UPoint(values[0], values[1]);
    clientSize = UPoint(values[2], values[3]);
    minimized = flags[0] != 0;
    maximized = flags[1] != 0;
    hasPosition = hasSize = true;
    return true;
}

void UWindowState::apply(UWindow& window) const
{
    const int32_t style = window.getStyle();
    if (style & UWindow::kMaximizeBox)
        window.maximize(maximized);
    if (style & UWindow::kMinimizeBox)
        window.minimize(minimized);
    if (window.isVisible() || (!window.isMinimized() && !window.isMaximized())) {
        if (hasPosition)
            window.setPosition(position);
        if (hasSize && (style & UWindow::kResizable))
            window.setClientSize(clientSize);
    }
}
