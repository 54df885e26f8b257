// The line scenes' shared pieces.
#include "line/LineSteps.h"

#include <cmath>
#include <memory>
#include <vector>

#include "engine/DisplayHelper.h"
#include "engine/Engine.h"

namespace medplay::line {

namespace {

// The object's x, y once its reference point stands on the content point.
engine::Vec2 LocalFor(engine::DisplayObject& obj, engine::Vec2 content) {
    // The object is really moved and then put back, which lets MoveToContent do the conversion
    // through the parent groups. The object must therefore already be in its final group, or the
    // result belongs to the wrong coordinate space.
    const engine::Vec2 was{obj.x, obj.y};
    MoveToContent(obj, content);
    const engine::Vec2 local{obj.x, obj.y};
    obj.x = was.x;
    obj.y = was.y;
    return local;
}

// Expects frames[shown] to be visible already. It waits one frame time, shows the next frame and
// calls itself with the next index; the last frame is held equally long and then fades out. An
// index at or beyond the end is not caught.
void XRayFrame(ProcedureScene& scene, const std::vector<engine::Obj>& frames, std::size_t shown,
               const std::function<void()>& then) {
    // The frames that were shown earlier are only hidden, so all of them are removed here, before
    // the continuation runs. An empty continuation is allowed.
    auto gone = [frames, then] {
        for (const engine::Obj& f : frames) f->removeSelf();
        if (then) then();
    };
    if (shown + 1 == frames.size()) {
        scene.tween(frames[shown], {.timeMs = kXRayFrameMs,
                                    .onComplete =
                                        [&scene, frames, gone] {
                                            scene.tween(frames.back(), {.alpha = 0,
                                                                        .timeMs = kXRayFadeMs,
                                                                        .onComplete = gone,
                                                                        .tag = "animations"});
                                        },
                                    .tag = "animations"});
        return;
    }
    scene.tween(frames[shown], {.timeMs = kXRayFrameMs,
                                .onComplete =
                                    [&scene, frames, shown, then] {
                                        frames[shown]->isVisible = false;
                                        frames[shown + 1]->isVisible = true;
                                        XRayFrame(scene, frames, shown + 1, then);
                                    },
                                .tag = "animations"});
}

}  // namespace

// Fractions are not clamped: 0.5 and 0.5 give the middle of the content, while values below 0 or
// above 1 give places outside it.
engine::Vec2 At(const ContentTable& table, double fx, double fy) {
    return {fx * table.W_, fy * table.H_};
}

engine::Vec2 At(const ProcedureScene& scene, double fx, double fy) {
    return At(scene.content(), fx, fy);
}

// Multiplies the object's own scale by that of each group above it. Absolute values keep a
// mirrored object's size positive: 100 wide at xScale -0.5 in a group at 2 gives 100 x 0.5 x 2 =
// 100. Rotation is not taken into account.
engine::Vec2 ShownSize(const engine::DisplayObject& obj) {
    double sx = std::abs(obj.xScale), sy = std::abs(obj.yScale);
    for (const engine::Group* g = obj.parent(); g != nullptr; g = g->parent()) {
        sx *= std::abs(g->xScale);
        sy *= std::abs(g->yScale);
    }
    return {obj.width() * sx, obj.height() * sy};
}

void Glide(ProcedureScene& scene, const engine::Obj& obj, engine::Vec2 to,
           std::optional<double> rotation, const std::string& tag, std::function<void()> then) {
    // The goal comes in content coordinates but the tween works on x and y within the parent, so
    // it is converted first. This happens once, at the start of the glide.
    const engine::Vec2 local = LocalFor(*obj, to);
    scene.tween(obj, {.x = local.x,
                      .y = local.y,
                      .rotation = rotation,
                      .timeMs = kGlideMs,
                      .onComplete = std::move(then),
                      .tag = tag});
}

void SwapAndFade(ProcedureScene& scene, const engine::Obj& tool, const StandIn& picture,
                 std::function<void()> then) {
    // A picture without a width of its own takes the size at which the tool shows on screen. The
    // picture's scale is applied on top of either size.
    const engine::Vec2 size = picture.w > 0 ? engine::Vec2{picture.w, picture.h} : ShownSize(*tool);
    auto pic = scene.engine().newImage(picture.img, size.x, size.y);
    pic->name = "standIn";
    pic->xScale = pic->yScale = picture.scale;
    pic->rotation = tool->rotation;
    engine::Group* group = tool->parent();
    if (group == nullptr) group = &scene.view();
    // Places the picture directly above the tool, so it keeps the tool's depth among its
    // neighbours. If the tool is not found in the group, as when it has no parent and the view is
    // used, the picture goes on top.
    group->insertAt(group->indexOf(tool.get()).value_or(group->numChildren()) + 1, pic);
    // Must follow the insertion, because the same content point has different local coordinates in
    // each group.
    MoveToContent(*pic, ContentPosition(*tool));
    // The tool is hidden, not removed, and nothing here shows it again; that is left to the
    // continuation.
    tool->isVisible = false;
    scene.tween(pic, {.timeMs = kStandInWaitMs,
                      .onComplete =
                          [&scene, pic, then] {
                              scene.tween(pic, {.alpha = 0,
                                                .timeMs = kStandInFadeMs,
                                                .onComplete =
                                                    [pic, then] {
                                                        pic->removeSelf();
                                                        if (then) then();
                                                    },
                                                .tag = "animations"});
                          },
                      .tag = "animations"});
}

// All frames are built at the landing place and hidden, so the later ones can simply be switched
// on. The first frame slides in, and XRayFrame then plays the rest. The code relies on kXRayFrames
// holding at least two pictures.
void XRay(ProcedureScene& scene, engine::Vec2 at, double scale, std::function<void()> then) {
    std::vector<engine::Obj> frames;
    for (const char* file : kXRayFrames) {
        auto f = scene.engine().newImage(file, kXRayWidth, kXRayHeight);
        f->name = "xray";
        f->xScale = f->yScale = scale;
        f->isVisible = false;
        scene.view().insert(f);
        MoveToContent(*f, at);
        frames.push_back(f);
    }
    const engine::Obj first = frames.front();
    const double landX = first->x;
    // Only x is replaced, so the slide is level. The start is at twice the content width: with a
    // width of 1000 and at.x = 500, the frame travels from 2000 to 500. landX has to be read
    // before this line overwrites it.
    first->x = LocalFor(*first, {2 * scene.content().W_, at.y}).x;
    first->isVisible = true;
    scene.tween(first, {.x = landX,
                        .timeMs = kXRaySlideMs,
                        .onComplete =
                            [&scene, frames, then] {
                                frames[0]->isVisible = false;
                                frames[1]->isVisible = true;
                                // Starts at index 1 because frame 0 has had its time during the
                                // slide.
                                XRayFrame(scene, frames, 1, then);
                            },
                        .tag = "animations"});
}

// The later steps capture this object, so it must live until its tweens and gestures have ended.
Lidocaine::Lidocaine(PhasedProcedureScene& scene, LidocainePlaces places,
                     std::function<void(const engine::Obj& filled)> injected)
    : scene_(scene), places_(places), injected_(std::move(injected)) {}

// Starts a chain in which each step begins when the one before completes: glide to the vial while
// turning to 180 degrees, fill gesture, Fill, carry to the site, glide to the landing place,
// inject gesture, Inject. A syringe without a target area is placed relative to where it was
// dropped.
void Lidocaine::Dropped(const engine::Obj& syringe) {
    const ToolFields& f = syringe->fields<ToolFields>();
    const engine::Vec2 target =
        f.targetArea ? ContentPosition(*f.targetArea) : ContentPosition(*syringe);
    Glide(
        scene_, syringe, {target.x + kAtVial.x, target.y + kAtVial.y}, 180, "animations",
        [this, syringe] {
            scene_.gesture().Start(
                syringe,
                {.arrow = GestureArrow{.at = places_.fillArrow, .rotation = 180, .dy = kArrowRise}},
                [this, syringe] { Fill(syringe); });
        });
}

// The filled syringe is a new picture that stands in for the tool, which stays hidden in its place
// until Inject needs it again. It takes over the tool's scale, and its angle of 180 matches the
// end of the glide, so the swap shows no jump.
void Lidocaine::Fill(const engine::Obj& syringe) {
    syringe->isVisible = false;
    auto pic = scene_.engine().newImage(kFilledPicture, kFilledWidth, kFilledHeight);
    pic->name = "filledSyringe";
    pic->xScale = syringe->xScale;
    pic->yScale = syringe->yScale;
    pic->rotation = 180;
    engine::Group* page = syringe->parent();
    if (page == nullptr) page = &scene_.view();
    page->insert(pic);
    MoveToContent(*pic, ContentPosition(*syringe));
    ToolFields& f = pic->fields<ToolFields>();
    // Read after MoveToContent, so the place recorded as its tray place is the one where it was
    // filled, in the coordinates of its page.
    f.originalX = pic->x;
    f.originalY = pic->y;
    f.hasTrayPlace = true;
    f.targetArea = scene_.MakeTarget("filledSyringe", places_.site.x, places_.site.y);
    filled = pic;
    scene_.gesture().Start(pic, {.kind = GestureKind::Carry}, [this, syringe, pic] {
        // The landing is an offset from the site, not a place of its own: site (500, 300) with
        // landing (20, -40) glides to (520, 260). No rotation is passed, so the syringe keeps its
        // 180 degrees.
        const engine::Vec2 to{places_.site.x + places_.landing.x,
                              places_.site.y + places_.landing.y};
        Glide(scene_, pic, to, std::nullopt, "animations", [this, syringe, pic] {
            scene_.gesture().Start(
                pic,
                {.arrow =
                     GestureArrow{.at = places_.injectArrow, .rotation = 180, .dy = kArrowRise}},
                [this, syringe] { Inject(syringe); });
        });
    });
}

void Lidocaine::Inject(const engine::Obj& syringe) {
    const engine::Obj pic = filled;
    // Angle and place are copied while the filled picture is still in its group, since its content
    // position depends on the groups around it.
    syringe->rotation = pic->rotation;
    MoveToContent(*syringe, ContentPosition(*pic));
    engine::SetObjectShown(syringe, true);
    // Removed from the display but still held by the lambdas below, so the injected callback
    // receives a picture that is no longer shown.
    pic->removeSelf();
    auto fade = [this, syringe, pic] {
        scene_.tween(syringe, {.alpha = 0,
                               .timeMs = kFadeMs,
                               .onComplete = [this, pic] { injected_(pic); },
                               .tag = "animations"});
    };
    // A tween without an object serves as a plain delay. Its tag makes it part of "animations", so
    // cancelling that tag also stops the fade and the callback.
    scene_.tween(nullptr, {.timeMs = kInjectWaitMs, .onComplete = fade, .tag = "animations"});
}

LineScene::LineScene(const engine::SceneContext& ctx, Shell& shell, ProcedureDefinition definition,
                     ModeProfile profile, PhasedSettings settings, std::string afterChloro,
                     engine::Vec2 afterChloroAt, LidocainePlaces lidocaine)
    : PhasedProcedureScene(ctx, shell, std::move(definition), std::move(profile),
                           std::move(settings)),
      chloro_(
          *this,
          [this, afterChloro = std::move(afterChloro), afterChloroAt] {
              // This target is made when the chloro count calls back, not with the scene.
              Target(afterChloro, afterChloroAt.x, afterChloroAt.y);
          },
          kChloroGoal),
      lidocaine_(*this, lidocaine,
                 [this](const engine::Obj& filled) { LidocaineInjected(filled); }) {
    // The two tools hook in differently: chloro passes each call of its branch on to be counted,
    // whereas lidocaine acts on the drop and then runs its own chain.
    SetBranch("chloro",
              [this](const engine::Obj& tool, engine::TouchEvent&) { chloro_.Count(tool); });
    SetDropBranch("lidocaine", [this](const engine::Obj& syringe) { lidocaine_.Dropped(syringe); });
}

// Takes fractions of the content, unlike MakeTarget, which is given content coordinates.
engine::Obj LineScene::Target(const std::string& tool, double fx, double fy) {
    const engine::Vec2 p = P(fx, fy);
    return MakeTarget(tool, p.x, p.y);
}

// The point is used as given, so fractions must be converted first. Note that dy comes before dx;
// both are doubles, so swapped arguments still compile.
GestureSetUp LineScene::Swipe(engine::Vec2 at, double rotation, double dy, double dx) {
    return {.arrow = GestureArrow{.at = at, .rotation = rotation, .dy = dy, .dx = dx}};
}

}  // namespace medplay::line
