/*
 * Maps type kind codes to their names and flattens a class's published properties. It walks the
 * Parent chain of class records and copies each declaration into a TInfoPropriete that carries its
 * declaring record.
 */
#include "foundation/object/rtti.h"

#include <array>

namespace {

constexpr std::array<std::string_view, 18> kNomsTypeKind = {
    "tkUnknown", "tkInteger", "tkChar",   "tkEnumeration", "tkFloat",   "tkString",
    "tkSet",     "tkClass",   "tkMethod", "tkWChar",       "tkLString", "tkWString",
    "tkVariant", "tkArray",   "tkRecord", "tkInterface",   "tkInt64",   "tkDynArray",
};

}  // namespace

std::string NomTypeKind(uint8_t TypeKind) {
    // Codes 0 to 17 index the table; 18 and above answer their decimal text, so 18 gives "18".
    if (TypeKind < kNomsTypeKind.size()) return std::string(kNomsTypeKind[TypeKind]);
    return std::to_string(TypeKind);
}

std::vector<TInfoPropriete> ProprietesPubliees(TClass Classe) {
    // The root's own properties come first: collect the chain, then walk it from the root down.
    std::vector<TClass> chaine;
    for (TClass k = Classe; k != nullptr; k = k->Parent)
        chaine.push_back(k);
    std::vector<TInfoPropriete> resultat;
    for (auto k = chaine.rbegin(); k != chaine.rend(); ++k) {
        const TClassInfo& info = **k;
        for (int32_t i = 0; i < info.NombreProprietes; ++i) {
            const TDeclarationPropriete& d = info.Proprietes[i];
            TInfoPropriete p;
            p.ClasseDeclarante = &info;
            p.Nom = d.Nom;
            p.TypeKind = d.Type.TypeKind;
            // A class type without a ClasseObjet function falls to the else branch and reports
            // TObject.
            if (d.Type.TypeKind == tkClass && d.Type.ClasseObjet != nullptr) {
                p.ClasseObjet = d.Type.ClasseObjet();
                // An explicit type name wins; the empty name given by Classe<T>() takes the
                // class's NomClasse, such as "TVehicule".
                p.NomDuType = d.Type.NomDuType.empty() ? p.ClasseObjet->NomClasse : d.Type.NomDuType;
            } else {
                p.ClasseObjet = TObject::Classe();
                p.NomDuType = d.Type.NomDuType;
            }
            p.Indice = d.Indice;
            p.Stocke = d.Stocke;
            resultat.push_back(p);
        }
    }
    return resultat;
}
