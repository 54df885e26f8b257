// The engine test scene, built in code.
#include "engine/sdl/TestScene.h"

#include "engine/Alerts.h"
#include "engine/ui/Button.h"
#include "engine/ui/FrameAnimationHelper.h"
#include "engine/ui/ScrollView.h"

namespace engine::sdl {

namespace {

// Builds one screen of sample objects, mostly at fixed positions in content units, then lets
// touches act on it. create() inserts everything into the scene's view: pictures, transforms,
// shapes and text first, then the status line, the scrolling list, the alert button and the
// draggable card. The list's buttons and the alert's answer report by rewriting status_, so it is
// made before them. The card's listener keeps the grip point in grab_ between the phases of one
// drag. A factory registered under kTestSceneName creates the scene.
class TestScene : public Scene {
  public:
    using Scene::Scene;

    void create() override {
        Engine& e = engine();
        Group& v = view();
        const double W = e.contentWidth(), H = e.contentHeight();

        auto bg = e.newRect(W, H);
        bg->name = "background";
        // Positions name an object's centre, so half the content size makes the rectangle cover
        // the whole area; it goes in first to lie beneath the rest.
        bg->x = W / 2;
        bg->y = H / 2;
        bg->fill = {232, 239, 248, 255};
        v.insert(bg);

        auto title = e.newText("Engine test scene", "", 40);
        title->x = W / 2;
        title->y = 50;
        title->color = {30, 40, 70, 255};
        v.insert(title);

        auto play = e.newImage("Images/GUI/button_play.png", 260, 110);
        play->name = "placeholder";
        play->x = 170;
        play->y = 170;
        v.insert(play);

        auto tool = e.newImage("Images/tools/syringe.png", 150, 150);
        tool->name = "rotated";
        tool->x = 420;
        tool->y = 175;
        tool->rotation = 25;
        v.insert(tool);

        auto mirrored = e.newImage("Images/tools/syringe.png", 150, 150);
        mirrored->name = "mirrored";
        mirrored->x = 630;
        mirrored->y = 175;
        mirrored->rotation = 25;
        // Picture, size and rotation equal those of the one before, so apart from its place any
        // difference on screen comes from the mirroring.
        mirrored->xScale = -1;
        v.insert(mirrored);

        // Nested transforms: a turned group holding a picture and a half-transparent caption.
        auto nested = e.newGroup();
        nested->name = "nested";
        nested->x = 200;
        nested->y = 370;
        nested->rotation = -10;
        nested->xScale = 1.1;
        v.insert(nested);
        auto bed = e.newImage("Images/background/bed.png", 240, 130);
        nested->insert(bed);
        auto caption = e.newText("nested group", "", 26);
        // Measured from the group's centre: the bed reaches 65 down, so the caption's centre sits
        // 27 below its edge and turns with the group.
        caption->y = 92;
        caption->alpha = 0.6;
        caption->color = {20, 20, 20, 255};
        nested->insert(caption);

        auto rounded = e.newRect(220, 140, 36);
        rounded->name = "rounded";
        rounded->x = 560;
        rounded->y = 370;
        rounded->fill = {255, 140, 90, 210};
        v.insert(rounded);
        auto roundedLabel = e.newText("rounded", "", 30);
        // The label is a sibling of the rectangle, not a child, so it repeats the position and
        // must be moved along with it.
        roundedLabel->x = 560;
        roundedLabel->y = 370;
        roundedLabel->color = {255, 255, 255, 255};
        v.insert(roundedLabel);

        auto ekg = ui::MakeFrameAnimation({.prefix = "Images/effect/ekg",
                                           .frameCount = 7,
                                           .fileType = ".png",
                                           .width = 320,
                                           .height = 70,
                                           .speed = 0.25});
        ekg->name = "ekg";
        ekg->x = W / 2;
        ekg->y = 505;
        ekg->playAll(ui::kPlayForever);
        v.insert(ekg);

        auto wrapped = e.newText(
            "Missing pictures show as labelled cards of the size asked for; this text wraps "
            "within 600 units.",
            "", 24, 600);
        wrapped->x = W / 2;
        wrapped->y = 585;
        wrapped->color = {40, 50, 80, 255};
        v.insert(wrapped);

        status_ = e.newText("Tap a button, scroll the list or drag the card", "", 26);
        status_->name = "status";
        status_->x = W / 2;
        status_->y = 995;
        status_->color = {30, 40, 70, 255};
        v.insert(status_);

        // Side margins match in an area 768 units wide (40 + 688 = 728), and the list ends at 960,
        // above the status line at 995.
        auto list =
            make<ui::ScrollView>(e, ui::ScrollViewOptions{.top = 640,
                                                          .left = 40,
                                                          .width = 688,
                                                          .height = 320,
                                                          .friction = 0.9,
                                                          .horizontalScrollDisabled = true,
                                                          .background = {250, 250, 252, 255}});
        list->name = "list";
        v.insert(list);
        for (int i = 0; i < 14; ++i) {
            const std::string label = "Button " + std::to_string(i + 1);
            // Two columns, with the row from integer division: i = 5 gives left 354 and top 220.
            // The last row, i = 12 and 13, starts at 620, beyond the list's height of 320, so
            // there is something to scroll.
            auto b = make<ui::Button>(
                e, ui::ButtonOptions{.left = 24.0 + (i % 2) * 330,
                                     .top = 20.0 + (i / 2) * 100,
                                     .width = 310,
                                     .height = 80,
                                     .defaultFile = "Images/GUI/button_blue.png",
                                     .overFile = "Images/GUI/button_blue_over.png",
                                     .label = label,
                                     .fontSize = 26,
                                     .labelOffsetY = 16,
                                     .onEvent = [this, label](const ui::ButtonEvent& be) {
                                         // Button turns a release outside itself into Cancelled,
                                         // so sliding off before letting go leaves the status
                                         // alone.
                                         if (be.phase == Phase::Ended)
                                             status_->setText("pressed " + label);
                                     }});
            b->name = "button" + std::to_string(i + 1);
            list->insert(b);
        }

        // No overFile is given, so while pressed this button shows its default picture at 0.7
        // alpha.
        auto alertButton = make<ui::Button>(
            e, ui::ButtonOptions{
                   .left = 40,
                   .top = 1040,
                   .width = 260,
                   .height = 80,
                   .defaultFile = "Images/GUI/button_alert.png",
                   .label = "Show alert",
                   .fontSize = 26,
                   .labelOffsetY = 16,
                   .onEvent = [this](const ui::ButtonEvent& be) {
                       if (be.phase != Phase::Ended) return;
                       engine().alerts().show(
                           {"Alert", "It takes every touch until answered.", {"OK", "Cancel"}},
                           [this](int answer) {
                               status_->setText("alert answered " + std::to_string(answer));
                           });
                   }});
        alertButton->name = "alertButton";
        v.insert(alertButton);

        auto card = e.newGroup();
        card->name = "draggable";
        card->x = 600;
        card->y = 1080;
        auto cardBg = e.newRect(200, 90, 24);
        cardBg->fill = {90, 170, 120, 255};
        card->insert(cardBg);
        auto cardText = e.newText("drag me", "", 30);
        cardText->color = {255, 255, 255, 255};
        card->insert(cardText);
        // The listener belongs to the card, so it holds a plain pointer; a shared one would keep
        // the card alive through itself.
        card->addTouchListener([this, c = card.get()](TouchEvent& t) {
            if (t.phase == Phase::Began) {
                engine().touch().setFocus(t.target, t.id);
                // Pressing at (630, 1090) on the card at (600, 1080) stores (30, 10); a move to
                // (500, 900) then puts the card at (470, 890), with the same spot under the
                // finger.
                grab_ = {t.x - c->x, t.y - c->y};
            } else if (t.phase == Phase::Moved) {
                c->x = t.x - grab_.x;
                c->y = t.y - grab_.y;
            } else {
                // Ended and Cancelled both come here, so an interrupted drag gives up the focus
                // too.
                engine().touch().setFocus(nullptr, t.id);
            }
            return true;
        });
        v.insert(card);
    }

  private:
    std::shared_ptr<Text> status_;
    Vec2 grab_;
};

}  // namespace

void RegisterTestScene(Engine& engine) {
    engine.scenes().registerScene(
        kTestSceneName, [](const SceneContext& ctx) { return std::make_unique<TestScene>(ctx); });
}

}  // namespace engine::sdl
