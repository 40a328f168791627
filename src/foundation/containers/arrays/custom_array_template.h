// TTemplateCustomArray<M>: the array core of the array family whose element methods are M
// (methodes_cardinal.h describes what M provides): the properties, and every operation that does not depend
// on how the slots are stored (positions, search, sort, insertion and deletion policies, ownership,
// comparison, copy, trace, stream header). The storage classes derive from it: TTemplateArray (the sparse
// array, array_template.h) and the paged array.
//
// An array is a row of slots 0..capacity-1 of which any may be empty. A place is a slot number; an index
// counts occupied slots only (index i is the (i+1)-th occupied slot in slot order). Every operation with a
// position also takes EstPlace: false converts the index with IndiceVersPlace first.
//
// Properties (defaults of the constructor): capacity 0, ElementsParPage (constructor; at least 1, it divides
// every capacity request), CritereComparaison nil and ParametreComparaison 0 (handed to every element
// comparison), Maximum 2147483647 (stored only), AvecDoublons true, ToujoursTrie false, TriInverse false,
// Dynamique and LibererElements (constructor). An array built blank (read from a stream) starts with every
// field at zero until Deserialiser sets them.
//   SetAvecDoublons(false) is refused (AvecDoublons stays true) while two elements compare equal.
//   SetToujoursTrie(true) on an array holding elements packs it (Tasser) and sorts it (Trier).
//   SetTriInverse, SetCritereComparaison and SetParametreComparaison sort again when ToujoursTrie.
// Sorted mode (ToujoursTrie): the elements are expected in slots 0..N-1 in the order of ComparerElement
// (ascending; descending with TriInverse, which negates every element comparison). Ajouter places a new
// element at its binary-search position, shifting the following ones; Retirer and Effacer by index delete
// with shifting when Dynamique. The mode switches itself off when EcrirePlace leaves a hole among the first
// N slots. Ajouter on a sorted array that has a hole among its first N slots packs it first (Tasser), so
// the position found by the search is a slot.
//
// Element operations:
//   Ajouter(V)        -1 (nothing changed) when !AvecDoublons and an equal element exists; otherwise the
//                     slot used: the lowest empty slot when unsorted, the search position when sorted (the
//                     element is inserted there, shifting, when the slot is occupied).
//   Retirer(V)        Effacer by index of the first element found equal; whether one was found.
//   Inserer(V, Pos)   by place: grows by a page when the last occupied slot is the final one, opens slot
//                     Pos (InsererPlace) and stores V there; by index: at the place of that index (Ajouter
//                     on an empty array or a negative index; an index >= N lands past the last slot).
//   Supprimer(Pos)    deletes the slot, shifting the following ones down (SupprimerPlace); whether the slot
//                     was occupied.
//   Effacer(Pos)      takes the element out, leaving a hole; when Dynamique the capacity shrinks to the last
//                     occupied page. By index on a sorted dynamic array it deletes with shifting instead.
//   Echanger, Deplacer  exchange two slots / move one slot (holes included); nothing is ever released.
//   Tasser            removes the holes below the last occupied slot, keeping the order.
//   ComparerElement(V, Pos)  Comparer(V, element) of M, negated when TriInverse; -2 for an empty place.
//   Chercher(V, Pos, Depuis) / ChercherDernier(V, Pos, Jusque)
//                     unsorted: linear search by index after Depuis (-1: from the start) / before Jusque
//                     (-1: from the end); sorted: binary search (see Chercher); Pos -1 when not found
//                     unsorted, the insertion position when sorted.
//   Trier             the quicksort of TriRapide over the indexes (not stable; holes stay where they are).
// Whole-array operations: Vider, Assigner (a copy slot for slot, through M::Copier), AjouterTout,
// RetirerTout, Comparer (element by element, then the counts), the traces and the stream header.
//
// Ownership. With LibererElements the array owns its elements and releases one through LibererElement when
// it leaves: Effacer (when no element comparing equal remains), EcrirePlace replacing an element by one
// comparing different, Vider and the destructor (each element once), SupprimerPlace of the last occupied
// slot (through Effacer), and a capacity cut below occupied slots (an owning array releases what it drops).
// Shifting deletions of other slots, Echanger, Deplacer, Tasser and InsererPlace never release. A class that
// overrides LibererElement calls Vider in its own destructor when LibererElements is true: the base
// destructors no longer reach the override.
//
// Out-of-range positions: LirePlace outside 0..capacity-1 and EcrirePlace at a negative place raise
// std::out_of_range; Lire and Ecrire reach them through IndiceVersPlace (Lire at an index >= N, Ecrire on an
// empty array). The other operations answer as documented (False, -1, nothing done); no operation reads or
// writes outside the storage.
//
// Comparer, Assigner, AjouterTout and RetirerTout raise EInvalidCast (custom_parametre.h) for an array of
// another family, std::invalid_argument for nullptr. Not shared between threads.
#pragma once

