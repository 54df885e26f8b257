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
    t.SELECT_PATIENT = SelectionHeader(t);
    auto patient = [&](int value, double x, double y) {
        return LayoutRecord{.IMG = "Images/modes_vaccine/patient_" + std::to_string(value) + ".png",
                            .W = 256,
                            .H = 256,
                            .X = x,
                            .Y = y,
                            .NAME = "select",
                            .CLICKABLE = true,
                            .VALUE = value};
    };
    // The first two patients stand the other way round from standard mode.
    t.SELECT_PATIENT.push_back(patient(1, 0.25 * W, 420));
    t.SELECT_PATIENT.push_back(patient(2, 0.75 * W, 420));
    t.SELECT_PATIENT.push_back(patient(3, 0.5 * W, 820));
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
