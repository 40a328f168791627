/*
 * Walks and fills lists of article references and supplies the visitors and filters used to
 * verify, trace and delete articles. Parcourir drives a TCustomTraiterArticle: it positions the
 * visitor on each live entry, calls Traiter, and removes entries whose article is gone before or
 * after the visit. The deletion-test and destruction visitors share two static sets of (table,
 * index) keys. TMarqueArticle fills and empties these sets around each nested call, so a cycle of
 * cascading references is detected instead of recursed into. The filters answer, for each
 * reference field, whether its referencing article joins a deletion.
 */
#include "dataengines/objectdb/articles/liste_articles.h"

#include <set>
#include <stdexcept>
#include <utility>
#include <vector>

#include "dataengines/objectdb/columns/champ_reference.h"
#include "dataengines/objectdb/tables/custom_table.h"
#include "dataengines/objectdb/tables/table.h"
#include "foundation/results/erreur.h"
#include "foundation/results/resultat.h"
#include "foundation/trace/traceur_par_defaut.h"

TV_DEFINIR_CLASSE_VIERGE(TListeArticles, TArrayOfReferenceArticle)
TV_DEFINIR_CLASSE(TCustomTraiterArticle, TArticleEtReference)
TV_DEFINIR_CLASSE(TListerArticleSupprimable, TCustomTraiterArticle)
TV_DEFINIR_CLASSE(TVerifierArticle, TCustomTraiterArticle)
TV_DEFINIR_CLASSE(TTracerArticle, TCustomTraiterArticle)
TV_DEFINIR_CLASSE(TTesterSuppressionImpossible, TCustomTraiterArticle)
TV_DEFINIR_CLASSE(TTraiterDestruction, TCustomTraiterArticle)
TV_DEFINIR_CLASSE(TCustomFiltreArticle, TArticleEtReference)
TV_DEFINIR_CLASSE(TFiltreSuppressionReferencant, TCustomFiltreArticle)
TV_DEFINIR_CLASSE(TFiltreDestructionReferencant, TCustomFiltreArticle)

namespace {

// True when Reference names an article that a persistent table still holds.
bool ArticleVivant(const TypeReferenceArticle& Reference) {
    // An entry with no table or no index is dead at once, and a table that is not a TTable, such
    // as a transient table, never counts whatever it holds.
    if (Reference.Table == nullptr || Reference.IndiceArticle == kAucunArticle) return false;
    if (dynamic_cast<TTable*>(Reference.Table) == nullptr) return false;
    return Reference.Table->ArticleExiste(Reference.IndiceArticle);
}

// The articles whose deletion test, or deletion, is under way through the visitors below. Cascading
// references that form a cycle bring the walk back to one of them: it then stops with an error instead of
// recursing without end. Main thread only, as the whole object database.
using TypeCleArticle = std::pair<const TCustomTable*, int32_t>;

// Function-local static: built at first use and shared by every TTesterSuppressionImpossible.
std::set<TypeCleArticle>& ArticlesEnTest() {
    static std::set<TypeCleArticle> articles;
    return articles;
}

// Function-local static shared by every TTraiterDestruction, separate from the deletion-test set.
std::set<TypeCleArticle>& ArticlesEnDestruction() {
    static std::set<TypeCleArticle> articles;
    return articles;
}

// Holds Cle in Ensemble for its own lifetime.
class TMarqueArticle {
  public:
    // Callers check that Cle is absent before marking, so the erase in the destructor only undoes
    // this insertion. The destructor also runs when an exception leaves the scope.
    TMarqueArticle(std::set<TypeCleArticle>& Ensemble, TypeCleArticle Cle) : Ensemble_(Ensemble), Cle_(Cle) {
        Ensemble_.insert(Cle_);
    }
    ~TMarqueArticle() { Ensemble_.erase(Cle_); }
    TMarqueArticle(const TMarqueArticle&) = delete;
    TMarqueArticle& operator=(const TMarqueArticle&) = delete;

  private:
    std::set<TypeCleArticle>& Ensemble_;
    TypeCleArticle Cle_;
};

// Empty string when there is no table or it has no article class, so the error message can still
// be built.
std::string NomClasseTable(TCustomTable* Table) {
    return Table != nullptr && Table->GetClasseArticle() != nullptr
               ? std::string(Table->GetClasseArticle()->NomClasse)
               : std::string();
}

}  // namespace

// --- TListeArticles

TListeArticles::TListeArticles(bool Temporaire, int32_t ElementsParPage, bool Dynamique)
    : TArrayOfReferenceArticle(ElementsParPage, Dynamique, false, false) {
    Etat = EI_Valide;
    // A temporary list is left for the collector's object service to free.
    if (Temporaire) RendreTemporaire();
}

TListeArticles::TListeArticles(TListeArticles* Source, bool Temporaire)
    : TListeArticles(Temporaire, 32, true) {
    // A null Source leaves the new list empty instead of raising, unlike CopierDepuis.
    if (Source != nullptr) CopierDepuis(Source, 0);
}

