// TTemplateArray<M>: the sparse array of the family whose element methods are M; the named sparse class of
// each family (TArrayOfCardinal, ...) derives from it. The core operations are TTemplateCustomArray's
// (custom_array_template.h); this class stores the slots.
//
// Storage: Elements, one T per slot (std::vector of length NombreTotalElements), and Occupation, a
// TArrayOfBit with one bit per slot, set for an occupied slot, created at the first capacity change.
// NombreElements is always the number of set bits. A slot emptied by ViderPlace holds M::ValeurVide();
// storage added by a capacity change, opened by an insertion or vacated by a shifting deletion holds T{}
// (zeros, nil).
//
// Capacity: always a whole number of pages (ElementsParPage slots). SetNombreTotalElements(N) rounds N up
// to pages; the storage and the map follow. It grows when EcrirePlace writes past the end and when Inserer
// needs the slot after the final one; it shrinks through AjusterTaille (after Effacer when Dynamique, after
// every shifting deletion) and SetNombreTotalElements; Vider brings it to 0. Elements in slots cut off by a
// smaller capacity are released by an owning array (each once, when no element comparing equal remains).
//
// Slot operations:
//   EcrirePlace(V, P)   grows to cover P; a new slot is counted; an owning array releases a replaced
//                       element that compares different from V; V is stored; a hole left among the first N
//                       slots switches ToujoursTrie off.
//   SupprimerPlace(Num) deletes slot Num-1: the slots up to the last occupied one move down as one block,
//                       with their bits; the deleted element is not released (except for the last occupied
//                       slot, taken out with Effacer); AjusterTaille follows.
//   InsererPlace(P)     opens an empty slot at P, moving the slots up to the last occupied one up as one
//                       block; refused (False, nothing done) when P is outside the capacity or when the
//                       final slot is occupied and would have to move past the end (Inserer grows first).
// Trivially copyable elements move with memmove; others with their own move assignment.
//
// Positions: translating an index to a slot, finding the first free slot and counting work on the map a
// 32-bit word at a time; a dense array (elements in slots 0..N-1, known from the lowest free slot, which the
// array keeps a lower bound of) answers them at once, and its sort and searches run on the storage directly.
// A class deriving from this one keeps the storage operations as they are (it may redefine
// SetNombreTotalElements and Vider, as the fixed array does).
//
// Stream form: array_stream.h. Deserialiser empties an array that already holds elements first (an owning
// array releases them), then reads. For a family whose elements read are owned by the reading (element
// methods with LibererLu, the object family), a reading that fails among the records destroys the elements
// it read and leaves the array empty, owning or not: nobody else ever saw them.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "foundation/containers/arrays/array_of_bit.h"
#include "foundation/containers/arrays/array_stream.h"
#include "foundation/containers/arrays/custom_array_template.h"

template <class M>
class TTemplateArray : public TTemplateCustomArray<M> {
    using Base = TTemplateCustomArray<M>;

  public:
    using T = typename M::Type;

    TTemplateArray(int32_t ElementsParPage_, bool Dynamique_, bool LibererElements_, bool Temporaire)
        : Base(ElementsParPage_, Dynamique_, LibererElements_, Temporaire) {}
    explicit TTemplateArray(TConstructionVierge v) : Base(v) {}

    ~TTemplateArray() override {
        if (this->LibererElements) this->Vider();
    }

    int32_t GetNombreTotalElements() override { return this->NombreTotalElements; }
    int32_t GetNombreElements() override { return NombreElements; }

    // REQUIRES: N >= 0 (std::out_of_range); the rounded capacity fits in an Int32 (std::length_error).
    void SetNombreTotalElements(int32_t N) override {
        if (N < 0) throw std::out_of_range("Tableau : capacité négative (" + std::to_string(N) + ")");
        const int64_t capacite = this->CapacitePour(N, this->ElementsParPage);
        if (capacite > std::numeric_limits<int32_t>::max())
            throw std::length_error("Tableau : capacité trop grande (" + std::to_string(capacite) + ")");
        const auto c = static_cast<int32_t>(capacite);
        const int32_t ancienne = this->NombreTotalElements;
        if (c == ancienne) return;
        std::vector<T> coupes;
        if (c < ancienne && NombreElements > 0) {
            const int32_t retires = Occupation->CompterBitsUn(c, ancienne - 1);
            if (retires > 0 && this->LibererElements) {
                coupes.reserve(static_cast<size_t>(retires));
                for (int32_t p = c; p < ancienne; ++p)
                    if (Occupation->GetBit(p)) coupes.push_back(std::move(Elements[static_cast<size_t>(p)]));
            }
            NombreElements -= retires;
        }
        if (c == 0) {
            std::vector<T>().swap(Elements);
        } else {
            Elements.resize(static_cast<size_t>(c));
            if (Elements.capacity() / 4 > static_cast<size_t>(c)) Elements.shrink_to_fit();
        }
        if (!Occupation)
            Occupation = std::make_unique<TArrayOfBit>(c);
        else
            Occupation->SetNombreBits(c);
        this->NombreTotalElements = c;
        PremierLibre_ = std::min(PremierLibre_, c);
        LibererCoupes(coupes);
    }

