// The settings store: values of every kind through a save and a new run, caching, damaged values,
// section and store versions, hooks, and saves that fail without losing what was stored.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "frame/base/cmstring.h"
#include "frame/base/fautosaver.h"
#include "frame/base/fcast.h"
#include "frame/base/fdefaultentry.h"
#include "frame/base/fdefaults.h"
#include "frame/base/fdependencies.h"
#include "frame/base/fref.h"
#include "frame/storage/fmemorystream.h"
#include "frame/storage/fobjectarchive.h"
#include "settingstestobject.h"
#include "settingstestsupport.h"

using namespace settingstest;

namespace {

constexpr int32_t kDefaultPoolUser = FRegistry::kCurrentUser;

// Counts the change notices of the objects it listens to.
class Listener : public CmObject {
public:
    Listener() = default;
    Listener(const Listener&) = delete;
    ~Listener() override { FDependencies::removeDependent(nullptr, this); }
    void update(CmObject*, int32_t code) override { codes.push_back(code); }
    std::vector<int32_t> codes;
};

// The store bytes of an entry record.
std::vector<char> recordOf(FDefaultEntry& entry)
{
    FMemoryStream stream;
    {
        FObjectArchive archive(&stream, true);
        EXPECT_TRUE(entry.writeTo(archive));
    }
    return std::vector<char>(stream.getBuffer(), stream.getBuffer() + stream.getSize());
}

} // namespace

TEST(FDefaultPool, EveryValueKindComesBackInANewRun)
{
    const std::string section = "Mixer\\Window";
    {
        FDefaultPool pool;
        EXPECT_TRUE(startRun(pool)); // nothing stored yet
        EXPECT_TRUE(pool.getBasePath().isEmpty());
        FDefaults* values = pool.getSection(section.c_str(), 2, true);
        ASSERT_NE(values, nullptr);
        values->setInt("Count", -42);
        values->setDouble("Gain", 0.1234567);
        values->setString("Title", "Grüße");
        values->setString("Empty", "");
        values->setObject("Thing", new TestSetting(7, "seven"));
        EXPECT_TRUE(pool.saveAll());
    }
    EXPECT_EQ(storedText(appKey(), "DefVersion"), "1");
    EXPECT_EQ(storedText(storeKey(), ""), "1");
    EXPECT_EQ(storedText(storeKey() + "\\" + section, ""), "2");
    EXPECT_EQ(storedText(storeKey() + "\\" + section, "Gain"), "0.123457");

    FDefaultPool pool;
    EXPECT_TRUE(startRun(pool));
    EXPECT_EQ(pool.getBasePath().getText(), storeKey() + "\\");
    FDefaults* values = pool.getSection(section.c_str(), 2, true);
    ASSERT_NE(values, nullptr);
    EXPECT_FALSE(values->isEmpty());
    EXPECT_EQ(values->getInt("Count"), -42);
    EXPECT_DOUBLE_EQ(values->getDouble("Gain"), 0.123457); // six decimals survive
    EXPECT_STREQ(values->getString("Title"), "Grüße");
    EXPECT_STREQ(values->getString("Empty"), "");
    auto* thing = static_cast<TestSetting*>(values->getObject("Thing", "TestSetting"));
    ASSERT_NE(thing, nullptr);
    EXPECT_EQ(thing->number, 7);
    EXPECT_STREQ(thing->text.getText(), "seven");
    EXPECT_EQ(values->getObject("Thing", "CmString"), nullptr); // cached, but not of that kind
    EXPECT_EQ(values->getObject("Thing"), thing);

    // Missing keys and cached values of another kind.
    int32_t number = 5;
    EXPECT_FALSE(values->findInt("Missing", &number));
    EXPECT_EQ(number, 5);
    EXPECT_EQ(values->getString("Missing"), nullptr);
    EXPECT_EQ(values->getObject("Missing"), nullptr);
    EXPECT_EQ(values->getString("Count"), nullptr);
    EXPECT_TRUE(values->findInt("Title", &number));
    EXPECT_EQ(number, 0);

    // The pool's shortcuts use sections of version 0.
    EXPECT_TRUE(pool.setString("Shortcuts", "Name", "x"));
    EXPECT_STREQ(pool.getString("Shortcuts", "Name"), "x");
    double gain = 0;
    EXPECT_TRUE(pool.setDouble("Shortcuts", "Gain", 2.5));
    EXPECT_TRUE(pool.findDouble("Shortcuts", "Gain", &gain));
    EXPECT_EQ(gain, 2.5);
    EXPECT_EQ(pool.getObject(section.c_str(), "Thing", "TestSetting", 2), thing);
}

