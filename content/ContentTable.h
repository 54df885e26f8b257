// The shape of a mode's content table: constants, menu records, GAME_MODE and tool tables.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "content/LayoutRecord.h"

namespace medplay {

// The content area the tables are computed from.
struct ContentArea {
    double width = 768;
    double height = 1136;
};

// A scene change option: effect name and length.
struct SceneTransition {
    std::string effect;
    int timeMs = 0;
};

using RecordList = std::vector<LayoutRecord>;

// One table serves all three modes; a field a mode does not have is empty (an empty list,
// an unset record). Lists indexed by a 1-based number (`GAMEPLAY_OBJ` by `INDEX_HOME`,
// `GAME_MODE` by procedure number) are read through ItemAt so that no caller subtracts one.
struct ContentTable {
    // Shared constants. The content size and centre are W_, H_, WMID_ and HMID_: a leading
    // underscore before a capital letter is reserved to the implementation in every scope.
    std::string DIR_GUI;
    double W_ = 0;
    double H_ = 0;
    double WMID_ = 0;
    double HMID_ = 0;
    SceneTransition SCREEN_TRANSITION_FADE;
    int TOTAL_STICKER = 0;
    int INDEX_RESTART = 0;
    int INDEX_HOME = 0;
    int INDEX_BACKWARD = 0;  // 0: no such button among the gameplay records
    int INDEX_FORWARD = 0;
    int IDX_CUFF = 0;

    // Shared gameplay records.
    RecordList GAMEPLAY_OBJ;
    ScrollViewRecord SCROLL_STICKER;
    RecordList SCROLL_STICKER_OBJECT;

    // Main menu and mode screen (standard table only).
    std::optional<LayoutRecord> MAINMENU_BG;
    std::optional<LayoutRecord> MODE_BG;
    RecordList MAINMENU_OBJ;
    RecordList MODE_OBJ;

    // Selection screens.
    std::optional<LayoutRecord> SELECT_PROCEDURE_BG;
    std::optional<LayoutRecord> SELECT_PATIENT_BG;
    RecordList SELECT_PROCEDURE;
    RecordList SELECT_PATIENT;
    std::vector<std::string> GAME_MODE;  // scene name of procedure number n at n - 1

    // Feeding scene.
    std::optional<LayoutRecord> EAT_BG;
    RecordList EAT_TOOLS;

    // Procedure scenes of standard and vaccine mode.
    RecordList ARMINJECT_TOOLS;
    RecordList ARMINJECT_OBJ;
    RecordList BUTTERFLY_TOOLS;
    RecordList BUTTERFLY_OBJ;
    RecordList IVDRIP_TOOLS;
    RecordList SYRINGE_TOOLS;
    RecordList IVDRIP2_TOOLS;
    RecordList IV_DONATE_TOOLS;
    std::optional<LayoutRecord> LAB_BG;
    RecordList LAB_TOOLS;

    // Line scenes (line table only).
    RecordList CENTRAL_TOOLS;
    RecordList PICC_TOOLS;

    // Puppy-care scenes (standard table only). SUD carries EXTRA "MAX" (most soap suds at
    // once), POWDER_PUFF EXTRA "NUM" (puffs per burst).
    RecordList CARE_PAGE_OBJ;  // the page buttons "backward" and "forward"
    std::optional<LayoutRecord> BATH_BG;
    RecordList BATH_OBJ;
    RecordList BATH_TOOLS;
    std::optional<LayoutRecord> SUD;
    std::optional<LayoutRecord> SPRINKLE;
    std::optional<LayoutRecord> CARE_BG;
    RecordList CARE_OBJ;
    RecordList CARE_TOOLS;
    std::optional<LayoutRecord> POWDER_PUFF;
    std::optional<LayoutRecord> ultrasoundBG;
    RecordList ULTRASOUND_OBJ;
    RecordList ULTRASOUND_TOOLS;
    int IDX_MONITOR = 0;  // positions in ULTRASOUND_OBJ (IDX_CUFF above) and ULTRASOUND_TOOLS
    int IDX_GEL = 0;
    std::string PAMPER_DIR;
    std::optional<LayoutRecord> FEED_BG;
    RecordList FEED_OBJ;
    RecordList FEED_TOOLS;
    std::optional<LayoutRecord> THOUGHT_BUBBLE;
    std::optional<LayoutRecord> momCareBG;
    RecordList MOM_CARE_OBJ;
    RecordList MOM_CARE_TOOLS;
    // The "bed" and "blanket" records hold picture stems; the scene adds a number and ".png".
    std::optional<LayoutRecord> NURSERY_BG;
    RecordList NURSERY_OBJ;
    RecordList NURSERY_TOOLS;
    std::optional<LayoutRecord> pamperBG;
    RecordList PAMPER_OBJ;
    RecordList PAMPER_TOOLS;

    // Surgery scenes (standard table only).
    std::optional<LayoutRecord> BYPASS_BG;
    RecordList BYPASS_OBJ;
    RecordList BYPASS_TOOLS;
    std::optional<LayoutRecord> TRANSPLANT_BG;
    RecordList TRANSPLANT_OBJ;
    RecordList TRANSPLANT_TOOLS;
    std::optional<LayoutRecord> ANGIO_BG;
    RecordList ANGIO_OBJ;
    RecordList ANGIO_TOOLS;
    std::optional<LayoutRecord> PACEMAKER_BG;
    RecordList PACEMAKER_OBJ;
    RecordList PACEMAKER_TOOLS;
    // Body-part treatment scenes (standard table only).
    std::optional<LayoutRecord> STOMACH_BG;
    RecordList HAND_OBJ;
    RecordList HAND_TOOLS;
    RecordList FOOT_OBJ;
    RecordList FOOT_TOOLS;
    RecordList KNEE_OBJ;
    RecordList KNEE_TOOLS;
    RecordList HEART_OBJ;
    RecordList HEART_TOOLS;
    std::optional<LayoutRecord> EAR_BG;
    RecordList EAR_OBJ;
    RecordList EAR_TOOLS;
    RecordList SINUS_OBJ;
    RecordList SINUS_TOOLS;
    RecordList STOMACH_OBJ;
    RecordList STOMACH_TOOLS;

    // Scene name of procedure `number`, empty when the mode has none.
    std::string_view GameModeScene(int number) const;
};

// Entry `number` (1-based) of a list, or nullptr when out of range.
template <typename T>
const T* ItemAt(const std::vector<T>& list, int number) {
    if (number < 1 || number > static_cast<int>(list.size())) return nullptr;
    return &list[static_cast<size_t>(number - 1)];
}

// Every record list of a table with its field name, in declaration order; for checks and
// the asset manifest. Single records are given as one-entry lists. A record field added to
// ContentTable must be added here too, or the checks and the manifest will not see it.
struct NamedRecords {
    std::string_view name;
    std::vector<const LayoutRecord*> records;
};
std::vector<NamedRecords> RecordFields(const ContentTable& table);

}  // namespace medplay
