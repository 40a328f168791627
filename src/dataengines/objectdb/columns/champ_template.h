// TTemplateChamp<M, D>: the column family over the element methods M (value type M::Type, value array
// M::TypeArray), D describing the member: its type names (D::NomsTypes) and the text of a value
// (D::Texte). One template, one named class per type (champs.h).
//
// Valeurs: the value array, 1024 slots per page, dynamic, owning its values when the constructor is told
// so, not temporary. Slot i holds the value of article index i; an empty slot means the table has no
// article i. The zero value (M::ValeurVide()) is what Initialiser, Effacer and EstValeurNulle use.
//
// Value access: LireValeur reads the stored value (the computed one for a column with an access path),
// the zero value for a slot without value or beyond the storage; EcrireValeur stores, growing by pages.
// SupprimerValeur empties the slot (the following values do not move), always notifies EventId and answers
// whether there was a value. CopierValeur stores Source's value and notifies. ComparerAvecValeur answers the
// element comparison of Valeur with the stored value under (Critere, Parametre), -2 for an empty slot.
// Chercher / ChercherDernier look at occupied slots after Depuis / before Jusque (2147483647, or a negative
// Depuis, for the whole column) and answer the first slot whose value compares equal; Indice 2147483647
// and false when none. Neither refreshes computed values.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "dataengines/objectdb/articles/methodes_reference_article.h"
#include "dataengines/objectdb/columns/custom_champ.h"
#include "dataengines/objectdb/columns/parametre_assignation_champ.h"
#include "dataengines/objectdb/indexes/articles_places.h"
#include "foundation/containers/arrays/array_of_integer.h"
#include "foundation/containers/arrays/array_template.h"
#include "foundation/parameters/custom_parametre.h"

class TListeArticles;
class TArrayOfReferenceArticle;
struct TMethodesString;

namespace detail {
// Column NumeroChamp of the table of the reference in place 0 of Articles, with that reference's index in
// Indice; nullptr when Articles is empty, the reference has no table or the column does not exist.
TCustomChamp* ChampDuPremierArticle(TArrayOfReferenceArticle* Articles, int32_t NumeroChamp, int32_t& Indice);

// What a computed read of article Indice of Champ needs: Champ the column that keeps the cache (the column of
// the same number in the table of the article's reference, Champ itself in an ordinary table) and Indice the
// article's index there. When that column's value must be computed, Articles holds the articles reached
// along its path (a temporary list) and NumeroChamp the column number of the path's last step (2147483647
// for an empty path); otherwise Articles is nullptr. The cache is emptied first when a column on the path
// has changed. Defined with the access-path companion (infos_acces_pour_champ.cpp).
struct TypeLectureCalculee {
    TCustomChamp* Champ = nullptr;
    int32_t Indice = 0;
    TArrayOfReferenceArticle* Articles = nullptr;
    int32_t NumeroChamp = 0;
};
TypeLectureCalculee PreparerLectureCalculee(TCustomChamp* Champ, int32_t Indice);

// Sorts Articles by Cles (Cles[i] the key of Articles[i]), equal keys by article index; Inverser reverses the
// order of the keys (not of the articles of equal keys). Cles is used as working space.
void TrierArticlesSelonCles(std::vector<uint32_t>& Articles, std::vector<uint64_t>& Cles, bool Inverser);
// Sorts Articles by their texts (Textes[i] the text of Articles[i]) in word sort
// (plateforme::ComparerTexteLocaleMots), equal texts by article index, through each text's word-sort key
// built once; Inverser reverses the order of the texts.
void TrierArticlesSelonTextesMots(std::vector<uint32_t>& Articles,
                                  const std::vector<const std::string*>& Textes, bool Inverser);
}  // namespace detail

template <class M, class D>
class TTemplateChamp : public TCustomChamp {
  public:
    using T = typename M::Type;
    using TypeArray = typename M::TypeArray;