TEST(FDefaultPool, AStoredObjectOfAnotherClassIsNeverMade)
{
    const std::string section = "Colors";
    {
        FDefaultPool pool;
        EXPECT_TRUE(startRun(pool));
        pool.getSection(section.c_str(), 0, true)->setObject("Set", new TestSetting(3, "three"));
        EXPECT_TRUE(pool.saveAll());
    }
    FDefaultPool pool;
    EXPECT_TRUE(startRun(pool));
    FDefaults* values = pool.getSection(section.c_str(), 0, true);
    const int32_t made = TestSetting::made;
    EXPECT_EQ(values->getObject("Set", "CmString"), nullptr);
    EXPECT_EQ(TestSetting::made, made) << "the class is checked before anything is constructed";
    EXPECT_EQ(values->findEntry("Set"), nullptr) << "nothing cached";
    auto* setting = fCast<TestSetting>(values->getObject("Set", "TestSetting"));
    ASSERT_NE(setting, nullptr);
    EXPECT_EQ(setting->number, 3);
}

TEST(FDefaultPool, StoredValuesAreReadOnceThenServedFromTheSection)
{
    setStoredText(storeKey(), "", "1");
    setStoredText(storeKey() + "\\Cache", "Answer", "42");
    setStoredText(storeKey() + "\\Cache", "Ratio", "0.5");
    setStoredText(storeKey() + "\\Cache", "Word", "stored");

    FDefaultPool pool;
    EXPECT_TRUE(startRun(pool));
    FDefaults* values = pool.getSection("Cache", 0, true);
    int32_t answer = 0;
    EXPECT_TRUE(values->findInt("Answer", &answer));
    EXPECT_EQ(answer, 42);
    ASSERT_NE(values->findEntry("Answer"), nullptr);
    setStoredText(storeKey() + "\\Cache", "Answer", "43");
    EXPECT_EQ(values->getInt("Answer"), 42); // the store is not asked again

    // Defaults only fill keys that hold nothing.
    EXPECT_FALSE(values->setDefaultInt("Answer", 1));
    EXPECT_FALSE(values->setDefaultDouble("Ratio", 1.0));
    EXPECT_FALSE(values->setDefaultString("Word", "default"));
    EXPECT_TRUE(values->setDefaultInt("NewInt", 1));
    EXPECT_TRUE(values->setDefaultDouble("NewDouble", 1.5));
    EXPECT_TRUE(values->setDefaultString("NewWord", "default"));
    EXPECT_EQ(values->getDouble("Ratio"), 0.5);
    EXPECT_STREQ(values->getString("Word"), "stored");
    EXPECT_EQ(values->getInt("NewInt"), 1);
    EXPECT_STREQ(values->getString("NewWord"), "default");
}

TEST(FDefaultPool, DamagedValuesReadAsMissingAndKeepTheDefault)
{
    const std::string key = storeKey() + "\\Damaged";
    setStoredText(storeKey(), "", "1");
    for (const char* text : {"abc", "", "99999999999", "-"})
        setStoredText(key, (std::string("Int ") + text).c_str(), text);
    setStoredText(key, "Double", "x1");

    // Object values: a valid record cut at every length, with an absurd key length, an unknown
    // type, a text record where an object belongs, and bytes that are no record at all.
    FDefaultEntry good("Object");
    good.setObject(new TestSetting(1, "one"));
    const std::vector<char> record = recordOf(good);
    std::vector<std::pair<std::string, std::vector<char>>> objects;
    for (size_t length = 1; length < record.size(); ++length)
        objects.emplace_back("Cut " + std::to_string(length), std::vector<char>(record.begin(), record.begin() + length));
    std::vector<char> hugeKey = record;
    hugeKey[0] = hugeKey[1] = hugeKey[2] = static_cast<char>(0xFF);
    hugeKey[3] = 0x7F;
    objects.emplace_back("Huge key", hugeKey);
    FDefaultEntry other("Object");
    other.setInt(1);
    std::vector<char> unknownType = recordOf(other);
    unknownType[unknownType.size() - 8] = 9; // the type field, before the 32-bit value
    objects.emplace_back("Unknown type", unknownType);
    FDefaultEntry text("Object");
    text.setString("words");
    objects.emplace_back("Text", recordOf(text));
    objects.emplace_back("Garbage", std::vector<char>(40, static_cast<char>(0xA5)));
    for (const auto& [name, bytes] : objects)
        ASSERT_EQ(FRegistry::writeBinary(kDefaultPoolUser, key.c_str(), name.c_str(), bytes.data(), int32_t(bytes.size())),
                  int32_t(bytes.size()));

    FDefaultPool pool;
    startRun(pool);
    FDefaults* values = pool.getSection("Damaged", 0, true);
    for (const char* text : {"abc", "", "99999999999", "-"}) {
        const std::string name = std::string("Int ") + text;
        int32_t value = 7;
        EXPECT_FALSE(values->findInt(name.c_str(), &value)) << name;
        EXPECT_EQ(value, 7);
        EXPECT_TRUE(values->setDefaultInt(name.c_str(), 3)) << name;
        EXPECT_EQ(values->getInt(name.c_str()), 3);
    }
    double ratio = 7;
    EXPECT_FALSE(values->findDouble("Double", &ratio));
    EXPECT_TRUE(values->setDefaultDouble("Double", 0.25));
    EXPECT_EQ(values->getDouble("Double"), 0.25);
    for (const auto& [name, bytes] : objects) {
        EXPECT_EQ(values->getObject(name.c_str()), nullptr) << name;
        EXPECT_EQ(values->findEntry(name.c_str()), nullptr) << name; // nothing cached
    }
}