    int32_t IndiceVersPlace(int32_t Indice) override {
        if (NombreElements == 0 || Indice < 0) return -1;
        if (Indice >= NombreElements) return this->NombreTotalElements;
        if (EstDense()) return Indice;
        return Occupation->NiemeBitUn(Indice + 1);
    }

    int32_t PlaceVersIndice(int32_t Place) override {
        if (!Occupation || Place < 0) return -1;
        if (Place < NombreElements && EstDense()) return Place;
        return Occupation->CompterBitsUn(0, Place) - 1;
    }

    void AjusterTaille() override { this->SetNombreTotalElements(DernierePlaceOccupee() + 1); }

    void ViderPlace(int32_t Place) override {
        if (EstPlaceLibre(Place)) return;
        --NombreElements;
        Occupation->SetBit(Place, false);
        Elements[static_cast<size_t>(Place)] = M::ValeurVide();
        PremierLibre_ = std::min(PremierLibre_, Place);
    }

    bool EstPlaceLibre(int32_t Place) override { return !Occupation || !Occupation->GetBit(Place); }

    int32_t PremierePlaceLibre() override { return PremierLibre(); }

    int32_t PlaceLibreSuivante(int32_t Place) override {
        const int32_t capacite = this->NombreTotalElements;
        if (!Occupation || Place >= capacite - 1) return capacite;
        const int32_t p = Occupation->NiemeBitNulApres(1, std::max(Place, -1));
        return p < 0 ? capacite : p;
    }

    T LirePlace(int32_t Place) final {
        VerifierPlace(Place);
        if (!Occupation->GetBit(Place)) return M::ValeurVide();
        return Elements[static_cast<size_t>(Place)];
    }

    // As the base does, but the stored element is compared where it lies instead of through a copy (a
    // string index compares a dozen strings per search).
    int8_t ComparerElement(const T& Valeur, int32_t Position, bool EstPlace) override {
        if (!EstPlace) return Base::ComparerElement(Valeur, Position, EstPlace);
        if (EstPlaceLibre(Position)) return -2;
        VerifierPlace(Position);
        int8_t r = M::Comparer(Valeur, Elements[static_cast<size_t>(Position)], this->CritereComparaison,
                               this->ParametreComparaison);
        if (this->TriInverse && r >= -1) r = static_cast<int8_t>(-r);
        return r;
    }

    void EcrirePlace(const T& Valeur, int32_t Place) override {
        if (Place < 0)
            throw std::out_of_range("Tableau : écriture à la place négative " + std::to_string(Place));
        if (Place < this->NombreTotalElements) {
            Stocker(Valeur, Place);
            return;
        }
        if (Place == std::numeric_limits<int32_t>::max())
            throw std::length_error("Tableau : capacité trop grande");
        T valeur = Valeur;  // Valeur may live in the storage that the growth moves
        this->SetNombreTotalElements(Place + 1);
        if (Place >= this->NombreTotalElements)
            throw std::logic_error("Tableau : la capacité ne couvre pas la place écrite");
        Stocker(valeur, Place);
    }

    bool SupprimerPlace(int32_t Numero) override {
        const int64_t place = int64_t{Numero} - 1;
        if (place < 0 || place >= this->NombreTotalElements) return false;
        const int32_t dernier = DernierePlaceOccupee();
        if (place > dernier) return false;
        const auto p = static_cast<int32_t>(place);
        if (p == dernier) {
            this->Effacer(p, true);
            return true;
        }
        const bool occupe = Occupation->GetBit(p);
        DeplacerBloc(p + 1, p, dernier - p);
        Elements[static_cast<size_t>(dernier)] = T{};
        Occupation->SupprimerBit(p);
        if (occupe) --NombreElements;
        PremierLibre_ = std::min(PremierLibre_, p);
        AjusterTaille();
        return occupe;
    }

