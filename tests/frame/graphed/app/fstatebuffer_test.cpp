// The state buffer: an object's state kept in memory and given back, carried inside another stream,
// and refused when its length is out of range or the stream ends inside it.
#include <gtest/gtest.h>

#include <string>

#include "frame/base/fclass.h"
#include "frame/base/fref.h"
#include "frame/graphed/app/fstatebuffer.h"
#include "frame/storage/farchive.h"
#include "frame/storage/fmemorystream.h"

namespace {
// An object whose state is one text.
class TextState : public CmObject {
    OX_CLASS(TextState, CmObject)
public:
    TextState() = default;
    explicit TextState(const char* text) : text(text) {}
    TextState(const TextState&) = default;
    CmCString text;
    bool readFrom(FArchive& archive) override { return archive.readString(text); }
    bool writeTo(FArchive& archive) override { return archive.writeString(text); }
};

FRef<FMemoryStream> streamOf(const std::string& bytes)
{
    auto stream = FRef<FMemoryStream>::adopt(new FMemoryStream());
    EXPECT_TRUE(stream->writeBytes(bytes.data(), static_cast<int32_t>(bytes.size())));
    stream->rewind();
    return stream;
}

std::string lengthField(int32_t length) { return std::string(reinterpret_cast<const char*>(&length), 4); }
} // namespace

OX_REGISTER_CLASS(TextState, 0)

TEST(FStateBuffer, AnObjectsStateRoundTripsThroughAnotherStream)
{
    TextState original("the channel's settings");
    FStateBuffer held;
    held.store(&original);
    ASSERT_NE(held.getBuffer(), nullptr);

    auto outer = FRef<FMemoryStream>::adopt(new FMemoryStream());
    ASSERT_TRUE(outer->writeInt32(7)); // whatever comes before in the device's own data
    ASSERT_TRUE(held.writeTo(*outer));
    ASSERT_TRUE(outer->writeInt32(9)); // and after
    outer->rewind();

    int32_t word = 0;
    ASSERT_TRUE(outer->readInt32(&word));
    FStateBuffer read;
    ASSERT_TRUE(read.readFrom(*outer));
    ASSERT_TRUE(outer->readInt32(&word));
    EXPECT_EQ(word, 9);
    ASSERT_NE(read.getBuffer(), nullptr);
    ASSERT_EQ(read.getBuffer()->getSize(), held.getBuffer()->getSize());
    EXPECT_EQ(std::string(read.getBuffer()->getBuffer(), read.getBuffer()->getSize()),
              std::string(held.getBuffer()->getBuffer(), held.getBuffer()->getSize()));

    TextState restored;
    EXPECT_TRUE(read.restore(&restored));
    EXPECT_STREQ(restored.text.getText(), "the channel's settings");

    // skip passes over a stored state as readFrom does.
    outer->rewind();
    ASSERT_TRUE(outer->readInt32(&word));
    ASSERT_TRUE(held.skip(*outer));
    ASSERT_TRUE(outer->readInt32(&word));
    EXPECT_EQ(word, 9);
}

TEST(FStateBuffer, NoStateIsWrittenAsAZeroLengthAndReadBackAsNone)
{
    FStateBuffer empty;
    empty.store(nullptr);
    EXPECT_EQ(empty.getBuffer(), nullptr);
    auto stream = FRef<FMemoryStream>::adopt(new FMemoryStream());
    ASSERT_TRUE(empty.writeTo(*stream));
    EXPECT_EQ(stream->getSize(), 4);
    stream->rewind();
    FStateBuffer read;
    read.store(nullptr);
    EXPECT_TRUE(read.readFrom(*stream));
    EXPECT_EQ(read.getBuffer(), nullptr);
    TextState untouched("kept");
    EXPECT_TRUE(read.restore(&untouched));
    EXPECT_STREQ(untouched.text.getText(), "kept");
}

TEST(FStateBuffer, LengthsOutOfRangeAndShortCopiesAreRefusedWithNoStateHeld)
{
    struct Case {
        const char* what;
        std::string bytes;
        bool accepted;
    };
    const Case cases[] = {
        {"negative length", lengthField(-1), false},
        {"one above the limit", lengthField(FStateBuffer::kMaxLength + 1), false},
        {"the limit, all bytes there", lengthField(FStateBuffer::kMaxLength) + std::string(FStateBuffer::kMaxLength, 'x'), true},
        {"the stream ends inside the state", lengthField(10) + "abc", false},
        {"the stream ends inside the length", std::string("\x05\x00", 2), false},
    };
    for (const Case& c : cases) {
        auto stream = streamOf(c.bytes);
        FStateBuffer buffer;
        TextState state("old");
        buffer.store(&state);
        EXPECT_EQ(buffer.readFrom(*stream), c.accepted) << c.what;
        EXPECT_EQ(buffer.getBuffer() != nullptr, c.accepted) << c.what;
    }
}