TEST(FDefaultPool, SectionOfAnotherVersionStartsEmpty)
{
    {
        FDefaultPool pool;
        startRun(pool);
        pool.getSection("Kept", 1, true)->setInt("Value", 1);
        pool.getSection("Changed", 1, true)->setInt("Value", 1);
        EXPECT_TRUE(pool.saveAll());
    }
    FDefaultPool pool;
    startRun(pool);
    FDefaults* kept = pool.getSection("Kept", 1, true);
    EXPECT_EQ(kept->getInt("Value"), 1);

    FDefaults* changed = pool.getSection("Changed", 2, true);
    EXPECT_TRUE(changed->isEmpty());
    int32_t value = 0;
    EXPECT_FALSE(changed->findInt("Value", &value));
    EXPECT_EQ(storedText(storeKey() + "\\Changed", ""), "<none>"); // the stored section is gone

    // A section asked for with another version is dropped with its unsaved values, and the pool's
    // shortcuts always ask for version 0.
    FDefaults* three = pool.getSection("Three", 3, true);
    three->setInt("Unsaved", 1);
    EXPECT_TRUE(pool.setInt("Three", "Other", 2));
    FDefaults* zero = pool.getSection("Three", 0, false);
    ASSERT_NE(zero, nullptr);
    EXPECT_EQ(zero->getVersion(), 0);
    EXPECT_EQ(zero->findEntry("Unsaved"), nullptr);
    EXPECT_EQ(pool.getSections().getCount(), 3);
}

TEST(FDefaultPool, OpenFindsTheStoreOfItsVersion)
{
    const std::string old = appKey() + "\\Defaults";
    struct Case {
        const char* what;
        std::function<void()> store;
        bool opened;
        std::string basePath;
        bool reset;
        std::string deleted; // a key that open must have deleted
        std::string kept;    // a key that must still be there
    };
    const std::vector<Case> cases = {
        {"first run", [] {}, true, "", false, "", ""},
        {"own version", [] { setStoredText(storeKey(), "", "1"); }, true, storeKey() + "\\", false, "", storeKey()},
        {"own key, other version", [] { setStoredText(storeKey(), "", "2"); }, false, "", true, storeKey(), ""},
        {"old layout, older", [&] { setStoredText(old, "", "0"); }, true, old + "\\", false, "", old},
        {"old layout, same", [&] { setStoredText(old, "", "1"); }, true, old + "\\", false, "", old},
        {"old layout, newer", [&] { setStoredText(old, "", "3"); }, false, "", true, "", old},
        {"last saved, same",
         [] {
             setStoredText(appKey(), "DefVersion", "2");
             setStoredText(storeKey(2), "", "1");
         },
         true, storeKey(2) + "\\", false, "", storeKey(2)},
        {"last saved, other",
         [] {
             setStoredText(appKey(), "DefVersion", "2");
             setStoredText(storeKey(2), "", "2");
         },
         false, "", true, storeKey(2), ""},
        {"last saved, missing", [] { setStoredText(appKey(), "DefVersion", "2"); }, true, "", false, "", ""},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        FRegistry::deleteKey(kDefaultPoolUser, appKey().c_str());
        test.store();
        FDefaultPool pool;
        EXPECT_EQ(startRun(pool), test.opened);
        EXPECT_EQ(pool.getBasePath().getText(), test.basePath);
        EXPECT_EQ(pool.wasReset(), test.reset);
        if (!test.deleted.empty()) {
            EXPECT_EQ(storedText(test.deleted, ""), "<none>");
        }
        if (!test.kept.empty()) {
            EXPECT_NE(storedText(test.kept, ""), "<none>");
        }
    }

    // Whatever was read, the store is written under the running version's key.
    FRegistry::deleteKey(kDefaultPoolUser, appKey().c_str());
    setStoredText(old, "", "0");
    setStoredText(old + "\\Section", "Value", "5");
    setStoredText(old + "\\Section", "", "0");
    FDefaultPool pool;
    EXPECT_TRUE(startRun(pool));
    FDefaults* section = pool.getSection("Section", 0, true);
    EXPECT_EQ(section->getInt("Value"), 5);
    EXPECT_TRUE(pool.saveAll());
    EXPECT_EQ(storedText(storeKey() + "\\Section", "Value"), "5");
}

