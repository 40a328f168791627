// The columns of dates and durations (champs.h): their template instances and class records.
#include "dataengines/objectdb/columns/champs.h"

template class TTemplateChamp<TMethodesTDateTime, detail::DescChampTDateTime>;
template class TTemplateChamp<TMethodesDuree, detail::DescChampDuree>;

TV_DEFINIR_CLASSE_VIERGE(TChampTDateTime, TCustomChamp)
TV_DEFINIR_CLASSE_VIERGE(TChampDuree, TCustomChamp)
