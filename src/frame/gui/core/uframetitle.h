// UFrameTitle: the frame window's title, the one the desktop and its task bar show: the program's
// name, followed by the title of the front document window.
#pragma once

// Main thread.
class UFrameTitle {
public:
    // The document's title after the program's name; null or empty: the program's name alone. A
    // program without a frame (single-window mode, no window layer) keeps its titles as they are.
    static void showDocument(const char* title);
};
