// The note-name styles: the names each style gives, the bounds, and restoring a switched style.
#include <gtest/gtest.h>

#include <string>

#include "project/pstdstring.h"

namespace {

struct StyleRestorer {
    int16_t saved = getNoteNameStyle();
    ~StyleRestorer() { setNoteNameStyle(saved); }
};

TEST(NoteNames, EachStyleNamesItsPitchClasses)
{
    StyleRestorer restore;
    struct Case {
        int16_t style;
        int pitchClass;
        int flat;
        const char* name;
    };
    const Case cases[] = {
        {kNoteNamesMidi, 0, 0, "C"},           {kNoteNamesMidi, 11, 1, "Cb"},
        {kNoteNamesMidiAndValue, 1, 1, "Db"},  {kNoteNamesDoReMi, 1, 0, "Do#"},
        {kNoteNamesDoReMi, 1, 1, "Reb"},       {kNoteNamesDoReMi, 11, 1, "Si"},
        {kNoteNamesClassic, 10, 0, "A#"},      {kNoteNamesClassicGerman, 10, 1, "B"},
        {kNoteNamesClassicGerman, 11, 0, "H"}, {kNoteNamesClassicGerman, 11, 1, "Ces"},
        {kNoteNamesClassicGerman, 3, 1, "Es"}, {9, 6, 1, "Gb"},
    };
    for (const Case& c : cases) {
        setNoteNameStyle(c.style);
        const char* name = noteNameOfPitchClass(c.pitchClass, c.flat);
        ASSERT_NE(name, nullptr);
        EXPECT_EQ(std::string(name), c.name) << "style " << c.style << " class " << c.pitchClass;
    }
}

TEST(NoteNames, OutOfRangeAndClassicAndRestore)
{
    StyleRestorer restore;
    for (int16_t style = 0; style <= 5; ++style) {
        setNoteNameStyle(style);
        EXPECT_EQ(noteNameOfPitchClass(-1, 0), nullptr);
        EXPECT_EQ(noteNameOfPitchClass(12, 1), nullptr);
        EXPECT_EQ(isClassicNoteNameStyle(), style >= 3);
    }
    setNoteNameStyle(kNoteNamesDoReMi);
    const int16_t previous = setNoteNameStyle(kNoteNamesClassicGerman);
    EXPECT_EQ(previous, kNoteNamesDoReMi);
    setNoteNameStyle(previous);
    EXPECT_EQ(getNoteNameStyle(), kNoteNamesDoReMi);
}

} // namespace
