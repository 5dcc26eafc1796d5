// Column lists: geometry over visible columns, numbering, visibility with its announcements, and
// the binary and attribute forms, including damaged stored data.
#include <gtest/gtest.h>

#include <vector>

#include "collect/cmbitset.h"
#include "frame/base/fref.h"
#include "frame/gui/controls/ucolumnlist.h"
#include "frame/storage/fattributes.h"
#include "frame/storage/fmemorystream.h"
#include "frame/storage/fobjectarchive.h"
#include "frame/storage/fstream.h"

namespace {

// Records the list bits seen at each announcement.
class Recorder : public CmObject {
public:
    explicit Recorder(UColumnList& list) : list_(list) { list_.addDependent(this); }
    ~Recorder() override { list_.removeDependent(this); }
    void update(CmObject* sender, int32_t code) override
    {
        if (sender == &list_ && code == 1)
            seen.push_back(list_.flags);
    }
    std::vector<int16_t> seen;

private:
    UColumnList& list_;
};

std::vector<int32_t> numbers(const UColumnList& list)
{
    std::vector<int32_t> result;
    for (int32_t i = 0; i < list.getCount(); ++i)
        result.push_back(list.getColumnAt(i)->number);
    return result;
}

// A list after a user resized, sorted, moved and hid columns.
UColumnList* editedList()
{
    auto* list(new UColumnList(UColumnList::kMovable | UColumnList::kInteractive |
                                                 UColumnList::kSortable | UColumnList::kHideable));
    list->addColumn(120, "Name");
    list->addColumn(60, "Size", 40);
    list->addColumn(80, "Date", -1, UColumnList::kNotHideable);
    list->addColumn(50, "Kind");
    list->setWidth(1, 95);
    list->setSortingColumn(2);
    list->flags |= UColumnList::kDescending;
    list->insertColumnAt(0, list->takeColumnAt(3)); // "Kind" first
    list->setColumnVisible(0, false);               // "Name" hidden
    return list;
}

void expectSame(const UColumnList& a, const UColumnList& b)
{
    ASSERT_EQ(a.getCount(), b.getCount());
    EXPECT_EQ(a.sortingColumn, b.sortingColumn);
    EXPECT_EQ(a.flags & ~UColumnList::kTranslated, b.flags & ~UColumnList::kTranslated);
    for (int32_t i = 0; i < a.getCount(); ++i) {
        const UColumn& x = *a.getColumnAt(i);
        const UColumn& y = *b.getColumnAt(i);
        EXPECT_EQ(x.width, y.width) << i;
        EXPECT_EQ(x.minWidth, y.minWidth) << i;
        EXPECT_STREQ(x.name.getText(), y.name.getText()) << i;
        EXPECT_STREQ(x.title.getText(), y.title.getText()) << i;
        EXPECT_EQ(x.number, y.number) << i;
        EXPECT_EQ(x.flags, y.flags) << i;
    }
}

void writeList(FMemoryStream& stream, UColumnList& list)
{
    FObjectArchive out(&stream, true);
    ASSERT_TRUE(out.writeObject(&list, false));
}

UColumnList* readList(FMemoryStream& stream)
{
    stream.rewind();
    FObjectArchive in(&stream, false);
    return static_cast<UColumnList*>(in.readObject("UColumnList", false));
}

} // namespace

TEST(ColumnList, GeometryCountsOnlyVisibleColumns)
{
    UColumnList list(UColumnList::kMovable | UColumnList::kHideable);
    list.addColumn(100, "A");
    list.addColumn(50, "B");
    list.addColumn(80, "C");
    ASSERT_TRUE(list.setColumnVisible(1, false));
    EXPECT_EQ(list.getTotalWidth(), 180);
    EXPECT_EQ(list.countVisible(), 2);
    int32_t left = 0, right = 0;
    ASSERT_TRUE(list.getColumnBoundsAt(2, left, right));
    EXPECT_EQ(left, 100);
    EXPECT_EQ(right, 180);
    ASSERT_TRUE(list.getColumnBounds(1, left, right)); // hidden: where it would stand
    EXPECT_EQ(left, 100);
    EXPECT_EQ(right, 150);
    EXPECT_FALSE(list.getColumnBoundsAt(3, left, right));

    struct Case { int32_t x, visibleIndex, number; };
    for (const Case& c : {Case{-5, 0, 0}, Case{99, 0, 0}, Case{100, 1, 2}, Case{150, 1, 2}, Case{179, 1, 2},
                          Case{180, -1, -1}})
    {
        EXPECT_EQ(list.getVisibleIndexAt(c.x), c.visibleIndex) << c.x;
        EXPECT_EQ(list.getColumnNumberAt(c.x), c.number) << c.x;
    }
    EXPECT_EQ(list.getVisibleIndexOf(1), -1);
    EXPECT_EQ(list.getVisibleIndexOf(2), 1);
    EXPECT_EQ(list.getVisibleColumnNumber(1), 2);
    EXPECT_EQ(list.findColumn("C"), list.getColumnByNumber(2));
    EXPECT_EQ(list.findColumn("D"), nullptr);
}

