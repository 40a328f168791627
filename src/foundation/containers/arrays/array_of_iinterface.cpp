/*
 * Instantiates only the custom and sparse templates for interfaces and defines
 * TArrayOfIInterface's class record.
 */
#include "foundation/containers/arrays/array_of_iinterface.h"

template class TTemplateCustomArray<TMethodesIInterface>;
template class TTemplateArray<TMethodesIInterface>;

TV_DEFINIR_CLASSE_VIERGE(TArrayOfIInterface, TCustomArray)