    explicit TTemplateChamp(TConstructionVierge v) : TCustomChamp(v) {}
    ~TTemplateChamp() override = default;

    std::vector<std::string> NomsTypes() const override { return D::NomsTypes(); }

    void Create(const std::string& Nom_, TCustomTable* Table_, const std::vector<int32_t>& Parametres,
                bool LibererValeurs) override {
        TCustomChamp::Create(Nom_, Table_, Parametres, LibererValeurs);
        Valeurs = M::CreerArray(1024, true, LibererValeurs, false);
    }

    void Assigner(TCustomChamp* Source, TBase* BaseSource, TBase* BaseCible, TCustomTable* TableSource,
                  TCustomTable* TableCible) override;

    int32_t NombreValeurs() override { return Valeurs->GetNombreElements(); }
    bool EstVide(int32_t Indice) override { return Valeurs->EstPlaceLibre(Indice); }
    int32_t PremierePlaceLibre() override { return Valeurs->PremierePlaceLibre(); }
    void Effacer(int32_t Indice) override { Valeurs->EcrirePlace(M::ValeurVide(), Indice); }
    void Initialiser(int32_t Indice) override { Valeurs->EcrirePlace(M::ValeurVide(), Indice); }

    bool SupprimerValeur(int32_t Indice) override {
        const bool existait = !EstVide(Indice);
        if (existait) Valeurs->Effacer(Indice, true);
        Notifier(EventId, nullptr);
        return existait;
    }

    bool EstValeurNulle(int32_t Indice) override {
        if (AvecInfosAcces()) LireValeur(Indice);
        return Valeurs->ComparerElement(M::ValeurVide(), Indice, true) == 0;
    }

    int8_t ComparerValeur(TCustomChamp* Autre, int32_t IndiceAutre, int32_t Indice, std::intptr_t Critere,
                          std::intptr_t Parametre) override {
        return ComparerAvecValeur(MemeMembre(Autre).LireValeur(IndiceAutre), Indice, Critere, Parametre);
    }

    int8_t ComparerMemeClasse(TCustomChamp* Autre, int32_t IndiceAutre, int32_t Indice, std::intptr_t Critere,
                              std::intptr_t Parametre) override {
        auto& autre = static_cast<TTemplateChamp&>(*Autre);
        TypeArray& valeurs = *Valeurs;
        // Computed values, and slots outside the storage (whose read raises), take the general way.
        if (AvecInfosAcces() || autre.AvecInfosAcces() || Indice < 0 ||
            Indice >= LecturePlaces::Capacite(valeurs))
            return ComparerAvecValeur(autre.LireValeur(IndiceAutre), Indice, Critere, Parametre);
        LecturePlaces::FixerCritere(valeurs, Critere, Parametre);
        const T* stockee = LecturePlaces::Element(valeurs, Indice);
        if (stockee == nullptr) return -2;
        const T* valeur = LecturePlaces::Element(*autre.Valeurs, IndiceAutre);
        int8_t r =
            M::Comparer(valeur != nullptr ? *valeur : ValeurVideStatique(), *stockee, Critere, Parametre);
        if (LecturePlaces::Inverse(valeurs) && r >= -1) r = static_cast<int8_t>(-r);
        return r;
    }

