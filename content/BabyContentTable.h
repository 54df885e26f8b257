// The content tables of the four baby-care scenes: the fields the baby-care frame reads in
// every table, and each scene's own.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "content/ContentTable.h"

namespace medplay {

// What a category button of the dress-up scene opens. Item j is the picture DIR_DRESS + ITEMS +
// j + ".png", worn at ITEMS_W x ITEMS_H and offered as a thumbnail of that size divided by
// SCALE.
struct DressCategory {
    std::string ITEMS;
    int ITEMS_NUM = 0;
    double ITEMS_W = 0;
    double ITEMS_H = 0;
    double SCALE = 1;
    double X_OFFSET = 0;  // a worn item's centre from the baby's position
    double Y_OFFSET = 0;
    double BOTTOM_LIMIT = 0;
};

// One record of a page of TOOLS: a picture (IMG) or a frame animation (FILE_NAME, FILE_TYPE,
// MAX_FRAME), with the numbers the frame and its scene read beside it.
struct BabyToolRecord {
    LayoutRecord record;
    // Where the sensor rides from the tool's reference point while the tool is dragged.
    double SENSOR_OFFSET_X = 0;
    double SENSOR_OFFSET_Y = 0;
    std::optional<double> COL_ROTATION;  // degrees the scene may tilt the tool to
    std::optional<int> SOUND;            // effect index played when it is grabbed
    int P_VAL = 0;                       // bath: the particle kind; nurse: the marker
    int MAX_COUNT = 0;                   // bath: frames between two actions
    std::optional<DressCategory> CATEGORY;
};

// A picture placed from the baby's position.
struct BabyPartRecord {
    LayoutRecord record;
    double X_OFFSET = 0;
    double Y_OFFSET = 0;
};

// A picture made several times: at most MAX at once (suds), or NUM made and reused.
struct RepeatedRecord {
    LayoutRecord record;
    int MAX = 0;
    int NUM = 0;
};

// A marker of the nurse scene: a frame animation at the baby's position plus the offsets, the
// sound its tool makes there and where that tool comes to rest, from the marker.
struct InjuryRecord {
    LayoutRecord record;
    double X_OFFSET = 0;
    double Y_OFFSET = 0;
    int SOUND = 0;
    double X_TOOL_OFF = 0;
    double Y_TOOL_OFF = 0;
};

struct BottleSettings {
    double SPEED = 0;  // pictures per frame of the drinking animation
};

// The ContentTable part holds the content area, DIR_GUI, SCREEN_TRANSITION_FADE, TOTAL_STICKER,
// the page buttons of GAMEPLAY_OBJ with their INDEX_ numbers and the sticker list records; the
// mode fields stay empty. A field a scene does not use is empty too.
struct BabyContentTable : ContentTable {
    std::string DIR_BG;
    std::string DIR_CHAR;
    std::string DIR_TOOLS;
    std::string DIR_STICKERS;
    std::string DIR_BATH;
    std::string DIR_CARE;
    std::string DIR_NURSE;
    std::string DIR_DRESS;
    int FPS = 0;
    double ANIM_SPEED_BLINKING = 0;
    std::optional<double> ANIM_SPEED_CRYING;
    double COLLISION_OFFSET = 0;
    int GAMEPLAY_SUBSTATE_PLAY = 0;
    int GAMEPLAY_SUBSTATE_COLOR = 0;
    int GAMEPLAY_SUBSTATE_STICKER = 0;
    int GAMEPLAY_SUBSTATE_DRESS = 0;
    LayoutRecord GAMEPLAY_BG;
    LayoutRecord PAD;
    RecordList GAMEPLAY_CHARACTERS;  // frame animations, baby n at n - 1
    // Page p at p - 1; the last page is the end page with "stickers" and "saveAlbumButton".
    std::vector<std::vector<BabyToolRecord>> TOOLS;

    // babyBath
    int IDX_TOOL_SOAP = 0;
    std::vector<RepeatedRecord> PARTICLE;  // kind k at k - 1
    RepeatedRecord SPRINKLE;

    // babyCare (TEAR also babyNurse)
    int CRY_TIME = 0;  // seconds
    BottleSettings BOTTLE;
    int IDX_TOOL_PACIFIER = 0;
    int IDX_TOOL_BOTTLE = 0;
    int IDX_TOOL_DIAPER = 0;
    std::vector<BabyPartRecord> TEAR;
    LayoutRecord THOUGHT_BUBBLE;
    RecordList THOUGHT_ICON;  // NAME is the want the icon shows
    BabyPartRecord SOILED_DIAPER;
    LayoutRecord NEW_DIAPER;
    LayoutRecord SPRITE_BOTTLE;
    LayoutRecord PACIFIER_ON_MOUTH;
    RepeatedRecord POWDER_PUFF;

    // babyDress
    int IDX_TOOLS_DRESS = 0;
    ScrollViewRecord ITEMS_CONTAINER;
    std::vector<int> PUT_GROUP_ORDER;  // categories, the lowest first
    LayoutRecord DEL_DRESS;

    // babyNurse
    double DELAY_BACK_ITEM = 0;  // ms
    std::vector<InjuryRecord> INJURIES;
    int IDX_INJECTION = 0;
    double CIRCLE_SPEED = 0;
    LayoutRecord HEART;
    LayoutRecord EKG;
    LayoutRecord TOWEL;
    LayoutRecord BANDAID;
};

// Each table is built once, on first use, and read-only afterwards.
const BabyContentTable& dataBath();
const BabyContentTable& dataCare();
const BabyContentTable& dataDress();
const BabyContentTable& dataNurse();

BabyContentTable BuildDataBath(ContentArea area);
BabyContentTable BuildDataCare(ContentArea area);
BabyContentTable BuildDataDress(ContentArea area);
BabyContentTable BuildDataNurse(ContentArea area);

// Every LayoutRecord of a baby table with its field name, those of the ContentTable part
// included; for checks and the asset manifest.
std::vector<NamedRecords> BabyRecordFields(const BabyContentTable& table);

// Size of the thumbnail of a dress category's items: each side of the worn size divided by
// SCALE, rounded to the nearest whole unit.
double DressThumbWidth(const DressCategory& c);
double DressThumbHeight(const DressCategory& c);

}  // namespace medplay