    bool InsererPlace(int32_t Place) override {
        const int32_t capacite = this->NombreTotalElements;
        if (Place < 0 || Place >= capacite) return false;
        const int32_t dernier = DernierePlaceOccupee();
        if (Place > dernier) return true;
        if (dernier == capacite - 1) return false;
        DeplacerBloc(Place, Place + 1, dernier - Place + 1);
        Elements[static_cast<size_t>(Place)] = T{};
        Occupation->InsererBit(Place);
        PremierLibre_ = std::min(PremierLibre_, Place);
        return true;
    }

    // Unsorted with duplicates allowed: straight to the lowest empty slot.
    int32_t Ajouter(const T& Valeur) override {
        if (this->ToujoursTrie || !this->AvecDoublons) return Base::Ajouter(Valeur);
        const int32_t p = PremierLibre();
        if (p < this->NombreTotalElements)
            Stocker(Valeur, p);
        else
            EcrirePlace(Valeur, p);
        return p;
    }

    // One pass: the elements below the last occupied slot close up in their order; AjusterTaille follows.
    void Tasser() override {
        if (NombreElements == 0 || EstDense()) return;
        const int32_t dernier = DernierePlaceOccupee();
        int32_t k = 0;
        for (int32_t p = 0; p <= dernier; ++p) {
            if (!Occupation->GetBit(p)) continue;
            if (k != p) Elements[static_cast<size_t>(k)] = std::move(Elements[static_cast<size_t>(p)]);
            ++k;
        }
        for (int32_t p = k; p <= dernier; ++p) {
            Elements[static_cast<size_t>(p)] = T{};
            Occupation->SetBit(p, false);
        }
        for (int32_t p = 0; p < k; ++p)
            Occupation->SetBit(p, true);
        PremierLibre_ = k;
        AjusterTaille();
    }

    // The sparse body of array_stream.h after the header.
    void Serialiser(IFormatter* Formatter, TClasseFormat ClasseFormat) override {
        if (Formatter == nullptr) throw std::invalid_argument("Tableau : formatter absent");
        this->SerialiserEntete(*Formatter);
        Formatter->EcrireEntier(NombreElements);
        const int32_t capacite = this->NombreTotalElements;
        for (int32_t p = 0; p < capacite; ++p)
            Formatter->EcrireBooleen(Occupation->GetBit(p));
        for (int32_t p = 0; p < capacite; ++p) {
            if (!Occupation->GetBit(p)) continue;
            Formatter->EcrireEntier(p);
            M::Ecrire(Elements[static_cast<size_t>(p)], Formatter, ClasseFormat);
        }
    }

    // Reads the form of array_stream.h, with its checks.
    void Deserialiser(IFormatter* Formatter, TClasseFormat ClasseFormat) override {
        if (Formatter == nullptr) throw std::invalid_argument("Tableau : formatter absent");
        IFormatter& f = *Formatter;
        const detail::TEnteteArray entete = detail::LireEnteteArray(f);
        const int64_t capacite = this->CapacitePour(entete.NombreTotalElements, entete.ElementsParPage);
        const int32_t n = detail::LireEntierArray(f);
        const int64_t restants = detail::OctetsRestantsArray(f);
        if (capacite > restants || capacite > std::numeric_limits<int32_t>::max())
            detail::ErreurLectureArray("tableau de capacité " + std::to_string(capacite) + " pour " +
                                       std::to_string(restants) + " octets restants");
        if (n < 0 || n > capacite || int64_t{n} * 4 > restants - capacite)
            detail::ErreurLectureArray("tableau de " + std::to_string(n) + " éléments pour une capacité de " +
                                       std::to_string(capacite));
        std::vector<uint8_t> occupees(static_cast<size_t>(capacite));
        int64_t comptees = 0;
        for (auto& o : occupees) {
            o = detail::LireBooleenArray(f) ? 1 : 0;
            comptees += o;
        }
        if (comptees != n)
            detail::ErreurLectureArray("tableau de " + std::to_string(n) + " éléments dont " +
                                       std::to_string(comptees) + " places occupées");

        if (NombreElements > 0 || this->NombreTotalElements > 0) this->Vider();
        this->AppliquerEntete(entete);
        this->SetNombreTotalElements(static_cast<int32_t>(capacite));
        for (size_t p = 0; p < occupees.size(); ++p)
            Occupation->SetBit(static_cast<int32_t>(p), occupees[p] != 0);
        NombreElements = n;
        PremierLibre_ = 0;

        int64_t precedente = -1;
        std::vector<T> lus;  // the elements this reading owns until it ends (see the header comment)
        try {
            for (int32_t k = 0; k < n; ++k) {
                const int32_t place = detail::LireEntierArray(f);
                if (place <= precedente || place >= capacite || !Occupation->GetBit(place))
                    detail::ErreurLectureArray("enregistrement de tableau à la place " +
                                               std::to_string(place));
                precedente = place;
                T valeur = M::Lire(Formatter, ClasseFormat);
                if constexpr (detail::ElementsLusPossedes<M>) {
                    try {
                        lus.push_back(valeur);
                    } catch (...) {
                        M::LibererLu(valeur);
                        throw;
                    }
                }
                this->EcrirePlace(valeur, place);
            }
        } catch (...) {
            if constexpr (detail::ElementsLusPossedes<M>) {
                // Emptied without releasing (an owning array would release them too), then destroyed here.
                const bool liberer = this->LibererElements;
                this->LibererElements = false;
                this->Vider();
                this->SetNombreTotalElements(0);
                this->LibererElements = liberer;
                for (T& valeur : lus)
                    M::LibererLu(valeur);
            }
            throw;
        }
    }

