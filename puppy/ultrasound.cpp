// The ultrasound scene: the busy lock, the gel and probe with the sonogram, the stethoscope,
// the treat, pills, tissue and towel.
#include "puppy/ultrasound.h"

#include "content/audiodata.h"
#include "content/data.h"
#include "engine/DisplayHelper.h"
#include "engine/Engine.h"
#include "procedures/ToolPlayScene.h"
#include "puppy/PuppyAssets.h"

namespace medplay {

namespace {

// The content area as the content table gives it.
const double W = data().W_;
// Must stay above kStethoscopeY, which multiplies it: constants at namespace level in one file are
// initialised in the order they are written.
const double H = data().H_;
constexpr double kArrowSize = Guidance::kArrowSize;

// Where the stethoscope copy rests (its upper end on the chest): its height by breed, and how
// far it stands left of 15 units right of the chest target.
const ByBreed<double> kStethoscopeY = {0.83 * H, 0.75 * H, 0.8 * H, 0.7 * H, 0.7 * H};
const ByBreed<double> kStethoscopeShift = {0, 0, -10, -20, -20};

}  // namespace

// Describes the scene as data: tools, the targets that accept them, and the copies dragged in
// their place. AddUltrasoundAssets reads the same definition, so a picture changed here changes in
// the manifest too. The tool names are keys and must match the strings in SetBranch, IgnoresTouch
// and FadeAndEnd letter for letter, "stethescope" included. No target lists "sonogram";
// OnToolMoved tests that one against the gel instead.
CareDefinition UltrasoundDefinition() {
    const std::string pamper = data().PAMPER_DIR;
    return {
        .background = &ContentTable::ultrasoundBG,
        .decorations = &ContentTable::ULTRASOUND_OBJ,
        .toolTable = &ContentTable::ULTRASOUND_TOOLS,
        .towelDrawnAfresh = true,
        .figures = {{.kind = PetFigureLayout::Kind::Mother,
                     .place = SameForEveryBreed({0.4 * W, 0.5 * H}),
                     .scale = {0.65, 0.65, 0.65, 0.65, 0.65}}},
        .figuresFirst = true,
        .targets =
            {
                {.name = "mouthTarget",
                 .w = 20,
                 .h = 20,
                 .byNumber = MovedByBreed({0.4 * W, 0.52 * H},
                                          {{{0, -60}, {0, -25}, {0, -110}, {0, -125}}}),
                 .tools = {"treat", "pills", "tissuebox"}},
                {.name = "bellyTarget",
                 .w = 10,
                 .h = 10,
                 .at = Placement{0.41 * W, 0.7 * H},
                 .tools = {"gel", "towel"}},
                {.name = "chestTarget",
                 .w = 20,
                 .h = 20,
                 .byNumber =
                     MovedByBreed({0.44 * W, 0.6 * H}, {{{-8, -50}, {0, 0}, {0, -100}, {0, -100}}}),
                 .tools = {"stethescope"}},
            },
        .listeners = {{"gel", ToolListener::Drag},
                      {"sonogram", ToolListener::Copy},
                      {"stethescope", ToolListener::Copy},
                      {"treat", ToolListener::Drag},
                      {"pills", ToolListener::Copy},
                      {"tissuebox", ToolListener::Copy},
                      {"towel", ToolListener::Drag}},
        .copies =
            {{"sonogram",
              {.img = "Images/ultrasound/Tuvash_UltraSound_Tool.png",
               .w = 160,
               .h = 400,
               .scale = 0.5,
               .hidesTool = true}},
             {"stethescope",
              {.img = "Images/tools/Tuvash_Tools_Stetho2.png",
               .w = 120,
               .h = 500,
               .hidesTool = true}},
             {"pills",
              {.img = "Images/tools/Tuvash_Tools_Meds1.png", .w = 120, .h = 120, .scale = 0.5}},
             {"tissuebox", {.img = pamper + "tissue.png", .w = 150, .h = 150}}},
    };
}

// Ties each tool name to its action. Every branch set here must end with busy_ false again,
// directly or through FadeAndEnd, or the scene stays deaf. The probe has no branch, because
// LayProbe handles it.
UltrasoundScene::UltrasoundScene(const engine::SceneContext& ctx, Shell& shell,
                                 CareDefinition definition)
    : CareScene(ctx, shell, std::move(definition)) {
    // Page input follows the same lock as the tools, so a page cannot turn in the middle of an
    // action.
    endPage().SetInputGate([this] { return !busy_; });
    // Only a step forward clears the probe: from 1 to 2 does, from 2 back to 1 leaves it as it is.
    endPage().SetBeforePageStep([this](int from, int to) {
        if (to > from) ClearProbe();
    });
    // These four differ only in what FadeAndEnd does for their name.
    for (const char* name : {"treat", "pills", "tissuebox", "towel"}) {
        SetBranch(name, [this](const engine::Obj& t, engine::TouchEvent&) { FadeAndEnd(t); });
    }
    SetBranch("stethescope", [this](const engine::Obj& copy, engine::TouchEvent&) {
        PlaySound(STETH_PICK);
        PlaySound(HEARTBEAT_SOUND);
        // breed() counts from 1 and the tables from 0: breed 3 reads index 2, so 0.8 * H and -10.
        const auto b = static_cast<std::size_t>(breed() - 1);
        const engine::Obj chest = Target("chestTarget");
        const engine::Vec2 c = chest ? engine::ContentPosition(*chest) : engine::Vec2{};
        // Only x follows the chest target; y comes from the table alone. For breed 4, x is c.x +
        // 15 - 20, five units left of the target, and y is 0.7 * H.
        engine::MoveToContent(*copy, {c.x + 15 + kStethoscopeShift[b], kStethoscopeY[b]});
        RemoveHintArrow();
        // The lock holds through the 2000 ms rest and the 300 ms fade, and the heartbeat is
        // stopped only after both.
        RestAndFade(copy, kStethoscopeRestMs, kActionFadeMs, [this](const engine::Obj& done) {
            busy_ = false;
            ReleaseTool(done);
            StopSounds();
        });
    });
    SetBranch("gel", [this](const engine::Obj& gel, engine::TouchEvent&) {
        // A second helping of gel replaces the first, so there is one blob at most for the probe
        // and the towel to find.
        if (gelBlob_) gelBlob_->removeSelf();
        PlaySound(GEL);
        const engine::Obj belly = Target("bellyTarget");
        const engine::Vec2 b = belly ? engine::ContentPosition(*belly) : engine::Vec2{};
        gelBlob_ = engine().newImage(kGelBlobPicture, kGelBlobWidth, kGelBlobHeight);
        gelBlob_->name = "gelBlob";
        gelBlob_->alpha = 0;
        topLayer().insert(gelBlob_);
        engine::MoveToContent(*gelBlob_, {b.x - 15, b.y});
        // The blob appears over the same 300 ms in which FadeAndEnd fades the gel tool, so one
        // seems to turn into the other.
        tween(gelBlob_, {.alpha = 1, .timeMs = kActionFadeMs, .tag = "animations"});
        FadeAndEnd(gel);
    });
}

void UltrasoundScene::create() {
    // Drawn before the base class builds the scene, because OnToolsBuilt puts the number in the
    // picture's file name: 3 gives the stem followed by "3.png".
    sonogramChoice_ = engine().random().between(1, kSonograms);
    busy_ = false;
    CareScene::create();
}

void UltrasoundScene::OnDecorationsBuilt() {
    const std::vector<engine::Obj>& deco = decorations();
    // Negating xScale mirrors the picture and keeps its size. It must run once for each built
    // object, as a second run would turn it back.
    if (const engine::Obj* cuff = ItemAt(deco, content().IDX_CUFF)) {
        (*cuff)->xScale = -(*cuff)->xScale;
        (*cuff)->rotation = -15;
    }
    if (const engine::Obj* monitor = ItemAt(deco, content().IDX_MONITOR)) {
        (*monitor)->xScale = -(*monitor)->xScale;
    }
}

void UltrasoundScene::OnToolsBuilt() {
    // The sonogram needs the monitor's own group, both for its place in the stack and because it
    // copies the monitor's x and y, which count within that group.
    if (const engine::Obj monitor = Tool("monitor"); monitor && monitor->parent()) {
        engine::Group* page = monitor->parent();
        sonogramPicture_ =
            engine().newImage(kSonogramStem + std::to_string(sonogramChoice_) + ".png",
                              kSonogramWidth, kSonogramHeight);
        sonogramPicture_->name = "sonogramPicture";
        sonogramPicture_->x = monitor->x;
        sonogramPicture_->y = monitor->y;
        // Stays in place at alpha 0; LayProbe, TapProbe and ClearProbe change only its alpha.
        sonogramPicture_->alpha = 0;
        page->insertAt(page->indexOf(monitor.get()).value_or(page->numChildren()) + 1,
                       sonogramPicture_);
    }
    // These two answer a tap with a click and change nothing else in the scene.
    for (const engine::Obj& t : tools()) {
        if (t->name != "bp_off" && t->name != "bp_on") continue;
        t->addTapListener([this](engine::TapEvent&) {
            PlaySound(CLICK_SOUND);
            return true;
        });
    }
}

// The tray stethoscope is told from its dragged copy by destroyOnEnd: with the flag set, an object
// of the same name is ignored like the rest.
bool UltrasoundScene::IgnoresTouch(const engine::Obj& obj, const engine::TouchEvent&) {
    if (!busy_) return false;
    const ToolFields* f = obj->findFields<ToolFields>();
    const bool trayStethoscope = obj->name == "stethescope" && f != nullptr && !f->destroyOnEnd;
    return !trayStethoscope;
}

void UltrasoundScene::OnToolPickedUp(const engine::Obj& tool) {
    // The probe's own sound depends on OnCopyMade having stored the copy before this runs;
    // otherwise it pops like the other tools.
    PlaySound(tool == probeCopy_ ? ULTRA_PICKUP : POP_SOUND);
}

void UltrasoundScene::OnCopyMade(const engine::Obj& tool, const engine::Obj& copy) {
    // Remembers the one probe that is out, by which the other methods recognise it.
    if (tool->name == "sonogram") probeCopy_ = copy;
}

void UltrasoundScene::OnToolReleased(const engine::Obj& tool) {
    // Forgets the probe once it is released, so that ClearProbe does not put it away a second
    // time.
    if (tool == probeCopy_) probeCopy_.reset();
}

void UltrasoundScene::ShowHintArrow(const engine::Obj& tool, bool flip) {
    const ToolFields* f = tool ? tool->findFields<ToolFields>() : nullptr;
    // Only a sonogram without a target area gets the special arrow; a null tool and everything
    // else go to the base class.
    if (!tool || tool->name != "sonogram" || (f != nullptr && f->targetArea)) {
        CareScene::ShowHintArrow(tool, flip);
        return;
    }
    // The arrow shows the next thing to do: the blob if gel is on the belly, else the gel tool in
    // the tray. With neither there, no arrow is placed.
    if (gelBlob_ && gelBlob_->exists()) {
        const engine::Vec2 g = engine::ContentPosition(*gelBlob_);
        PlaceHintArrow({g.x - kArrowSize - 10, g.y + kArrowSize / 2});
    } else if (const engine::Obj* gel = ItemAt(tools(), content().IDX_GEL)) {
        const engine::Vec2 g = engine::ContentPosition(**gel);
        PlaceHintArrow({g.x - kArrowSize, g.y});
    }
}

void UltrasoundScene::OnToolMoved(const engine::Obj& tool, engine::TouchEvent& e) {
    // The tool's own target comes first. The probe has none, so it reaches the second test, which
    // needs gel on the belly.
    if (IsOverlapping(tool, tool->fields<ToolFields>().targetArea)) {
        OnToolOverTarget(tool, e);
    } else if (tool == probeCopy_ && gelBlob_ && IsOverlapping(tool, gelBlob_)) {
        LayProbe(tool);
    }
}

void UltrasoundScene::OnToolOverTarget(const engine::Obj& tool, engine::TouchEvent& e) {
    // The lock closes before the base class takes over; the end of the tool's fade opens it again.
    // LayProbe does not pass through here, so other tools still work while the probe lies on the
    // gel.
    busy_ = true;
    LetGo(tool);
    CareScene::OnToolOverTarget(tool, e);
}

void UltrasoundScene::FadeAndEnd(const engine::Obj& tool) {
    if (tool->name == "treat") {
        PlaySound(BONE);
        engine().send("showInterstitial");
        // The fade below takes 300 ms, so the voice at 500 ms comes about 200 ms after the lock
        // has opened.
        after(kMotherVoiceMs, [this] { PlayDogVoice(false); });
    } else if (tool->name == "pills") {
        PlaySound(BONE);
    } else if (tool->name == "towel") {
        PlaySound(TOWEL);
        // The callback compares the faded blob with gelBlob_ before forgetting it, so a newer blob
        // stored there would be kept.
        RestAndFade(gelBlob_, 0, kActionFadeMs, [this](const engine::Obj& blob) {
            blob->removeSelf();
            if (blob == gelBlob_) gelBlob_.reset();
        });
    }
    // The lock opens only when the fade has ended, whichever tool it was.
    FadeAndReturn(tool, kActionFadeMs, false, [this] { busy_ = false; });
}

// --- Probe ---

void UltrasoundScene::LayProbe(const engine::Obj& probe) {
    // Ends the drag before the probe is placed, so that it rests on the gel. From here on a tap is
    // what sends it back, and that listener is added only after the sonogram's 600 ms fade.
    LetGo(probe);
    StopListening(probe);
    RemoveHintArrow();
    const engine::Vec2 g = engine::ContentPosition(*gelBlob_);
    const auto box = probe->contentBounds();
    const double height = box ? box->height() : 0;
    // The probe hangs below the gel by 45 percent of its height as shown: at 200 units high it is
    // placed 90 units lower. Without bounds the height counts as 0 and it is placed on the gel's
    // own position.
    engine::MoveToContent(*probe, {g.x, g.y + 0.45 * height});
    PlaySound(ULTRA_USE);
    // Held weakly because the tap listener is stored on the probe itself: a strong pointer there
    // would keep the probe alive for good.
    const std::weak_ptr<engine::DisplayObject> weak = probe;
    // sonogramFade_ names the one fade in charge of the picture. A fade-out left from an earlier
    // tap would pull alpha the other way.
    engine().tweens().cancel(sonogramFade_);
    sonogramFade_ =
        tween(sonogramPicture_, {.alpha = 1,
                                 .timeMs = kSonogramInMs,
                                 .onComplete =
                                     [this, weak] {
                                         // The probe may have gone while the sonogram was fading
                                         // in.
                                         const engine::Obj p = weak.lock();
                                         if (!p || !p->exists()) return;
                                         p->addTapListener([this, weak](engine::TapEvent&) {
                                             TapProbe(weak.lock());
                                             return true;
                                         });
                                     },
                                 .tag = "animations"});
}

void UltrasoundScene::TapProbe(const engine::Obj& probe) {
    // Comes before the pop, which it would otherwise cut off.
    StopSounds();
    PlaySound(POP_SOUND);
    // Its end of drag waits while another action runs: it stays for a later tap.
    if (!busy_ && probe) ReleaseTool(probe);
    engine().tweens().cancel(sonogramFade_);
    sonogramFade_ =
        tween(sonogramPicture_, {.alpha = 0, .timeMs = kSonogramOutMs, .tag = "animations"});
}

// Does at once what a release does with a fade: the tray tool goes back to its original place and
// is shown again, since hidesTool hid it while the copy was out. The copy's fields are read before
// the copy is removed.
void UltrasoundScene::ClearProbe() {
    if (probeCopy_) {
        const ToolFields& f = probeCopy_->fields<ToolFields>();
        if (const engine::Obj tray = f.parentTool) {
            const ToolFields& t = tray->fields<ToolFields>();
            tray->x = t.originalX;
            tray->y = t.originalY;
            engine::SetObjectShown(tray, true);
        }
        LetGo(probeCopy_);
        RemoveHintArrow();
        probeCopy_->removeSelf();
        probeCopy_.reset();
    }
    // A fade still running would bring it back.
    engine().tweens().cancel(sonogramFade_);
    if (sonogramPicture_) sonogramPicture_->alpha = 0;
}

void UltrasoundScene::OnPageShown(int page) {
    // Reaching the last page silences whatever the scene was still playing.
    if (page == definition().pageCount) StopSounds();
}

// --- Assets ---

void AddUltrasoundAssets(std::vector<AssetEntry>& out) {
    AddCareSceneAssets("ultrasound", UltrasoundDefinition(), out);
    // The sonogram is chosen at random on each visit, so all four must be listed. The names and
    // sizes come from the constants OnToolsBuilt uses.
    for (int n = 1; n <= UltrasoundScene::kSonograms; ++n) {
        AddPicture(out, UltrasoundScene::kSonogramStem + std::to_string(n) + ".png",
                   UltrasoundScene::kSonogramWidth, UltrasoundScene::kSonogramHeight);
    }
    // The blob is made in the gel branch and is not part of the definition, so it is added by
    // hand.
    AddPicture(out, UltrasoundScene::kGelBlobPicture, UltrasoundScene::kGelBlobWidth,
               UltrasoundScene::kGelBlobHeight);
}

}  // namespace medplay
