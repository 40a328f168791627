// The class record of the bases, apart from their operations: the referential asks for it without needing
// the bases' table operations.
#include "dataengines/objectdb/tables/base.h"

TV_DEFINIR_CLASSE_VIERGE(TBase, TObjetInterfacable)
