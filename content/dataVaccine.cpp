// Vaccine-mode content: its selection screens, scene list and tool tables.
#include "content/TableBuilders.h"
#include "content/data.h"

namespace medplay {

using namespace content_detail;

ContentTable BuildDataVaccine(ContentArea area) {
    ContentTable t = BuildSharedTable(area);
    const double W = t.W_;

    t.SELECT_PROCEDURE_BG = Backdrop(t, "Images/background_vaccine/mode_select.png");
    t.SELECT_PATIENT_BG = Backdrop(t, "Images/background_vaccine/mode_select.png");
    t.SELECT_PROCEDURE = ProcedureChoices(t, "Images/modes_vaccine/");
    // The first two patients stand the other way round from standard mode.
    t.SELECT_PATIENT = PatientChoices(t, "Images/modes_vaccine/",
                                      {{{0.25 * W, 420}, {0.75 * W, 420}, {0.5 * W, 820}}});
    // Entries 7 and 8 are never chosen here: the line procedures start from the line table.
    t.GAME_MODE = {
        "butterfly_vaccine",  "syringe_vaccine",     "iv_drip_vaccine", "iv_donation_vaccine",
        "arm_inject_vaccine", "butt_inject_vaccine", "central",         "picc"};

    AddProcedureTables(t, "Images/background_vaccine/");
    return t;
}

const ContentTable& dataVaccine() {
    static const ContentTable table = BuildDataVaccine(ContentArea{});
    return table;
}

}  // namespace medplay