  protected:
    bool EstDense() override { return NombreElements == 0 || PremierLibre() >= NombreElements; }

    T* StockageDense() override { return NombreElements > 0 && EstDense() ? Elements.data() : nullptr; }

    int32_t DernierePlaceOccupee() override {
        if (NombreElements == 0) return -1;
        if (EstDense()) return NombreElements - 1;
        return Occupation->DernierBitUn();
    }

    void EchangerPlaces(int32_t Place1, int32_t Place2) override {
        using std::swap;
        swap(Elements[static_cast<size_t>(Place1)], Elements[static_cast<size_t>(Place2)]);
        const bool occupe1 = Occupation->GetBit(Place1);
        Occupation->SetBit(Place1, Occupation->GetBit(Place2));
        Occupation->SetBit(Place2, occupe1);
        PremierLibre_ = std::min({PremierLibre_, Place1, Place2});
    }

    int32_t NombreElements = 0;
    std::unique_ptr<TArrayOfBit> Occupation;
    std::vector<T> Elements;

  private:
    // The lowest empty slot (the capacity when none), searched from PremierLibre_, below which every slot is
    // known to be occupied.
    int32_t PremierLibre() {
        if (!Occupation) return 0;
        const int32_t capacite = this->NombreTotalElements;
        if (PremierLibre_ < capacite && Occupation->GetBit(PremierLibre_)) {
            const int32_t p = Occupation->NiemeBitNulApres(1, PremierLibre_);
            PremierLibre_ = p < 0 ? capacite : p;
        }
        return PremierLibre_;
    }

    void VerifierPlace(int32_t Place) const {
        if (Place < 0 || Place >= this->NombreTotalElements)
            throw std::out_of_range("Tableau : place " + std::to_string(Place) + " hors de la capacité " +
                                    std::to_string(this->NombreTotalElements));
    }

    // EcrirePlace inside the capacity.
    void Stocker(const T& Valeur, int32_t Place) {
        T& slot = Elements[static_cast<size_t>(Place)];
        if (!Occupation->GetBit(Place)) {
            ++NombreElements;
            Occupation->SetBit(Place, true);
            if (Place == PremierLibre_) ++PremierLibre_;
        } else if (this->LibererElements &&
                   M::Comparer(Valeur, slot, this->CritereComparaison, this->ParametreComparaison) != 0) {
            this->Liberer(slot);
        }
        slot = Valeur;
        if (this->ToujoursTrie && PremierLibre() < NombreElements) this->ToujoursTrie = false;
    }

    // Moves Nombre slots from Depuis to Vers as one block (the ranges may overlap).
    void DeplacerBloc(int32_t Depuis, int32_t Vers, int32_t Nombre) {
        if (Nombre <= 0) return;
        T* d = Elements.data();
        if constexpr (std::is_trivially_copyable_v<T>) {
            std::memmove(static_cast<void*>(d + Vers), static_cast<const void*>(d + Depuis),
                         static_cast<size_t>(Nombre) * sizeof(T));
        } else if (Vers < Depuis) {
            std::move(d + Depuis, d + Depuis + Nombre, d + Vers);
        } else {
            std::move_backward(d + Depuis, d + Depuis + Nombre, d + Vers + Nombre);
        }
    }

    // Releases the elements a smaller capacity cut off: each once, when none comparing equal remains in the
    // array or later among them.
    void LibererCoupes(std::vector<T>& Coupes) {
        for (size_t i = 0; i < Coupes.size(); ++i) {
            bool encore = false;
            for (size_t j = i + 1; j < Coupes.size() && !encore; ++j)
                encore = M::Comparer(Coupes[i], Coupes[j], this->CritereComparaison,
                                     this->ParametreComparaison) == 0;
            if (!encore) this->LibererSiDernier(Coupes[i]);
        }
    }

    int32_t PremierLibre_ = 0;
};