    bool TrierArticles(std::vector<uint32_t>& Articles, std::intptr_t Critere, bool Descendant) override {
        if (AvecInfosAcces()) return false;
        TypeArray& valeurs = *Valeurs;
        const int32_t capacite = LecturePlaces::Capacite(valeurs);
        for (const uint32_t article : Articles)
            if (article >= static_cast<uint32_t>(capacite)) return false;
        LecturePlaces::FixerCritere(valeurs, Critere, 0);
        const bool inverse = LecturePlaces::Inverse(valeurs);
        if constexpr (std::is_same_v<M, TMethodesReferenceArticle>) {
            if (TrierReferences(valeurs, Articles, Critere, inverse != Descendant)) return true;
        } else if constexpr (std::is_same_v<M, TMethodesString>) {
            if (TrierTextes(valeurs, Articles, inverse != Descendant)) return true;
        } else if constexpr (AvecClesTri()) {
            if (TrierSelonClesTri(valeurs, Articles, inverse != Descendant)) return true;
        }
        std::sort(Articles.begin(), Articles.end(), [&](uint32_t a, uint32_t b) {
            const T* va = LecturePlaces::Element(valeurs, static_cast<int32_t>(a));
            const T* vb = LecturePlaces::Element(valeurs, static_cast<int32_t>(b));
            int8_t r = -2;
            if (vb != nullptr) {
                r = M::Comparer(va != nullptr ? *va : ValeurVideStatique(), *vb, Critere, 0);
                if (inverse && r >= -1) r = static_cast<int8_t>(-r);
            }
            if (Descendant) r = static_cast<int8_t>(-r);
            return r != 0 ? r < 0 : a < b;
        });
        return true;
    }

    // The sort of a reference column: the references' order (table address, then article number) depends on
    // the reference alone, so each article's reference becomes one 64-bit key (the rank of its table among
    // the few tables referred to, then the article number) and the articles are sorted over those keys; the
    // order is the general sort's (ties by article number). Flip: one of inverse storage and descending
    // order. False, sorting nothing, when an article has no stored value (the general sort's rule for those
    // is kept) or the references point into too many tables.
    static bool TrierReferences(TypeArray& Valeurs_, std::vector<uint32_t>& Articles, std::intptr_t Critere,
                                bool Flip) {
        (void)Critere;  // the plain order of references takes no criterion
        // Only a reference column has references to sort; the others never call this. The test is in the
        // body (not a constraint on the member) so that the explicit instantiations of every column type
        // compile with both compilers.
        if constexpr (!std::is_same_v<M, TMethodesReferenceArticle>) {
            (void)Valeurs_;
            (void)Articles;
            (void)Flip;
            return false;
        } else {
            constexpr std::size_t kTablesMax = 64;
            std::vector<std::uintptr_t> tables;  // the distinct tables, then in address order
            std::vector<uint64_t> cles;
            cles.reserve(Articles.size());
            std::uintptr_t derniere = 0;
            bool premiere = true;
            for (const uint32_t article : Articles) {
                const T* v = LecturePlaces::Element(Valeurs_, static_cast<int32_t>(article));
                if (v == nullptr) return false;
                const auto table = reinterpret_cast<std::uintptr_t>(v->Table);
                if (premiere || table != derniere) {
                    premiere = false;
                    derniere = table;
                    if (std::find(tables.begin(), tables.end(), table) == tables.end()) {
                        if (tables.size() == kTablesMax) return false;
                        tables.push_back(table);
                    }
                }
                // The table's address for now; its rank replaces it below.
                cles.push_back(static_cast<uint32_t>(v->IndiceArticle));
            }
            std::sort(tables.begin(), tables.end());
            if (tables.size() > 1) {
                for (std::size_t i = 0; i < Articles.size(); ++i) {
                    const auto table = reinterpret_cast<std::uintptr_t>(
                        LecturePlaces::Element(Valeurs_, static_cast<int32_t>(Articles[i]))->Table);
                    const auto rang = static_cast<uint64_t>(
                        std::lower_bound(tables.begin(), tables.end(), table) - tables.begin());
                    cles[i] |= rang << 32;
                }
            }
            detail::TrierArticlesSelonCles(Articles, cles, Flip);
            return true;
        }
    }