#include <algorithm>
#include <cstdint>
#include <limits>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "foundation/containers/arrays/array_interface.h"
#include "foundation/containers/arrays/array_stream.h"
#include "foundation/containers/arrays/custom_array.h"
#include "foundation/parameters/custom_parametre.h"
#include "foundation/trace/tracable.h"
#include "foundation/trace/traceur.h"
#include "foundation/trace/traceur_par_defaut.h"

template <class M>
class TTemplateCustomArray : public TCustomArray, public ITracable, public ITemplateArray<M> {
  public:
    using T = typename M::Type;
    using TCustomArray::Ecrire;
    using TCustomArray::Lire;
    using TCustomArray::VersChaine;

    // The virtual constructor's state: empty, no storage and no occupancy map yet.
    // REQUIRES: ElementsParPage >= 1 (std::invalid_argument otherwise).
    TTemplateCustomArray(int32_t ElementsParPage_, bool Dynamique_, bool LibererElements_, bool Temporaire)
        : TCustomArray(Temporaire),
          ElementsParPage(ElementsParPage_),
          Maximum(std::numeric_limits<int32_t>::max()),
          AvecDoublons(true),
          Dynamique(Dynamique_),
          LibererElements(LibererElements_) {
        if (ElementsParPage_ < 1)
            throw std::invalid_argument("Tableau : nombre d'éléments par page inférieur à 1 (" +
                                        std::to_string(ElementsParPage_) + ")");
    }
    explicit TTemplateCustomArray(TConstructionVierge v) : TCustomArray(v) {}

    // A new array of the family's named sparse class (M::CreerArray).
    static std::unique_ptr<typename M::TypeArray> CreerArray(int32_t ElementsParPage_, bool Dynamique_,
                                                             bool LibererElements_, bool Temporaire) {
        return M::CreerArray(ElementsParPage_, Dynamique_, LibererElements_, Temporaire);
    }

    // --- Properties.
    int32_t GetNombreTotalElements() override = 0;
    int32_t GetNombreElements() override = 0;
    int32_t GetElementsParPage() const noexcept { return ElementsParPage; }
    bool GetDynamique() const noexcept { return Dynamique; }
    bool GetLibererElements() const noexcept { return LibererElements; }

    bool GetAvecDoublons() override { return AvecDoublons; }
    void SetAvecDoublons(bool Valeur) override {
        if (Valeur == AvecDoublons) return;
        if (Valeur || !ContientDoublons()) AvecDoublons = Valeur;
    }
    bool GetToujoursTrie() override { return ToujoursTrie; }
    void SetToujoursTrie(bool Valeur) override {
        if (Valeur == ToujoursTrie) return;
        ToujoursTrie = Valeur;
        if (Valeur && GetNombreElements() > 0) {
            Tasser();
            Trier();
        }
    }
    bool GetTriInverse() override { return TriInverse; }
    void SetTriInverse(bool Valeur) override {
        if (Valeur == TriInverse) return;
        TriInverse = Valeur;
        if (ToujoursTrie) Trier();
    }
    std::intptr_t GetCritereComparaison() override { return CritereComparaison; }
    void SetCritereComparaison(std::intptr_t Valeur) override {
        if (Valeur == CritereComparaison) return;
        CritereComparaison = Valeur;
        if (ToujoursTrie) Trier();
    }
    std::intptr_t GetParametreComparaison() override { return ParametreComparaison; }
    void SetParametreComparaison(std::intptr_t Valeur) override {
        if (Valeur == ParametreComparaison) return;
        ParametreComparaison = Valeur;
        if (ToujoursTrie) Trier();
    }
    int32_t GetMaximum() override { return Maximum; }
    void SetMaximum(int32_t Valeur) override { Maximum = Valeur; }

    // --- Slot operations, given by the storage class.
    // The place of index Indice: -1 when the array is empty or Indice < 0, the capacity when Indice >= N.
    virtual int32_t IndiceVersPlace(int32_t Indice) = 0;
    // The index of the element in Place, or for an empty place that of the last element before it (-1).
    virtual int32_t PlaceVersIndice(int32_t Place) = 0;
    // The capacity shrinks (or grows) to whole pages just covering the last occupied slot.
    virtual void AjusterTaille() = 0;
    // Empties an occupied slot (it then holds M::ValeurVide()); never releases.
    virtual void ViderPlace(int32_t Place) = 0;
    // True for an empty slot, also outside the capacity.
    virtual bool EstPlaceLibre(int32_t Place) = 0;
    // The lowest empty slot, the capacity when every slot is occupied.
    virtual int32_t PremierePlaceLibre() = 0;
    // The lowest empty slot after Place, the capacity when none.
    virtual int32_t PlaceLibreSuivante(int32_t Place) = 0;
    // The element in Place (M::ValeurVide() for an empty slot). REQUIRES: 0 <= Place < capacity.
    virtual T LirePlace(int32_t Place) = 0;
    // Stores Valeur in Place, growing the capacity by whole pages when Place is beyond it.
    // REQUIRES: Place >= 0.
    virtual void EcrirePlace(const T& Valeur, int32_t Place) = 0;

