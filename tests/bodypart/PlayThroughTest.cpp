// Hand, foot, knee, heart, sinus and stomach played by touches alone for patients 1 and 3, from
// the scene's name to the end page, the saved picture and the main menu.
#include <gtest/gtest.h>

#include "bodypart/bodypart.h"
#include "tests/bodypart/BodyPartRig.h"

namespace medplay::testing {
namespace {

using engine::Obj;

struct PlayCase {
    const char* scene;
    int patient;
    // Whether the overlay group, which holds the IV bag, is still there on the end page. It is
    // false for foot and stomach.
    bool keepsOverlay;
};
// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// PlayCase. Without it a failure would print the struct's raw bytes.
void PrintTo(const PlayCase& c, std::ostream* os) {
    *os << c.scene << " patient " << c.patient;
}

class BodyPartPlayThrough : public ::testing::TestWithParam<PlayCase> {
  protected:
    BodyPartRig r;
};

TEST_P(BodyPartPlayThrough, ToTheEndPageTheAlbumAndHome) {
    const PlayCase& c = GetParam();
    BodyPartScene* s = r.Open(c.scene, c.patient);
    ASSERT_NE(s, nullptr);
    const int phases = static_cast<int>(s->definition().StepList.size());
    // The phase number goes one past the last phase when the steps are done, so a scene of four
    // phases ends the loop at 5. A step that cannot be completed stops the test at the assertion
    // instead of looping for ever.
    while (s->gameplayPage() == 1 && s->phaseIndex() <= phases) {
        ASSERT_TRUE(r.PlayStep()) << s->CurrentStepName();
    }
    // The end page is gameplay page 3 and comes after the last step by itself, so time is run
    // without a touch.
    ASSERT_TRUE(r.rig().advanceUntil([&] { return s->gameplayPage() == 3; }, 3000));
    // The page changes while the screen is black. This second lets the fade back finish, and the
    // last phase view goes with it.
    r.rig().advance(1000);

    // There are two kinds of end page: a close patient whose face changes, or the full-body
    // picture in place of the close-up.
    if (s->form().blinkingPatient) {
        // The happy face, with the IV bag still on the arm where the overlay stays.
        EXPECT_TRUE(s->faces().happy_blink->isShownInTree());
        EXPECT_FALSE(s->faces().body->isVisible);
        EXPECT_FALSE(s->faces().normal_blink->isVisible);
        const Obj bag = r.rig().find("ivBag");
        // The bag must be there exactly when the overlay is kept, so a bag left over fails as
        // surely as a missing one.
        ASSERT_EQ(bag != nullptr, c.keepsOverlay);
        if (bag) {
            EXPECT_TRUE(bag->isShownInTree());
        }
        EXPECT_EQ(r.rig().find("bandagePicture"), nullptr);
        EXPECT_EQ(r.rig().find("cutPicture"), nullptr);
    } else {
        EXPECT_EQ(s->body()->file, bodypart::FullBody(c.patient));
        EXPECT_TRUE(s->body()->isShownInTree());
        EXPECT_FALSE(s->closeUpPicture()->isVisible);
    }
    EXPECT_EQ(ShownHint(*s), 0) << "nothing sparkles on the end page";
    for (int page = 1; page <= 3; ++page) {
        // Pages count from 1, the list from 0.
        EXPECT_EQ(s->toolPages()[page - 1]->isVisible, page == 3) << page;
    }
    EXPECT_EQ(s->overlayGroup()->exists(), c.keepsOverlay);
    EXPECT_FALSE(s->phaseView()) << "the last view went with the last fade";
    EXPECT_EQ(r.rig().find("1"), nullptr);
    // The numbers are stitch points; the first and the last stand for the whole row.
    for (const char* name : {"2", "10", "shotPicture1", "shotPicture2", "drainedSyringe"}) {
        EXPECT_EQ(r.rig().find(name), nullptr) << name;
    }

    ASSERT_TRUE(s->endPage().saveAlbumButton());
    r.player.Tap(s->endPage().saveAlbumButton());
    r.rig().settle();
    EXPECT_EQ(r.g.shell().imagesSaved, 1);
    // Saving may bring up an alert. It is answered first so that the tap on the home button is not
    // made with the alert still open.
    if (r.rig().alert()) r.rig().answerAlert(1);
    // Events from playing and saving are dropped, so the count below covers the home tap alone.
    r.rig().clearEvents();
    r.player.Tap(s->GameplayButton(s->content().INDEX_HOME));
    // Read before settling: the tap itself must ask for the interstitial, once, and not the menu
    // that opens afterwards.
    const auto names = r.rig().eventNames();
    EXPECT_EQ(std::count(names.begin(), names.end(), "showInterstitial"), 1);
    r.rig().settle();
    EXPECT_EQ(r.rig().current(), "mainmenu");
}

INSTANTIATE_TEST_SUITE_P(BodyPart, BodyPartPlayThrough,
                         ::testing::Values(PlayCase{"hand", 1, true}, PlayCase{"hand", 3, true},
                                           PlayCase{"foot", 1, false}, PlayCase{"foot", 3, false},
                                           PlayCase{"knee", 1, true}, PlayCase{"knee", 3, true},
                                           PlayCase{"heart", 1, true}, PlayCase{"heart", 3, true},
                                           PlayCase{"sinus", 1, true}, PlayCase{"sinus", 3, true},
                                           PlayCase{"stomach", 1, false},
                                           PlayCase{"stomach", 3, false}),
                         [](const auto& info) {
                             // Test names must be unique and made of letters, digits or
                             // underscores; scene and number give names such as hand1.
                             return std::string(info.param.scene) +
                                    std::to_string(info.param.patient);
                         });

}  // namespace
}  // namespace medplay::testing
