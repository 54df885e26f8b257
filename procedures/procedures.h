// The procedure scenes of standard and vaccine mode, each registered under its standard
// name and its "_vaccine" twin.
#pragma once

#include "shell/Shell.h"

namespace medplay {

// "arm_inject", "butt_inject", "butterfly", "syringe", "iv_drip", "iv_donation" and their
// vaccine twins.
void RegisterProcedureScenes(Shell& shell);

void RegisterArmInject(Shell& shell);
void RegisterButtInject(Shell& shell);
void RegisterButterfly(Shell& shell);
void RegisterVialDraws(Shell& shell);

}  // namespace medplay
