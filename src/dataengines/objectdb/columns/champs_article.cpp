/*
 * Picks the column for one published property by its type kind. A class type whose class descends
 * from TArticle gives a reference column, and any other class type gives an object column. An
 * interface type gives an interface column. Any other type is looked up by its type name and
 * refused when no column class is registered for it.
 */
#include "dataengines/objectdb/columns/champs_article.h"

#include <stdexcept>

#include "dataengines/objectdb/articles/article.h"
#include "dataengines/objectdb/columns/custom_champ.h"

TypeChoixChamp ChoisirChamp(const TChampPublie& Champ) {
    if (Champ.TypeKind == tkClass) {
        // A class property with no class record falls to the object kind.
        if (Champ.ClasseObjet != nullptr && Champ.ClasseObjet->InheritsFrom(TArticle::Classe()))
            return {TypeGenreChamp::Reference, Champ.ClasseObjet};
        return {TypeGenreChamp::Objet, nullptr};
    }
    if (Champ.TypeKind == tkInterface) return {TypeGenreChamp::Interface, nullptr};
    TClass classe = TCustomChamp::ClassePourType(Champ.NomDuType);
    if (classe == nullptr)
        throw std::invalid_argument("Aucune classe de champ pour la propriété " + Champ.Libelle +
                                    " de type " + Champ.NomDuType);
    return {TypeGenreChamp::Valeur, classe};
}
