#include "foundation/containers/array_of_iinterface.h"

TV_DEFINIR_CLASSE_VIERGE(TArrayOfIInterface, TCustomArray)
