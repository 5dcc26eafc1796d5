// Conversion filters: the text filter's stream form, the converter's choice of file and object
// filters, and exporting into a file the user chooses without harming the file it replaces.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "frame/base/cmstring.h"
#include "frame/base/fclass.h"
#include "frame/base/fhostenvironment.h"
#include "frame/base/fmessage.h"
#include "frame/base/fref.h"
#include "frame/gui/controls/ualert.h"
#include "frame/gui/controls/uconverter.h"
#include "frame/gui/controls/upathchooser.h"
#include "frame/gui/controls/ufilefilter.h"
#include "frame/gui/controls/uobjectfilter.h"
#include "frame/gui/controls/utextfilter.h"
#include "frame/storage/fmemorystream.h"
#include "frame/storage/fnpath.h"

// A text of a class of its own, derived from CmString.
class ConverterTestText : public CmString {
    OX_CLASS(ConverterTestText, CmString)
public:
    using CmString::CmString;
};
OX_REGISTER_CLASS(ConverterTestText, 0)

namespace {

std::string readFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string streamBytes(const FMemoryStream& stream)
{
    return std::string(stream.getBuffer() ? stream.getBuffer() : "", static_cast<size_t>(stream.getSize()));
}

TEST(UTextFilter, WritesTheTextAloneAndReadsItBackInChunks)
{
    UTextFilter filter;
    auto stream = FRef<FMemoryStream>::adopt(new FMemoryStream);
    CmString abc("abc");
    filter.setOwner(stream.get());
    ASSERT_TRUE(filter.writeObject(&abc));
    EXPECT_EQ(streamBytes(*stream), "abc") << "a text file carries no terminating zero";

    const std::string long600(600, 'x');
    struct Case {
        std::string bytes;
        std::string expected;
    };
    const Case cases[] = {
        {"abc", "abc"},
        {long600, long600},                                   // chunks of 255, 255 and 90
        {std::string("ab\0cd", 5), "ab"},                     // a zero byte ends its chunk's share
        {std::string(255, 'y') + std::string("\0z", 2) + "w", std::string(255, 'y')},
        {"", ""},
    };
    for (const Case& c : cases) {
        auto in = FRef<FMemoryStream>::adopt(new FMemoryStream(c.bytes.data(), static_cast<int64_t>(c.bytes.size())));
        CmString text;
        filter.setOwner(in.get());
        EXPECT_TRUE(filter.readObject(&text));
        EXPECT_EQ(std::string(text.getText()), c.expected) << c.bytes.size() << " bytes";
    }
    FMessage notText(1);
    EXPECT_FALSE(filter.writeObject(&notText));
    EXPECT_FALSE(filter.readObject(&notText));
}

// Upper-cases a text into a new CmString; counts its runs, answers null when told to.
class UpperFilter : public UObjectFilter {
public:
    UpperFilter(const char* source, bool yieldsNull) : UObjectFilter(source, "CmString"), yieldsNull_(yieldsNull) {}
    bool canConvert(CmObject*) override { return true; }
    CmObject* convert(CmObject* object) override
    {
        ++runs;
        if (yieldsNull_)
            return nullptr;
        std::string text = static_cast<CmString*>(object)->getText();
        for (char& c : text)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        return new CmString(text.c_str());
    }
    int runs = 0;

private:
    bool yieldsNull_;
};

// A filter for texts that writes a marker, so the test sees which one ran.
class MarkFilter : public UFileFilter {
public:
    MarkFilter(const char* className, const char* mark, bool fails = false)
        : UFileFilter(nullptr, className, FFileType("Mark", "MARK", "mrk")), mark_(mark), fails_(fails)
    {
    }
    bool canWrite() const override { return true; }
    bool writeObject(CmObject*) override { return getStream()->writeBytes(mark_, 1) && !fails_; }

private:
    const char* mark_;
    bool fails_;
};

TEST(UConverter, ChoosesTheFirstFilterForTheExactClassAndOffersTypesOfBaseClasses)
{
    UConverter converter;
    converter.addFileFilter(new MarkFilter("CmString", "1"));
    converter.addFileFilter(new MarkFilter("CmString", "2"));
    converter.addFileFilter(new UTextFilter);
    const FFileType mark("Mark", "MARK", "mrk");

    CmString plain("p");
    auto stream = FRef<FMemoryStream>::adopt(new FMemoryStream);
    stream->setFileType(mark);
    ASSERT_TRUE(converter.writeObject(&plain, stream.get()));
    EXPECT_EQ(streamBytes(*stream), "1");

    ConverterTestText derived("d");
    std::unique_ptr<CmLinkedList> types(converter.getFileTypes(&derived));
    ASSERT_TRUE(types);
    EXPECT_EQ(types->getCount(), 2) << "the mark type once, the text type once";
    EXPECT_FALSE(converter.canWrite(&derived, mark)) << "offered, but written only for the exact class";
    EXPECT_TRUE(converter.canWrite(&plain, UTextFilter::getTextFileType()));

    FMessage other(1);
    EXPECT_EQ(converter.getFileTypes(&other), nullptr);

    auto text = FRef<FMemoryStream>::adopt(new FMemoryStream("read me", 7));
    text->setFileType(UTextFilter::getTextFileType());
    auto* read = converter.readObject(text.get(), "CmString");
    ASSERT_NE(read, nullptr);
    EXPECT_STREQ(static_cast<CmString*>(read)->getText(), "read me");
    read->release();
    EXPECT_EQ(converter.readObject(text.get(), "FMessage"), nullptr) << "no filter for that class";
}

TEST(UConverter, ConvertsThroughTheFirstFilterThatYieldsAndOnlyForTheExactSourceClass)
{
    UConverter converter;
    auto* nothing = new UpperFilter("CmString", true);
    auto* upper = new UpperFilter("CmString", false);
    converter.addObjectFilter(nothing);
    converter.addObjectFilter(upper);

    CmString text("abc");
    EXPECT_TRUE(converter.canConvert(&text, "CmString"));
    auto converted = FRef<CmObject>::adopt(converter.convert(&text, "CmString"));
    ASSERT_TRUE(converted);
    EXPECT_STREQ(static_cast<CmString*>(converted.get())->getText(), "ABC");
    EXPECT_EQ(nothing->runs, 1);
    EXPECT_EQ(upper->runs, 1);

    ConverterTestText derived("x");
    EXPECT_FALSE(converter.canConvert(&derived, "CmString"));
    EXPECT_EQ(converter.convert(&derived, "CmString"), nullptr);
    EXPECT_FALSE(converter.canConvert(&text, "FMessage")) << "the target is not of the asked class";
    EXPECT_EQ(converter.convert(nullptr, "CmString"), nullptr);
}

// Answers the save dialog with a path set by the test (none: the user cancels).
struct ChosenPath {
    FNPath* selectFile(bool save, const char*, const FFileType*)
    {
        asked = save;
        return path.empty() ? nullptr : new FNPath(path.c_str(), FNPath::kFile);
    }
    std::string path;
    bool asked = false;
};

class Export : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder_ = std::filesystem::path(std::getenv("OXBEAM_HOME")) / "export";
        std::filesystem::create_directories(folder_);
        UPathChooser::setFileChooser([this](bool save, const char* title, const FFileType* type, FNPath*) {
            return chooser_.selectFile(save, title, type);
        });
        UAlert::clearShownTexts();
        UAlert::clearAnswers();
    }
    void TearDown() override
    {
        UPathChooser::setFileChooser(nullptr);
        std::filesystem::remove_all(folder_);
    }
    std::filesystem::path folder_;
    ChosenPath chooser_;
};

