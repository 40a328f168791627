/*
 * Keeps the articles of one table ordered on some of its columns, with an optional uniqueness
 * rule. New or changed articles wait in the ascending pending array ATrier, and each read first
 * calls Trier to move them into the placed pages Tries. Trier uses PlacerTout, which either
 * inserts each pending article through Inserer or sorts them all (TrierEnAttente, TrierChamps) and
 * merges them in PlacerEnAttente. Searches binary-search Tries: by article with ComparerArticles
 * or by keys, by model with ComparaisonModele, by reference with the column's references. Any
 * change to Champs or Tries must be followed by ConfigurerCles, so that the stored column classes
 * and the key function match the fields.
 */
#include "dataengines/objectdb/indexes/index.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <limits>
#include <optional>

#include "dataengines/objectdb/articles/article.h"
#include "dataengines/objectdb/articles/liste_articles.h"
#include "dataengines/objectdb/columns/champ_reference.h"
#include "dataengines/objectdb/tables/custom_table.h"
#include "foundation/trace/traceur.h"
#include "foundation/trace/traceur_par_defaut.h"

TV_DEFINIR_CLASSE_VIERGE(TIndex, TCustomTracable)
TV_DEFINIR_CLASSE_VIERGE(TIndexReferences, TIndex)
TV_DEFINIR_CLASSE_VIERGE(TParametreAssignationIndex, TCustomParametre)

namespace {
// Page size given to every TTableauIndices made here for pending articles.
constexpr int32_t kTaillePage = 512;
// Up to this many pending articles, Trier inserts them one by one rather than merging.
constexpr int32_t kPlacementUnParUn = 16;

// The binary search relies on ATrier staying ascending, which AjouterTrie and RetirerTrie keep; an
// array without storage counts as not containing the value.
bool Contient(const TTableauIndices& Tableau, uint32_t Valeur) {
    const uint32_t* debut = Tableau.Valeurs();
    return debut != nullptr && std::binary_search(debut, debut + Tableau.NombreElements(), Valeur);
}
}  // namespace

TIndex::TIndex(const std::string& Nom_, TypeRegleUnicite Regle_, const std::vector<TypeChampIndex>& Champs_,
               TCustomTable* Table_)
    : Nom(Nom_),
      Table(Table_),
      Tries(std::make_unique<TArticlesPlaces>()),
      ATrier(std::make_unique<TTableauIndices>(kTaillePage)) {
    // With no table the index stays empty, with no rule and no field; the reference-column
    // constructor then sets the table and its single field itself.
    if (Table_ == nullptr) return;
    Regle = Regle_;
    for (const TypeChampIndex& c : Champs_)
        AjouterChamp(c.NumeroChamp, c.Descendant, c.Mode);
    // Every existing article, in article-index order (the order of index 0), waits to be placed.
    int32_t trouves = 0;
    // The scan stops once GetNombre existing articles have been seen, so gaps in numbering extend
    // it: with a count of 3 and articles 0, 2 and 5, i runs up to 5.
    for (int32_t i = 0; trouves < Table_->GetNombre() && i < kAucunArticle; ++i) {
        if (!Table_->ArticleExiste(i)) continue;
        // Indices rise through the loop, so each AjouterTrie lands at the end of the ascending
        // array.
        ATrier->AjouterTrie(static_cast<uint32_t>(i));
        ++trouves;
    }
    // A ruled index places its articles at once; an index without a rule leaves all of them
    // pending until its first read.
    if (Regle != ruiSansRegle) Trier();
}

namespace {
// Reads the values in groups of three, so an incomplete trailing group is dropped: {3, 1, 0, 5}
// gives one descending field on column 3 with mode 0, and the 5 is ignored.
std::vector<TypeChampIndex> ChampsDepuisValeurs(const std::vector<int32_t>& Valeurs) {
    std::vector<TypeChampIndex> champs;
    for (size_t i = 0; i + 2 < Valeurs.size(); i += 3)
        champs.push_back({Valeurs[i], Valeurs[i + 1] != 0, Valeurs[i + 2]});
    return champs;
}
}  // namespace

TIndex::TIndex(const std::string& Nom_, TypeRegleUnicite Regle_, const std::vector<int32_t>& Champs_,
               TCustomTable* Table_)
    : TIndex(Nom_, Regle_, ChampsDepuisValeurs(Champs_), Table_) {}