    // Deletes the slot Numero - 1, moving the following slots down one by one through EcrirePlace and
    // Effacer, holes included; False (nothing done) when the slot is negative, beyond the capacity or after
    // the last occupied slot, else whether it was occupied. The sparse array replaces it with a block move.
    virtual bool SupprimerPlace(int32_t Numero) {
        const int64_t place = int64_t{Numero} - 1;
        if (place < 0 || place >= GetNombreTotalElements()) return false;
        const int32_t dernier = DernierePlaceOccupee();
        if (place > dernier) return false;
        const auto p = static_cast<int32_t>(place);
        const bool occupe = !EstPlaceLibre(p);
        for (int32_t j = p; j < dernier; ++j) {
            if (EstPlaceLibre(j + 1))
                Effacer(j, true);
            else
                EcrirePlace(LirePlace(j + 1), j);
        }
        Effacer(dernier, true);
        return occupe;
    }

    // Makes room at Place by copying the elements from Place up to the first empty slot after it one slot
    // up (EcrirePlace); slot Place keeps its content for the caller to overwrite. False (nothing done) when
    // Place lies outside the capacity. The sparse array replaces it with a block move.
    virtual bool InsererPlace(int32_t Place) {
        if (Place < 0 || Place >= GetNombreTotalElements()) return false;
        const int32_t libre = PlaceLibreSuivante(Place - 1);
        for (int32_t j = libre - 1; j >= Place; --j)
            EcrirePlace(LirePlace(j), j + 1);
        return true;
    }

    // Releases one element of an owning array; nothing here.
    virtual void LibererElement(T& Element) { (void)Element; }

    // --- Element operations.
    T Lire(int32_t Indice) override { return LirePlace(IndiceVersPlace(Indice)); }
    void Ecrire(int32_t Indice, const T& Valeur) override { EcrirePlace(Valeur, IndiceVersPlace(Indice)); }

    int32_t Ajouter(const T& Valeur) override {
        int32_t p = -1;
        if (!AvecDoublons && Chercher(Valeur, p, -1)) return -1;
        if (ToujoursTrie && !EstDense()) Tasser();
        p = PositionInsertion(Valeur);
        if (EstPlaceLibre(p))
            EcrirePlace(Valeur, p);
        else
            Inserer(Valeur, p, true);
        return p;
    }

    // The slot Ajouter uses: the lowest empty slot when unsorted; when sorted 0 for an empty array, else the
    // position Chercher reports.
    int32_t PositionInsertion(const T& Valeur) {
        if (!ToujoursTrie) return PremierePlaceLibre();
        if (GetNombreElements() == 0) return 0;
        int32_t p = -1;
        Chercher(Valeur, p, -1);
        return p;
    }

    bool Retirer(const T& Valeur) override {
        int32_t p = -1;
        if (!Chercher(Valeur, p, -1)) return false;
        Effacer(p, false);
        return true;
    }

    bool Existe(const T& Valeur) override {
        int32_t p = -1;
        return Chercher(Valeur, p, -1);
    }

    void Inserer(const T& Valeur, int32_t Position, bool EstPlace) override {
        const T valeur = Valeur;  // Valeur may live in a slot that the insertion moves
        if (!EstPlace) {
            const int32_t p = IndiceVersPlace(Position);
            if (p == -1) {
                Ajouter(valeur);
                return;
            }
            Position = p;
        }
        const int32_t capacite = GetNombreTotalElements();
        if (GetNombreElements() > 0 && DernierePlaceOccupee() == capacite - 1) {
            if (capacite == std::numeric_limits<int32_t>::max())
                throw std::length_error("Tableau : capacité maximale atteinte");
            SetNombreTotalElements(capacite + 1);
        }
        InsererPlace(Position);
        EcrirePlace(valeur, Position);
    }

    bool Supprimer(int32_t Position, bool EstPlace) override {
        if (!EstPlace) {
            Position = IndiceVersPlace(Position);
            if (Position == -1) return false;
        }
        if (Position == std::numeric_limits<int32_t>::max()) return false;
        return SupprimerPlace(Position + 1);
    }

