// The program-wide option by which time views draw the time grid behind their content.
#pragma once

// Main thread. Off until the program's look switches it on; a lane that always shows its grid
// draws it whatever the option says.
class PTimeViewGrid {
public:
    static void setShown(bool shown);
    static bool isShown();
};
