// A small object that keeps a number and a text in its archive form, for the settings-store tests.
#pragma once

#include <cstdint>

#include "frame/base/cmcstring.h"
#include "frame/base/cmobject.h"

// Owned by the test that makes it (or by the store that reads it); test thread only.
class TestSetting : public FShared {
    OX_CLASS(TestSetting, FShared)
public:
    // Counts the settings made by class name (as a reader makes them).
    TestSetting() { ++made; }
    TestSetting(int32_t number, const char* text) : number(number), text(text) {}

    bool readFrom(FArchive& archive) override;
    bool writeTo(FArchive& archive) override;

    int32_t number = 0;
    CmCString text;
    bool failWrites = false; // writeTo answers false after writing part of the record
    static inline int32_t made = 0;
};
