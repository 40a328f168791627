#include "dataengines/objectdb/columns/parametre_assignation_champ.h"

TV_DEFINIR_CLASSE(TParametreAssignationChamp, TCustomParametre)

TParametreAssignationChamp::TParametreAssignationChamp(TBase* BaseSource_, TBase* BaseCible_,
                                                       TCustomTable* TableSource_, TCustomTable* TableCible_,
                                                       bool Temporaire)
    : TCustomParametre(Temporaire),
      BaseSource(BaseSource_),
      BaseCible(BaseCible_),
      TableSource(TableSource_),
      TableCible(TableCible_) {}
