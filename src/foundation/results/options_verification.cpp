/*
 * Registers TOptionsVerification, derived from TObjetTemporaire, with the class system.
 */
#include "foundation/results/options_verification.h"

TV_DEFINIR_CLASSE(TOptionsVerification, TObjetTemporaire)
