// How the skinned controls bring a value's change to the screen: their own redraw, then the window
// shows the new pixels.
#pragma once

class UControl;
class UView;

// The control's virtual redraw over its bounds (the base control's routine draws the whole view,
// which would skip a control's partial repaint), then the area is handed to its window's paint so
// that the layer shows it.
void showValueChange(UControl& control);
// The view's area is shown by its window's next paint (the pixels drawn at once reach the layer).
void presentNow(UView& view);
