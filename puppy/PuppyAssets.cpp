// The frame's pictures for the manifest.
#include "puppy/PuppyAssets.h"

#include "content/data.h"

namespace medplay {

// Turns one care definition into manifest entries, appending to `out` and leaving what it already
// holds. Figures, copies and end page buttons are listed first; the remaining blocks each depend
// on a condition in the definition or on the accessory categories that carry the scene's name. A
// figure gives two entries per breed, eyes open and closed, so one figure over five breeds would
// give ten.
void AddCareSceneAssets(const std::string& scene, const CareDefinition& def,
                        std::vector<AssetEntry>& out) {
    for (const PetFigureLayout& f : def.figures) {
        const bool puppy = f.kind == PetFigureLayout::Kind::Puppy;
        for (int breed = 1; breed <= kBreeds; ++breed) {
            for (bool closed : {false, true}) {
                AddPicture(out, PetPicture(f.kind, breed, closed),
                           puppy ? kPuppyWidth : kMotherWidth,
                           puppy ? kPuppyHeight : kMotherHeight);
            }
        }
    }
    const EndPageLayout layout = CareEndPageLayout(data(), def.pageCount);
    // A button the layout leaves unset is skipped, and a missing width or height is passed as 0.
    for (const auto& button : {layout.stickersButton, layout.saveButton}) {
        if (button) AddPicture(out, button->IMG, button->W.value_or(0), button->H.value_or(0));
    }
    for (const auto& [name, copy] : def.copies) AddPicture(out, copy.img, copy.w, copy.h);
    // Remembers that some category belongs to this scene, so the close button is added once
    // however many categories match.
    bool picker = false;
    for (const AccessoryCategory& c : AccessoryCategories()) {
        if (c.scene != scene) continue;
        picker = true;
        for (int i = 1; i <= c.items; ++i) AddPicture(out, c.Picture(i), c.w, c.h);
    }
    if (picker) {
        AddPicture(out, AccessoryPicker::kClosePicture, AccessoryPicker::kCloseWidth,
                   AccessoryPicker::kCloseHeight);
    }
    if (def.sprayBurst) {
        AddPicture(out, SprayBurst::kDropPicture, SprayBurst::kDropSize, SprayBurst::kDropSize);
    }
    // Only the key's presence matters here, whichever listener kind is stored under it.
    if (def.listeners.count("comb") != 0) {
        AddPicture(out, kCombStrokePicture, kCombStrokeWidth, kCombStrokeHeight);
    }
    if (def.toolTable != nullptr) {
        for (const LayoutRecord& r : data().*def.toolTable) {
            if (r.NAME != "towel") continue;
            for (int n = 1; n <= kTowelPictures; ++n) {
                AddPicture(out, TowelPicture(n), r.W.value_or(0), r.H.value_or(0));
            }
        }
    }
}

}  // namespace medplay
