// The columns of texts (champs.h): their template instances and class records.
#include "dataengines/objectdb/columns/champs.h"

template class TTemplateChamp<TMethodesString, detail::DescChampString>;
template class TTemplateChamp<TMethodesWideString, detail::DescChampWideString>;

TV_DEFINIR_CLASSE_VIERGE(TChampString, TCustomChamp)
TV_DEFINIR_CLASSE_VIERGE(TChampWideString, TCustomChamp)
