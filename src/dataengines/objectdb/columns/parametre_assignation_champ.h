// TParametreAssignationChamp: the context of a column-by-column table copy, handed to the Assigner of the
// array of columns and through it to every column copy and element copy: the base of the table being
// copied (BaseSource), the base receiving the copy (BaseCible), the source table and the target table.
// Created temporary by the table copy (the collector frees it); the column copy of this unit holds its own
// in a std::unique_ptr instead.
#pragma once

#include "foundation/parameters/custom_parametre.h"

class TCustomTable;
class TBase;

class TParametreAssignationChamp : public TCustomParametre {
    TV_DECLARER_CLASSE(TParametreAssignationChamp)

    TParametreAssignationChamp(TBase* BaseSource_, TBase* BaseCible_, TCustomTable* TableSource_,
                               TCustomTable* TableCible_, bool Temporaire = false);
    explicit TParametreAssignationChamp(TConstructionVierge v) : TCustomParametre(v) {}

    TBase* BaseSource = nullptr;
    TBase* BaseCible = nullptr;
    TCustomTable* TableSource = nullptr;
    TCustomTable* TableCible = nullptr;
};
