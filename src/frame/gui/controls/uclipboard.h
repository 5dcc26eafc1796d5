// UClipboard: the program's clipboard and primary selection of text, shared with other programs
// through the window layer's selections (in memory when the program runs without a display).
#pragma once

#include <string>

class CmObject;

// Static entry points; main thread.
class UClipboard {
public:
    UClipboard() = delete;

    // Puts an object on the clipboard as plain text; only texts (CmString) can go there. The
    // object stays the caller's. False for null or another kind of object.
    static bool putObject(CmObject* object);
    static void putText(const std::string& text);
    // The clipboard's text, ours or another program's; false when it holds none.
    static bool getText(std::string& out);
    // The primary selection: the text selected last, pasted with the middle button.
    static void setPrimaryText(const std::string& text);
    static bool getPrimaryText(std::string& out);
};