TEST(ColumnList, ColumnFlagsOnlyTakeTheListDefaultsAway)
{
    UColumnList list(0x19);
    EXPECT_FALSE(list.addColumn(0, "none"));
    EXPECT_EQ(list.getCount(), 0);
    struct Case { int32_t columnFlags, expected; };
    for (const Case& c : {Case{0, 0xF}, Case{UColumnList::kNotSortable, 0xB}, Case{UColumnList::kNotMovable, 0xE},
                          Case{UColumnList::kNotHideable, 0x7}})
    {
        ASSERT_TRUE(list.addColumn(10, "c", -1, c.columnFlags));
        EXPECT_EQ(list.getColumnAt(list.getCount() - 1)->flags, c.expected) << c.columnFlags;
    }
    EXPECT_EQ(list.getColumnAt(0)->minWidth, 10); // -1 stands for the width
}

TEST(ColumnList, NumbersStayDenseOnInsertAndRemove)
{
    UColumnList list(UColumnList::kMovable);
    for (const char* name : {"a", "b", "c"})
        list.addColumn(10, name);
    ASSERT_TRUE(list.insertFirstColumn(10, "new"));
    EXPECT_EQ(numbers(list), (std::vector<int32_t>{0, 1, 2, 3}));
    EXPECT_STREQ(list.getColumnAt(0)->name.getText(), "new");

    ASSERT_TRUE(list.removeColumn(2)); // "b", number 2
    EXPECT_EQ(numbers(list), (std::vector<int32_t>{0, 1, 2}));
    EXPECT_STREQ(list.getColumnByNumber(2)->name.getText(), "c");
    EXPECT_FALSE(list.removeColumn(-1));
    EXPECT_FALSE(list.removeColumn(3));
}

TEST(ColumnList, VisibilityChangesAnnounceWhatChanged)
{
    UColumnList list(UColumnList::kMovable | UColumnList::kHideable);
    list.addColumn(10, "a");
    list.addColumn(10, "fixed", -1, UColumnList::kNotHideable);
    list.addColumn(10, "c");
    list.setSortingColumn(2);
    Recorder recorder(list);

    EXPECT_FALSE(list.setColumnVisible(1, false)); // not hideable: nothing happens
    EXPECT_TRUE(recorder.seen.empty());
    EXPECT_FALSE(list.setColumnVisible(9, false));

    ASSERT_TRUE(list.setColumnVisible(2, false)); // the sorting column
    EXPECT_EQ(list.sortingColumn, 0);
    ASSERT_EQ(recorder.seen.size(), 1u);
    EXPECT_EQ(recorder.seen[0] & 0x140, 0x140);
    EXPECT_EQ(list.flags & 0x1C0, 0); // only set during the announcement

    CmBitSet none(3); // "Hide All"
    ASSERT_TRUE(list.applyVisibility(none));
    EXPECT_EQ(list.countVisible(), 1);
    EXPECT_TRUE(list.getColumnByNumber(1)->isVisible());
    CmBitSet visible;
    ASSERT_TRUE(list.getVisibility(visible));
    EXPECT_EQ(visible.countSet(), 1);
    EXPECT_TRUE(visible.test(1));
    EXPECT_EQ(recorder.seen.size(), 2u);
    ASSERT_TRUE(list.applyVisibility(none)); // nothing to change: no announcement
    EXPECT_EQ(recorder.seen.size(), 2u);
}

TEST(ColumnList, WidthsKeepToTheMinimum)
{
    UColumnList list(UColumnList::kMovable);
    list.addColumn(100, "a", 40);
    Recorder recorder(list);
    EXPECT_FALSE(list.setWidth(0, 39));
    EXPECT_TRUE(list.setWidth(0, 40));
    EXPECT_TRUE(list.setMinWidth(0, 30)); // only the minimum: no announcement
    EXPECT_EQ(recorder.seen.size(), 1u);
    EXPECT_TRUE(list.setMinWidth(0, 70));
    EXPECT_EQ(list.getColumnAt(0)->width, 70);
    EXPECT_EQ(recorder.seen.size(), 2u);
    EXPECT_FALSE(list.setWidth(5, 100));
}

