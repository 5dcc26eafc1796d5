// Data packages: requests by kind and index, conversions through the converter's object filters
// made once and kept, and the clipboard package putting texts on the clipboard.
#include <gtest/gtest.h>

#include <string>

#include "frame/base/cmstring.h"
#include "frame/base/fmessage.h"
#include "frame/base/fref.h"
#include "frame/gui/controls/uclipboard.h"
#include "frame/gui/controls/uconverter.h"
#include "frame/gui/controls/udatapackage.h"
#include "frame/gui/controls/uobjectfilter.h"
#include "frame/gui/controls/utextfilter.h"
#include "frame/storage/ffiletype.h"
#include "frame/storage/fnpath.h"

namespace {

// Makes a path from a text; counts its runs. Registered once with the global converter.
class TextToPath : public UObjectFilter {
public:
    TextToPath() : UObjectFilter("CmString", "FNPath") {}
    bool canConvert(CmObject*) override { return true; }
    CmObject* convert(CmObject* object) override
    {
        ++runs;
        return new FNPath(static_cast<CmString*>(object)->getText(), FNPath::kFile);
    }
    static TextToPath& get()
    {
        static TextToPath* filter = [] {
            auto* made = new TextToPath;
            made->retain(); // one for the converter, one for the tests
            UConverter::get().addObjectFilter(made);
            return made;
        }();
        return *filter;
    }
    int runs = 0;
};

TEST(UDataPackage, AnswersRequestsByKindAndIndex)
{
    auto package = FRef<UDataPackage>::adopt(new UDataPackage);
    auto text = FRef<CmString>::adopt(new CmString("one"));
    auto path = FRef<FNPath>::adopt(new FNPath("/tmp/two.wav", FNPath::kFile));
    EXPECT_TRUE(package->addObject(text.get()));
    EXPECT_TRUE(package->addObject(path.get()));
    EXPECT_EQ(text->getRetainCount(), 2);
    EXPECT_EQ(package->countObjects(), 2);

    const FFileType wave("Wave", "WAVE", "wav");
    EXPECT_EQ(package->getObject(UDataPackage::kFile, 1, &wave, nullptr), nullptr);
    EXPECT_FALSE(package->hasFile(1, &wave));
    EXPECT_EQ(package->getObject(UDataPackage::kObject, 0, nullptr, "CmString"), text.get());
    EXPECT_EQ(package->getObject(UDataPackage::kObject, 0, nullptr, "FPath"), nullptr);
    EXPECT_EQ(package->getObject(UDataPackage::kObject, 7, nullptr, nullptr), nullptr);
    EXPECT_FALSE(package->hasObject(UDataPackage::kPath, 0, nullptr, nullptr));
    EXPECT_TRUE(package->hasObject(UDataPackage::kPath, -1, nullptr, nullptr)) << "any index qualifies";
    EXPECT_FALSE(package->hasObject(UDataPackage::kObject, -1, nullptr, "FMessage"));
    EXPECT_EQ(package->getObjectAs(1, "FPath"), path.get()) << "an FNPath is an FPath as it stands";

    package->removeAll();
    EXPECT_EQ(package->countObjects(), 0);
    EXPECT_EQ(text->getRetainCount(), 1);
}

TEST(UDataPackage, ConvertsOnceKeepsTheResultAndConvertsAfreshAfterRemoval)
{
    TextToPath& filter = TextToPath::get();
    filter.runs = 0;
    auto package = FRef<UDataPackage>::adopt(new UDataPackage);
    auto text = FRef<CmString>::adopt(new CmString("/tmp/a.wav"));
    package->addObject(text.get());

    EXPECT_TRUE(package->canProvide(0, "FPath"));
    EXPECT_FALSE(package->canProvide(0, "FMessage"));
    CmObject* first = package->getObjectAs(0, "FNPath");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(package->getObjectAs(0, "FNPath"), first);
    EXPECT_EQ(filter.runs, 1) << "the kept conversion answers the second request";
    EXPECT_EQ(package->getObjectAs(0, "FMessage"), nullptr) << "a kept path is not answered for another class";
    EXPECT_EQ(package->getObjectAs(0, "CmString"), text.get());

    package->removeAll();
    auto other = FRef<CmString>::adopt(new CmString("/tmp/b.wav"));
    package->addObject(other.get());
    auto* second = static_cast<FNPath*>(package->getObjectAs(0, "FNPath"));
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(filter.runs, 2);
    EXPECT_STREQ(second->getName().getText(), "b.wav");
}

// Without a display the clipboard keeps its text in the program.
TEST(UClipboardPackage, TextsReplaceTheClipboardAndOtherObjectsLeaveIt)
{
    UConverter::get().addFileFilter(new UTextFilter); // what the start-up initialiser registers
    UClipboard& clipboard = UClipboard::instance();
    auto text = FRef<CmString>::adopt(new CmString("Final Mix"));
    EXPECT_TRUE(clipboard.addObject(text.get()));
    std::string out;
    ASSERT_TRUE(UClipboard::getText(out));
    EXPECT_EQ(out, "Final Mix");

    auto message = FRef<FMessage>::adopt(new FMessage(3));
    EXPECT_TRUE(clipboard.addObject(message.get()));
    ASSERT_TRUE(UClipboard::getText(out));
    EXPECT_EQ(out, "Final Mix");
    EXPECT_EQ(clipboard.countObjects(), 2);
    EXPECT_FALSE(clipboard.hasFile(0, &UTextFilter::getTextFileType()));

    clipboard.removeAll();
    EXPECT_EQ(clipboard.countObjects(), 0);
    ASSERT_TRUE(UClipboard::getText(out));
    EXPECT_EQ(out, "");
}

} // namespace