    void Effacer(int32_t Position, bool EstPlace) override {
        if (EstPlace) {
            EffacerPlace(Position);
            return;
        }
        const int32_t p = IndiceVersPlace(Position);
        if (p == -1) return;
        if (ToujoursTrie && Dynamique && !EstPlaceLibre(p)) {
            // Deleted with shifting so that the array stays dense; the element is released here once,
            // whichever way SupprimerPlace takes it out.
            T valeur = LirePlace(p);
            {
                TSuspensionLiberations suspension(*this);
                SupprimerPlace(p + 1);
            }
            LibererSiDernier(valeur);
            return;
        }
        EffacerPlace(p);
    }

    void Echanger(int32_t Position1, int32_t Position2, bool EstPlace) override {
        if (!EstPlace) {
            Position1 = IndiceVersPlace(Position1);
            Position2 = IndiceVersPlace(Position2);
        }
        const int32_t capacite = GetNombreTotalElements();
        if (Position1 == Position2 || Position1 < 0 || Position2 < 0 || Position1 >= capacite ||
            Position2 >= capacite)
            return;
        EchangerPlaces(Position1, Position2);
    }

    void Deplacer(int32_t Depuis, int32_t Vers, bool EstPlace) override {
        if (!EstPlace) {
            Depuis = IndiceVersPlace(Depuis);
            Vers = IndiceVersPlace(Vers);
        }
        if (Vers == Depuis || Depuis < 0 || Depuis >= GetNombreTotalElements() || Vers < 0) return;
        // The moved element stays in the array: nothing is released on the way.
        TSuspensionLiberations suspension(*this);
        const bool vide = EstPlaceLibre(Depuis);
        const T valeur = LirePlace(Depuis);
        Supprimer(Depuis, true);
        if (Vers > Depuis) --Vers;
        Inserer(valeur, Vers, true);
        if (vide) ViderPlace(Vers);
    }

    void Tasser() override {
        if (GetNombreElements() == 0) return;
        for (int32_t p = DernierePlaceOccupee() - 1; p >= 0; --p)
            if (EstPlaceLibre(p)) SupprimerPlace(p + 1);
    }

    int8_t ComparerElement(const T& Valeur, int32_t Position, bool EstPlace) override {
        int8_t r;
        if (EstPlace) {
            if (EstPlaceLibre(Position)) return -2;
            r = M::Comparer(Valeur, LirePlace(Position), CritereComparaison, ParametreComparaison);
        } else {
            r = M::Comparer(Valeur, Lire(Position), CritereComparaison, ParametreComparaison);
        }
        if (TriInverse && r >= -1) r = static_cast<int8_t>(-r);
        return r;
    }

    // Sorted array: binary search over the indexes. Lo = 0, Hi = N + 1; while Lo + 1 < Hi: Mid = (Lo + Hi)
    // div 2, R = ComparerElement(Valeur, Mid - 1, by index); R <= 0 sets Hi = Mid, R >= 0 sets Lo = Mid.
    // Position = Hi - 1: on a hit the equal element the bisection met (any member of a run of equals), on
    // a miss the index of the first element sorting after Valeur (N when none). Depuis is ignored.
    bool Chercher(const T& Valeur, int32_t& Position, int32_t Depuis) override {
        Position = -1;
        if (ToujoursTrie) {
            if (T* d = StockageDense()) {
                AccesDense acces{*this, d};
                return ChercherTrie(acces, Valeur, Position);
            }
            AccesGenerique acces{*this};
            return ChercherTrie(acces, Valeur, Position);
        }
        const int64_t debut = std::max<int64_t>(int64_t{Depuis} + 1, 0);
        const int32_t n = GetNombreElements();
        if (debut >= n) return false;
        return ParcourirVersLeHaut(static_cast<int32_t>(debut), [&](int32_t i, const T& e) {
            if (M::Comparer(Valeur, e, CritereComparaison, ParametreComparaison) != 0) return false;
            Position = i;
            return true;
        });
    }

    bool ChercherDernier(const T& Valeur, int32_t& Position, int32_t Jusque) override {
        Position = -1;
        if (ToujoursTrie) return Chercher(Valeur, Position, -1);
        const int32_t n = GetNombreElements();
        int64_t debut = Jusque == -1 ? n - 1 : int64_t{Jusque} - 1;
        debut = std::min<int64_t>(debut, n - 1);
        if (debut < 0) return false;
        return ParcourirVersLeBas(static_cast<int32_t>(debut), [&](int32_t i, const T& e) {
            if (M::Comparer(Valeur, e, CritereComparaison, ParametreComparaison) != 0) return false;
            Position = i;
            return true;
        });
    }

