// The default key commands of the category "Transport": the table the transport device executes
// and the program registers with its command manager.
#pragma once

#include <cstdint>

struct TTransportKeyRow {
    const char* name;
    uint8_t character;
    uint8_t key; // framework key number (see UKeyCode), 0 for none
    uint8_t modifiers;
};

// The 74 rows, in order; a name may appear twice (two default keys).
const TTransportKeyRow* transportKeyRows();
int32_t countTransportKeyRows();
bool isTransportCommand(const char* name);
