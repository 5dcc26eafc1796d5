// The binary form of window layouts and of the manager's list: round trips, the old versions 0 to 4,
// the stored layout of a project file, and damaged or cut-short data that changes nothing.
#include <gtest/gtest.h>

#include <cstring>

#include "frame/gui/core/uwindowfactory.h"
#include "frame/gui/core/uwindowlayout.h"
#include "frame/gui/core/uwindowmanager.h"
#include "frame/storage/fattributes.h"
#include "frame/storage/fmemorystream.h"
#include "frame/storage/fobjectarchive.h"
#include "windowtestsupport.h"

namespace {

// Document windows whose names begin with "bin"; new ones (old binary states) are called "binOld".
class BinFactory : public UWindowFactory {
public:
    const char* getFactoryID() const override { return "BinFactory"; }
    bool ownsWindow(UWindow* window) override { return std::strncmp(window->getName(), "bin", 3) == 0; }
    bool belongsTo(UWindow* window, CmObject*) override { return ownsWindow(window); }
    UWindow* createWindow(CmObject*) override { return new UDocWindow(URect(10, 10, 200, 150), 0x1 | 0x4 | 0x8, "binOld"); }
    UWindow* restoreWindow(FAttributes& attributes, CmObject*) override
    {
        const char* key = attributes.getCString("Key");
        auto* window = new UDocWindow(URect(10, 10, 200, 150), 0x1 | 0x4 | 0x8, key ? key : "bin?");
        window->restore(attributes);
        window->show();
        return window;
    }
    bool storeWindow(UWindow* window, FAttributes& attributes, CmObject*) override
    {
        attributes.setCString("Key", window->getName());
        return window->store(attributes);
    }
};

class LayoutBinary : public WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        while (manager.getLayoutCount() > 0)
            manager.removeLayout(0);
    }
    // Writes with a binary object archive; `body` gets the archive and its stream.
    template <class Body>
    static void write(FMemoryStream& stream, Body body)
    {
        FObjectArchive out(&stream, true);
        body(out, *out.stream);
    }
    static bool readLayout(FMemoryStream& stream, UWindowLayout& layout)
    {
        stream.rewind();
        FObjectArchive in(&stream, false);
        return layout.readBinary(in);
    }
    std::vector<std::string> normalNames() const
    {
        std::vector<std::string> names;
        for (UWindow* window : desktop->getNormalPlane()->getWindows())
            names.emplace_back(window->getName());
        return names;
    }

    UWindowManager& manager = UWindowManager::getInstance();
    BinFactory factory;
};

TEST_F(LayoutBinary, TheManagersListRoundTripsAndAppliesAgain)
{
    open(URect(20, 20, 220, 170), "binB");
    open(URect(40, 40, 240, 190), "binA");
    ASSERT_EQ(manager.newLayout(), 0);
    manager.renameLayout(0, "Mixing");
    std::unique_ptr<UWindowLayout> project = manager.captureLayout(nullptr); // records the screen size
    ASSERT_EQ(manager.newLayout(), 1);

    FMemoryStream stream;
    write(stream, [&](FArchive& archive, FStream&) { ASSERT_TRUE(manager.writeTo(archive)); });

    UWindowManager copy;
    stream.rewind();
    {
        FObjectArchive in(&stream, false);
        ASSERT_TRUE(copy.readFrom(in));
    }
    ASSERT_EQ(copy.getLayoutCount(), 2);
    EXPECT_STREQ(copy.getLayoutName(0), "Mixing");
    EXPECT_EQ(copy.getStoredValue(), -1);
    const UWindowLayout* read = copy.getLayout(0);
    ASSERT_EQ(read->countStates(), 2);
    EXPECT_TRUE(read->isValid());
    EXPECT_EQ(read->getState(0)->getFactoryID(), "BinFactory");
    EXPECT_EQ(read->getZOrder(), manager.getLayout(0)->getZOrder());

    // The project's layout keeps the screen size it was captured on.
    FMemoryStream single;
    write(single, [&](FArchive& archive, FStream&) { ASSERT_TRUE(project->writeBinary(archive)); });
    UWindowLayout again;
    ASSERT_TRUE(readLayout(single, again));
    EXPECT_EQ(again.getScreenWidth(), UDesktop::getScreenBounds().getWidth());
    EXPECT_EQ(again.getScreenHeight(), UDesktop::getScreenBounds().getHeight());
    EXPECT_GT(again.getScreenWidth(), 0);

    // What was read re-creates the windows.
    for (UWindow* window : desktop->getNormalPlane()->getWindows())
        window->onCloseRequest();
    UWindowLayout* first = copy.getLayout(0);
    ASSERT_TRUE(first->apply(nullptr));
    EXPECT_EQ(normalNames(), (std::vector<std::string>{"binA", "binB"}));
}