    // True when two elements compare equal: every pair, or neighbours only in a sorted array.
    bool ContientDoublons() {
        if (GetNombreElements() < 2) return false;
        std::vector<T> elements;
        elements.reserve(static_cast<size_t>(GetNombreElements()));
        ParcourirVersLeHaut(0, [&](int32_t, const T& e) {
            elements.push_back(e);
            return false;
        });
        const size_t n = elements.size();
        for (size_t i = 0; i + 1 < n; ++i) {
            const size_t fin = ToujoursTrie ? i + 2 : n;
            for (size_t j = i + 1; j < fin; ++j)
                if (M::Comparer(elements[i], elements[j], CritereComparaison, ParametreComparaison) == 0)
                    return true;
        }
        return false;
    }

    void Trier() {
        const int32_t n = GetNombreElements();
        if (n > 1) TriRapide(0, n - 1);
    }

    // The quicksort over indexes Debut..Fin: the pivot is a copy of the element at (Debut + Fin) div 2; I
    // moves up while ComparerElement(Pivot, I) > 0, J down while ComparerElement(Pivot, J) < 0, and I <= J
    // exchanges them; then Debut..J and I..Fin are sorted the same way. The smaller part is sorted by
    // recursion and the larger by the loop, so the depth stays logarithmic; the parts are disjoint, so the
    // result is the one the left-first order gives. The scans stop at the ends of the range, so an element
    // comparison that is not a strict order cannot lead them outside it.
    void TriRapide(int32_t Debut, int32_t Fin) {
        if (T* d = StockageDense()) {
            AccesDense acces{*this, d};
            TriRapideAvec(acces, Debut, Fin);
        } else {
            AccesGenerique acces{*this};
            TriRapideAvec(acces, Debut, Fin);
        }
    }

    // --- Whole-array operations.
    // An owning array takes every element out with Effacer, in ascending slot order (each element released
    // once); then the capacity becomes 0.
    void Vider() override {
        if (LibererElements) {
            for (int32_t p = 0; p < GetNombreTotalElements(); ++p)
                if (!EstPlaceLibre(p)) Effacer(p, true);
        }
        SetNombreTotalElements(0);
    }

    // Vider, then a copy of Source slot for slot: its LibererElements, ElementsParPage, comparison criterion
    // and parameter, AvecDoublons, ToujoursTrie, TriInverse and Dynamique (not Maximum), its capacity, and
    // for each occupied slot in ascending order (Contexte->Indice set to the slot first) the element copied
    // by M::Copier and stored with EcrirePlace. Assigning an array to itself changes nothing.
    void Assigner(TCustomArray* Source, TCustomParametre* Contexte) override {
        if (Source == this) return;
        Vider();
        TTemplateCustomArray& source = MemeFamille(Source);
        LibererElements = source.LibererElements;
        ElementsParPage = source.ElementsParPage;
        CritereComparaison = source.CritereComparaison;
        ParametreComparaison = source.ParametreComparaison;
        AvecDoublons = source.AvecDoublons;
        ToujoursTrie = source.ToujoursTrie;
        TriInverse = source.TriInverse;
        Dynamique = source.Dynamique;
        const int32_t capacite = source.GetNombreTotalElements();
        SetNombreTotalElements(capacite);
        for (int32_t p = 0; p < capacite; ++p) {
            if (source.EstPlaceLibre(p)) continue;
            if (Contexte != nullptr) Contexte->Indice = p;
            T copie{};
            M::Copier(source.LirePlace(p), copie, Contexte);
            EcrirePlace(copie, p);
        }
    }

    // Ajouter of every element of Autre in index order (its count read once).
    void AjouterTout(TCustomArray* Autre) override {
        TTemplateCustomArray& autre = MemeFamille(Autre);
        if (&autre == this) {
            for (const T& e : Contenu())
                Ajouter(e);
            return;
        }
        const int32_t n = autre.GetNombreElements();
        for (int32_t i = 0; i < n; ++i)
            Ajouter(autre.Lire(i));
    }

    // Retirer of every element of Autre in index order (its count read once).
    void RetirerTout(TCustomArray* Autre) override {
        TTemplateCustomArray& autre = MemeFamille(Autre);
        if (&autre == this) {
            for (const T& e : Contenu())
                Retirer(e);
            return;
        }
        const int32_t n = autre.GetNombreElements();
        for (int32_t i = 0; i < n; ++i)
            Retirer(autre.Lire(i));
    }

