// The columns of floating-point values (champs.h): their template instances and class records.
#include "dataengines/objectdb/columns/champs.h"

template class TTemplateChamp<TMethodesSingle, detail::DescChampSingle>;
template class TTemplateChamp<TMethodesDouble, detail::DescChampDouble>;
template class TTemplateChamp<TMethodesReal, detail::DescChampReal>;

TV_DEFINIR_CLASSE_VIERGE(TChampSingle, TCustomChamp)
TV_DEFINIR_CLASSE_VIERGE(TChampDouble, TCustomChamp)
TV_DEFINIR_CLASSE_VIERGE(TChampReal, TCustomChamp)