TEST_F(LayoutBinary, OldVersionsAreRead)
{
    // A window's 20-byte state record, as the old form keeps it.
    UDocWindow* source = open(URect(70, 80, 270, 230), "source");
    FMemoryStream record;
    ASSERT_TRUE(source->writeState(record));
    source->onCloseRequest();
    const std::vector<uint8_t> state(record.getBuffer(), record.getBuffer() + record.getSize());

    struct Case {
        int32_t version;
        bool valid;
        size_t zOrder;
    };
    const Case cases[] = {{0, false, 0}, {1, true, 1}, {2, true, 1}, {3, true, 1}};
    for (const Case& c : cases) {
        FMemoryStream stream;
        write(stream, [&](FArchive& archive, FStream& out) {
            EXPECT_TRUE(out.writeInt32(c.version));
            if (c.version == 3) {
                EXPECT_TRUE(out.writeInt16(7)); // the data format handed to every state
            }
            archive.writeString(CmCString("Old"));
            EXPECT_TRUE(out.writeInt32(1));
            archive.writeString(CmCString("BinFactory"));
            EXPECT_TRUE(out.writeInt32(static_cast<int32_t>(state.size())));
            EXPECT_TRUE(out.writeBytes(state.data(), static_cast<int32_t>(state.size())));
            if (c.version >= 1) {
                EXPECT_TRUE(out.writeInt32(1));
                EXPECT_TRUE(out.writeInt32(0));
            }
            if (c.version >= 2) {
                EXPECT_TRUE(out.writeInt16(2));
            }
        });
        UWindowLayout layout;
        ASSERT_TRUE(readLayout(stream, layout)) << c.version;
        EXPECT_EQ(layout.getName(), "Old");
        EXPECT_EQ(layout.isValid(), c.valid) << c.version;
        EXPECT_EQ(layout.getZOrder().size(), c.zOrder) << c.version;
        ASSERT_EQ(layout.countStates(), 1);
        EXPECT_TRUE(layout.getState(0)->hasOldStateData());
        EXPECT_EQ(layout.getState(0)->getDataFormat(), c.version == 3 ? 7 : 0);
        EXPECT_EQ(layout.getState(0)->getStateData(), state);
    }

    // Version 4 is version 5 without the screen size.
    FMemoryStream v4;
    write(v4, [&](FArchive& archive, FStream& out) {
        EXPECT_TRUE(out.writeInt32(4));
        archive.writeString(CmCString("Four"));
        EXPECT_TRUE(out.writeInt32(0));
        EXPECT_TRUE(out.writeInt32(0));
        EXPECT_TRUE(out.writeInt16(2));
    });
    UWindowLayout four;
    ASSERT_TRUE(readLayout(v4, four));
    EXPECT_TRUE(four.isValid());
    EXPECT_EQ(four.getScreenWidth(), 0);

    // An old state makes its window from the bytes: it comes back where it was.
    FMemoryStream v2;
    write(v2, [&](FArchive& archive, FStream& out) {
        EXPECT_TRUE(out.writeInt32(2));
        archive.writeString(CmCString("Old"));
        EXPECT_TRUE(out.writeInt32(1));
        archive.writeString(CmCString("BinFactory"));
        EXPECT_TRUE(out.writeInt32(static_cast<int32_t>(state.size())));
        EXPECT_TRUE(out.writeBytes(state.data(), static_cast<int32_t>(state.size())));
        EXPECT_TRUE(out.writeInt32(0));
        EXPECT_TRUE(out.writeInt16(2));
    });
    UWindowLayout old;
    ASSERT_TRUE(readLayout(v2, old));
    ASSERT_TRUE(old.apply(nullptr));
    ASSERT_EQ(normalNames(), std::vector<std::string>{"binOld"});
    UWindow* made = desktop->getFrontNormalWindow();
    UPoint where;
    made->getPosition(where);
    EXPECT_EQ(where.x, 70);
    EXPECT_EQ(where.y, 80);
}