TIndex::TIndex(TChampReference* Champ)
    : TIndex(std::string(), ruiSansRegle, std::vector<TypeChampIndex>{},
             static_cast<TCustomTable*>(nullptr)) {
    // The table is set here because the delegated constructor returns early on a null table;
    // AjouterChamp cannot serve here because it looks the column up through Table.
    Table = Champ->Table;
    Champs.push_back({Champ, Champ->Numero, false, 0});
    // ChampsConcernes holds 256 bits, so a column number outside 0 to 255 is never marked and
    // changes to that column never concern the index.
    if (Champ->Numero >= 0 && Champ->Numero < 256) ChampsConcernes.set(static_cast<size_t>(Champ->Numero));
    ConfigurerCles();
}

TIndex::TIndex(TConstructionVierge v) : TCustomTracable(v) {}

TIndex::~TIndex() {
    // Trier and Inserer test this state and return at once, so calls made during teardown do
    // nothing.
    Etat = EI_Detruite;
}

// The column is looked up by number in the index's own table; ConfigurerCles runs after each
// addition, so keys stay on only while there is exactly one field.
void TIndex::AjouterChamp(int32_t NumeroChamp, bool Descendant, int32_t Mode) {
    Champs.push_back({Table->GetChamp(NumeroChamp), NumeroChamp, Descendant, Mode});
    if (NumeroChamp >= 0 && NumeroChamp < 256) ChampsConcernes.set(static_cast<size_t>(NumeroChamp));
    ConfigurerCles();
}

// The classes kept here are those that Chercher and ComparaisonModele check model columns against.
void TIndex::ConfigurerCles() {
    ClassesChamps_.clear();
    for (const TItemChamp& item : Champs)
        ClassesChamps_.push_back(item.Champ != nullptr ? item.Champ->ClassType() : nullptr);
    // Tries is null only on an object made by the empty constructor; there, only the classes are
    // recorded.
    if (!Tries) return;
    TCustomChamp* champ = Champs.size() == 1 ? Champs.front().Champ : nullptr;
    if (champ == nullptr || !champ->AvecClesOrdonnees()) {
        Tries->ActiverCles(nullptr);
        return;
    }
    const bool descendant = Champs.front().Descendant;
    // The key function captures this column and this direction, so it must be rebuilt whenever the
    // fields change.
    Tries->ActiverCles([champ, descendant](uint32_t Article, int64_t& Cle) {
        return champ->CleOrdonnee(static_cast<int32_t>(Article), descendant, Cle);
    });
}

// The first field that differs decides, its sign negated for a descending field; with no field
// from Premier on, the result is 0. Example: the fields are equal on field 0, and the column gives
// -1 on descending field 1, so the result is 1.
int8_t TIndex::ComparerArticles(int32_t A, int32_t B, std::size_t Premier) {
    for (std::size_t i = Premier; i < Champs.size(); ++i) {
        const TItemChamp& item = Champs[i];
        const int8_t r = item.Champ->ComparerMemeClasse(item.Champ, A, B, item.Mode, 0);
        if (r != 0) return item.Descendant ? static_cast<int8_t>(-r) : r;
    }
    return 0;
}

namespace {
// The comparison of a model (values read from its own table) with article B of the index's table. The
// model's columns are checked once per search, here, against the classes the index took when its fields
// were set: of those very classes, they are read in place; otherwise the general comparison answers (and
// raises for a foreign column).
class ComparaisonModele {
  public:
    // Up to four columns fit in the fixed array, which avoids an allocation; longer indexes use
    // the vector. Copying is deleted because colonnes_ may point into the object's own
    // colonnesCourtes_, which a copy would still point to.
    ComparaisonModele(const std::vector<TIndex::TItemChamp>& Champs, const std::vector<TClass>& Classes,
                      TCustomTable* TableModele, int32_t Modele)
        : champs_(Champs), modele_(Modele) {
        if (Champs.size() > colonnesCourtes_.size()) colonnesLongues_.resize(Champs.size());
        colonnes_ =
            Champs.size() > colonnesCourtes_.size() ? colonnesLongues_.data() : colonnesCourtes_.data();
        for (std::size_t i = 0; i < Champs.size(); ++i) {
            TCustomChamp* colonne = TableModele->GetChamp(Champs[i].NumeroChamp);
            // One missing column, or one of another class, sends every field through
            // ComparerValeur.
            memeClasse_ = memeClasse_ && colonne != nullptr && colonne->ClassType() == Classes[i];
            colonnes_[i] = colonne;
        }
    }
    ComparaisonModele(const ComparaisonModele&) = delete;
    ComparaisonModele& operator=(const ComparaisonModele&) = delete;

