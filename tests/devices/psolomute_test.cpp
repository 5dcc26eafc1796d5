// Solo and mute across the studio's clients: the states' relations (followers, parent, link groups)
// and the studio's handling of solo, exclusive solo, mute, solo safe, clients that arrive during a
// solo or a load, and the two values mixers show.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "devices/pinputmodifiers.h"
#include "devices/psolomutestate.h"
#include "devices/pstudio.h"
#include "frame/values/uvalue.h"

namespace {

int32_t gSoloKeys = 0;
int32_t soloHeldKeys() { return gSoloKeys; }

// A client that counts the hooks' calls and takes whatever it is told.
struct Client : PSoloMuteState {
    bool applyMute(bool mute) override
    {
        ++muteCalls;
        return mute;
    }
    bool applySolo(bool solo) override
    {
        ++soloCalls;
        return solo;
    }
    int muteCalls = 0;
    int soloCalls = 0;
};

class SoloMute : public ::testing::Test {
protected:
    void SetUp() override
    {
        gSoloKeys = 0;
        before = pinput::setModifierSource(&soloHeldKeys);
    }
    void TearDown() override
    {
        for (auto& client : clients)
            studio.removeSoloMuteClient(client.get());
        studio.clearSolo();
        studio.setSoloMode(0);
        (void)pinput::setModifierSource(before);
        ASSERT_EQ(studio.countSoloMuteClients(), 0);
        ASSERT_FALSE(studio.isSoloActive());
    }
    // Registered clients named by letter, in order.
    std::vector<Client*> make(int count)
    {
        std::vector<Client*> made;
        for (int i = 0; i < count; ++i) {
            clients.push_back(std::make_unique<Client>());
            studio.addSoloMuteClient(clients.back().get());
            made.push_back(clients.back().get());
        }
        return made;
    }
    // "s" soloed, "m" muted, "-" neither, one letter per client.
    static std::string flags(const std::vector<Client*>& list)
    {
        std::string text;
        for (Client* c : list)
            text += c->isSolo() ? (c->isMute() ? '!' : 's') : (c->isMute() ? 'm' : '-');
        return text;
    }

