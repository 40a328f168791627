/*
 * Registers TTraduction's five published columns in column order and gives a translation table its
 * two extra indexes. The object accessors read and write columns 3 and 4 as plain objects and cast
 * them to their classes.
 */
#include "i18n/traduction.h"

#include "dataengines/objectdb/indexes/index.h"
#include "dataengines/objectdb/tables/table.h"
#include "foundation/object/rtti.h"
#include "foundation/text/chaine_unicode.h"
#include "i18n/noeud_texte_sgml.h"

TV_DEFINIR_CLASSE_VIERGE_PUBLIEE(
    TTraduction, TArticle, Publiee("Cle", TypesPublies::String, TTraduction::iCle),
    Publiee("IdRessource", TypesPublies::Integer, TTraduction::iIdRessource),
    Publiee("Module", TypesPublies::Cardinal, TTraduction::iModule),
    Publiee("ChaineUnicode", TypesPublies::Classe<TChaineUnicode>(), TTraduction::iChaineUnicode),
    Publiee("NoeudTexteSgml", TypesPublies::Classe<TNoeudTexteSgml>(), TTraduction::iNoeudTexteSgml))

TChaineUnicode* TTraduction::GetChaineUnicode() {
    return static_cast<TChaineUnicode*>(LireObjet(iChaineUnicode));
}

void TTraduction::SetChaineUnicode(TChaineUnicode* Valeur) {
    EcrireObjet(iChaineUnicode, Valeur);
}

TNoeudTexteSgml* TTraduction::GetNoeudTexteSgml() {
    return static_cast<TNoeudTexteSgml*>(LireObjet(iNoeudTexteSgml));
}

void TTraduction::SetNoeudTexteSgml(TNoeudTexteSgml* Valeur) {
    EcrireObjet(iNoeudTexteSgml, Valeur);
}

void TTraduction::DefinirIndex(TTable* Table_) {
    // The base call adds the default index first, so these two become numbers 1 and 2, matching
    // IDX_TraductionParCle and IDX_TraductionParIdRessource.
    TArticle::DefinirIndex(Table_);
    Table_->AjouterIndexSelonChamps("IDX_TraductionParCle", {{iCle, false, 0}}, ruiSansRegle);
    // The pair must be unique except when both fields are 0, so any number of free keys can share
    // (0, 0).
    Table_->AjouterIndexSelonChamps("IDX_TraductionParIdRessource",
                                    {{iIdRessource, false, 0}, {iModule, false, 0}}, ruiCleUniqueSiNonNulle);
}
