// The program-wide option by which the project window's track rows draw a separator line (in
// standard pen 7) along each row.
#pragma once

// Main thread. Off until the program's look switches it on.
class PTrackRowSeparator {
public:
    static constexpr int kPen = 7;
    static void setShown(bool shown);
    static bool isShown();
};
