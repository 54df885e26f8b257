// Lookups over a content table that every reader needs.
#include "content/ContentTable.h"

namespace medplay {

// Answers two questions about a content table: which scene belongs to a procedure number, and
// which layout records the table holds under which field names. The scene lookup goes through
// ItemAt, so numbers start at 1 and one outside the list gives an empty view. RecordFields wraps
// each field with Single or List, which give optional records and lists the same shape. All
// results refer into the table itself, so they must not outlive it or be kept across a change to
// its strings or lists.
std::string_view ContentTable::GameModeScene(int number) const {
    const std::string* scene = ItemAt(GAME_MODE, number);
    return scene ? std::string_view(*scene) : std::string_view();
}

namespace {

// An unset record still yields an entry with its name and no pointers, so a reader can tell an
// empty field from an unknown one. The argument must be the table's own optional: a plain
// LayoutRecord would be converted to a temporary one, and the stored address would dangle.
NamedRecords Single(std::string_view name, const std::optional<LayoutRecord>& record) {
    NamedRecords field{.name = name};
    if (record) field.records.push_back(&*record);
    return field;
}

// An empty list likewise keeps its name in the result. The addresses are those of the list's
// elements, so adding to the list afterwards may leave them dangling.
NamedRecords List(std::string_view name, const RecordList& list) {
    NamedRecords field{.name = name};
    // The loop variable has to be a reference; with a copy, each stored pointer would be to a
    // local that ends with its turn of the loop.
    for (const LayoutRecord& record : list) field.records.push_back(&record);
    return field;
}

}  // namespace

// The result has the same entries for every mode, since fields a mode lacks appear without
// records; BabyRecordFields filters those out. The table is taken by reference, so when a baby
// table is passed the pointers lead into that table and not into a copy of its base part. Only
// LayoutRecord fields belong here: SCROLL_STICKER is a ScrollViewRecord and is left out. The names
// are string literals, so the views of them stay valid for the whole run.
std::vector<NamedRecords> RecordFields(const ContentTable& t) {
    return {
        List("GAMEPLAY_OBJ", t.GAMEPLAY_OBJ),
        List("SCROLL_STICKER_OBJECT", t.SCROLL_STICKER_OBJECT),
        Single("MAINMENU_BG", t.MAINMENU_BG),
        Single("MODE_BG", t.MODE_BG),
        List("MAINMENU_OBJ", t.MAINMENU_OBJ),
        List("MODE_OBJ", t.MODE_OBJ),
        Single("SELECT_PROCEDURE_BG", t.SELECT_PROCEDURE_BG),
        Single("SELECT_PATIENT_BG", t.SELECT_PATIENT_BG),
        List("SELECT_PROCEDURE", t.SELECT_PROCEDURE),
        List("SELECT_PATIENT", t.SELECT_PATIENT),
        Single("EAT_BG", t.EAT_BG),
        List("EAT_TOOLS", t.EAT_TOOLS),
        List("ARMINJECT_TOOLS", t.ARMINJECT_TOOLS),
        List("ARMINJECT_OBJ", t.ARMINJECT_OBJ),
        List("BUTTERFLY_TOOLS", t.BUTTERFLY_TOOLS),
        List("BUTTERFLY_OBJ", t.BUTTERFLY_OBJ),
        List("IVDRIP_TOOLS", t.IVDRIP_TOOLS),
        List("SYRINGE_TOOLS", t.SYRINGE_TOOLS),
        List("IVDRIP2_TOOLS", t.IVDRIP2_TOOLS),
        List("IV_DONATE_TOOLS", t.IV_DONATE_TOOLS),
        Single("LAB_BG", t.LAB_BG),
        List("LAB_TOOLS", t.LAB_TOOLS),
        List("CENTRAL_TOOLS", t.CENTRAL_TOOLS),
        List("PICC_TOOLS", t.PICC_TOOLS),
        List("CARE_PAGE_OBJ", t.CARE_PAGE_OBJ),
        Single("BATH_BG", t.BATH_BG),
        List("BATH_OBJ", t.BATH_OBJ),
        List("BATH_TOOLS", t.BATH_TOOLS),
        Single("SUD", t.SUD),
        Single("SPRINKLE", t.SPRINKLE),
        Single("CARE_BG", t.CARE_BG),
        List("CARE_OBJ", t.CARE_OBJ),
        List("CARE_TOOLS", t.CARE_TOOLS),
        Single("POWDER_PUFF", t.POWDER_PUFF),
        Single("ultrasoundBG", t.ultrasoundBG),
        List("ULTRASOUND_OBJ", t.ULTRASOUND_OBJ),
        List("ULTRASOUND_TOOLS", t.ULTRASOUND_TOOLS),
        Single("BYPASS_BG", t.BYPASS_BG),
        List("BYPASS_OBJ", t.BYPASS_OBJ),
        List("BYPASS_TOOLS", t.BYPASS_TOOLS),
        Single("TRANSPLANT_BG", t.TRANSPLANT_BG),
        List("TRANSPLANT_OBJ", t.TRANSPLANT_OBJ),
        List("TRANSPLANT_TOOLS", t.TRANSPLANT_TOOLS),
        Single("ANGIO_BG", t.ANGIO_BG),
        List("ANGIO_OBJ", t.ANGIO_OBJ),
        List("ANGIO_TOOLS", t.ANGIO_TOOLS),
        Single("PACEMAKER_BG", t.PACEMAKER_BG),
        List("PACEMAKER_OBJ", t.PACEMAKER_OBJ),
        List("PACEMAKER_TOOLS", t.PACEMAKER_TOOLS),
        Single("STOMACH_BG", t.STOMACH_BG),
        List("HAND_OBJ", t.HAND_OBJ),
        List("HAND_TOOLS", t.HAND_TOOLS),
        List("FOOT_OBJ", t.FOOT_OBJ),
        List("FOOT_TOOLS", t.FOOT_TOOLS),
        List("KNEE_OBJ", t.KNEE_OBJ),
        List("KNEE_TOOLS", t.KNEE_TOOLS),
        Single("FEED_BG", t.FEED_BG),
        List("FEED_OBJ", t.FEED_OBJ),
        List("FEED_TOOLS", t.FEED_TOOLS),
        Single("THOUGHT_BUBBLE", t.THOUGHT_BUBBLE),
        Single("momCareBG", t.momCareBG),
        List("MOM_CARE_OBJ", t.MOM_CARE_OBJ),
        List("MOM_CARE_TOOLS", t.MOM_CARE_TOOLS),
        Single("NURSERY_BG", t.NURSERY_BG),
        List("NURSERY_OBJ", t.NURSERY_OBJ),
        List("NURSERY_TOOLS", t.NURSERY_TOOLS),
        Single("pamperBG", t.pamperBG),
        List("PAMPER_OBJ", t.PAMPER_OBJ),
        List("PAMPER_TOOLS", t.PAMPER_TOOLS),
        List("HEART_OBJ", t.HEART_OBJ),
        List("HEART_TOOLS", t.HEART_TOOLS),
        Single("EAR_BG", t.EAR_BG),
        List("EAR_OBJ", t.EAR_OBJ),
        List("EAR_TOOLS", t.EAR_TOOLS),
        List("SINUS_OBJ", t.SINUS_OBJ),
        List("SINUS_TOOLS", t.SINUS_TOOLS),
        List("STOMACH_OBJ", t.STOMACH_OBJ),
        List("STOMACH_TOOLS", t.STOMACH_TOOLS),
    };
}

}  // namespace medplay
