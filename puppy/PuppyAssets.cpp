// The frame's pictures for the manifest.
#include "puppy/PuppyAssets.h"

#include "content/data.h"

namespace medplay {

void AddPuppyPicture(std::vector<AssetEntry>& out, const std::string& path, double w, double h) {
    out.push_back({.path = path, .W = w, .H = h, .kind = AssetKind::Picture});
}

void AddCareSceneAssets(const std::string& scene, const CareDefinition& def,
                        std::vector<AssetEntry>& out) {
    for (const PetFigureLayout& f : def.figures) {
        const bool puppy = f.kind == PetFigureLayout::Kind::Puppy;
        for (int breed = 1; breed <= kBreeds; ++breed) {
            for (bool closed : {false, true}) {
                AddPuppyPicture(out, PetPicture(f.kind, breed, closed),
                                puppy ? kPuppyWidth : kMotherWidth,
                                puppy ? kPuppyHeight : kMotherHeight);
            }
        }
    }
    const EndPageLayout layout = CareEndPageLayout(data(), def.pageCount);
    for (const auto& button : {layout.stickersButton, layout.saveButton}) {
        if (button) AddPuppyPicture(out, button->IMG, button->W.value_or(0), button->H.value_or(0));
    }
    for (const auto& [name, copy] : def.copies) AddPuppyPicture(out, copy.img, copy.w, copy.h);
    bool picker = false;
    for (const AccessoryCategory& c : AccessoryCategories()) {
        if (c.scene != scene) continue;
        picker = true;
        for (int i = 1; i <= c.items; ++i) AddPuppyPicture(out, c.Picture(i), c.w, c.h);
    }
    if (picker) {
        AddPuppyPicture(out, AccessoryPicker::kClosePicture, AccessoryPicker::kCloseWidth,
                        AccessoryPicker::kCloseHeight);
    }
    if (def.sprayBurst) {
        AddPuppyPicture(out, SprayBurst::kDropPicture, SprayBurst::kDropSize,
                        SprayBurst::kDropSize);
    }
    if (def.listeners.count("comb") != 0) {
        AddPuppyPicture(out, kCombStrokePicture, kCombStrokeWidth, kCombStrokeHeight);
    }
    if (def.toolTable != nullptr) {
        for (const LayoutRecord& r : data().*def.toolTable) {
            if (r.NAME != "towel") continue;
            for (int n = 1; n <= kTowelPictures; ++n) {
                AddPuppyPicture(out, TowelPicture(n), r.W.value_or(0), r.H.value_or(0));
            }
        }
    }
}

}  // namespace medplay
