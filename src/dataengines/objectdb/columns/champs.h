// The named column classes of the value types, one per member of the column family (champ_template.h):
//
//   class             type names (NomsTypes)                        value          ValeurEnTexte
//   TChampBooleen     "BOOLEAN"                                      bool           "True" / "False"
//   TChampCardinal    "CARDINAL", "LONGCARD", "UINT32"               uint32_t       unsigned decimal
//   TChampInteger     "INTEGER", "Int32", "TypeNumeroArticle"        int32_t        signed decimal
//   TChampInt64       "Int64"                                        int64_t        signed decimal
//   TChampSingle      "Single"                                       float          general form, 15 digits
//   TChampDouble      "Double"                                       double         general form, 15 digits
//   TChampReal        "Real"                                         double         general form, 15 digits
//   TChampTDateTime   "TDateTime"                                    double (days)  the default date-time
//   text TChampDuree       "TypeDureeStockee"                             duration       the debugging
//   duration text TChampString      "STRING"                                       std::string    the value
//   itself TChampWideString  "WideString"                                   std::u16string the value in
//   CP1252
// The Single text is the stored value widened to double, written with 15 significant digits
// (0.1f gives 0.100000001490116). The reference column (TChampReference), the interface column
// (TChampInterface, "IInterface") and the object column (TChampObject, "TOBJECT") build on the same template
// in their own units.
//
// InitialiserModuleChamps is the start-up step: for each class, its module text to the trace hook
// ("Initialisation du module ChampBooleen." ...), then the column-class registry (custom_champ.h) and the
// class-name registry. Calling it again registers nothing new.
#pragma once

#include <string>
#include <vector>

#include "dataengines/objectdb/columns/champ_template.h"
#include "foundation/containers/arrays/array_of_booleen.h"
#include "foundation/containers/arrays/array_of_cardinal.h"
#include "foundation/containers/arrays/array_of_double.h"
#include "foundation/containers/arrays/array_of_duree.h"
#include "foundation/containers/arrays/array_of_int64.h"
#include "foundation/containers/arrays/array_of_integer.h"
#include "foundation/containers/arrays/array_of_real.h"
#include "foundation/containers/arrays/array_of_single.h"
#include "foundation/containers/arrays/array_of_string.h"
#include "foundation/containers/arrays/array_of_tdatetime.h"
#include "foundation/containers/arrays/array_of_widestring.h"
#include "foundation/parameters/parametre.h"
#include "foundation/parameters/parametre_duree.h"

namespace detail {
struct DescChampBooleen {
    using Parametre = TParametreBooleen;
    static std::vector<std::string> NomsTypes() { return {"BOOLEAN"}; }
    static std::string Texte(bool V) { return V ? "True" : "False"; }
};
struct DescChampCardinal {
    using Parametre = TParametreCardinal;
    static std::vector<std::string> NomsTypes() { return {"CARDINAL", "LONGCARD", "UINT32"}; }
    static std::string Texte(uint32_t V) { return std::to_string(V); }
};
struct DescChampInteger {
    using Parametre = TParametreInteger;
    static std::vector<std::string> NomsTypes() { return {"INTEGER", "Int32", "TypeNumeroArticle"}; }
    static std::string Texte(int32_t V) { return std::to_string(V); }
};
struct DescChampInt64 {
    using Parametre = TParametreInt64;
    static std::vector<std::string> NomsTypes() { return {"Int64"}; }
    static std::string Texte(int64_t V) { return std::to_string(V); }
};
std::string TexteFlottantChamp(double V);
struct DescChampSingle {
    using Parametre = TParametreSingle;
    static std::vector<std::string> NomsTypes() { return {"Single"}; }
    static std::string Texte(float V) { return TexteFlottantChamp(V); }
};
struct DescChampDouble {
    using Parametre = TParametreDouble;
    static std::vector<std::string> NomsTypes() { return {"Double"}; }
    static std::string Texte(double V) { return TexteFlottantChamp(V); }
};
struct DescChampReal {
    using Parametre = TParametreReal;
    static std::vector<std::string> NomsTypes() { return {"Real"}; }
    static std::string Texte(double V) { return TexteFlottantChamp(V); }
};
struct DescChampTDateTime {
    using Parametre = TParametreTDateTime;
    static std::vector<std::string> NomsTypes() { return {"TDateTime"}; }
    static std::string Texte(double V);
};
struct DescChampDuree {
    using Parametre = TParametreDuree;
    static std::vector<std::string> NomsTypes() { return {"TypeDureeStockee"}; }
    static std::string Texte(const TypeDureeStockee& V);
};
struct DescChampString {
    using Parametre = TParametreString;
    static std::vector<std::string> NomsTypes() { return {"STRING"}; }
    static std::string Texte(const std::string& V) { return V; }
};
struct DescChampWideString {
    using Parametre = TParametreWideString;
    static std::vector<std::string> NomsTypes() { return {"WideString"}; }
    static std::string Texte(const std::u16string& V);
};
}  // namespace detail