    // The columns whose comparison is an exact order of their values, which a 64-bit key keeps: the integers
    // (their value) and the dates (compared without tolerance).
    static constexpr bool AvecClesTri() {
        if constexpr (kClesOrdonnees)
            return true;
        else if constexpr (std::is_same_v<T, double>)
            return M::TexteType == std::string_view("TDateTime");
        else
            return false;
    }
    // The key of Valeur whose unsigned order is the comparison's: an integer with its sign bit flipped; a
    // date's bits ordered as the numbers, -0 as +0 and every NaN last and equal.
    static uint64_t CleTri(const T& Valeur) noexcept {
        if constexpr (kClesOrdonnees) {
            return static_cast<uint64_t>(static_cast<int64_t>(Valeur)) ^ (uint64_t{1} << 63);
        } else if constexpr (std::is_same_v<T, double>) {
            if (Valeur != Valeur) return ~uint64_t{0};
            const double v = Valeur == 0 ? 0.0 : Valeur;
            uint64_t bits = 0;
            static_assert(sizeof(bits) == sizeof(v));
            std::memcpy(&bits, &v, sizeof(bits));
            return (bits >> 63) != 0 ? ~bits : bits | (uint64_t{1} << 63);
        } else {
            (void)Valeur;
            return 0;
        }
    }
    // The sort of such a column over the keys of its values (ties by article number). Flip as below. False,
    // sorting nothing, when an article has no stored value.
    static bool TrierSelonClesTri(TypeArray& Valeurs_, std::vector<uint32_t>& Articles, bool Flip) {
        std::vector<uint64_t> cles;
        cles.reserve(Articles.size());
        for (const uint32_t article : Articles) {
            const T* v = LecturePlaces::Element(Valeurs_, static_cast<int32_t>(article));
            if (v == nullptr) return false;
            cles.push_back(CleTri(*v));
        }
        detail::TrierArticlesSelonCles(Articles, cles, Flip);
        return true;
    }

    // The sort of a text column: each text's word-sort key is built once and the sort compares those keys
    // (the order of the comparison, ties by article number). Flip as above. False, sorting nothing, when an
    // article has no stored value.
    static bool TrierTextes(TypeArray& Valeurs_, std::vector<uint32_t>& Articles, bool Flip) {
        // Only a text column calls this (see TrierReferences for why the test is in the body).
        if constexpr (!std::is_same_v<M, TMethodesString>) {
            (void)Valeurs_;
            (void)Articles;
            (void)Flip;
            return false;
        } else {
            std::vector<const std::string*> textes;
            textes.reserve(Articles.size());
            for (const uint32_t article : Articles) {
                const T* v = LecturePlaces::Element(Valeurs_, static_cast<int32_t>(article));
                if (v == nullptr) return false;
                textes.push_back(v);
            }
            detail::TrierArticlesSelonTextesMots(Articles, textes, Flip);
            return true;
        }
    }

