/*
 * Supplies the element operations that TTemplateArray uses for article references: building the
 * array type, copying with optional repointing into a receiving base, ordering by a chosen column,
 * and turning a reference into trace or display text. ComparerSelonChamp is reached from the
 * inline Comparer whenever a non-zero parameter is given. Tracer and VersTexte test for a null
 * reference first and return an empty string before the table is touched.
 */
#include "dataengines/objectdb/articles/methodes_reference_article.h"

#include "dataengines/objectdb/columns/custom_champ.h"
#include "dataengines/objectdb/columns/parametre_assignation_champ.h"
#include "dataengines/objectdb/tables/base.h"
#include "dataengines/objectdb/tables/custom_table.h"
#include "foundation/parameters/parametre.h"
#include "foundation/trace/traceur.h"
#include "foundation/trace/traceur_par_defaut.h"

// Gives TArrayOfReferenceArticle its class information with TCustomArray as parent, pairing with
// TV_DECLARER_CLASSE in the header.
TV_DEFINIR_CLASSE_VIERGE(TArrayOfReferenceArticle, TCustomArray)

std::unique_ptr<TArrayOfReferenceArticle> TMethodesReferenceArticle::CreerArray(int32_t ElementsParPage,
                                                                                bool Dynamique,
                                                                                bool LibererElements,
                                                                                bool Temporaire) {
    // The four flags pass straight to the TTemplateArray constructor, and the caller owns the
    // returned array.
    return std::make_unique<TArrayOfReferenceArticle>(ElementsParPage, Dynamique, LibererElements,
                                                      Temporaire);
}

void TMethodesReferenceArticle::Copier(const Type& Source, Type& Destination, TCustomParametre* Contexte) {
    Destination.IndiceArticle = Source.IndiceArticle;
    Destination.Table = Source.Table;
    // In the copy of a table, a reference is repointed to the table of its article class in the base that
    // receives the copy, so that a copied base refers to its own tables. A copy without target base keeps
    // the source's table; a base without exactly one table of that class leaves the reference without table.
    auto* p = dynamic_cast<TParametreAssignationChamp*>(Contexte);
    // A context of any other type, a copy with no receiving base, or a reference with no table
    // keeps the table already copied from Source.
    if (p == nullptr || p->BaseCible == nullptr || Source.Table == nullptr) return;
    // Whatever the lookup returns, nullptr included, overwrites the copied table, while the index
    // stays that of Source.
    Destination.Table = p->BaseCible->Table(Source.Table->GetClasseArticle());
}

int8_t TMethodesReferenceArticle::ComparerSelonChamp(const Type& A, const Type& B, std::intptr_t Parametre) {
    // Parametre carries an object pointer as an integer. Only a TParametreInteger is accepted, and
    // its value is the column number.
    auto* p = dynamic_cast<TParametreInteger*>(reinterpret_cast<TObject*>(Parametre));
    if (p == nullptr) throw EInvalidCast();
    // A reference without table sorts before one with a table, and two without table compare
    // equal, so no column is looked up for them.
    if (A.Table == nullptr || B.Table == nullptr)
        return A.Table == B.Table ? 0 : (A.Table == nullptr ? -1 : 1);
    TCustomChamp* champ = A.Table->GetChamp(p->GetValeur());
    TCustomChamp* autre = B.Table->GetChamp(p->GetValeur());
    const int8_t r = autre->ComparerValeur(champ, A.IndiceArticle, B.IndiceArticle, 0, 0);
    // The column comparison's result is reduced to -1, 0 or 1; for example, 5 becomes 1.
    return r < 0 ? -1 : (r > 0 ? 1 : 0);
}

std::string TMethodesReferenceArticle::Tracer(const Type& Valeur, bool Detail, TCustomTraceur* Traceur) {
    if (Valeur.Table == nullptr || Valeur.IndiceArticle == kAucunArticle) return {};
    if (Detail) {
        std::string texte;
        Valeur.Table->TracerArticle(Valeur.IndiceArticle, texte, Traceur);
        return texte;
    }
    if (Traceur == nullptr) Traceur = TraceurParDefaut();
    std::string texte = Traceur->OuvrirBloc("classe", "_DATA_CLASS_METHODS_");
    // The level goes up for the nested values and must come back down before the block closes.
    Traceur->SetNiveau(Traceur->Niveau() + 1);
    texte += Traceur->TracerValeur("IndiceArticle", std::to_string(Valeur.IndiceArticle));
    const std::string table = Valeur.Table->Tracer(true, Traceur);
    texte += table;
    texte += Traceur->TracerValeur("Table", table);
    Traceur->SetNiveau(Traceur->Niveau() - 1);
    texte += Traceur->FermerBloc("classe");
    return texte;
}

std::string TMethodesReferenceArticle::VersTexte(const Type& Valeur) {
    // Uses the same null test as Tracer; otherwise the table describes the article at that index.
    if (Valeur.Table == nullptr || Valeur.IndiceArticle == kAucunArticle) return {};
    return Valeur.Table->DescriptionArticle(Valeur.IndiceArticle);
}