TEST_F(Export, WritesTheTextExactlyOrLeavesTheReplacedFileAlone)
{
    UTextFilter text;
    CmString content("Final Mix notes\nline two");

    // Cancelled: nothing is made, nobody is told.
    EXPECT_FALSE(text.exportObject(&content));
    EXPECT_TRUE(chooser_.asked);
    EXPECT_TRUE(std::filesystem::is_empty(folder_));
    EXPECT_TRUE(UAlert::getShownTexts().empty());

    const auto target = folder_ / "notes.txt";
    chooser_.path = target.string();
    ASSERT_TRUE(text.exportObject(&content));
    EXPECT_EQ(readFile(target), "Final Mix notes\nline two");

    // A failing write keeps the file the user agreed to replace and leaves no temporary file.
    MarkFilter failing("CmString", "!", true);
    EXPECT_FALSE(failing.exportObject(&content));
    EXPECT_EQ(readFile(target), "Final Mix notes\nline two");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder_), {}), 1);
    ASSERT_EQ(UAlert::getShownTexts().size(), 1u);
    EXPECT_EQ(UAlert::getShownTexts()[0], "Could not export notes.txt");

    UFileFilter cannotWrite;
    EXPECT_FALSE(cannotWrite.exportObject(&content));
}

} // namespace