    // The model is the left operand, so a positive result means the model comes after article B.
    int8_t operator()(int32_t B) const {
        for (std::size_t i = 0; i < champs_.size(); ++i) {
            const TIndex::TItemChamp& item = champs_[i];
            const int8_t r = memeClasse_
                                 ? item.Champ->ComparerMemeClasse(colonnes_[i], modele_, B, item.Mode, 0)
                                 : item.Champ->ComparerValeur(colonnes_[i], modele_, B, item.Mode, 0);
            if (r != 0) return item.Descendant ? static_cast<int8_t>(-r) : r;
        }
        return 0;
    }

  private:
    const std::vector<TIndex::TItemChamp>& champs_;
    int32_t modele_;
    std::array<TCustomChamp*, 4> colonnesCourtes_{};  // no allocation per search for short indexes
    std::vector<TCustomChamp*> colonnesLongues_;
    TCustomChamp** colonnes_ = nullptr;
    bool memeClasse_ = true;
};
}  // namespace

int32_t TIndex::PositionDe(int32_t Index, bool& Exact, bool& Egal) {
    Exact = false;
    Egal = false;
    // Placed articles are ordered by their values, equal ones by article index: the first rank that does not
    // come before the article is its own rank when it is placed, else the rank it would take.
    const auto avant = [&](uint32_t autre) {
        if (autre == static_cast<uint32_t>(Index)) return false;
        const int8_t r = ComparerArticles(Index, static_cast<int32_t>(autre));
        return r > 0 || (r == 0 && static_cast<uint32_t>(Index) > autre);
    };
    // A keyed index orders its placed articles by (key, article): the keys answer without reading values.
    int64_t cle = 0;
    // The keyed search needs a key for Index; when the column cannot give one, the search falls
    // back to comparing values.
    const int32_t rang =
        Tries->AvecCles() && Champs.front().Champ->CleOrdonnee(Index, Champs.front().Descendant, cle)
            ? Tries->PremierRangPaireNonAvant(cle, static_cast<uint32_t>(Index))
            : Tries->PremierRangNonAvant(avant);
    const int32_t n = Tries->NombreElements();
    // rang may be n + 1 when every placed article comes before, so it is bounded before Valeur is
    // read.
    if (rang <= n && Tries->Valeur(rang) == static_cast<uint32_t>(Index)) {
        Exact = true;
        return rang;
    }
    // Equal articles sit next to the place found.
    Egal = (rang > 1 && ComparerArticles(Index, static_cast<int32_t>(Tries->Valeur(rang - 1))) == 0) ||
           (rang <= n && ComparerArticles(Index, static_cast<int32_t>(Tries->Valeur(rang))) == 0);
    return rang;
}

// Columns are taken by number from TableArticle, so a model from another table can be tested; with
// no field the answer is true.
bool TIndex::TousNuls(TCustomTable* TableArticle, int32_t Index) {
    for (const TItemChamp& item : Champs)
        if (!TableArticle->GetChamp(item.NumeroChamp)->EstValeurNulle(Index)) return false;
    return true;
}

// Returns false when the rule refused a pending article, which then stays pending. A computed
// column (AvecInfosAcces) sends every call on to PlacerTout even with nothing pending, since its
// values may have changed.
bool TIndex::Trier() {
    if (Etat == EI_Detruite) return true;
    // Every read comes here first: with nothing pending and no computed column, there is nothing to do.
    bool calculees = false;
    for (const TItemChamp& item : Champs)
        calculees = calculees || item.Champ->AvecInfosAcces();
    if (!calculees && ATrier->NombreElements() == 0) return true;
    return PlacerTout();
}

bool TIndex::PlacerTout() {
    bool recalcul = false;
    for (const TItemChamp& item : Champs)
        recalcul = recalcul || item.Champ->InfosAccesModifiees();
    // When a computed column's values changed, every placed article returns to the pending array
    // and the order is rebuilt from nothing.
    if (recalcul) {
        for (const uint32_t article : Tries->Aplatir())
            ATrier->AjouterTrie(article);
        Tries->Vider();
    }
    const int32_t nombre = ATrier->NombreElements();
    if (nombre == 0) return true;
    // A few pending articles are inserted one by one; more are placed by one sort and one merge. Both give
    // what inserting each pending article in ascending index order gives.
    if (nombre <= kPlacementUnParUn) {
        TypeEnsembleChamps tous;
        tous.set();
        // Inserer takes each placed article out of ATrier, so the loop always takes the first one;
        // a refusal returns at once, which keeps the loop from spinning on the same article.
        while (ATrier->NombreElements() > 0) {
            if (!Inserer(static_cast<int32_t>(ATrier->Valeurs()[0]), tous, true, false)) return false;
        }
        return true;
    }
    return PlacerEnAttente();
}

