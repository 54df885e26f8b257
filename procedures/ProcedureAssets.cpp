// The frame's pictures for the manifest.
#include "procedures/ProcedureAssets.h"

#include "content/data.h"
#include "procedures/CommonSteps.h"
#include "procedures/PointingArrow.h"
#include "procedures/Tourniquet.h"
#include "procedures/procedures.h"

namespace medplay {

// Turns the constants, definitions and profiles of the procedures into manifest entries, each a
// path with a display size, appended to the caller's list. AddProcedureAssets gathers the frame's
// pictures first and then calls the function of each scene family, while AddDefinitionAssets and
// AddProfileAssets convert the data of a single definition or profile.
void AddFrameAssets(std::vector<AssetEntry>& out) {
    // File numbers start at 1 and include the last frame, so the bound is <= rather than <.
    for (int i = 1; i <= Guidance::kCompletionFrames; ++i) {
        AddPicture(out, Guidance::kCompletionPrefix + std::to_string(i) + ".png",
                   Guidance::kSparkleSize, Guidance::kSparkleSize);
    }
    for (int i = 1; i <= Guidance::kHintFrames; ++i) {
        AddPicture(out, Guidance::kHintPrefix + std::to_string(i) + ".png", Guidance::kSparkleSize,
                   Guidance::kSparkleSize);
    }
    AddPicture(out, Guidance::kArrowPicture, Guidance::kArrowSize, Guidance::kArrowSize);
    AddPicture(out, PointingArrow::kPicture, PointingArrow::kWidth, PointingArrow::kHeight);
    for (const CopyArt& copy : {CopyArt::Swab(), CopyArt::Cotton()}) {
        AddPicture(out, copy.img, copy.w, copy.h);
    }
    for (const ContentTable* t : {&data(), &dataVaccine(), &dataLine()}) {
        for (const LayoutRecord& r : EndPage::DefaultButtons(*t)) {
            // A button record without a width or height is entered with 0 for it.
            AddPicture(out, r.IMG, r.W.value_or(0), r.H.value_or(0));
        }
    }
    AddPicture(out, Tourniquet::kPicture, Tourniquet::kWidth, Tourniquet::kHeight);
    AddPicture(out, Tourniquet::kVeinPicture, Tourniquet::kVeinWidth, Tourniquet::kVeinHeight);
    AddPicture(out, kPatchPicture, kPatchWidth, kPatchHeight);
    AddPicture(out, Guidance::kBannerFolder + std::string(Tourniquet::kPumpBanner),
               Guidance::kBannerWidth, Guidance::kBannerHeight);
}

void AddDefinitionAssets(const ProcedureDefinition& def, std::vector<AssetEntry>& out) {
    // Goes through every phase of the banner list, including those named in skippedPhases.
    for (const auto& phase : def.BannerList) {
        for (const std::string& banner : phase) {
            AddPicture(out, Guidance::kBannerFolder + banner, Guidance::kBannerWidth,
                       Guidance::kBannerHeight);
        }
    }
    for (const auto& [name, copy] : def.copies) AddPicture(out, copy.img, copy.w, copy.h);
}

void AddProfileAssets(const ModeProfile& profile, std::vector<AssetEntry>& out) {
    // The picture size comes from the content table, so a profile without one adds nothing.
    if (profile.content == nullptr) return;
    for (const PatientArt& art : profile.patients) {
        for (const std::string& picture : art.pictures) {
            // BuildPatient joins the same folder and file name when it loads the picture; a change
            // to the path has to be made in both places.
            AddPicture(out, profile.artFolder + picture, profile.content->W_, profile.content->H_);
        }
    }
}

void AddProcedureAssets(std::vector<AssetEntry>& out) {
    AddFrameAssets(out);
    AddArmInjectAssets(out);
    AddButtInjectAssets(out);
    AddButterflyAssets(out);
    AddVialDrawAssets(out);
}

}  // namespace medplay
