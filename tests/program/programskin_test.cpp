// The program's own skin against the program's sources: every template, picture, colour and cursor
// the code asks the skin for is there, every picture the skin names loads, and every template builds.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "frame/gui/controls/ubitmapcollection.h"
#include "frame/gui/core/ubitmap.h"
#include "frame/gui/core/uresourcefiles.h"
#include "frame/gui/core/uscheme.h"
#include "frame/gui/core/uview.h"
#include "frame/gui/skins/testskin.h"
#include "frame/gui/skins/uidescription.h"
#include "frame/gui/skins/uielement.h"
#include "frame/gui/skins/uiviewtemplate.h"
#include "frame/gui/skins/uiwizard.h"

namespace {

const std::filesystem::path kSource = OXBEAM_SOURCE_DIR;

// Colours the program's views look up by name through a helper whose name the sources pass on, so
// that the scan below cannot see them.
const char* const kProgramColors[] = {"trackControlBack", "MIDITrackBackground", "cycleRange", "cycleRangeInverse",
                                      "cycleRangeLocal",  "rangeObject",         "rangeBack"};

std::string readFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

struct AskedNames {
    std::set<std::string> templates, pictures, colors, cursors;
};

// What the sources ask the skin for: literal names passed to the skin's look-ups. A pattern is tried
// only on the lines that hold its word, which keeps the scan quick.
AskedNames namesInSources()
{
    AskedNames names;
    const struct {
        const char* word;
        std::regex pattern;
        std::set<std::string>& into;
    } patterns[] = {
        {"\"bm", std::regex(R"re("(bm[A-Z]\w*)")re"), names.pictures},
        {"findColor", std::regex(R"re(findColor\w*\(\s*"([^"]+)")re"), names.colors},
        {"Template", std::regex(R"re(k\w*Template\w*\s*=\s*"([^"]+)")re"), names.templates},
        {"reateView(\"", std::regex(R"re(createView\(\s*"([^"]+)")re"), names.templates},
        {"findTemplate", std::regex(R"re(findTemplates?\(\s*"([^"]+)")re"), names.templates},
        {"getCursor(\"", std::regex(R"re(getCursor\(\s*"([^"]+)")re"), names.cursors},
    };
    for (const auto& entry : std::filesystem::recursive_directory_iterator(kSource / "src")) {
        const std::string extension = entry.path().extension().string();
        if (extension != ".cpp" && extension != ".h")
            continue;
        std::istringstream lines(readFile(entry.path()));
        for (std::string line; std::getline(lines, line);)
            for (const auto& p : patterns) {
                if (line.find(p.word) == std::string::npos)
                    continue;
                for (std::sregex_iterator it(line.begin(), line.end(), p.pattern), end; it != end; ++it)
                    p.into.insert((*it)[1]);
            }
    }
    names.colors.insert(std::begin(kProgramColors), std::end(kProgramColors));
    return names;
}

// Every picture element of the skin (bitmaps, film strips, sections, also inside collections).
void collectPictures(const UIElement* element, std::vector<std::string>& names)
{
    for (const UIElement* child : element->getChildren()) {
        const int32_t type = child->getType();
        if (type == UIElement::kBitmap || type == UIElement::kFilmStrip || type == UIElement::kSection)
            names.emplace_back(child->getName());
        collectPictures(child, names);
    }
}

std::string listed(const std::vector<std::string>& names)
{
    std::string list;
    for (const std::string& name : names)
        list += "  \"" + name + "\"\n";
    return list;
}

class ProgramSkin : public ::testing::Test {
protected:
    UIWizard* wizard = UIWizard::getInstance();
    USchemeDescription savedMetrics;

    void SetUp() override
    {
        // The skin's sizes are shared by every scheme; they go back when the test ends.
        UScheme::getDefaultScheme()->exportMetrics(savedMetrics, true);
        const std::string path = findResourceFile("skin/skin.xml");
        ASSERT_FALSE(path.empty()) << "the build made no skin in its resources folder";
        ASSERT_TRUE(wizard->loadDescription(path.c_str())) << wizard->getErrorText();
    }
    void TearDown() override
    {
        wizard->setDescription(nullptr);
        UScheme::getDefaultScheme()->applyDescription(savedMetrics);
        UScheme::getDefaultScheme()->resetToSystem();
    }
};

TEST_F(ProgramSkin, HasEveryNameTheCodeAsksFor)
{
    const AskedNames asked = namesInSources();
    // The scan must see the look-ups it exists for, or it checks nothing.
    ASSERT_TRUE(asked.pictures.count("bmColorCircle"));
    ASSERT_TRUE(asked.colors.count("valuebar"));
    ASSERT_TRUE(asked.templates.count("ColorSetupDialog"));

    UIDescription* skin = wizard->getDescription();
    std::vector<std::string> missing;
    for (const std::string& name : asked.templates)
        if (!skin->findTemplate(name.c_str()))
            missing.push_back("template " + name);
    for (const std::string& name : asked.pictures)
        if (!skin->getBitmap(name.c_str()))
            missing.push_back("picture " + name);
    UScheme* scheme = UScheme::getDefaultScheme();
    for (const std::string& name : asked.colors) {
        UColor color;
        if (!skin->getColor(name.c_str(), color) || !scheme->findColor(name.c_str(), color))
            missing.push_back("colour " + name);
    }
    for (const std::string& name : asked.cursors)
        if (!skin->getCursor(name.c_str()))
            missing.push_back("cursor " + name);
    EXPECT_TRUE(missing.empty()) << missing.size() << " names the code asks for are not in the skin:\n" << listed(missing);
}

TEST_F(ProgramSkin, LoadsEveryPictureAndBuildsEveryTemplate)
{
    UIDescription* skin = wizard->getDescription();
    std::vector<std::string> pictures;
    collectPictures(skin->getSection(UIElement::kResources), pictures);
    ASSERT_GT(pictures.size(), 20u);
    std::vector<std::string> broken;
    for (const std::string& name : pictures) {
        UBitmap* bitmap = skin->getBitmap(name.c_str());
        if (!bitmap || bitmap->getWidth() <= 0 || bitmap->getHeight() <= 0)
            broken.push_back(name);
    }
    EXPECT_TRUE(broken.empty()) << "pictures that do not load:\n" << listed(broken);

    // The scroll bar set holds its twelve pictures in the order the bitmap scroll bar reads them.
    UBitmapCollection* scroll = skin->getBitmapCollection("bmsScrollBar");
    ASSERT_NE(scroll, nullptr);
    EXPECT_EQ(scroll->getCount(), 12);

    // Every template builds, each of its elements into a view (the colour picker's and the sync
    // set-up's own elements are made by their controllers, which are not here).
    skintest::ValueDelegate delegate;
    for (UIElement* child : skin->getSection(UIElement::kTemplates)->getChildren()) {
        auto* element = static_cast<UIViewTemplate*>(child);
        UView* view = wizard->createView(element->getName(), &delegate, nullptr);
        ASSERT_NE(view, nullptr) << element->getName();
        // A template without a size takes the size of what it holds.
        const URect size = element->getRect();
        if (element->isRectEmpty()) {
            EXPECT_GT(view->getWidth(), 0) << element->getName();
            EXPECT_GT(view->getHeight(), 0) << element->getName();
        } else {
            EXPECT_EQ(view->getWidth(), size.getWidth()) << element->getName();
            EXPECT_EQ(view->getHeight(), size.getHeight()) << element->getName();
        }
        int32_t controls = 0;
        for (UIElement* part : element->getChildren())
            controls += part->getType() == UIElement::kControl ? 0 : 1;
        EXPECT_EQ(view->getViewCount(), controls) << element->getName();
        view->release();
    }
}

TEST_F(ProgramSkin, SetsTheSchemeAndTheProgramColours)
{
    UScheme* scheme = UScheme::getDefaultScheme();
    UColor color;
    ASSERT_TRUE(scheme->findColor("trackControlBack", color));
    EXPECT_EQ(color.getRGB(), 0x2A2C30u);
    EXPECT_EQ(scheme->getColor(UScheme::findColorIndex("windowback")).getRGB(), 0x2B2D31u);
    EXPECT_EQ(scheme->getMetric(UScheme::findMetricIndex("buttonheight")), 24);
    // A skin without the colour answers no colour, so the views fall back to their own.
    wizard->setDescription(nullptr);
    EXPECT_FALSE(scheme->findColor("trackControlBack", color));
}

} // namespace