    // For i in 0..min(N1, N2)-1: R = Autre's ComparerElement(this array's element i, i, by index), taken
    // back to the plain comparison when Autre has TriInverse; the first R other than 0 is the result. Then
    // the counts: 1 when this array holds more, -1 when fewer, 0 when as many, negated when this array has
    // TriInverse.
    int8_t Comparer(TCustomArray* Autre) override {
        TTemplateCustomArray& autre = MemeFamille(Autre);
        const int32_t n1 = GetNombreElements();
        const int32_t n2 = autre.GetNombreElements();
        const int32_t n = std::min(n1, n2);
        for (int32_t i = 0; i < n; ++i) {
            int8_t r = autre.ComparerElement(Lire(i), i, false);
            if (autre.TriInverse) r = static_cast<int8_t>(-r);
            if (r != 0) return r;
        }
        int8_t r = n1 > n2 ? 1 : (n2 > n1 ? -1 : 0);
        if (TriInverse) r = static_cast<int8_t>(-r);
        return r;
    }

    // --- Traces. Each is empty while the array's trace is off; a nil tracer means the default tracer.
    // The trace companion, created on first use with this array as its controller.
    TCustomTracable* GetTracable() {
        if (!Tracable) Tracable = std::make_unique<TCustomTracable>(static_cast<ITracable*>(this));
        return Tracable.get();
    }
    bool GetTraceActive() override { return GetTracable()->GetTraceActive(); }
    void SetTraceActive(bool Valeur) override { GetTracable()->SetTraceActive(Valeur); }

    // "LibererElements", "Dynamique", "AvecDoublons", "ToujoursTrie", "TriInverse" ("True" / "False"), then
    // "ElementsParPage", "NombreTotalElements", "NombreElements", one TracerValeur line each.
    std::string TracerProprietes(TCustomTraceur* Traceur) override {
        if (!GetTraceActive()) return {};
        if (Traceur == nullptr) Traceur = TraceurParDefaut();
        auto booleen = [](bool b) { return b ? "True" : "False"; };
        std::string texte = Traceur->TracerValeur("LibererElements", booleen(LibererElements));
        texte += Traceur->TracerValeur("Dynamique", booleen(Dynamique));
        texte += Traceur->TracerValeur("AvecDoublons", booleen(AvecDoublons));
        texte += Traceur->TracerValeur("ToujoursTrie", booleen(ToujoursTrie));
        texte += Traceur->TracerValeur("TriInverse", booleen(TriInverse));
        texte += Traceur->TracerValeur("ElementsParPage", std::to_string(ElementsParPage));
        texte += Traceur->TracerValeur("NombreTotalElements", std::to_string(GetNombreTotalElements()));
        texte += Traceur->TracerValeur("NombreElements", std::to_string(GetNombreElements()));
        return texte;
    }
    // M::Tracer of every element in index order.
    virtual std::string TracerElements(bool Detail, TCustomTraceur* Traceur) {
        if (!GetTraceActive()) return {};
        if (Traceur == nullptr) Traceur = TraceurParDefaut();
        std::string texte;
        ParcourirVersLeHaut(0, [&](int32_t, const T& e) {
            texte += M::Tracer(e, Detail, Traceur);
            return false;
        });
        return texte;
    }
    std::string TracerContenu(bool Detail, TCustomTraceur* Traceur) override {
        return TracerElements(Detail, Traceur);
    }
    // The dump: the "classe" block with the array's class name, its properties then its elements.
    std::string Tracer(bool Detail, TCustomTraceur* Traceur) override {
        return TracerBlocObjet(*this, ClassName(), Detail, Traceur);
    }
    // Tracer(false, default tracer) when Complet, else the empty text.
    std::string VersChaine(bool Complet) override { return Complet ? Tracer(false, nullptr) : std::string(); }
    // Always the empty text: the full dump is Tracer or VersChaine(true).
    std::string TexteTrace() override { return VersChaine(false); }

    void Serialiser(IFormatter* Formatter, TClasseFormat ClasseFormat) override = 0;
    void Deserialiser(IFormatter* Formatter, TClasseFormat ClasseFormat) override = 0;

    // Offers ITracable (creating the trace companion) besides the interfaces of TCustomArray.
    bool GetInterface(const TGUID& iid, void** out) override {
        if (iid == ITracable::IID) {
            GetTracable();
            *out = static_cast<ITracable*>(this);
            return true;
        }
        return TCustomArray::GetInterface(iid, out);
    }

  protected:
    // Capacity that a request for N slots gives: N rounded up to whole pages of ElementsParPage_ (0 for N <=
    // 0). REQUIRES: ElementsParPage_ >= 1 when N > 0 (std::logic_error otherwise).
    virtual int64_t CapacitePour(int32_t N, int32_t ElementsParPage_) const {
        if (N <= 0) return 0;
        if (ElementsParPage_ < 1)
            throw std::logic_error("Tableau : nombre d'éléments par page inférieur à 1 (" +
                                   std::to_string(ElementsParPage_) + ")");
        return (int64_t{N} + ElementsParPage_ - 1) / ElementsParPage_ * ElementsParPage_;
    }