// With no field every article compares equal, and their ascending index order is already the right
// one.
void TIndex::TrierEnAttente(std::vector<uint32_t>& Tries) {
    // Pending articles wait in ascending index order, which is the order of an index without field.
    if (!Champs.empty()) TrierChamps(Tries, 0, Tries.size(), 0);
}

void TIndex::TrierChamps(std::vector<uint32_t>& Tries, std::size_t Debut, std::size_t Fin,
                         std::size_t Premier) {
    const auto debut = Tries.begin() + static_cast<std::ptrdiff_t>(Debut);
    const auto fin = Tries.begin() + static_cast<std::ptrdiff_t>(Fin);
    // A few articles are sorted by comparing them.
    constexpr std::size_t kParColonne = 24;
    const TItemChamp& item = Champs[Premier];
    bool trie = false;
    // The column's own sort is tried for the first field and for runs of at least kParColonne
    // articles; shorter later runs are sorted by comparison.
    if (Fin - Debut >= kParColonne || Premier == 0) {
        if (Debut == 0 && Fin == Tries.size()) {
            trie = item.Champ->TrierArticles(Tries, item.Mode, item.Descendant);
        } else {
            // A sub-range is copied out so that the column sorts a whole vector, and it is copied
            // back only when the column sorted it.
            std::vector<uint32_t> morceau(debut, fin);
            trie = item.Champ->TrierArticles(morceau, item.Mode, item.Descendant);
            if (trie) std::copy(morceau.begin(), morceau.end(), debut);
        }
    }
    if (!trie) {
        // Sorts on every remaining field at once with the index as tiebreak, so no run needs a
        // further pass.
        std::sort(debut, fin, [this, Premier](uint32_t a, uint32_t b) {
            const int8_t r = ComparerArticles(static_cast<int32_t>(a), static_cast<int32_t>(b), Premier);
            return r != 0 ? r < 0 : a < b;
        });
        return;
    }
    if (Premier + 1 == Champs.size()) return;
    // The articles this field finds equal, side by side, are sorted on the next fields.
    std::size_t run = Debut;
    // The loop goes up to Fin, so the last run is closed too. Example: values [1, 1, 2, 2] on this
    // field give the runs [0, 2) and [2, 4), each sorted on field Premier + 1.
    for (std::size_t i = Debut + 1; i <= Fin; ++i) {
        if (i < Fin && item.Champ->ComparerMemeClasse(item.Champ, static_cast<int32_t>(Tries[i - 1]),
                                                      static_cast<int32_t>(Tries[i]), item.Mode, 0) == 0)
            continue;
        if (i - run > 1) TrierChamps(Tries, run, i, Premier + 1);
        run = i;
    }
}