TEST_F(LayoutBinary, DamagedOrCutShortDataChangesNothing)
{
    open(URect(20, 20, 220, 170), "binA");
    ASSERT_EQ(manager.newLayout(), 0);
    FMemoryStream good;
    write(good, [&](FArchive& archive, FStream&) { ASSERT_TRUE(manager.getLayout(0)->writeBinary(archive)); });

    UWindowLayout kept;
    kept.setName("Kept");
    // Every shorter piece of a good layout fails.
    for (int64_t size = 0; size < good.getSize(); ++size) {
        FMemoryStream cut(good.getBuffer(), size);
        ASSERT_FALSE(readLayout(cut, kept)) << size;
    }
    EXPECT_EQ(kept.getName(), "Kept");
    EXPECT_EQ(kept.countStates(), 0);

    struct Case {
        const char* what;
        int32_t version, states, stateSize, zCount, zEntry;
    };
    const Case cases[] = {
        {"too many states", 2, 1001, 0, 0, 0},
        {"negative count", 2, -1, 0, 0, 0},
        {"state data of 1 MiB", 2, 1, 1048576, 0, 0},
        {"state data longer than the stream", 2, 1, 5000, 0, 0},
        {"more z-order entries than states", 2, 1, 4, 2, 0},
        {"a z-order entry naming no state", 2, 1, 4, 1, 3},
        {"an unknown version", 6, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        FMemoryStream stream;
        write(stream, [&](FArchive& archive, FStream& out) {
            EXPECT_TRUE(out.writeInt32(c.version));
            archive.writeString(CmCString("Bad"));
            EXPECT_TRUE(out.writeInt32(c.states));
            if (c.states == 1) {
                archive.writeString(CmCString("BinFactory"));
                EXPECT_TRUE(out.writeInt32(c.stateSize));
                const std::vector<uint8_t> bytes(c.stateSize == 4 ? 4 : 16);
                EXPECT_TRUE(out.writeBytes(bytes.data(), static_cast<int32_t>(bytes.size())));
                EXPECT_TRUE(out.writeInt32(c.zCount));
                for (int32_t i = 0; i < c.zCount; ++i)
                    EXPECT_TRUE(out.writeInt32(c.zEntry));
                EXPECT_TRUE(out.writeInt16(2));
            }
        });
        EXPECT_FALSE(readLayout(stream, kept)) << c.what;
        EXPECT_EQ(kept.getName(), "Kept") << c.what;
    }

    // The manager: damage leaves its list; another version is stepped over as read.
    FMemoryStream list;
    write(list, [&](FArchive&, FStream& out) {
        EXPECT_TRUE(out.writeInt32(1));
        EXPECT_TRUE(out.writeInt16(0));
        EXPECT_TRUE(out.writeInt32(0));
        EXPECT_TRUE(out.writeInt32(100000)); // far more layouts than the data holds
    });
    list.rewind();
    {
        FObjectArchive in(&list, false);
        EXPECT_FALSE(manager.readFrom(in));
    }
    EXPECT_EQ(manager.getLayoutCount(), 1);
    FMemoryStream other;
    write(other, [&](FArchive&, FStream& out) { EXPECT_TRUE(out.writeInt32(2)); });
    other.rewind();
    FObjectArchive in(&other, false);
    EXPECT_TRUE(manager.readFrom(in));
    EXPECT_EQ(manager.getLayoutCount(), 1);
}

TEST_F(LayoutBinary, StoredLayoutIsTakenByPosition)
{
    UWindowLayout first, second;
    first.setName("First");
    second.setName("Second");
    const auto stored = [&](int32_t marker, int32_t position) {
        auto stream = std::make_unique<FMemoryStream>();
        write(*stream, [&](FArchive& archive, FStream& out) {
            EXPECT_TRUE(out.writeInt32(marker));
            if (marker != -1) {
                EXPECT_TRUE(out.writeInt32(2));
                first.writeBinary(archive);
                second.writeBinary(archive);
            }
            EXPECT_TRUE(out.writeInt32(position));
        });
        stream->rewind();
        FObjectArchive in(stream.get(), false);
        return UWindowManager::readStoredLayout(in);
    };
    std::unique_ptr<UWindowLayout> taken = stored(0, 1);
    ASSERT_TRUE(taken);
    EXPECT_EQ(taken->getName(), "Second");
    EXPECT_FALSE(stored(0, 2));
    EXPECT_FALSE(stored(0, -1));
    EXPECT_FALSE(stored(-1, 0)) << "the marker -1 stands for an empty list";
}

} // namespace