    // True when the elements sit in slots 0..N-1, so that an index is its slot.
    virtual bool EstDense() {
        const int32_t n = GetNombreElements();
        return n == 0 || PremierePlaceLibre() >= n;
    }

    // The elements of a dense array, contiguous in index order; nullptr when the storage cannot give them.
    // The sort and the searches then work on the storage directly.
    virtual T* StockageDense() { return nullptr; }

    // The last occupied slot, -1 when none.
    virtual int32_t DernierePlaceOccupee() {
        const int32_t n = GetNombreElements();
        return n == 0 ? -1 : IndiceVersPlace(n - 1);
    }

    // Exchanges two slots, occupancy included, without any release. REQUIRES: both inside the capacity.
    virtual void EchangerPlaces(int32_t Place1, int32_t Place2) {
        TSuspensionLiberations suspension(*this);
        const bool trie = ToujoursTrie;
        const bool libre1 = EstPlaceLibre(Place1);
        const bool libre2 = EstPlaceLibre(Place2);
        const T valeur1 = LirePlace(Place1);
        const T valeur2 = LirePlace(Place2);
        if (libre2)
            ViderPlace(Place1);
        else
            EcrirePlace(valeur2, Place1);
        if (libre1)
            ViderPlace(Place2);
        else
            EcrirePlace(valeur1, Place2);
        ToujoursTrie = trie;
    }

    // Effacer by place: the element read, the slot emptied, the element released when the array owns its
    // elements and none comparing equal remains; then AjusterTaille when Dynamique.
    void EffacerPlace(int32_t Place) {
        if (!EstPlaceLibre(Place)) {
            T valeur = LirePlace(Place);
            ViderPlace(Place);
            LibererSiDernier(valeur);
        }
        if (Dynamique) AjusterTaille();
    }

    // Releases Valeur, which has left the array, when the array owns its elements and no element comparing
    // equal remains.
    void LibererSiDernier(T& Valeur) {
        if (!LibererElements) return;
        int32_t p = -1;
        if (!Chercher(Valeur, p, -1)) Liberer(Valeur);
    }

    // LibererElement, unless an operation that moves elements has suspended the releases.
    void Liberer(T& Element) {
        if (LiberationsSuspendues_ == 0) LibererElement(Element);
    }

    class TSuspensionLiberations {
      public:
        explicit TSuspensionLiberations(TTemplateCustomArray& Array) : Array_(Array) {
            ++Array_.LiberationsSuspendues_;
        }
        ~TSuspensionLiberations() { --Array_.LiberationsSuspendues_; }
        TSuspensionLiberations(const TSuspensionLiberations&) = delete;
        TSuspensionLiberations& operator=(const TSuspensionLiberations&) = delete;

      private:
        TTemplateCustomArray& Array_;
    };

    // Calls f(index, element) for the indexes from Debut up while f answers false; answers whether f
    // answered true.
    template <class F>
    bool ParcourirVersLeHaut(int32_t Debut, F&& f) {
        const int32_t n = GetNombreElements();
        if (Debut < 0 || Debut >= n) return false;
        if (const T* d = StockageDense()) {
            for (int32_t i = Debut; i < n; ++i)
                if (f(i, d[i])) return true;
            return false;
        }
        const int32_t capacite = GetNombreTotalElements();
        int32_t i = Debut;
        for (int32_t p = IndiceVersPlace(Debut); p < capacite && i < n; ++p) {
            if (EstPlaceLibre(p)) continue;
            if (f(i, LirePlace(p))) return true;
            ++i;
        }
        return false;
    }

    // The same from index Debut down to 0.
    template <class F>
    bool ParcourirVersLeBas(int32_t Debut, F&& f) {
        const int32_t n = GetNombreElements();
        if (Debut < 0 || Debut >= n) return false;
        if (const T* d = StockageDense()) {
            for (int32_t i = Debut; i >= 0; --i)
                if (f(i, d[i])) return true;
            return false;
        }
        int32_t i = Debut;
        for (int32_t p = IndiceVersPlace(Debut); p >= 0 && i >= 0; --p) {
            if (EstPlaceLibre(p)) continue;
            if (f(i, LirePlace(p))) return true;
            --i;
        }
        return false;
    }

    // The elements in index order.
    std::vector<T> Contenu() {
        std::vector<T> elements;
        ParcourirVersLeHaut(0, [&](int32_t, const T& e) {
            elements.push_back(e);
            return false;
        });
        return elements;
    }