// The column templates of these classes are instantiated once, in four units by kind of value
// (champs_entiers.cpp, champs_flottants.cpp, champs_dates.cpp, champs_textes.cpp), not in every unit that
// uses them.
extern template class TTemplateChamp<TMethodesBooleen, detail::DescChampBooleen>;
extern template class TTemplateChamp<TMethodesCardinal, detail::DescChampCardinal>;
extern template class TTemplateChamp<TMethodesInteger, detail::DescChampInteger>;
extern template class TTemplateChamp<TMethodesInt64, detail::DescChampInt64>;
extern template class TTemplateChamp<TMethodesSingle, detail::DescChampSingle>;
extern template class TTemplateChamp<TMethodesDouble, detail::DescChampDouble>;
extern template class TTemplateChamp<TMethodesReal, detail::DescChampReal>;
extern template class TTemplateChamp<TMethodesTDateTime, detail::DescChampTDateTime>;
extern template class TTemplateChamp<TMethodesDuree, detail::DescChampDuree>;
extern template class TTemplateChamp<TMethodesString, detail::DescChampString>;
extern template class TTemplateChamp<TMethodesWideString, detail::DescChampWideString>;

#define TV_DECLARER_CHAMP(Nom, Methodes, Desc)                     \
    class Nom : public TTemplateChamp<Methodes, Desc> {            \
        TV_DECLARER_CLASSE(Nom)                                    \
        explicit Nom(TConstructionVierge v) : TTemplateChamp(v) {} \
    };

TV_DECLARER_CHAMP(TChampBooleen, TMethodesBooleen, detail::DescChampBooleen)
TV_DECLARER_CHAMP(TChampCardinal, TMethodesCardinal, detail::DescChampCardinal)
TV_DECLARER_CHAMP(TChampInteger, TMethodesInteger, detail::DescChampInteger)
TV_DECLARER_CHAMP(TChampInt64, TMethodesInt64, detail::DescChampInt64)
TV_DECLARER_CHAMP(TChampSingle, TMethodesSingle, detail::DescChampSingle)
TV_DECLARER_CHAMP(TChampDouble, TMethodesDouble, detail::DescChampDouble)
TV_DECLARER_CHAMP(TChampReal, TMethodesReal, detail::DescChampReal)
TV_DECLARER_CHAMP(TChampTDateTime, TMethodesTDateTime, detail::DescChampTDateTime)
TV_DECLARER_CHAMP(TChampDuree, TMethodesDuree, detail::DescChampDuree)
TV_DECLARER_CHAMP(TChampString, TMethodesString, detail::DescChampString)
TV_DECLARER_CHAMP(TChampWideString, TMethodesWideString, detail::DescChampWideString)

void InitialiserModuleChamps();
