// The columns of integers and Booleans (champs.h): their template instances and class records.
#include "dataengines/objectdb/columns/champs.h"

template class TTemplateChamp<TMethodesBooleen, detail::DescChampBooleen>;
template class TTemplateChamp<TMethodesCardinal, detail::DescChampCardinal>;
template class TTemplateChamp<TMethodesInteger, detail::DescChampInteger>;
template class TTemplateChamp<TMethodesInt64, detail::DescChampInt64>;

TV_DEFINIR_CLASSE_VIERGE(TChampBooleen, TCustomChamp)
TV_DEFINIR_CLASSE_VIERGE(TChampCardinal, TCustomChamp)
TV_DEFINIR_CLASSE_VIERGE(TChampInteger, TCustomChamp)
TV_DEFINIR_CLASSE_VIERGE(TChampInt64, TCustomChamp)