    // Writes the 20-byte header of array_stream.h.
    void SerialiserEntete(IFormatter& Formatter) {
        detail::TEnteteArray e;
        e.LibererElements = LibererElements;
        e.NombreTotalElements = GetNombreTotalElements();
        e.AvecDoublons = AvecDoublons;
        e.ToujoursTrie = ToujoursTrie;
        e.ElementsParPage = ElementsParPage;
        e.Dynamique = Dynamique;
        e.CritereComparaison = static_cast<int32_t>(CritereComparaison);
        e.Maximum = Maximum;
        detail::EcrireEnteteArray(Formatter, e);
    }

    // Stores the fields of a header read (not the capacity).
    void AppliquerEntete(const detail::TEnteteArray& e) {
        LibererElements = e.LibererElements;
        AvecDoublons = e.AvecDoublons;
        ToujoursTrie = e.ToujoursTrie;
        ElementsParPage = e.ElementsParPage;
        Dynamique = e.Dynamique;
        CritereComparaison = e.CritereComparaison;
        Maximum = e.Maximum;
    }

    // Autre as an array of this family: EInvalidCast for another family, std::invalid_argument for nullptr.
    static TTemplateCustomArray& MemeFamille(TCustomArray* Autre) {
        if (Autre == nullptr) throw std::invalid_argument("Tableau : tableau absent");
        auto* autre = dynamic_cast<TTemplateCustomArray*>(Autre);
        if (autre == nullptr) throw EInvalidCast();
        return *autre;
    }

    std::unique_ptr<TCustomTracable> Tracable;
    int32_t NombreTotalElements = 0;
    int32_t ElementsParPage = 0;
    std::intptr_t CritereComparaison = 0;
    std::intptr_t ParametreComparaison = 0;
    int32_t Maximum = 0;
    bool AvecDoublons = false;
    bool ToujoursTrie = false;
    bool TriInverse = false;
    bool Dynamique = false;
    bool LibererElements = false;

  private:
    // Element access of the sort and the binary search: straight on the storage of a dense array...
    struct AccesDense {
        TTemplateCustomArray& Array;
        T* Elements;
        int8_t Comparer(const T& Valeur, int32_t Indice) const {
            const int8_t r =
                M::Comparer(Valeur, Elements[Indice], Array.CritereComparaison, Array.ParametreComparaison);
            return Array.TriInverse ? static_cast<int8_t>(-r) : r;
        }
        const T& Lire(int32_t Indice) const { return Elements[Indice]; }
        void Echanger(int32_t I, int32_t J) const {
            using std::swap;
            swap(Elements[I], Elements[J]);
        }
    };
    // ...or through the array's operations by index.
    struct AccesGenerique {
        TTemplateCustomArray& Array;
        int8_t Comparer(const T& Valeur, int32_t Indice) const {
            return Array.ComparerElement(Valeur, Indice, false);
        }
        T Lire(int32_t Indice) const { return Array.Lire(Indice); }
        void Echanger(int32_t I, int32_t J) const { Array.Echanger(I, J, false); }
    };

    template <class A>
    static bool ChercherTrie(A& Acces, const T& Valeur, int32_t& Position) {
        int64_t lo = 0;
        int64_t hi = int64_t{Acces.Array.GetNombreElements()} + 1;
        int8_t r = -1;
        while (lo + 1 < hi) {
            const int64_t milieu = (lo + hi) / 2;
            r = Acces.Comparer(Valeur, static_cast<int32_t>(milieu - 1));
            if (r <= 0) hi = milieu;
            if (r >= 0) lo = milieu;
        }
        Position = static_cast<int32_t>(hi - 1);
        return r == 0;
    }

    template <class A>
    static void TriRapideAvec(A& Acces, int32_t Debut, int32_t Fin) {
        while (Debut < Fin) {
            int32_t i = Debut;
            int32_t j = Fin;
            const T pivot = Acces.Lire(
                static_cast<int32_t>((static_cast<uint32_t>(Debut) + static_cast<uint32_t>(Fin)) / 2));
            do {
                while (i < Fin && Acces.Comparer(pivot, i) > 0)
                    ++i;
                while (j > Debut && Acces.Comparer(pivot, j) < 0)
                    --j;
                if (i <= j) {
                    if (i != j) Acces.Echanger(i, j);
                    ++i;
                    --j;
                }
            } while (i <= j);
            if (j - Debut < Fin - i) {
                if (Debut < j) TriRapideAvec(Acces, Debut, j);
                Debut = i;
            } else {
                if (i < Fin) TriRapideAvec(Acces, i, Fin);
                Fin = j;
            }
        }
    }

    int32_t LiberationsSuspendues_ = 0;
};
