/*
 * Implements the reference column, whose values are article references, with an optional index
 * that lists which articles point at a given target. AffecterReference, AffecterArticle and
 * AnnulerReferences take an article out of the index under its old value, write the new value,
 * then file it again. The column registers with the referential whenever ClasseArticle is set
 * (CreateReference, Assigner), and first withdraws from the previous class. It also withdraws on
 * destruction. ReferenceValide judges a reference against the column's options, and
 * ListeReferencants collects the articles pointing at one target.
 */
#include "dataengines/objectdb/columns/champ_reference.h"

#include <memory>
#include <vector>

#include "dataengines/objectdb/articles/article.h"
#include "dataengines/objectdb/articles/liste_articles.h"
#include "dataengines/objectdb/articles/parametre_reference_article.h"
#include "dataengines/objectdb/indexes/index.h"
#include "dataengines/objectdb/tables/custom_table.h"
#include "dataengines/objectdb/tables/referentiel.h"

TV_DEFINIR_CLASSE_VIERGE(TChampReference, TCustomChamp)

namespace detail {

// The blank handle is owned here and destroyed on return, so only what ArticleParDefaut hands back
// outlives the call. A class with no blank constructor, or one that is not an article, gives
// nullptr.
TArticle* ArticleParDefautDeClasse(TClass ClasseArticle, TCustomTable* Table) {
    // The default article is a class operation: it is asked of a blank handle of the class.
    if (ClasseArticle == nullptr || ClasseArticle->CreerVierge == nullptr) return nullptr;
    std::unique_ptr<TObject> vierge(ClasseArticle->CreerVierge());
    auto* article = dynamic_cast<TArticle*>(vierge.get());
    return article != nullptr ? article->ArticleParDefaut(Table) : nullptr;
}

}  // namespace detail

namespace {
// Every member of the field set is turned on, and index insertion and removal below are always
// given this full set.
TypeEnsembleChamps TousLesChamps() {
    TypeEnsembleChamps tous;
    tous.set();
    return tous;
}
}  // namespace

TChampReference::TChampReference(TConstructionVierge v) : TTemplateChamp(v) {}

// The column leaves the referential under its current class. A column that never got a class was
// never registered, so nothing is withdrawn.
TChampReference::~TChampReference() {
    if (ClasseArticle != nullptr) TReferentiel::RetirerReference(this, ClasseArticle);
    Index.reset();
}

// Re-creating is allowed. The family construction runs only when no value storage exists yet, and
// the old class's registration is withdrawn before the new class is stored. Any existing index is
// dropped and, with ReferenceIndexee, replaced by a fresh one; with ReferenceIndexee false the
// column is searched by scanning instead.
void TChampReference::CreateReference(const std::string& Nom_, TCustomTable* Table_, TClass ClasseArticle_,
                                      const std::vector<int32_t>& Parametres, bool ReferenceNulle_,
                                      TypeRegleSuppressionReference Regle_, bool ReferenceIndexee) {
    // Made through CreerChamp, the column already ran the family's construction.
    if (!Valeurs) Create(Nom_, Table_, Parametres, false);
    if (ClasseArticle != nullptr) TReferentiel::RetirerReference(this, ClasseArticle);
    ClasseArticle = ClasseArticle_;
    ReferenceNulle = ReferenceNulle_;
    RegleSuppressionReference = Regle_;
    if (ClasseArticle != nullptr) TReferentiel::EnregistrerReference(this, ClasseArticle);
    Index.reset();
    if (ReferenceIndexee) Index = std::make_unique<TIndexReferences>(this);
}

std::string TChampReference::NomType() const {
    // The text is empty when no class is set.
    return ClasseArticle != nullptr ? std::string(ClasseArticle->NomClasse) : std::string();
}

void TChampReference::Assigner(TCustomChamp* Source, TBase* BaseSource, TBase* BaseCible,
                               TCustomTable* TableSource, TCustomTable* TableCible) {
    // The base copy runs first, so a source of another column type reaches the EInvalidCast below
    // only after it.
    TTemplateChamp::Assigner(Source, BaseSource, BaseCible, TableSource, TableCible);
    auto* source = dynamic_cast<TChampReference*>(Source);
    if (source == nullptr) throw EInvalidCast();
    Index.reset();
    if (source->Index) {
        // The copy is filed again from scratch: the target table does not list this column yet, and the
        // copied references point at other tables, whose addresses order the index differently.
        Index = std::make_unique<TIndexReferences>(this);
        // Entries are queued in ATrier rather than sorted now. The source's sorted part and its
        // still-pending part are both appended, and stay unsorted until the index next sorts them.
        Index->Nom = source->Index->Nom;
        for (const uint32_t article : source->Index->Tries->Aplatir())
            Index->ATrier->AjouterTrie(article);
        const TTableauIndices& attente = *source->Index->ATrier;
        for (int32_t i = 0; i < attente.NombreElements(); ++i)
            Index->ATrier->AjouterTrie(attente.Valeurs()[i]);
    }
    // Registration follows the copied class, withdrawn from the old one first as in
    // CreateReference.
    if (ClasseArticle != nullptr) TReferentiel::RetirerReference(this, ClasseArticle);
    ClasseArticle = source->ClasseArticle;
    ReferenceNulle = source->ReferenceNulle;
    RegleSuppressionReference = source->RegleSuppressionReference;
    if (ClasseArticle != nullptr) TReferentiel::EnregistrerReference(this, ClasseArticle);
}

