#include "foundation/options_verification.h"

TV_DEFINIR_CLASSE(TOptionsVerification, TObjetTemporaire)
