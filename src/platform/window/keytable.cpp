// The framework's key codes and characters of the display's key symbols.
#include <X11/keysym.h>

#include "platform/window/wintypes.h"

namespace platform {

namespace {

struct KeyEntry {
    uint32_t keySym;
    uint8_t code;
};

// Keypad keys give the same code with Num Lock on (digits) and off (cursor keys).
constexpr KeyEntry keyTable[] = {
    {XK_BackSpace, 1},   {XK_Tab, 2},          {XK_ISO_Left_Tab, 2}, {XK_Return, 4},      {XK_Pause, 5},
    {XK_Escape, 6},      {XK_space, 7},        {XK_End, 9},          {XK_Home, 10},       {XK_Left, 11},
    {XK_Up, 12},         {XK_Right, 13},       {XK_Down, 14},        {XK_Prior, 15},      {XK_Next, 16},
    {XK_KP_Enter, 19},   {XK_Insert, 21},      {XK_Delete, 22},      {XK_Help, 23},       {XK_KP_0, 24},
    {XK_KP_1, 25},       {XK_KP_2, 26},        {XK_KP_3, 27},        {XK_KP_4, 28},       {XK_KP_5, 29},
    {XK_KP_6, 30},       {XK_KP_7, 31},        {XK_KP_8, 32},        {XK_KP_9, 33},       {XK_KP_Insert, 24},
    {XK_KP_End, 25},     {XK_KP_Down, 26},     {XK_KP_Next, 27},     {XK_KP_Left, 28},    {XK_KP_Begin, 29},
    {XK_KP_Right, 30},   {XK_KP_Home, 31},     {XK_KP_Up, 32},       {XK_KP_Prior, 33},   {XK_KP_Multiply, 34},
    {XK_KP_Add, 35},     {XK_KP_Subtract, 37}, {XK_KP_Decimal, 38},  {XK_KP_Delete, 38},  {XK_KP_Separator, 38},
    {XK_KP_Divide, 39},  {XK_F1, 40},          {XK_F2, 41},          {XK_F3, 42},         {XK_F4, 43},
    {XK_F5, 44},         {XK_F6, 45},          {XK_F7, 46},          {XK_F8, 47},         {XK_F9, 48},
    {XK_F10, 49},        {XK_F11, 50},         {XK_F12, 51},         {XK_Num_Lock, 52},   {XK_Scroll_Lock, 53},
    {XK_Shift_L, 54},    {XK_Shift_R, 54},     {XK_Control_L, 55},   {XK_Control_R, 55},  {XK_Alt_L, 56},
    {XK_Alt_R, 56},      {XK_Meta_L, 56},      {XK_Meta_R, 56},      {XK_Menu, 58},
};

} // namespace

uint8_t keyCodeFromKeySym(uint32_t keySym)
{
    for (const KeyEntry& e : keyTable)
        if (e.keySym == keySym)
            return e.code;
    return 0;
}

uint32_t characterFromKeySym(uint32_t keySym)
{
    switch (keySym) {
    case XK_BackSpace: return 8;
    case XK_Tab: return 9;
    case XK_Return:
    case XK_KP_Enter: return 13;
    case XK_Escape: return 27;
    case XK_KP_Multiply: return '*';
    case XK_KP_Add: return '+';
    case XK_KP_Subtract: return '-';
    case XK_KP_Divide: return '/';
    default: break;
    }
    // Latin-1 symbols are their own code points; newer symbols carry the code point below 0x01000000.
    if ((keySym >= 0x20 && keySym <= 0x7E) || (keySym >= 0xA0 && keySym <= 0xFF))
        return keySym;
    if (keySym >= 0x01000100 && keySym <= 0x0110FFFF)
        return keySym - 0x01000000;
    return 0;
}

} // namespace platform