TEST(ColumnList, ArchiveRoundTripKeepsWhatTheUserChanged)
{
    FRef<UColumnList> list = FRef<UColumnList>::adopt(editedList());
    FMemoryStream stream;
    writeList(stream, *list);
    FRef<UColumnList> back = FRef<UColumnList>::adopt(readList(stream));
    ASSERT_TRUE(back);
    expectSame(*list, *back);
    EXPECT_TRUE(back->flags & UColumnList::kTranslated);

    FRef<UColumnList> copy = FRef<UColumnList>::adopt(static_cast<UColumnList*>(list->clone()));
    expectSame(*list, *copy);
    EXPECT_NE(copy->getColumnAt(0), list->getColumnAt(0));
}

TEST(ColumnList, AttributeRoundTripInMemoryAndThroughAnArchive)
{
    FRef<UColumnList> list = FRef<UColumnList>::adopt(editedList());
    FRef<FAttributes> attributes = FRef<FAttributes>::adopt(new FAttributes);
    ASSERT_TRUE(list->store(*attributes));

    UColumnList inMemory(0);
    ASSERT_TRUE(inMemory.restore(*attributes));
    expectSame(*list, inMemory);
    EXPECT_NE(inMemory.getColumnAt(0), list->getColumnAt(0)); // copies, not the stored list's own

    FMemoryStream stream;
    {
        FObjectArchive out(&stream, true);
        ASSERT_TRUE(attributes->writeTo(out));
    }
    stream.rewind();
    FRef<FAttributes> readBack = FRef<FAttributes>::adopt(new FAttributes);
    {
        FObjectArchive in(&stream, false);
        ASSERT_TRUE(readBack->readFrom(in));
    }
    UColumnList fromFile(0);
    ASSERT_TRUE(fromFile.restore(*readBack));
    expectSame(*list, fromFile);
}

TEST(ColumnList, RestoreFillsDefaultsAndSkipsWhatItCannotUse)
{
    FRef<FAttributes> attributes = FRef<FAttributes>::adopt(new FAttributes);
    FAttributes bare;
    UColumn plain(10, "plain", -1, false);
    UColumn duplicate(10, "again", -1, false);
    UColumn unknown(10, "far", -1, false);
    unknown.number = UColumnList::kMaxColumns;
    UColumn huge(1 << 30, "huge", -5, false);
    huge.number = 1;
    FRef<UColumnList> notAColumn = FRef<UColumnList>::adopt(new UColumnList);
    attributes->appendObject("Columns", &plain);
    attributes->appendObject("Columns", notAColumn.get());
    attributes->appendObject("Columns", &duplicate);
    attributes->appendObject("Columns", &unknown);
    attributes->appendObject("Columns", &huge);

    UColumnList list(0);
    ASSERT_TRUE(list.restore(*attributes));
    ASSERT_EQ(list.getCount(), 2);
    EXPECT_STREQ(list.getColumnAt(0)->name.getText(), "plain");
    EXPECT_EQ(list.getColumnAt(1)->width, UColumnList::kMaxWidth);
    EXPECT_EQ(list.getColumnAt(1)->minWidth, 0);
    EXPECT_EQ(list.sortingColumn, 0);

    UColumn column;
    ASSERT_TRUE(column.restore(bare));
    EXPECT_EQ(column.width, 100);
    EXPECT_EQ(column.minWidth, 50);
}

TEST(ColumnList, DamagedArchivesLeaveTheListAsItWas)
{
    FRef<UColumnList> list = FRef<UColumnList>::adopt(editedList());
    FMemoryStream stream;
    writeList(stream, *list);
    const auto size = static_cast<int32_t>(stream.getSize());
    std::vector<char> bytes(static_cast<size_t>(size));
    stream.rewind();
    ASSERT_EQ(stream.read(bytes.data(), size), size);

    // Every cut-short form fails cleanly.
    for (int32_t length = 0; length < size; ++length) {
        FMemoryStream cut;
        cut.write(bytes.data(), length);
        FRef<UColumnList> back = FRef<UColumnList>::adopt(readList(cut));
        EXPECT_FALSE(back) << length;
    }

    // A column count past the limit is refused before anything is read, and the list keeps its
    // columns. The count follows the 16-bit ownership mode at the start of the list's own record.
    FMemoryStream record;
    ASSERT_TRUE(record.writeInt16(1));
    ASSERT_TRUE(record.writeLong(UColumnList::kMaxColumns + 1));
    record.rewind();
    FObjectArchive in(&record, false);
    in.version = 1;
    EXPECT_FALSE(list->readFrom(in));
    EXPECT_EQ(list->getCount(), 4);
}