    PStudio& studio = PStudio::getInstance();
    std::vector<std::unique_ptr<Client>> clients;
    pinput::ModifierSource before = nullptr;
};

TEST_F(SoloMute, SoloMutesTheOthersAndGivesEachItsOwnMuteBack)
{
    auto c = make(3); // A, B, C; C muted by the user first
    studio.setMute(c[2], true);
    EXPECT_EQ(flags(c), "--m");
    studio.setSolo(c[0], true);
    EXPECT_EQ(c[0]->soloCalls, 1);
    EXPECT_EQ(flags(c), "smm");
    EXPECT_TRUE(studio.isSoloActive());
    EXPECT_EQ(studio.updateSoloValue()->getValue(), 1);
    EXPECT_EQ(studio.updateMuteValue()->getValue(), 1);
    studio.setSolo(c[0], false);
    EXPECT_EQ(flags(c), "--m") << "C muted before the solo stays muted";
    EXPECT_FALSE(studio.isSoloActive());
    EXPECT_EQ(studio.updateSoloValue()->getValue(), 0);
}

TEST_F(SoloMute, ExclusiveSoloByModeAndKeys)
{
    struct Case {
        int32_t mode;
        int32_t keysForB;
        const char* after; // A and B after soloing A, then B
    };
    const Case cases[] = {
        {0, 0, "ss"},
        {0, pinput::kCtrl, "ms"},
        {1, 0, "ms"},
        {1, pinput::kShift, "ss"},
    };
    for (const Case& test : cases) {
        auto c = make(2);
        studio.setSoloMode(test.mode);
        gSoloKeys = test.mode == 1 ? pinput::kShift : 0; // A's own solo adds to nothing
        studio.setSolo(c[0], true);
        gSoloKeys = test.keysForB;
        studio.setSolo(c[1], true);
        EXPECT_EQ(flags(c), test.after) << "mode " << test.mode << " keys " << test.keysForB;
        // Un-soloing every soloed client ends the solo whatever the count.
        for (Client* each : c)
            studio.setSolo(each, false);
        EXPECT_FALSE(studio.isSoloActive()) << "mode " << test.mode << " keys " << test.keysForB;
        EXPECT_EQ(flags(c), "--");
        for (Client* each : c)
            studio.removeSoloMuteClient(each);
        clients.clear();
    }
}

TEST_F(SoloMute, MuteDuringASoloMovesTheClientOutOfTheSoloOrIn)
{
    auto c = make(3);
    studio.setSolo(c[0], true);
    studio.setMute(c[1], false);
    EXPECT_EQ(flags(c), "ssm") << "unmuting a muted client during a solo solos it";
    studio.setMute(c[0], true);
    EXPECT_EQ(flags(c), "msm") << "muting a soloed client takes it out of the solo";
    studio.setSolo(c[1], false);
    EXPECT_EQ(flags(c), "---");
}

TEST_F(SoloMute, SoloSafeIsNeverMutedBySolos)
{
    auto c = make(3);
    studio.setMute(c[2], true);
    studio.setSoloSafe(c[2], true);
    EXPECT_EQ(flags(c), "---") << "a client becoming solo safe is unmuted";
    studio.setSolo(c[0], true);
    EXPECT_EQ(flags(c), "sm-");
    studio.setSolo(c[0], false);
    EXPECT_EQ(flags(c), "---");

    // Switched off during a solo, it is muted like the others, and the solo goes on.
    studio.setSolo(c[0], true);
    studio.setSoloSafe(c[2], false);
    EXPECT_EQ(flags(c), "smm");
    EXPECT_TRUE(studio.isSoloActive());
    // A soloed client made solo safe leaves the solo first.
    studio.setSoloSafe(c[0], true);
    EXPECT_FALSE(c[0]->isSolo());
    EXPECT_FALSE(studio.isSoloActive());
}

TEST_F(SoloMute, ClientsArrivingDuringASoloOrALoad)
{
    auto c = make(1);
    studio.setSolo(c[0], true);
    auto late = make(1);
    EXPECT_TRUE(late[0]->isMute()) << "a client added during a solo starts muted";

    // A client that arrives soloed joins the solo; one that arrives muted is muted through the handling.
    clients.push_back(std::make_unique<Client>());
    Client* soloed = clients.back().get();
    soloed->setSolo(true);
    studio.addSoloMuteClient(soloed);
    EXPECT_TRUE(soloed->isSolo());
    EXPECT_FALSE(soloed->isMute());
    EXPECT_EQ(soloed->soloCalls, 1);

    // Removed while soloed: the solo ends for the others, the client keeps its own flag.
    studio.removeSoloMuteClient(c[0]);
    EXPECT_TRUE(c[0]->isSolo());
    EXPECT_TRUE(studio.isSoloActive()) << "the arrival's solo goes on";
    studio.addSoloMuteClient(c[0]);
}

TEST_F(SoloMute, FollowersSoloTheirParent)
{
    auto c = make(3); // G, F1, F2
    Client* group = c[0];
    group->addFollower(c[1]);
    group->addFollower(c[2]);
    studio.setSolo(c[1], true);
    EXPECT_EQ(flags(c), "ssm");
    studio.setSolo(c[2], true);
    studio.setSolo(c[1], false);
    EXPECT_TRUE(group->isSolo()) << "F2 still soloed";
    studio.setSolo(c[2], false);
    EXPECT_FALSE(group->isSolo()) << "released with its last soloed follower";
    EXPECT_FALSE(studio.isSoloActive());

    // Soloing the group channel solos its followers.
    studio.setSolo(group, true);
    EXPECT_EQ(flags(c), "sss");
    studio.setSolo(group, false);
    EXPECT_EQ(flags(c), "---");
}

TEST_F(SoloMute, AParentMutedBeforeTheSoloIsNotDrawnIn)
{
    auto c = make(3); // G muted (and its follower F with it), other
    c[0]->addFollower(c[1]);
    studio.setMute(c[0], true);
    EXPECT_EQ(flags(c), "mm-");
    studio.setSolo(c[1], true);
    EXPECT_EQ(flags(c), "msm") << "G stays out of the solo";
    studio.setSolo(c[1], false);
    EXPECT_EQ(flags(c), "mm-");
}

TEST_F(SoloMute, LinkedStatesSoloAndMuteTogether)
{
    auto c = make(3); // a track and its channel linked, and another
    c[0]->link(c[1]);
    studio.setSolo(c[0], true);
    EXPECT_EQ(flags(c), "ssm");
    studio.setSolo(c[0], false);
    EXPECT_EQ(flags(c), "---");
    studio.setMute(c[1], true);
    EXPECT_EQ(flags(c), "mm-");
    studio.setSoloSafe(c[0], true);
    EXPECT_TRUE(c[1]->isSoloSafe());
}

TEST_F(SoloMute, UserChangesOfTheDisplaysEndEverySoloOrMute)
{
    auto c = make(3);
    studio.setMute(c[1], true);
    studio.setMute(c[2], true);
    UValue* mute = studio.updateMuteValue();
    mute->setUserValue(0);
    EXPECT_EQ(flags(c), "---");
    EXPECT_EQ(studio.updateMuteValue()->getValue(), 0);

    studio.setSolo(c[0], true);
    studio.setSolo(c[1], true);
    studio.updateSoloValue()->setUserValue(0);
    EXPECT_EQ(flags(c), "---");
    EXPECT_FALSE(studio.isSoloActive());
}

TEST_F(SoloMute, ReapplyAfterALoadSwitchesTheLoadedFlags)
{
    struct Case {
        uint32_t loaded[3];
        const char* after;
    };
    const Case cases[] = {
        {{PSoloMuteState::kSolo, 0, PSoloMuteState::kMute | PSoloMuteState::kUserMute}, "smm"},
        {{0, PSoloMuteState::kMute, 0}, "-m-"},
        {{PSoloMuteState::kSoloSafe, PSoloMuteState::kSolo, 0}, "-sm"},
    };
    for (const Case& test : cases) {
        std::vector<Client> loaded(3);
        std::vector<Client*> c{&loaded[0], &loaded[1], &loaded[2]};
        for (Client* each : c)
            studio.addSoloMuteClient(each);
        studio.clearSolo(); // stands in for a load that applied nothing yet
        for (size_t i = 0; i < 3; ++i)
            c[i]->setFlags(test.loaded[i]);
        studio.reapplySoloMute();
        EXPECT_EQ(flags(c), test.after);
        for (Client* each : c)
            studio.removeSoloMuteClient(each);
        studio.clearSolo();
    }
}

// ---- The relations themselves ----

TEST(SoloMuteState, RelationsWithItselfChangeNothing)
{
    Client a;
    a.addFollower(&a);
    a.link(&a);
    EXPECT_EQ(a.getFollowers(), nullptr);
    EXPECT_EQ(a.getLinkGroup(), nullptr);
    EXPECT_EQ(a.getParent(), nullptr);
}

TEST(SoloMuteState, LinkGroupsAreSharedAndListEachStateOnce)
{
    Client a, b, c, d;
    a.link(&b);
    a.link(&c);
    ASSERT_NE(a.getLinkGroup(), nullptr);
    EXPECT_EQ(a.getLinkGroup(), b.getLinkGroup());
    EXPECT_EQ(a.getLinkGroup(), c.getLinkGroup());
    EXPECT_EQ(a.getLinkGroup()->size(), 3u);
    EXPECT_TRUE(a.isLinkedWith(&b));
    EXPECT_TRUE(a.isLinkedWith(&c));

    // Linking a member again, or one of another group, never lists it twice.
    a.link(&b);
    EXPECT_EQ(a.getLinkGroup()->size(), 3u);
    d.link(&c);
    EXPECT_EQ(a.getLinkGroup()->size(), 2u) << "C left A's group for D's";
    EXPECT_FALSE(a.isLinkedWith(&c));
    EXPECT_TRUE(d.isLinkedWith(&c));

    // Unlinking the last but one deletes the group.
    a.unlink(&b);
    EXPECT_EQ(a.getLinkGroup(), nullptr);
    EXPECT_EQ(b.getLinkGroup(), nullptr);
    a.unlink(&d); // not a member: nothing changes
    EXPECT_TRUE(d.isLinkedWith(&c));
}

TEST(SoloMuteState, DestructionUntiesEveryRelation)
{
    Client f1, f2, other;
    {
        Client group;
        group.addFollower(&f1);
        group.addFollower(&f2);
        group.link(&other);
        EXPECT_EQ(f1.getParent(), &group);
    }
    EXPECT_EQ(f1.getParent(), nullptr);
    EXPECT_EQ(f2.getParent(), nullptr);
    EXPECT_EQ(other.getLinkGroup(), nullptr);

    Client parent;
    {
        Client follower;
        parent.addFollower(&follower);
    }
    EXPECT_EQ(parent.getFollowers(), nullptr) << "the list goes with its last follower";
    {
        Client a, b, c;
        a.link(&b);
        a.link(&c);
    } // any order of destruction leaves nothing behind (the sanitizer checks)
}

TEST(SoloMuteState, RestoringAMuteInForceCallsNoHook)
{
    Client a;
    a.setMute(true);
    a.saveUserMute();
    a.restoreUserMute();
    EXPECT_EQ(a.muteCalls, 0);
    a.setMute(false);
    a.restoreUserMute();
    EXPECT_EQ(a.muteCalls, 1);
    EXPECT_TRUE(a.isMute());
    a.saveMuteSnapshot();
    EXPECT_TRUE(a.getMuteSnapshot());
}

} // namespace