bool TIndex::PlacerEnAttente() {
    const uint32_t* attente = ATrier->Valeurs();
    std::vector<uint32_t> tries(attente, attente + ATrier->NombreElements());
    const auto avant = [this](uint32_t a, uint32_t b) {
        const int8_t r = ComparerArticles(static_cast<int32_t>(a), static_cast<int32_t>(b));
        return r != 0 ? r < 0 : a < b;
    };
    TrierEnAttente(tries);

    // Under a rule, inserting in index order refuses the first article that finds an equal one among the
    // placed articles or among the pending articles of lower index (all accepted before it); that article
    // and every pending one after it stay pending.
    uint32_t refuse = std::numeric_limits<uint32_t>::max();
    if (Regle != ruiSansRegle) {
        for (std::size_t i = 0; i < tries.size(); ++i) {
            const uint32_t article = tries[i];
            if (article >= refuse) continue;
            bool egal =
                i > 0 &&
                ComparerArticles(static_cast<int32_t>(article), static_cast<int32_t>(tries[i - 1])) == 0 &&
                tries[i - 1] < article;
            // With no equal among earlier pending articles, the placed ones are checked through
            // PositionDe.
            if (!egal) {
                bool exact = false;
                PositionDe(static_cast<int32_t>(article), exact, egal);
            }
            if (egal && !(Regle == ruiCleUniqueSiNonNulle && TousNuls(Table, static_cast<int32_t>(article))))
                refuse = article;
        }
    }

    std::vector<uint32_t> places;
    places.reserve(static_cast<std::size_t>(Tries->NombreElements()) + tries.size());
    const std::vector<uint32_t> anciens = Tries->Aplatir();
    // remove_if keeps the accepted articles in their sorted order, so merge gets an ordered range;
    // the elements after acceptes are not read.
    auto acceptes = std::remove_if(tries.begin(), tries.end(), [refuse](uint32_t a) { return a >= refuse; });
    // The merge uses the same order as the placed articles, so the result is ordered as one.
    std::merge(anciens.begin(), anciens.end(), tries.begin(), acceptes, std::back_inserter(places), avant);
    Tries->Remplacer(places);

    if (refuse == std::numeric_limits<uint32_t>::max()) {
        ATrier->Vider();
        return true;
    }
    auto restants = std::make_unique<TTableauIndices>(kTaillePage);
    // ATrier is ascending, so the rebuilt array holds the refused article and every higher pending
    // one, still ascending.
    for (int32_t i = 0; i < ATrier->NombreElements(); ++i)
        if (ATrier->Valeurs()[i] >= refuse) restants->Empiler(ATrier->Valeurs()[i]);
    ATrier = std::move(restants);
    return false;
}

// Force places the article whatever the state. A valid ruled index places a new article, or one
// whose indexed columns changed, at once, so a duplicate is refused at once. A valid index without
// a rule keeps unconcerned changes as they are. Every other case queues the article.
bool TIndex::Inserer(int32_t Index, const TypeEnsembleChamps& Modifies, bool Force, bool Nouveau) {
    if (Etat == EI_Detruite) return true;
    const bool concerne = (ChampsConcernes & Modifies).any();
    if (Etat == EI_Valide || Force) {
        if (Force || (Regle != ruiSansRegle && (Nouveau || concerne))) {
            bool exact = false, egal = false;
            const int32_t position = PositionDe(Index, exact, egal);
            if (exact) {
                // The article is already in place; it only leaves the pending array.
                ATrier->RetirerTrie(static_cast<uint32_t>(Index));
                return true;
            }
            // A refusal returns false and places nothing; an article that was already pending
            // stays pending.
            if (egal && Regle != ruiSansRegle && !(Regle == ruiCleUniqueSiNonNulle && TousNuls(Table, Index)))
                return false;
            // PositionDe gives the rank that keeps equal articles in index order.
            Tries->InsererA(static_cast<uint32_t>(Index), position);
            ATrier->RetirerTrie(static_cast<uint32_t>(Index));
            return true;
        }
        if (!Nouveau && !concerne) return true;
    }
    ATrier->AjouterTrie(static_cast<uint32_t>(Index));
    return true;
}

void TIndex::Retirer(int32_t Index, const TypeEnsembleChamps& Modifies, bool Suppression) {
    // An update that touches no indexed column leaves the index as it is.
    if (!Suppression && !(ChampsConcernes & Modifies).any()) return;
    // A pending article is not placed: a deleted one is dropped, and a modified one stays pending,
    // to be placed later by its new values.
    if (Contient(*ATrier, static_cast<uint32_t>(Index))) {
        if (Suppression) ATrier->RetirerTrie(static_cast<uint32_t>(Index));
        return;
    }
    // Places the other pending articles first, so that the ranks below are current.
    Trier();
    bool exact = false, egal = false;
    int32_t rang = PositionDe(Index, exact, egal);
    if (!exact) {
        // The values moved since the article was placed, or it was never placed: find it by its index.
        rang = 0;
        int32_t r = 0;
        // Visits the ranks in order, and returning false stops the walk; r counts ranks, so rang
        // gets the article's rank, or stays 0 when the article is absent.
        Tries->ParcourirDepuis(1, [&](uint32_t article) {
            ++r;
            if (article != static_cast<uint32_t>(Index)) return true;
            rang = r;
            return false;
        });
        if (rang == 0) return;
    }
    Tries->SupprimerA(rang);
    // A modified article goes back to pending, to return at the place its new values give.
    if (!Suppression) ATrier->AjouterTrie(static_cast<uint32_t>(Index));
}