    int32_t ChercherModeleDansIndex(const TArticlesPlaces& Places, TCustomChamp* Modele, int32_t IndiceModele,
                                    std::intptr_t Critere, bool Descendant, int8_t& Ordre) override {
        Ordre = kOrdreInconnu;
        auto& modele = static_cast<TTemplateChamp&>(*Modele);
        if (AvecInfosAcces() || modele.AvecInfosAcces()) return -1;
        TypeArray& valeurs = *Valeurs;
        LecturePlaces::FixerCritere(valeurs, Critere, 0);
        const T* trouvee = LecturePlaces::Element(*modele.Valeurs, IndiceModele);
        const T& valeur = trouvee != nullptr ? *trouvee : ValeurVideStatique();
        const bool inverse = LecturePlaces::Inverse(valeurs);
        const int32_t capacite = LecturePlaces::Capacite(valeurs);
        // The model against an article's value: > 0 when the article comes before the model.
        const auto comparer = [&](uint32_t article) {
            const auto indice = static_cast<int32_t>(article);
            int8_t r;
            if (indice >= capacite) {
                r = ComparerAvecValeur(valeur, indice, Critere, 0);
            } else if (const T* stockee = LecturePlaces::Element(valeurs, indice)) {
                r = M::Comparer(valeur, *stockee, Critere, 0);
                if (inverse && r >= -1) r = static_cast<int8_t>(-r);
            } else {
                r = -2;
            }
            return Descendant ? static_cast<int8_t>(-r) : r;
        };
        const auto avant = [&](uint32_t article) { return comparer(article) > 0; };
        if constexpr (kClesOrdonnees) {
            // The keys beside the placed articles give the rank; the values confirm it: those on either side,
            // or, for a key the hash table found held by one article, that article's value equal to the
            // model's. A key that no longer matches its value sends the search back to the values.
            if (Places.AvecCles()) {
                uint32_t precedent = TArticlesPlaces::kAucun, suivant = TArticlesPlaces::kAucun;
                const int32_t rang = Places.PremierRangCleNonAvant(CleDeValeur(valeur, inverse != Descendant),
                                                                   precedent, suivant);
                // The usual case first, answered at once: nothing said before the article found (the one
                // holding the key, at the place the hash table knows, or the first one) and its value equal
                // to the model's.
                if (precedent == TArticlesPlaces::kAucun && suivant != TArticlesPlaces::kAucun) {
                    const T* stockee = LecturePlaces::Element(valeurs, static_cast<int32_t>(suivant));
                    if (stockee != nullptr && M::Comparer(valeur, *stockee, Critere, 0) == 0) {
                        Ordre = 0;
                        return rang;
                    }
                }
                // The article at the rank found is compared once; its order is handed back with the rank.
                const int8_t ordre = suivant == TArticlesPlaces::kAucun ? kOrdreInconnu : comparer(suivant);
                const bool confirme = precedent == TArticlesPlaces::kAucun && rang > 1
                                          ? ordre == 0
                                          : (precedent == TArticlesPlaces::kAucun || avant(precedent)) &&
                                                (suivant == TArticlesPlaces::kAucun || ordre <= 0);
                if (confirme) {
                    Ordre = ordre;
                    return rang;
                }
            }
        }
        return Places.PremierRangNonAvant(avant);
    }

    bool AvecClesOrdonnees() const noexcept override { return kClesOrdonnees; }

    bool CleOrdonnee(int32_t Indice, bool Descendant, int64_t& Cle) override {
        if constexpr (kClesOrdonnees) {
            if (AvecInfosAcces()) return false;
            TypeArray& valeurs = *Valeurs;
            const T* stockee = LecturePlaces::Element(valeurs, Indice);
            if (stockee == nullptr) return false;
            Cle = CleDeValeur(*stockee, LecturePlaces::Inverse(valeurs) != Descendant);
            return true;
        } else {
            (void)Indice, (void)Descendant, (void)Cle;
            return false;
        }
    }

    void CopierValeur(TCustomChamp* Source, int32_t IndiceSource, int32_t IndiceCible) override {
        EcrireValeur(IndiceCible, MemeMembre(Source).LireValeur(IndiceSource));
        Notifier(EventId, nullptr);
    }

    // Parametre must be of the member's parameter class D::Parametre (EInvalidCast otherwise).
    void ValeurVersParametre(int32_t Indice, TCustomParametre* Parametre) override {
        ParametreDuMembre(Parametre).SetValeur(LireValeur(Indice));
    }
    void ValeurDepuisParametre(int32_t Indice, TCustomParametre* Parametre) override {
        EcrireValeur(Indice, ParametreDuMembre(Parametre).GetValeur());
    }

    std::unique_ptr<TCustomArray> CreerTableauValeurs(int32_t N) override {
        std::unique_ptr<TypeArray> tableau = M::CreerArray(32, true, false, false);
        tableau->SetNombreTotalElements(N);
        for (int32_t i = 0; i < N; ++i)
            tableau->Ajouter(M::ValeurVide());
        return tableau;
    }

    void CopierValeurDansTableau(int32_t Indice, TCustomArray* Tableau, int32_t Position) override {
        auto* tableau = dynamic_cast<TypeArray*>(Tableau);
        if (tableau == nullptr) throw EInvalidCast();
        if (Position < tableau->GetNombreElements())
            tableau->Ecrire(Position, LireValeur(Indice));
        else
            tableau->Ajouter(LireValeur(Indice));
    }