namespace {

std::vector<std::string> gHookLog;
FDefaultPool* gHookPool = nullptr; // the pool the save hook writes into, while a test wants it

void firstLoadHook() { gHookLog.push_back("load 1"); }
void secondLoadHook() { gHookLog.push_back("load 2"); }
void saveHook()
{
    gHookLog.push_back("save");
    if (gHookPool)
        gHookPool->setInt("Hooks", "Saved", 1);
}

struct RegisterHooks {
    RegisterHooks()
    {
        FDefaultPool::addLoadHook(firstLoadHook);
        FDefaultPool::addLoadHook(secondLoadHook);
        FDefaultPool::addSaveHook(saveHook);
        FDefaultPool::addLoadHook(nullptr); // ignored
    }
} gRegisterHooks;

} // namespace

TEST(FDefaultPool, HooksRunInOrderAndSavingWaitsForTheRestore)
{
    gHookLog.clear();
    FDefaultPool never; // never opened: restoring runs the hooks, saving refuses
    never.restoreAll();
    EXPECT_FALSE(never.saveAll());
    EXPECT_EQ(gHookLog, (std::vector<std::string>{"load 1", "load 2"}));

    gHookLog.clear();
    FDefaultPool pool;
    gHookPool = &pool;
    startRun(pool, 1, false);
    pool.setInt("Hooks", "Early", 1);
    EXPECT_FALSE(pool.saveAll()); // not restored yet: nothing written, no hook run
    EXPECT_TRUE(gHookLog.empty());
    EXPECT_EQ(storedText(appKey(), "DefVersion"), "<none>");

    EXPECT_TRUE(pool.restoreAll());
    EXPECT_TRUE(pool.isLoaded());
    EXPECT_TRUE(pool.saveAll());
    gHookPool = nullptr;
    EXPECT_EQ(gHookLog, (std::vector<std::string>{"load 1", "load 2", "save"}));
    EXPECT_EQ(storedText(storeKey() + "\\Hooks", "Saved"), "1"); // written by the hook before the save
    EXPECT_EQ(storedText(storeKey() + "\\Hooks", "Early"), "1");
}