int32_t TIndex::Chercher(TArticle* Modele, int32_t& Position, bool& EgalTrouve) {
    Trier();
    EgalTrouve = false;
    // The usual search: a one-column index, a model that is not one of the table's own articles and a model
    // column of the index column's class. The column searches, and when it finds the model's value there is
    // nothing left to compare.
    if (Champs.size() == 1 && !(Modele->Table == Table && Modele->Genre != GA_Transitoire)) {
        const TItemChamp& item = Champs.front();
        TCustomChamp* colonne = Modele->Table->GetChamp(item.NumeroChamp);
        if (colonne != nullptr && colonne->ClassType() == ClassesChamps_.front()) {
            int8_t ordre = TCustomChamp::kOrdreInconnu;
            const int32_t rang = item.Champ->ChercherModeleDansIndex(*Tries, colonne, Modele->IndiceArticle,
                                                                     item.Mode, item.Descendant, ordre);
            // The column's search compared the model with the article at that rank, so an order of
            // 0 proves equality without more reads.
            if (rang >= 1 && ordre == 0) {  // compared with the article at that rank, so a placed one
                EgalTrouve = true;
                Position = rang;
                Modele->PositionIndex = rang;
                return 0;
            }
            // Passes on what the column found, so the search is not run again.
            return ChercherParComparaison(Modele, Position, EgalTrouve, rang, ordre);
        }
    }
    return ChercherParComparaison(Modele, Position, EgalTrouve, kNonCherche, TCustomChamp::kOrdreInconnu);
}

int32_t TIndex::ChercherParComparaison(TArticle* Modele, int32_t& Position, bool& EgalTrouve, int32_t Rang,
                                       int8_t Ordre) {
    TCustomTable* tableModele = Modele->Table;
    const int32_t indiceModele = Modele->IndiceArticle;
    const bool articleDeLaTable = tableModele == Table && Modele->Genre != GA_Transitoire;
    const int32_t n = Tries->NombreElements();
    // The model's columns are looked at only when a comparison is needed (a search that the column
    // answers whole needs none).
    std::optional<ComparaisonModele> comparaison;
    // The comparison is built on first use and then kept; with more than one field it is always
    // needed, so it is built at once.
    auto comparer = [&](int32_t b) {
        if (!comparaison) comparaison.emplace(Champs, ClassesChamps_, tableModele, indiceModele);
        return (*comparaison)(b);
    };
    if (Champs.size() != 1) comparaison.emplace(Champs, ClassesChamps_, tableModele, indiceModele);
    auto article = [&](int32_t rang) { return static_cast<int32_t>(Tries->Valeur(rang)); };
    auto egalA = [&](int32_t rang) { return rang >= 1 && rang <= n && comparer(article(rang)) == 0; };
    // An equal neighbour other than the model itself.
    auto autreEgal = [&](int32_t rang) { return egalA(rang - 1) || egalA(rang + 1); };

    const int32_t indice = Modele->PositionIndex;
    // The stored position is tried first: when that rank still holds the model, no search is
    // needed.
    if (articleDeLaTable && indice >= 1 && indice <= n && article(indice) == indiceModele) {
        Position = indice;
        EgalTrouve = autreEgal(indice);
        return 0;
    }
    if (articleDeLaTable) {
        bool exact = false, egal = false;
        const int32_t rang = PositionDe(indiceModele, exact, egal);
        if (exact) {
            Position = rang;
            EgalTrouve = autreEgal(rang);
            Modele->PositionIndex = rang;
            return 0;
        }
    }
    // The first rank whose article is not below the model.
    int8_t ordre = Ordre;
    // kNonCherche and any negative rank from the column's search both fall back to the binary
    // search below.
    int32_t hi = Rang == kNonCherche ? -1 : Rang;
    if (Rang == kNonCherche && Champs.size() == 1) {
        // A one-column index whose model column is of the index column's class: the column searches.
        const TItemChamp& item = Champs.front();
        TCustomChamp* colonne = tableModele->GetChamp(item.NumeroChamp);
        if (colonne != nullptr && colonne->ClassType() == ClassesChamps_.front())
            hi = item.Champ->ChercherModeleDansIndex(*Tries, colonne, indiceModele, item.Mode,
                                                     item.Descendant, ordre);
    }
    if (hi < 0)
        hi = Tries->PremierRangNonAvant([&](uint32_t a) { return comparer(static_cast<int32_t>(a)) > 0; });
    // The column's search may already have compared the model with the article found.
    const bool egal = hi <= n && (ordre != TCustomChamp::kOrdreInconnu ? ordre == 0 : egalA(hi));
    int32_t resultat;
    if (egal) {
        resultat = 0;
        // hi is the first equal rank; when it holds the model itself, another equal article can
        // only be at hi + 1. Example with values [10, 20, 20, 30]: 20 gives 0 at rank 2, 25 gives
        // 1 at rank 4, and 35 gives 2 with kAucunArticle.
        EgalTrouve = !(articleDeLaTable && article(hi) == indiceModele) || egalA(hi + 1);
        Position = hi;
    } else if (hi <= n) {
        resultat = 1;
        Position = hi;
    } else {
        resultat = 2;
        Position = kAucunArticle;
    }
    Modele->PositionIndex = Position;
    return resultat;
}