    std::string TracerContenu(bool Detail, TCustomTraceur* Traceur) override {
        return Valeurs->Tracer(Detail, Traceur);
    }

    std::string ValeurEnTexte(int32_t Indice) override { return D::Texte(LireValeur(Indice)); }

    // Stores Valeur for article Indice, growing the array by pages (the object column also manages
    // ownership).
    virtual void EcrireValeur(int32_t Indice, const T& Valeur) {
        if (Indice < 0) throw std::out_of_range("TTemplateChamp.EcrireValeur : indice négatif");
        Valeurs->EcrirePlace(Valeur, Indice);
    }

    // The computed value of a column with an access path: the zero value for no article, else the value of
    // column NumeroChamp of the first article.
    virtual T CalculerValeur(TArrayOfReferenceArticle* Articles, int32_t NumeroChamp) {
        int32_t indice = 0;
        TCustomChamp* champ = detail::ChampDuPremierArticle(Articles, NumeroChamp, indice);
        if (champ == nullptr) return M::ValeurVide();
        return MemeMembre(champ).LireValeur(indice);
    }

    T LireValeur(int32_t Indice) {
        if (!AvecInfosAcces()) return LireValeurStockee(Indice);
        return LireValeurCalculee(Indice);
    }

    T LireValeurStockee(int32_t Indice) {
        if (Indice < 0 || Indice >= Valeurs->GetNombreTotalElements()) return M::ValeurVide();
        return Valeurs->LirePlace(Indice);
    }

    void StockerValeurCalculee(int32_t Indice, const T& Valeur) {
        Valeurs->EcrirePlace(Valeur, Indice);
        IndicesValides->Ajouter(Indice);
    }

    void Vider() { Valeurs->Vider(); }

    int8_t ComparerAvecValeur(const T& Valeur, int32_t Indice, std::intptr_t Critere,
                              std::intptr_t Parametre) {
        if (AvecInfosAcces()) LireValeur(Indice);
        Valeurs->SetCritereComparaison(Critere);
        Valeurs->SetParametreComparaison(Parametre);
        return Valeurs->ComparerElement(Valeur, Indice, true);
    }

    bool Chercher(const T& Valeur, int32_t& Indice, int32_t Depuis) {
        const int32_t total = Valeurs->GetNombreTotalElements();
        int32_t p = (Depuis == kAucunArticle || Depuis < 0) ? 0 : Depuis + 1;
        for (; p < total; ++p) {
            if (Valeurs->EstPlaceLibre(p)) continue;
            if (Valeurs->ComparerElement(Valeur, p, true) == 0) {
                Indice = p;
                return true;
            }
        }
        Indice = kAucunArticle;
        return false;
    }

    bool ChercherDernier(const T& Valeur, int32_t& Indice, int32_t Jusque) {
        const int32_t total = Valeurs->GetNombreTotalElements();
        int32_t p = (Jusque == kAucunArticle || Jusque > total) ? total - 1 : Jusque - 1;
        for (; p >= 0; --p) {
            if (Valeurs->EstPlaceLibre(p)) continue;
            if (Valeurs->ComparerElement(Valeur, p, true) == 0) {
                Indice = p;
                return true;
            }
        }
        Indice = kAucunArticle;
        return false;
    }

    std::unique_ptr<TypeArray> Valeurs;

  protected:
    // The integer columns order their values as plain integers, which an int64_t holds unchanged.
    static constexpr bool kClesOrdonnees =
        std::is_same_v<T, int32_t> || std::is_same_v<T, int64_t> || std::is_same_v<T, uint32_t>;
    // The key of Valeur; Renverser reverses the order (~ reverses every int64_t without overflow).
    static int64_t CleDeValeur(const T& Valeur, bool Renverser) noexcept {
        if constexpr (kClesOrdonnees) {
            const auto cle = static_cast<int64_t>(Valeur);
            return Renverser ? ~cle : cle;
        } else {
            (void)Valeur, (void)Renverser;
            return 0;
        }
    }