TListeArticles::TListeArticles(TConstructionVierge v) : TArrayOfReferenceArticle(v) {}

TListeArticles::~TListeArticles() {
    // Leaving the temporary state first means that a list freed by its owner is no longer reached
    // by a later collector pass.
    RendrePermanent();
    Etat = EI_Detruite;
}

void TListeArticles::CopierDepuis(TListeArticles* Source, int32_t Debut) {
    if (Source == nullptr) throw std::invalid_argument("TListeArticles.CopierDepuis : source absente");
    if (Debut < 0) throw std::out_of_range("TListeArticles.CopierDepuis : début négatif");
    // n counts the logical elements; a Debut at or beyond it gives an empty list, as Debut 3 or 9
    // do on a three-element list.
    const int32_t n = Source->GetNombreElements();
    if (Debut >= n) {
        Vider();
        return;
    }
    // Read first: Source may be this list.
    std::vector<std::pair<int32_t, TypeReferenceArticle>> elements;
    // Free slots are skipped, so they stay free at their shifted place; the bound on the total
    // count keeps LirePlace within the slot count.
    for (int32_t c = Debut; c < n && c < Source->GetNombreTotalElements(); ++c)
        if (!Source->EstPlaceLibre(c)) elements.emplace_back(c - Debut, Source->LirePlace(c));
    Vider();
    // For example, a Source of 3 elements with Debut 2 gives a total of 1, with the element of
    // slot 2 written at place 0.
    SetNombreTotalElements(n - Debut);
    for (const auto& [place, reference] : elements)
        EcrirePlace(reference, place);
}

bool TListeArticles::Parcourir(TCustomTraiterArticle* Traiteur, int32_t Debut) {
    if (Traiteur == nullptr) throw std::invalid_argument("TListeArticles.Parcourir : visiteur absent");
    if (Debut < 0) throw std::out_of_range("TListeArticles.Parcourir : début négatif");
    int32_t i = Debut;
    bool resultat = false;
    // GetNombreElements is read on each turn because removals shrink the list.
    while (i < GetNombreElements()) {
        const TypeReferenceArticle reference = LirePlace(i);
        if (!ArticleVivant(reference)) {
            // Removal moves the following entries down, so i is not advanced: with entries a, b, c
            // and b deleted, c is visited at position 1.
            Supprimer(i, true);
            continue;
        }
        Traiteur->Position = i;
        // Position and the reference are set before Traiter, so the visitor sees where it stands.
        Traiteur->PositionnerSur(reference);
        resultat = Traiteur->Traiter(this);
        // Checked again because the visitor may have deleted the article, as TTraiterDestruction
        // does; the entry then goes and i stays.
        if (ArticleVivant(reference))
            ++i;
        else
            Supprimer(i, true);
        // The stop test comes after the cleanup, so a visitor that deletes its article and answers
        // true still has its entry removed.
        if (resultat) break;
    }
    return resultat;
}

void TListeArticles::AjouterNumero(int32_t Indice, TCustomTable* Table) {
    Ajouter(TypeReferenceArticle(Indice, Table));
}

void TListeArticles::AjouterArticle(TArticle* Article) {
    // Null or invalid handles are ignored; the reference is taken from the handle itself.
    if (Article == nullptr || !Article->EstValide()) return;
    TypeReferenceArticle reference;
    Article->Reference(reference);
    Ajouter(reference);
}

void TListeArticles::RetirerNumero(int32_t Indice, TCustomTable* Table) {
    Retirer(TypeReferenceArticle(Indice, Table));
}

// --- Visitors

TCustomTraiterArticle::TCustomTraiterArticle() : TArticleEtReference(true) {}

bool TCustomTraiterArticle::Traiter(TListeArticles*) {
    // The base visitor visits everything and stops nothing.
    return false;
}

TListerArticleSupprimable::TListerArticleSupprimable() : Supprimables(new TListeArticles(true, 32, true)) {}

bool TListerArticleSupprimable::Traiter(TListeArticles*) {
    TArticle* article = Article();
    if (article == nullptr) return false;
    // TesterSuppression answers nullptr when the article can be deleted. An error result is owned
    // here and freed, since only the list of deletable articles is kept.
    TResultat* erreur = article->TesterSuppression();
    if (erreur == nullptr)
        Supprimables->AjouterArticle(article);
    else
        delete erreur;
    // Always false, so every entry is tested.
    return false;
}

TVerifierArticle::TVerifierArticle(int32_t Options_, TResultat* Resultat_)
    : Options(Options_), Resultat(Resultat_) {}

