/*
 * Checks the two decisions behind a character's mood, without physics or a running character.
 * ObjectBehaviour::GetBestStatus picks one status from the objects it is given, and
 * CharacterStatus then tells whether that status is in its lists, whether it is compatible and
 * which animation clip fits. The statuses are plain objects owned by the fixture, and their
 * addresses serve as their identity.
 */
#include <gtest/gtest.h>

#include "game/GameLogic/CharacterStatus.h"
#include "game/GameLogic/NegatingStatus.h"
#include "game/GameLogic/ObjectBehaviour.h"
#include "tests/testkit/SceneTest.h"

namespace {

class StatusTest : public testkit::SceneTest {
  protected:
    NegatingStatus* Status(const std::string& id, int priority) {
        auto& status = statuses_.emplace_back(std::make_unique<NegatingStatus>());
        status->statusID = id;
        status->statusPriority = priority;
        return status.get();
    }
    ObjectBehaviour* Carrying(NegatingStatus* status) {
        auto& object = Create("Object").AddComponent<ObjectBehaviour>();
        object.negatingStatus = status;
        return &object;
    }
    std::vector<std::unique_ptr<NegatingStatus>> statuses_;
};

TEST_F(StatusTest, TheHighestPriorityWinsAndTheEarliestWinsATie) {
    NegatingStatus* a = Status("A", 1);
    NegatingStatus* b = Status("B", 3);
    NegatingStatus* c = Status("C", 3);
    NegatingStatus* low = Status("Low", -5);
    NegatingStatus* lessLow = Status("LessLow", -2);
    struct Case {
        std::vector<NegatingStatus*> carried;
        NegatingStatus* best;
    };
    // With priorities 1, 3 and 3 the first 3 in the list wins, so reversing the list changes the
    // answer from b to c. Of -5 and -2 the latter wins, so negative priorities count like others
    // and zero is no lower limit. An empty list gives null.
    const Case cases[] = {
        {{a, b, c}, b}, {{c, b, a}, c}, {{low, lessLow}, lessLow},
        {{low}, low},   {{a, a, b}, b}, {{}, nullptr},
    };
    // Objects from earlier cases stay in the scene, but only those in the list passed in are
    // compared.
    for (const Case& test : cases) {
        std::vector<ObjectBehaviour*> objects;
        for (NegatingStatus* status : test.carried)
            objects.push_back(Carrying(status));
        EXPECT_EQ(ObjectBehaviour::GetBestStatus(objects), test.best);
    }
}

TEST_F(StatusTest, MembershipIsByAssetAndCompatibleWinsOverIncompatible) {
    NegatingStatus* pizza = Status("Pizza", 1);
    NegatingStatus* trash = Status("Trash", 4);
    NegatingStatus* both = Status("Both", 2);
    NegatingStatus* pizzaTwin = Status("Pizza", 1);  // same id, another asset
    CharacterStatus hungry;
    hungry.compatibleStatuses = {pizza, both};
    hungry.incompatibleStatuses = {trash, both};
    hungry.statusAnimationClip = "Droop";
    hungry.statusRemovedAnimationClip = "Bounce";

    EXPECT_TRUE(hungry.StatusIsCompatible(pizza));
    // This status is in both lists, and the compatible one decides.
    EXPECT_TRUE(hungry.StatusIsCompatible(both));
    EXPECT_FALSE(hungry.StatusIsCompatible(trash));
    EXPECT_TRUE(hungry.StatusInList(trash));
    EXPECT_FALSE(hungry.StatusInList(pizzaTwin));
    EXPECT_FALSE(hungry.StatusIsCompatible(pizzaTwin));
    EXPECT_FALSE(hungry.StatusInList(nullptr));
    // True stands for a satisfied character, which plays the clip for the status being removed.
    EXPECT_EQ(hungry.AnimationClipName(true), "Bounce");
    EXPECT_EQ(hungry.AnimationClipName(false), "Droop");
}

}  // namespace