TypeReferenceArticle TChampReference::Reference(int32_t Indice) {
    return LireValeur(Indice);
}

bool TChampReference::IndexerArticle(int32_t Indice) {
    // With nothing to index, the answer is success: true without an index or outside a table.
    if (!Index || Table == nullptr) return true;
    // A forbidden null stays out of the index; the verification reports it.
    if (!ReferenceNulle && Reference(Indice).Table == nullptr) return false;
    return Index->Inserer(Indice, TousLesChamps(), false, true);
}

void TChampReference::DesindexerArticle(int32_t Indice, bool Option) {
    if (Index && Table != nullptr) Index->Retirer(Indice, TousLesChamps(), Option);
}

void TChampReference::AffecterReference(int32_t IndiceCible, TCustomTable* TableCible, int32_t Indice) {
    // A missing table or kAucunArticle gives the null reference. For example, (5, nullptr) stores
    // null, not article 5.
    const TypeReferenceArticle reference = (TableCible == nullptr || IndiceCible == kAucunArticle)
                                               ? ReferenceArticleNulle()
                                               : TypeReferenceArticle(IndiceCible, TableCible);
    // Removal must run while the old value is still stored, since the index files the article
    // under that value; writing first would leave a stale entry under the old target.
    DesindexerArticle(Indice, true);
    EcrireValeur(Indice, reference);
    IndexerArticle(Indice);
}

void TChampReference::AffecterArticle(TArticle* Cible, int32_t Indice) {
    TypeReferenceArticle reference;
    // A null Cible passes the default-constructed reference on, and the tests show it ends up
    // stored as the null reference.
    if (Cible != nullptr) Cible->Reference(reference);
    AffecterReference(reference.IndiceArticle, reference.Table, Indice);
}

bool TChampReference::ReferenceValide(const TypeReferenceArticle& R) {
    TArticle* parDefaut = nullptr;
    // The default article is looked up only for a reference with a table. Example:
    // RSR_ValeurParDefaut with ReferenceNulle false answers false for the null reference, and true
    // for a set reference only when the class names a default article. Under the other rules, any
    // reference with a table is valid.
    if (R.Table != nullptr) parDefaut = detail::ArticleParDefautDeClasse(ClasseArticle, R.Table);
    if (RegleSuppressionReference == RSR_ValeurParDefaut) return ReferenceNulle || parDefaut != nullptr;
    return ReferenceNulle || R.Table != nullptr;
}

bool TChampReference::AnnulerReferences(const TypeReferenceArticle& R) {
    // Articles holding the null reference already hold what they would get; with an index the search
    // below would find them again and again.
    if (EstReferenceNulle(R)) return false;
    bool resultat = false;
    int32_t p = kAucunArticle;
    // Each pass clears one article, until the search finds no more. Without an index, Chercher is
    // given the last found position p as its start and returns the next match in p, beginning from
    // kAucunArticle.
    for (;;) {
        if (Index) {
            int32_t rang = kAucunArticle;
            bool trouve = false;
            // The search starts again from scratch each time. The previous pass rewrote the found
            // article to null, which filed it away from R, so the next search finds the next
            // referencing article.
            Index->ChercherReference(R, rang, trouve);
            if (!trouve) break;
            p = static_cast<int32_t>(Index->Tries->Valeur(rang));
        } else if (!Chercher(R, p, p)) {
            break;
        }
        // The result becomes true once at least one article has been cleared.
        resultat = true;
        DesindexerArticle(p, true);
        EcrireValeur(p, ReferenceArticleNulle());
        IndexerArticle(p);
    }
    return resultat;
}

TListeArticles* TChampReference::ListeReferencants(const TypeReferenceArticle& R,
                                                   TCustomFiltreArticle* Filtre) {
    // With no filter, a default one is made and owned here; the tests show it lets every candidate
    // through.
    std::unique_ptr<TCustomFiltreArticle> filtreParDefaut;
    if (Filtre == nullptr) {
        filtreParDefaut = std::make_unique<TCustomFiltreArticle>(false);
        filtreParDefaut->RendrePermanent();
        Filtre = filtreParDefaut.get();
    }
    // The candidates are gathered before the filter is asked: a filter may repoint the article it accepts
    // or not (deletion with default value), which moves it in this column's index.
    std::vector<int32_t> candidats;
    // With an index, candidates come in the index's order; otherwise they come in the scan's
    // order.
    if (Index) {
        std::unique_ptr<TListeArticles> trouves(Index->ArticlesReferencant(R, nullptr));
        trouves->RendrePermanent();
        for (int32_t i = 0; i < trouves->GetNombreElements(); ++i)
            candidats.push_back(trouves->Lire(i).IndiceArticle);
    } else {
        int32_t p = kAucunArticle;
        while (Chercher(R, p, p))
            candidats.push_back(p);
    }
    // The returned list is new and belongs to the caller.
    auto* liste = new TListeArticles(true, 32, true);
    for (int32_t indice : candidats) {
        // The filter is positioned on each candidate in this column's table before it is asked, so
        // Accepter reads the candidate through the filter's own reference.
        Filtre->PositionnerSur(TypeReferenceArticle(indice, Table));
        if (Filtre->Accepter(this)) liste->AjouterNumero(indice, Table);
    }
    return liste;
}