TEST(FDefaultPool, SectionsAreFoundByNameAndNotifyTheirDependents)
{
    FDefaultPool pool;
    startRun(pool);
    EXPECT_EQ(pool.getSection("", 0, true), nullptr);
    EXPECT_EQ(pool.getSection(nullptr, 0, true), nullptr);
    EXPECT_EQ(pool.getSection("Absent", 0, false), nullptr);

    FDefaults* section = pool.getSection("Notes", 0, true);
    EXPECT_EQ(pool.getSection("Notes", 0, true), section);
    Listener listener;
    section->addDependent(&listener);
    EXPECT_TRUE(section->setObject("Nothing", nullptr)); // no entry: nothing added, still a notice
    EXPECT_EQ(section->findEntry("Nothing"), nullptr);
    section->setInt("A", 1);
    section->setDouble("B", 1);
    section->setString("C", "c");
    section->setObject("D", new TestSetting);
    section->setObject("D", nullptr);
    EXPECT_EQ(listener.codes, std::vector<int32_t>(6, 1));
    EXPECT_EQ(section->findEntry("D"), nullptr);
    EXPECT_EQ(section->getEntries().getCount(), 3);

    // Keys follow the string case flag.
    setStringCaseSensitive(false);
    EXPECT_NE(section->findEntry("a"), nullptr);
    setStringCaseSensitive(true);
    EXPECT_EQ(section->findEntry("a"), nullptr);

    FDefaults stranger("Notes", 0);
    pool.removeSection("Notes", &stranger); // not the listed section: nothing happens
    EXPECT_EQ(pool.getSection("Notes", 0, false), section);
    pool.removeSection("Notes", section); // the dependent pair goes with it
    EXPECT_EQ(pool.getSection("Notes", 0, false), nullptr);

    pool.getSection("Other", 0, true);
    pool.addAutoSaver(&listener, 0, false, "Listener");
    pool.removeAll();
    EXPECT_TRUE(pool.isClosed());
    EXPECT_EQ(pool.getSections().getCount(), 0);
    EXPECT_EQ(pool.getAutoSavers().getCount(), 0);
    EXPECT_EQ(pool.getSection("Other", 0, true), nullptr);
    EXPECT_FALSE(pool.setInt("Other", "Key", 1));
    EXPECT_FALSE(pool.setObject("Other", "Key", new TestSetting, 0)); // released, not leaked
}

TEST(FDefaultPool, CopiesHoldTheirOwnValues)
{
    FDefaultEntry shared("Shared");
    auto* setting = new TestSetting(3, "three");
    shared.setObject(setting);
    shared.setObject(setting); // the same object again changes nothing
    EXPECT_EQ(setting->getRetainCount(), 1);
    {
        CmObject* copy = shared.clone();
        EXPECT_EQ(static_cast<FDefaultEntry*>(copy)->getObject(), setting);
        EXPECT_EQ(setting->getRetainCount(), 2);
        copy->release();
    }
    EXPECT_EQ(setting->getRetainCount(), 1);

    // A value that is not reference-counted is copied, so that each entry deletes its own.
    FDefaultEntry plain("Plain");
    plain.setObject(new FAutoSaver(nullptr, 0, false, "x"));
    CmObject* copy = plain.clone();
    EXPECT_NE(static_cast<FDefaultEntry*>(copy)->getObject(), plain.getObject());
    copy->release();

    FDefaults section("Section", 4);
    section.setString("Text", "words");
    section.setObject("Object", new TestSetting(1, "one"));
    FRef<FDefaults> sectionCopy = FRef<FDefaults>::adopt(static_cast<FDefaults*>(section.clone()));
    EXPECT_EQ(sectionCopy->getVersion(), 4);
    EXPECT_STREQ(sectionCopy->getString("Text"), "words");
    sectionCopy->setString("Text", "changed");
    EXPECT_STREQ(section.getString("Text"), "words");

    FDefaultPool pool;
    pool.getSection("A", 0, true)->setInt("K", 1);
    FRef<FDefaultPool> poolCopy = FRef<FDefaultPool>::adopt(static_cast<FDefaultPool*>(pool.clone()));
    EXPECT_EQ(poolCopy->getSections().getCount(), 1);
    EXPECT_NE(poolCopy->getSection("A", 0, false), pool.getSection("A", 0, false));
}

TEST(FDefaultPool, AValueThatCannotBeWrittenKeepsTheStoredOne)
{
    {
        FDefaultPool pool;
        startRun(pool);
        pool.getSection("Big", 0, true)->setObject("Object", new TestSetting(1, "small"));
        pool.getSection("Big", 0, true)->setString("Text", "small");
        EXPECT_TRUE(pool.saveAll());
    }
    {
        FDefaultPool pool;
        startRun(pool);
        FDefaults* section = pool.getSection("Big", 0, true);
        section->setObject("Object", new TestSetting(2, std::string(200, 'x').c_str()));
        section->setString("Text", std::string(200, 'y').c_str());
        section->setInt("Number", 9);
        ValueSizeLimit limit(100);
        EXPECT_TRUE(pool.saveAll()); // single values that do not fit are passed over
    }
    FDefaultPool pool;
    startRun(pool);
    FDefaults* section = pool.getSection("Big", 0, true);
    auto* object = static_cast<TestSetting*>(section->getObject("Object", "TestSetting"));
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(object->number, 1);
    EXPECT_STREQ(section->getString("Text"), "small");
    EXPECT_EQ(section->getInt("Number"), 9);
}