    // The computed read of a column with an access path (champ_template.cpp's companion does the walk).
    T LireValeurCalculee(int32_t Indice);

    // The slots of a value array read where they lie. The array keeps its storage to itself (protected);
    // naming those members through a class derived from it is the one way to them that copies nothing.
    // Comparisons are exactly the array's ComparerElement: the array's criterion and parameter are set
    // first, as ComparerAvecValeur does, and an inverted array negates.
    struct LecturePlaces : TTemplateArray<M> {
        static int32_t Capacite(TTemplateArray<M>& a) { return a.*(&LecturePlaces::NombreTotalElements); }
        // The element of slot Place, nullptr for an empty slot or one outside the storage.
        [[gnu::always_inline]] static const T* Element(TTemplateArray<M>& a, int32_t Place) {
            if (Place < 0 || Place >= a.*(&LecturePlaces::NombreTotalElements)) return nullptr;
            const auto& occupation = a.*(&LecturePlaces::Occupation);
            if (!occupation || !occupation->GetBit(Place)) return nullptr;
            return &(a.*(&LecturePlaces::Elements))[static_cast<std::size_t>(Place)];
        }
        static bool Inverse(TTemplateArray<M>& a) { return a.*(&LecturePlaces::TriInverse); }
        static void FixerCritere(TTemplateArray<M>& a, std::intptr_t Critere, std::intptr_t Parametre) {
            if (a.*(&LecturePlaces::CritereComparaison) != Critere) a.SetCritereComparaison(Critere);
            if (a.*(&LecturePlaces::ParametreComparaison) != Parametre) a.SetParametreComparaison(Parametre);
        }
    };
    static const T& ValeurVideStatique() {
        static const T vide = M::ValeurVide();
        return vide;
    }

    static typename D::Parametre& ParametreDuMembre(TCustomParametre* Parametre) {
        auto* p = dynamic_cast<typename D::Parametre*>(Parametre);
        if (p == nullptr) throw EInvalidCast();
        return *p;
    }

    // Autre as a column of this family; EInvalidCast when it is not one. A column of this very class (the
    // usual case: a copy between tables of one class) needs no dynamic_cast.
    TTemplateChamp& MemeMembre(TCustomChamp* Autre) const {
        if (Autre != nullptr && Autre->ClassType() == ClassType())
            return static_cast<TTemplateChamp&>(*Autre);
        auto* autre = dynamic_cast<TTemplateChamp*>(Autre);
        if (autre == nullptr) throw EInvalidCast();
        return *autre;
    }
};

template <class M, class D>
void TTemplateChamp<M, D>::Assigner(TCustomChamp* Source, TBase* BaseSource, TBase* BaseCible,
                                    TCustomTable* TableSource, TCustomTable* TableCible) {
    TCustomChamp::Assigner(Source, BaseSource, BaseCible, TableSource, TableCible);
    Valeurs = std::make_unique<TypeArray>(32, true, false, false);
    // The copy parameter of a table copy reaches the element copies (references repoint to the new base).
    TParametreAssignationChamp contexte(BaseSource, BaseCible, TableSource, TableCible);
    Valeurs->Assigner(MemeMembre(Source).Valeurs.get(), &contexte);
}

template <class M, class D>
typename M::Type TTemplateChamp<M, D>::LireValeurCalculee(int32_t Indice) {
    const detail::TypeLectureCalculee lecture = detail::PreparerLectureCalculee(this, Indice);
    TTemplateChamp& champ = MemeMembre(lecture.Champ);
    if (lecture.Articles == nullptr) return champ.LireValeurStockee(lecture.Indice);
    T valeur = champ.CalculerValeur(lecture.Articles, lecture.NumeroChamp);
    champ.StockerValeurCalculee(lecture.Indice, valeur);
    return valeur;
}
