// PMarkerSettings: the settings section of the marker window and marker list, "MarkerPanel",
// with the window's default place and size and the list's default columns.
#pragma once

#include <cstdint>

class FDefaults;
class UColumnList;

// Main thread; the section lives in the program's settings pool.
class PMarkerSettings {
public:
    static constexpr const char* kSection = "MarkerPanel";
    static constexpr int32_t kVersion = 2;
    static constexpr const char* kColumnsKey = "Columns";

    // The section, made when missing; null without a settings pool.
    static FDefaults* getSection();
    // Puts in every entry that is missing (the start-up initialiser "PMarkerWindow" runs it).
    static bool initDefaults();
    // The six default columns: arrow, number, position, end, length, description.
    static UColumnList* createDefaultColumns();
    // A copy of the stored columns (one reference for the caller); null when none are stored.
    static UColumnList* copyColumns();
};
