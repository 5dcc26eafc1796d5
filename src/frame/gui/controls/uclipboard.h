// UClipboard: the program's clipboard and primary selection of text, shared with other programs
// through the window layer's selections (in memory when the program runs without a display); and
// the clipboard's data package, whose objects also go there as text when the converter can write
// them as a text file.
#pragma once

#include <string>

#include "frame/gui/controls/udatapackage.h"

class CmObject;

// One program-wide package (instance), made at static initialisation and destroyed at exit; the static
// text entry points need no instance. Main thread.
class UClipboard : public UDataPackage {
    OX_CLASS(UClipboard, UDataPackage)
public:
    UClipboard() = default;
    UClipboard(const UClipboard& other) = default;

    static UClipboard& instance();

    // Adds the object to the package; when the converter writes it as a text file, that text
    // replaces the clipboard's (else the clipboard keeps its content).
    bool addObject(CmObject* object) override;
    // Empties the package and the clipboard.
    void removeAll() override;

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