bool TVerifierArticle::Traiter(TListeArticles*) {
    // The null-reference check needs the table and the article check needs a live handle; either
    // missing part gives nullptr.
    TResultat* nulles = Reference.Table != nullptr
                            ? Reference.Table->VerifierReferencesNulles(Reference.IndiceArticle)
                            : nullptr;
    TArticle* article = Article();
    TResultat* erreurArticle = article != nullptr ? article->Verifier(Options) : nullptr;
    // Both results go into the caller's Resultat under one heading, and the visitor never stops
    // the walk.
    TErreur::AjouterA(nulles, Resultat, "Erreur Verification Articles");
    TErreur::AjouterA(erreurArticle, Resultat, "Erreur Verification Articles");
    return false;
}

TTracerArticle::TTracerArticle(TCustomTraceur* Traceur_, bool Detail_, bool AvecTexteTrace_)
    : Traceur(Traceur_), Detail(Detail_), AvecTexteTrace(AvecTexteTrace_) {}

bool TTracerArticle::Traiter(TListeArticles*) {
    TArticle* article = Article();
    if (article == nullptr) return false;
    if (AvecTexteTrace) {
        // A CRLF goes only between texts, never before the first or after the last.
        if (!Texte.empty()) Texte += "\r\n";
        Texte += article->TexteTrace();
    } else {
        // Otherwise each Tracer result is appended with no separator.
        Texte += article->Tracer(Detail, Traceur);
    }
    return false;
}

TTesterSuppressionImpossible::TTesterSuppressionImpossible() = default;

bool TTesterSuppressionImpossible::Traiter(TListeArticles*) {
    const TypeCleArticle cle(Reference.Table, Reference.IndiceArticle);
    // A key already present means this article's deletion test is running further up the call
    // stack and was reached again through cascading references. The cycle is reported as an error
    // and the walk stops.
    if (ArticlesEnTest().count(cle) != 0) {
        Resultat = TErreur::Creer("Suppression article Impossible : références en cascade circulaires (" +
                                  NomClasseTable(Reference.Table) + ")");
        return true;
    }
    TArticle* article = Article();
    if (article == nullptr) return false;
    // The mark lasts through the nested TesterSuppression, which may lead back here for other
    // articles.
    TMarqueArticle marque(ArticlesEnTest(), cle);
    Resultat = article->TesterSuppression();
    // The first failing article stops the walk and leaves its error in Resultat.
    return Resultat != nullptr;
}

TTraiterDestruction::TTraiterDestruction() = default;

bool TTraiterDestruction::Traiter(TListeArticles*) {
    TCustomTable* table = Reference.Table;
    const TypeCleArticle cle(table, Reference.IndiceArticle);
    // No table, or an article already being destroyed further up the stack, stops the walk without
    // deleting anything.
    if (table == nullptr || ArticlesEnDestruction().count(cle) != 0) return true;
    TMarqueArticle marque(ArticlesEnDestruction(), cle);
    // Numero() gives the number passed to the table's Supprimer; a failed deletion answers true
    // and stops the walk.
    return !table->Supprimer(Numero());
}

// --- Filters

TCustomFiltreArticle::TCustomFiltreArticle(bool IgnorerTransitoires_)
    : TArticleEtReference(true), IgnorerTransitoires(IgnorerTransitoires_) {}

bool TCustomFiltreArticle::Accepter(TChampReference*) {
    return true;
}

TFiltreSuppressionReferencant::TFiltreSuppressionReferencant() : TCustomFiltreArticle(true) {}

bool TFiltreSuppressionReferencant::Accepter(TChampReference* Champ) {
    // Without a field, falls back to the base answer, which is to accept.
    if (Champ == nullptr) return TCustomFiltreArticle::Accepter(Champ);
    switch (Champ->RegleSuppressionReference) {
        case RSR_Suppression:
            return true;
        case RSR_SuppressionInterdite:
            // Accepted as well, with SuppressionInterdite recording that a field forbids the
            // deletion; the flag is never reset here.
            SuppressionInterdite = true;
            return true;
        default:
            // Such articles are only repointed by the deletion.
            return false;
    }
}

TFiltreDestructionReferencant::TFiltreDestructionReferencant() : TCustomFiltreArticle(true) {}

bool TFiltreDestructionReferencant::Accepter(TChampReference* Champ) {
    if (Champ == nullptr) return TCustomFiltreArticle::Accepter(Champ);
    switch (Champ->RegleSuppressionReference) {
        case RSR_Suppression:
            return true;
        case RSR_SuppressionInterdite:
            // Refused: the referencing article is neither taken into the destruction nor repointed
            // here.
            return false;
        default: {
            // Repointed at once to the default article of the table it refers to (or to the null reference).
            const int32_t indice = Reference.IndiceArticle;
            // The default article is sought for the field's article class and for the table the
            // reference currently points to; AffecterArticle then repoints the referencing article
            // at indice to it.
            TArticle* parDefaut =
                detail::ArticleParDefautDeClasse(Champ->ClasseArticle, Champ->Reference(indice).Table);
            Champ->AffecterArticle(parDefaut, indice);
            return false;
        }
    }
}