// Reports a duplicate only for a ruled index and a change to an indexed column; EgalTrouve from
// Chercher already leaves out the source itself, and null values are exempt under
// ruiCleUniqueSiNonNulle.
bool TIndex::TesterDoublon(TArticle* Source, const TypeEnsembleChamps& Modifies) {
    if (Regle == ruiSansRegle || !(ChampsConcernes & Modifies).any()) return false;
    int32_t position = 0;
    bool egal = false;
    Chercher(Source, position, egal);
    if (!egal) return false;
    if (Regle == ruiCleUniqueSiNonNulle && TousNuls(Source->Table, Source->IndiceArticle)) return false;
    return true;
}

TListeArticles* TIndex::ListeArticles() {
    Trier();
    // The list is made here and the index keeps no pointer to it; its capacity is at least 1, even
    // for an empty index.
    auto* liste = new TListeArticles(true, std::max(1, Tries->NombreElements()), true);
    Tries->ParcourirDepuis(1, [&](uint32_t article) {
        liste->AjouterNumero(static_cast<int32_t>(article), Table);
        return true;
    });
    return liste;
}

int32_t TIndex::ArticleAuRang(int32_t Rang) {
    Trier();
    // kAucunArticle for a rank outside 1 to the placed count, or above the table's count.
    if (Rang < 1 || Rang > Table->GetNombre() || Rang > Tries->NombreElements()) return kAucunArticle;
    return static_cast<int32_t>(Tries->Valeur(Rang));
}

int32_t TIndex::Position(int32_t Index) {
    Trier();
    bool exact = false, egal = false;
    const int32_t rang = PositionDe(Index, exact, egal);
    // A pending or unknown article gives the placed count + 1.
    return exact ? rang : Tries->NombreElements() + 1;
}

int32_t TIndex::ChercherReference(const TypeReferenceArticle& Reference, int32_t& Position, bool& Trouve) {
    Trier();
    TCustomChamp* champ = Champs.empty() ? nullptr : Champs.front().Champ;
    const int32_t n = Tries->NombreElements();
    // The first rank whose reference does not compare below Reference; the result is 0 when found,
    // 1 otherwise, and Position is kAucunArticle past the end.
    const int32_t hi = Tries->PremierRangNonAvant([&](uint32_t article) {
        return TMethodesReferenceArticle::Comparer(champ->Reference(static_cast<int32_t>(article)), Reference,
                                                   0, 0) < 0;
    });
    Trouve = hi <= n && TMethodesReferenceArticle::Comparer(
                            champ->Reference(static_cast<int32_t>(Tries->Valeur(hi))), Reference, 0, 0) == 0;
    Position = hi <= n ? hi : kAucunArticle;
    return Trouve ? 0 : 1;
}

TListeArticles* TIndex::ArticlesReferencant(const TypeReferenceArticle& Reference,
                                            TCustomFiltreArticle* Filtre) {
    auto* liste = new TListeArticles(true, 32, true);
    int32_t rang = 0;
    bool trouve = false;
    ChercherReference(Reference, rang, trouve);
    if (!trouve) return liste;
    // Takes the first field's column to be a reference column.
    auto* champ = static_cast<TChampReference*>(Champs.front().Champ);
    // Walks from the first match while the references stay equal; an article the filter rejects is
    // skipped without stopping the walk.
    Tries->ParcourirDepuis(rang, [&](uint32_t article) {
        const auto indice = static_cast<int32_t>(article);
        if (TMethodesReferenceArticle::Comparer(champ->Reference(indice), Reference, 0, 0) != 0) return false;
        if (Filtre != nullptr) {
            Filtre->PositionnerSur(TypeReferenceArticle(indice, Table));
            if (!Filtre->Accepter(champ)) return true;
        }
        liste->AjouterNumero(indice, Table);
        return true;
    });
    return liste;
}

