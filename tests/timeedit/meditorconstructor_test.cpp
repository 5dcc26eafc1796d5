// Editor constructors: which constructor goes first, constructors that deal with their objects
// themselves, and the multi-part editor's units in track order, also for tracks inside a folder and
// tracks outside the project.
#include <gtest/gtest.h>

#include "editorfixture.h"

using namespace editortest;

namespace {

// Takes the contexts whose events carry its letter as their value; records what it was asked to open.
class LetterConstructor : public MEditorConstructor {
public:
    LetterConstructor(char letter, bool direct = false) : letter_(letter), direct_(direct) {}
    bool canEdit(MEvent* event) override { return event->getVerticalValue() == letter_; }
    bool createEditor(const MContextList& contexts, MWindowList&) override
    {
        opened.push_back(contexts.size());
        order.push_back(letter_);
        return true;
    }
    bool handlesDirectly(const MContextList&) override { return direct_; }
    std::vector<size_t> opened;
    static inline std::string order;

private:
    char letter_;
    bool direct_;
};

struct Registered {
    explicit Registered(std::vector<MEditorConstructor*> all) : all_(all)
    {
        for (MEditorConstructor* constructor : all_)
            MEditorConstructor::registerConstructor(constructor);
    }
    ~Registered()
    {
        for (MEditorConstructor* constructor : all_) {
            MEditorConstructor::unregisterConstructor(constructor);
            constructor->release();
        }
    }
    std::vector<MEditorConstructor*> all_;
};

// Events valued by letters in one node, with a context each.
struct Letters {
    explicit Letters(const char* names)
    {
        root = fAdopt(new MRoot(nullptr, "Letters"));
        for (const char* name = names; *name; ++name) {
            auto* note = new TestNote(0.0, 1.0, *name);
            events.push_back(FRef<MEvent>::adopt(note));
            contexts.push_back(fAdopt<MContext>(new MContext(root.get())));
            contexts.back()->setup(nullptr, note, nullptr);
        }
    }
    MContextList list() const
    {
        MContextList out;
        for (const auto& context : contexts)
            out.push_back(context.get());
        return out;
    }
    FRef<MRoot> root;
    std::vector<FRef<MEvent>> events;
    std::vector<FRef<MContext>> contexts;
};

} // namespace

TEST(MEditorConstructor, TheConstructorThatTakesMostGoesFirstAndDirectOnesTakeTheirShareAtOnce)
{
    // Collecting 2, 5 and 5 contexts in registry order: the second, then the first, then the third;
    // each gets only what the ones before it left.
    auto* a = new LetterConstructor('a');
    auto* b = new LetterConstructor('b');
    auto* c = new LetterConstructor('c');
    auto* d = new LetterConstructor('d', true);
    Registered registry({a, b, c, d});
    Letters letters("aabbbbbcccccdd");
    MContextList contexts = letters.list();
    MWindowList windows;
    LetterConstructor::order.clear();
    EXPECT_FALSE(MEditorConstructor::openEditors(contexts, windows)); // no windows: the doubles open none
    EXPECT_EQ(LetterConstructor::order, "bac");
    EXPECT_EQ(a->opened, std::vector<size_t>{2});
    EXPECT_EQ(b->opened, std::vector<size_t>{5});
    EXPECT_TRUE(d->opened.empty()); // dealt with its own directly
    EXPECT_TRUE(contexts.empty());

    // A given constructor is the only one asked; what it does not take stays.
    MContextList some = letters.list();
    LetterConstructor::order.clear();
    EXPECT_FALSE(MEditorConstructor::openEditors(some, windows, c));
    EXPECT_EQ(LetterConstructor::order, "c");
    EXPECT_EQ(some.size(), 9u);
}

TEST(MMultiEditorConstructor, ForwardsToItsCurrentConstructorFoundByName)
{
    auto* multi = new MMultiEditorConstructor;
    auto* keys = new LetterConstructor('a');
    auto* list = new LetterConstructor('b');
    multi->addConstructor(list, "Open List Editor", false);
    multi->addConstructor(keys, "Open Key Editor", true);
    EXPECT_EQ(multi->getCurrentConstructor(), keys);
    EXPECT_EQ(multi->findConstructor("Open List Editor"), list);
    EXPECT_STREQ(multi->getConstructorName(list), "Open List Editor");
    EXPECT_EQ(multi->getConstructorName(multi), nullptr);
    Letters letters("ab");
    MContextList found;
    multi->collectEditable(letters.list(), found);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0]->getEvent()->getVerticalValue(), 'a');
    EXPECT_TRUE(multi->setCurrentConstructor(list));
    EXPECT_FALSE(multi->setCurrentConstructor(multi));
    multi->resetCurrentConstructor();
    EXPECT_EQ(multi->getCurrentConstructor(), keys);
    keys->release();
    list->release();
    multi->release();
}

TEST(MMultiPartEditorConstructor, EveryGroupGetsItsUnitInTrackOrder)
{
    // Groups that share a top-level track (two tracks of one folder) and a group whose track lies
    // outside the project keep their parts: each gets a unit, the unplaced one last.
    Project project;
    auto partEditor = fAdopt(new MTimeEditorConstructor("MPartEvent", "MEditUnitController", &makePartUnit));
    MEditorConstructor::registerConstructor(partEditor.get());
    const struct {
        std::initializer_list<const char*> parts;
        std::vector<std::string> units;
    } cases[] = {
        {{"Lost", "B1", "Line", "A1", "Intro", "Verse"}, {"Intro (Verse)", "Line", "B1", "A1", "Lost"}},
        {{"Verse"}, {"Verse"}},
        {{"Line", "Intro"}, {"Intro", "Line"}},
    };
    for (const auto& each : cases) {
        std::vector<MEditUnitController*> units;
        ASSERT_TRUE(MMultiPartEditorConstructor::createUnits(project.list(each.parts), units));
        std::vector<std::string> titles;
        for (MEditUnitController* unit : units) {
            CmCString title;
            EXPECT_TRUE(unit->getTitle(title));
            titles.push_back(title.getText());
            unit->release();
        }
        EXPECT_EQ(titles, each.units);
    }
    std::vector<MEditUnitController*> none;
    EXPECT_FALSE(MMultiPartEditorConstructor::createUnits({}, none));
    MEditorConstructor::unregisterConstructor(partEditor.get());
    EXPECT_FALSE(MMultiPartEditorConstructor::createUnits(project.list({"Intro"}), none));
}
