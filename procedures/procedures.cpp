// Registration of every procedure scene of this area.
#include "procedures/procedures.h"

namespace medplay {

void RegisterProcedureScenes(Shell& shell) {
    RegisterArmInject(shell);
    RegisterButtInject(shell);
    RegisterButterfly(shell);
    RegisterVialDraws(shell);
}

}  // namespace medplay