// Copies the definition and contents, binding the columns by number to Table_. ConfigurerCles runs
// after the copy of Tries, so the classes and the key function come from this index's own columns.
void TIndex::Assigner(TIndex* Source, TCustomTable* Table_) {
    Nom = Source->Nom;
    Etat = Source->Etat;
    Regle = Source->Regle;
    ChampsConcernes = Source->ChampsConcernes;
    Table = Table_;
    Champs.clear();
    for (const TItemChamp& item : Source->Champs)
        Champs.push_back({Table_->GetChamp(item.NumeroChamp), item.NumeroChamp, item.Descendant, item.Mode});
    Tries = std::make_unique<TArticlesPlaces>(*Source->Tries);
    ConfigurerCles();
    ATrier = std::make_unique<TTableauIndices>(kTaillePage);
    ATrier->Assigner(*Source->ATrier);
}

std::string TIndex::TracerProprietes(TCustomTraceur* Traceur) {
    // A null tracer falls back to the default tracer; the class entry is empty when there is no
    // table or no article class.
    if (Traceur == nullptr) Traceur = TraceurParDefaut();
    std::string texte = TCustomTracable::TracerProprietes(Traceur);
    texte += Traceur->TracerValeur("Nom", Nom);
    texte += Traceur->TracerValeur("Etat", TChaineType::NomEtatInstance(Etat));
    texte += Traceur->TracerValeur("Table de classe", Table && Table->GetClasseArticle()
                                                          ? std::string(Table->GetClasseArticle()->NomClasse)
                                                          : "");
    texte += Traceur->TracerValeur("RegleUnicite", TChaineType::NomRegleUnicite(Regle));
    texte += Traceur->TracerValeur("NombreChamps", std::to_string(Champs.size()));
    texte += Traceur->TracerValeur("ChampsConcernes", TChaineType::TexteEnsemble(ChampsConcernes));
    texte += Traceur->TracerValeur("Nombre articles triés", std::to_string(Tries->NombreElements()));
    texte += Traceur->TracerValeur("Nombre articles à trier", std::to_string(ATrier->NombreElements()));
    return texte;
}

std::string TIndex::TracerContenu(bool Detail, TCustomTraceur* Traceur) {
    // Traces the flat form of the placed articles, then the pending ones.
    return Tries->FormeFlux()->Tracer(Detail, Traceur) + ATrier->Tracer(Detail, Traceur);
}

void TIndex::SaveToXMLNode(pugi::xml_node Noeud, uint8_t Mode, pugi::xml_node& Element) {
    // Only mode 1 writes anything.
    if (Mode != 1) return;
    static const char* const unicite[] = {"sans", "unique", "saufzero"};
    Element = Noeud.append_child("index");
    Element.append_attribute("nom").set_value(Nom.c_str());
    // A rule beyond ruiCleUniqueSiNonNulle would index past the names array, so it is written as
    // empty text.
    Element.append_attribute("unicite").set_value(Regle <= ruiCleUniqueSiNonNulle ? unicite[Regle] : "");
    for (const TItemChamp& item : Champs) {
        pugi::xml_node champ;
        // Each column appends its own element to Element and hands it back in champ, which then
        // receives the direction and the mode.
        item.Champ->SaveToXMLNode(Element, Mode, champ);
        champ.append_attribute("sens").set_value(item.Descendant ? "decroissant" : "croissant");
        champ.append_attribute("mode").set_value(std::to_string(item.Mode).c_str());
    }
}

bool TIndex::GetInterface(const TGUID& iid, void** out) {
    // The XML interface is answered from this object; every other identifier goes to the base
    // class.
    if (iid == ISauvegardeXML::IID) {
        *out = static_cast<ISauvegardeXML*>(this);
        return true;
    }
    return TCustomTracable::GetInterface(iid, out);
}

TParametreAssignationIndex::TParametreAssignationIndex(int32_t Mode_, TBase* BaseCible_,
                                                       TCustomTable* TableSource_, TCustomTable* TableCible_,
                                                       bool Temporaire)
    : TCustomParametre(Temporaire),
      Mode(Mode_),
      BaseCible(BaseCible_),
      TableSource(TableSource_),
      TableCible(TableCible_) {}
