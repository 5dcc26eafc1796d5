// The short texts the user interface shows for sizes and durations: byte counts ("1.50 MB"), time
// spans ("1:02:05 h") and spelled-out durations ("1 hour, 1 minute").
#pragma once

#include <cstddef>
#include <cstdint>

class CmCString;

// The translated name of a size unit: 1 "Bytes", 2 "KB", 3 "MB", 4 "GB"; the empty text otherwise.
// Main thread only (translations are looked up once, without a lock), as are the functions below.
const char* getSizeUnitName(int32_t unit);

// Writes the size, divided by 1024 while above 1024 (three times at most), into the buffer of
// bufferSize bytes, cut to fit and always terminated: "%d %s" in bytes, else "%.2f %s". Returns
// the buffer.
char* formatByteSize(char* buffer, size_t bufferSize, double size);

// Writes the seconds as "h:mm:ss", "m:ss" or "s" (each part two digits wide when padded) into the
// buffer, cut to fit and always terminated. Style 0 adds nothing; style 2 adds a blank and the
// translated word of the largest part shown ("hour", "minutes", ...); any other style its letter
// ("h", "m", "s"). Returns the buffer.
char* formatTimeSpan(char* buffer, size_t bufferSize, uint32_t seconds, bool padded, int32_t style);

// Appends the seconds spelled out with translated words: "N seconds" up to a minute, else the
// hours, minutes and seconds that are not 0 joined by ", " (seconds dropped when there are hours
// and dropSeconds is set).
void formatDurationText(CmCString& text, uint32_t seconds, bool dropSeconds);
