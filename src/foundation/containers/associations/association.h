// Sorted associations: in-memory maps from keys to values kept in ascending key order, with an optional
// second index in ascending value order.
//
// The family is one class template, TTemplateAssoc<CleTraits, ValeurTraits>. Each named instance
// (TAssociationCardinalObjet, TAssociationStringClass, ...) is a class of its own deriving from it, with its
// own class record and its own constructor fixing the flags, so that it keeps its class name.
//
// Storage:
//  - Entrees holds {Cle, Valeur} entries; an entry keeps its number for its whole life. An entry is live or
//    free; a free entry holds ValeurVide (its key stays as it was until the entry is reused).
//  - IndexCles lists the live entry numbers in ascending key order (equal keys: ascending value order);
//    IndexValeurs, kept only by a bidirectional association, lists them in ascending value order (equal
//    values: ascending key order). Lookups are binary searches over these 32-bit numbers, so an insertion or
//    a removal only shifts entry numbers.
//  - EntreesLibres is the stack of free entries: a new entry reuses the most recently freed one, and Entrees
//    grows only when the stack is empty. Every array grows by 20 elements and shrinks only in Vider.
//
// Contract:
//  - ValeurVide stands for "no value": an absent key reads ValeurVide, writing ValeurVide removes the key
//    and no live entry holds it. Keys are unique in every instance.
//  - An owning association (LibererValeurs) releases a value through LibererValeur when its entry is removed
//    (Ecrire of ValeurVide, Supprimer, SupprimerEnAttente) and when it is emptied or destroyed. Replacing the
//    value of a present key does not release the old one: the caller keeps or releases it.
//  - REQUIRES: a one-way owning association never holds one value under two keys. A bidirectional owning
//    association may share a value between keys; it releases it once, with its last entry.
//  - One key walk (PremiereCle/CleSuivante, PremiereAssociation/AssociationSuivante) and one value walk
//    (PremiereValeur/ValeurSuivante) can be under way at a time. A change of content during a walk leaves the
//    cursor on a shifted position: removing an entry at or before it skips the entry that followed.
//  - Parcourir hands copies of each key and value to its callback. REQUIRES: the callback adds and removes
//    nothing; removals decided during the walk are queued with AjouterASupprimer and applied afterwards by
//    SupprimerEnAttente. A callback that removes entries anyway shortens the walk to the positions
//    still live; it never reads a freed entry.
//  - The value operations (CleDeValeur, PremiereValeur, ValeurSuivante) need a bidirectional association; a
//    one-way association answers False to them.
//  - Vider takes the content out before releasing it, so a released value whose destructor touches the
//    association finds it already empty.
//  - LibererValeur is the only virtual operation. A subclass that overrides it calls Vider in its own
//    destructor: the base destructor no longer reaches the override.
//  - No operation reports an error. Associations belong to the main thread and hold no lock.
//
// A traits class describes one side of an instance:
//   Type                      the stored type
//   Argument                  how a key is passed in (keys only; a type that Type converts to)
//   Comparer(a, b)            -1, 0 or 1; 0 exactly when the instance's equality holds
//   Liberer(Type&)            the release rule of an owned value (values only)
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/object/objet_interfacable.h"
#include "foundation/object/tobject.h"

namespace detail {

// The class the associations derive from; they add no interface to it.
using BaseAssociation = TObjetInterfacable;

template <class T>
constexpr std::int8_t ComparerNombres(T a, T b) noexcept {
    return a < b ? -1 : (b < a ? 1 : 0);
}

// Cardinal: numeric order; nothing to release.
struct AssocCardinal {
    using Type = std::uint32_t;
    using Argument = std::uint32_t;
    static std::int8_t Comparer(std::uint32_t a, std::uint32_t b) noexcept { return ComparerNombres(a, b); }
    static void Liberer(Type&) noexcept {}
};

// Text keys: bytes compared as unsigned, case-sensitive, a proper prefix first.
struct AssocChaine {
    using Type = std::string;
    using Argument = std::string_view;
    static std::int8_t Comparer(std::string_view a, std::string_view b) noexcept {
        const int c = a.compare(b);
        return c < 0 ? -1 : (c > 0 ? 1 : 0);
    }
    static void Liberer(Type&) noexcept {}
};

// References (objects, classes) by identity: the address compared as an unsigned number; not owned.
template <class P>
struct AssocIdentite {
    using Type = P;
    using Argument = P;
    static std::int8_t Comparer(P a, P b) noexcept {
        return ComparerNombres(reinterpret_cast<std::uintptr_t>(a), reinterpret_cast<std::uintptr_t>(b));
    }
    static void Liberer(Type&) noexcept {}
};

// Objects by identity; an owning association destroys them.
struct AssocObjet : AssocIdentite<TObject*> {
    static void Liberer(TObject*& Valeur) noexcept {
        TObject* objet = Valeur;
        Valeur = nullptr;
        TObject::Free(objet);
    }
};

}  // namespace detail

template <class CleTraits, class ValeurTraits>
class TTemplateAssoc : public detail::BaseAssociation {
  public:
    using K = typename CleTraits::Type;
    using V = typename ValeurTraits::Type;
    using ArgCle = typename CleTraits::Argument;

    struct TypeEntreeAssociation {
        K Cle{};
        V Valeur{};
    };

    // Rappel(Cle, Valeur, Parametre) of Parcourir; True stops the walk.
    using TypeRappel = std::function<bool(const K& Cle, const V& Valeur, void* Parametre)>;

    ~TTemplateAssoc() override { Vider(); }

    // Queries.
    V Lire(ArgCle Cle) const;
    bool Existe(ArgCle Cle) const;
    // The key of the first entry, in value order, holding Valeur. False (Cle untouched) when none holds it or
    // the association is one-way.
    bool CleDeValeur(const V& Valeur, K& Cle) const;
    std::int32_t NombreCles();
    // The entry at Position (0-based) of the key order; False when Position is not that of a live entry.
    // Lets a caller walk with a position of its own instead of the shared key cursor.
    bool AssociationEnPosition(std::int32_t Position, K& Cle, V& Valeur) const;

    // Changes.
    void Ecrire(ArgCle Cle, const V& Valeur);
    std::int32_t Supprimer(ArgCle Cle);
    void Vider();

    // Walks.
    bool Parcourir(const TypeRappel& Rappel, void* Parametre);
    bool PremiereCle(K& Cle);
    // Cle is the key that the previous call delivered.
    bool CleSuivante(K& Cle);
    bool PremiereAssociation(K& Cle, V& Valeur);
    bool AssociationSuivante(K& Cle, V& Valeur);
    bool PremiereValeur(V& Valeur);
    bool ValeurSuivante(V& Valeur);
    void ReinitialiserParcours() noexcept { ParcoursCles = -1; }

    // Deferred removal.
    void AjouterASupprimer(ArgCle Cle, const V& Valeur);
    void ViderASupprimer() noexcept;
    std::int32_t SupprimerEnAttente();

    static std::int8_t ComparerCles(ArgCle a, ArgCle b) noexcept { return CleTraits::Comparer(a, b); }
    static std::int8_t ComparerValeurs(const V& a, const V& b) noexcept {
        return ValeurTraits::Comparer(a, b);
    }

  protected:
    // The family constructor: empty, both cursors at -1.
    TTemplateAssoc(const V& ValeurVide_, bool CleUnique_, bool LibererValeurs_, bool Bidirectionnel_)
        : CleUnique(CleUnique_),
          LibererValeurs(LibererValeurs_),
          Bidirectionnel(Bidirectionnel_),
          ValeurVide(ValeurVide_) {}

    // Releases an owned value that leaves the association.
    virtual void LibererValeur(V& Valeur) { ValeurTraits::Liberer(Valeur); }

    template <class F>
    static bool Dichotomie(std::int32_t Nombre, bool ArreterSurEgal, F&& Comparer, std::int32_t& Position);
    bool ChercherCle(ArgCle Cle, std::int32_t& Position) const;
    bool ChercherValeur(const V& Valeur, std::int32_t& Position) const;
    bool ChercherCleValeur(ArgCle Cle, const V& Valeur, std::int32_t& Position) const;
    bool ChercherValeurCle(ArgCle Cle, const V& Valeur, std::int32_t& Position) const;

    void InsererEntree(ArgCle Cle, const V& Valeur, std::int32_t Position);
    void SupprimerEntree(std::int32_t Position);
    void RemplacerValeur(std::int32_t Position, const V& Valeur);

    void InsererCle(std::int32_t Position, std::int32_t Entree);
    void InsererValeur(std::int32_t Position, std::int32_t Entree);
    void RetirerCle(std::int32_t Position) noexcept;
    void RetirerValeur(std::int32_t Position) noexcept;

    bool EstVide(const V& Valeur) const noexcept { return ComparerValeurs(Valeur, ValeurVide) == 0; }
    const TypeEntreeAssociation& EntreeCle(std::int32_t Position) const {
        return Entrees[IndexCles[Position]];
    }
    const TypeEntreeAssociation& EntreeValeur(std::int32_t Position) const {
        return Entrees[IndexValeurs[Position]];
    }

    static constexpr std::int32_t Croissance = 20;

    std::vector<TypeEntreeAssociation> Entrees;
    std::vector<TypeEntreeAssociation> ASupprimer;
    std::vector<std::int32_t> EntreesLibres;
    std::vector<std::int32_t> IndexCles;
    std::vector<std::int32_t> IndexValeurs;
    std::int32_t NombreEntrees = 0;
    std::int32_t NombreAssociations = 0;
    std::int32_t ParcoursCles = -1;
    std::int32_t NombreASupprimer = 0;
    std::int32_t ParcoursValeurs = -1;
    bool CleUnique;
    bool LibererValeurs;
    bool Bidirectionnel;
    V ValeurVide;
};

// ---- Searches. Each keeps lo on the first position not sorting before the searched item.

// The binary search of the four below over the positions 0 .. Nombre - 1 of one index: Comparer(mid) compares
// the entry at position mid with the searched item. On an equal entry the search ends there when
// ArreterSurEgal, or goes on towards the first equal entry. Position: lo; the answer: an equal entry was met.
template <class CT, class VT>
template <class F>
bool TTemplateAssoc<CT, VT>::Dichotomie(std::int32_t Nombre, bool ArreterSurEgal, F&& Comparer,
                                        std::int32_t& Position) {
    std::int32_t lo = 0;
    std::int32_t hi = Nombre - 1;
    bool trouve = false;
    while (lo <= hi) {
        const std::int32_t mid = (lo + hi) / 2;
        const std::int8_t c = Comparer(mid);
        if (c < 0) {
            lo = mid + 1;
        } else {
            hi = mid - 1;
            if (c == 0) {
                trouve = true;
                if (ArreterSurEgal) lo = mid;
            }
        }
    }
    Position = lo;
    return trouve;
}

template <class CT, class VT>
bool TTemplateAssoc<CT, VT>::ChercherCle(ArgCle Cle, std::int32_t& Position) const {
    return Dichotomie(
        NombreAssociations, CleUnique, [&](std::int32_t i) { return ComparerCles(EntreeCle(i).Cle, Cle); },
        Position);
}

template <class CT, class VT>
bool TTemplateAssoc<CT, VT>::ChercherValeur(const V& Valeur, std::int32_t& Position) const {
    return Dichotomie(
        Bidirectionnel ? NombreAssociations : 0, false,
        [&](std::int32_t i) { return ComparerValeurs(EntreeValeur(i).Valeur, Valeur); }, Position);
}

template <class CT, class VT>
bool TTemplateAssoc<CT, VT>::ChercherCleValeur(ArgCle Cle, const V& Valeur, std::int32_t& Position) const {
    return Dichotomie(
        NombreAssociations, true,
        [&](std::int32_t i) {
            const TypeEntreeAssociation& e = EntreeCle(i);
            const std::int8_t c = ComparerCles(e.Cle, Cle);
            return c != 0 ? c : ComparerValeurs(e.Valeur, Valeur);
        },
        Position);
}

template <class CT, class VT>
bool TTemplateAssoc<CT, VT>::ChercherValeurCle(ArgCle Cle, const V& Valeur, std::int32_t& Position) const {
    return Dichotomie(
        Bidirectionnel ? NombreAssociations : 0, true,
        [&](std::int32_t i) {
            const TypeEntreeAssociation& e = EntreeValeur(i);
            const std::int8_t c = ComparerValeurs(e.Valeur, Valeur);
            return c != 0 ? c : ComparerCles(e.Cle, Cle);
        },
        Position);
}

// ---- Queries.

template <class CT, class VT>
typename TTemplateAssoc<CT, VT>::V TTemplateAssoc<CT, VT>::Lire(ArgCle Cle) const {
    std::int32_t position;
    if (ChercherCle(Cle, position)) return EntreeCle(position).Valeur;
    return ValeurVide;
}

template <class CT, class VT>
bool TTemplateAssoc<CT, VT>::Existe(ArgCle Cle) const {
    std::int32_t position;
    return ChercherCle(Cle, position);
}

template <class CT, class VT>
bool TTemplateAssoc<CT, VT>::CleDeValeur(const V& Valeur, K& Cle) const {
    std::int32_t position;
    if (!ChercherValeur(Valeur, position)) return false;
    Cle = EntreeValeur(position).Cle;
    return true;
}

template <class CT, class VT>
std::int32_t TTemplateAssoc<CT, VT>::NombreCles() {
    if (CleUnique) return NombreAssociations;
    std::int32_t n = 0;
    K cle{};
    for (bool encore = PremiereCle(cle); encore; encore = CleSuivante(cle))
        ++n;
    return n;
}

template <class CT, class VT>
bool TTemplateAssoc<CT, VT>::AssociationEnPosition(std::int32_t Position, K& Cle, V& Valeur) const {
    if (Position < 0 || Position >= NombreAssociations) return false;
    const TypeEntreeAssociation& e = EntreeCle(Position);
    Cle = e.Cle;
    Valeur = e.Valeur;
    return true;
}

// ---- Changes.

template <class CT, class VT>
void TTemplateAssoc<CT, VT>::Ecrire(ArgCle Cle, const V& Valeur) {
    std::int32_t position;
    const bool present = ChercherCle(Cle, position);
    if (EstVide(Valeur)) {
        if (present) SupprimerEntree(position);
    } else if (!present) {
        InsererEntree(Cle, Valeur, position);
    } else if (ComparerValeurs(EntreeCle(position).Valeur, Valeur) != 0) {
        RemplacerValeur(position, Valeur);
    }
}

template <class CT, class VT>
std::int32_t TTemplateAssoc<CT, VT>::Supprimer(ArgCle Cle) {
    std::int32_t position;
    std::int32_t n = 0;
    if (ChercherCle(Cle, position)) {
        while (position < NombreAssociations && ComparerCles(EntreeCle(position).Cle, Cle) == 0) {
            SupprimerEntree(position);
            ++n;
        }
    }
    return n;
}

template <class CT, class VT>
void TTemplateAssoc<CT, VT>::Vider() {
    std::vector<TypeEntreeAssociation> entrees;
    std::vector<std::int32_t> indexValeurs;
    entrees.swap(Entrees);
    indexValeurs.swap(IndexValeurs);
    const std::int32_t nombreEntrees = NombreEntrees;
    const std::int32_t nombreAssociations = NombreAssociations;

    std::vector<std::int32_t>().swap(IndexCles);
    std::vector<std::int32_t>().swap(EntreesLibres);
    NombreAssociations = 0;
    NombreEntrees = 0;
    ViderASupprimer();
    ParcoursCles = -1;
    ParcoursValeurs = -1;

    if (!LibererValeurs) return;
    if (Bidirectionnel) {
        // Each distinct value once, in ascending value order (equal values sit side by side in the index).
        bool enAttente = false;
        V precedente{};
        for (std::int32_t i = 0; i < nombreAssociations; ++i) {
            const V& valeur = entrees[indexValeurs[i]].Valeur;
            if (enAttente && ComparerValeurs(precedente, valeur) == 0) continue;
            if (enAttente) LibererValeur(precedente);
            precedente = valeur;
            enAttente = true;
        }
        if (enAttente) LibererValeur(precedente);
    } else {
        for (std::int32_t i = 0; i < nombreEntrees; ++i)
            if (!EstVide(entrees[i].Valeur)) LibererValeur(entrees[i].Valeur);
    }
}

template <class CT, class VT>
void TTemplateAssoc<CT, VT>::InsererEntree(ArgCle Cle, const V& Valeur, std::int32_t Position) {
    const std::int32_t libres = NombreEntrees - NombreAssociations;
    std::int32_t entree;
    if (libres == 0) {
        if (NombreEntrees == static_cast<std::int32_t>(Entrees.size()))
            Entrees.resize(Entrees.size() + Croissance);
        entree = NombreEntrees++;
    } else {
        entree = EntreesLibres[libres - 1];
    }
    Entrees[entree].Cle = Cle;
    Entrees[entree].Valeur = Valeur;

    std::int32_t positionValeur = 0;
    if (Bidirectionnel) ChercherValeurCle(Cle, Valeur, positionValeur);
    InsererCle(Position, entree);
    if (Bidirectionnel) InsererValeur(positionValeur, entree);
}

template <class CT, class VT>
void TTemplateAssoc<CT, VT>::SupprimerEntree(std::int32_t Position) {
    const std::int32_t entree = IndexCles[Position];
    std::int32_t positionValeur = 0;
    if (Bidirectionnel) ChercherValeurCle(Entrees[entree].Cle, Entrees[entree].Valeur, positionValeur);
    RetirerCle(Position);
    if (Bidirectionnel) RetirerValeur(positionValeur);

    V aLiberer = LibererValeurs ? Entrees[entree].Valeur : ValeurVide;
    Entrees[entree].Valeur = ValeurVide;

    const std::int32_t profondeur = NombreEntrees - NombreAssociations - 1;
    if (profondeur >= static_cast<std::int32_t>(EntreesLibres.size()))
        EntreesLibres.resize(static_cast<std::size_t>(profondeur) + 1 + (Croissance - 1));
    EntreesLibres[profondeur] = entree;

    if (EstVide(aLiberer)) return;
    std::int32_t ailleurs;
    if (!Bidirectionnel || !ChercherValeur(aLiberer, ailleurs)) LibererValeur(aLiberer);
}

template <class CT, class VT>
void TTemplateAssoc<CT, VT>::RemplacerValeur(std::int32_t Position, const V& Valeur) {
    const std::int32_t entree = IndexCles[Position];
    if (!CleUnique || Bidirectionnel) {
        const K& cle = Entrees[entree].Cle;
        std::int32_t positionValeur = 0;
        if (Bidirectionnel) ChercherValeurCle(cle, Entrees[entree].Valeur, positionValeur);
        RetirerCle(Position);
        if (Bidirectionnel) RetirerValeur(positionValeur);
        std::int32_t nouvelleCle;
        ChercherCleValeur(cle, Valeur, nouvelleCle);
        std::int32_t nouvelleValeur = 0;
        if (Bidirectionnel) ChercherValeurCle(cle, Valeur, nouvelleValeur);
        InsererCle(nouvelleCle, entree);
        if (Bidirectionnel) InsererValeur(nouvelleValeur, entree);
    }
    Entrees[entree].Valeur = Valeur;
}

// ---- Index changes. InsererValeur and RetirerValeur follow InsererCle and RetirerCle, which keep the count.

template <class CT, class VT>
void TTemplateAssoc<CT, VT>::InsererCle(std::int32_t Position, std::int32_t Entree) {
    if (NombreAssociations == static_cast<std::int32_t>(IndexCles.size()))
        IndexCles.resize(IndexCles.size() + Croissance);
    for (std::int32_t i = NombreAssociations; i > Position; --i)
        IndexCles[i] = IndexCles[i - 1];
    IndexCles[Position] = Entree;
    ++NombreAssociations;
}

template <class CT, class VT>
void TTemplateAssoc<CT, VT>::InsererValeur(std::int32_t Position, std::int32_t Entree) {
    if (NombreAssociations > static_cast<std::int32_t>(IndexValeurs.size()))
        IndexValeurs.resize(IndexValeurs.size() + Croissance);
    for (std::int32_t i = NombreAssociations - 1; i > Position; --i)
        IndexValeurs[i] = IndexValeurs[i - 1];
    IndexValeurs[Position] = Entree;
}

template <class CT, class VT>
void TTemplateAssoc<CT, VT>::RetirerCle(std::int32_t Position) noexcept {
    --NombreAssociations;
    for (std::int32_t i = Position; i < NombreAssociations; ++i)
        IndexCles[i] = IndexCles[i + 1];
}

template <class CT, class VT>
void TTemplateAssoc<CT, VT>::RetirerValeur(std::int32_t Position) noexcept {
    for (std::int32_t i = Position; i < NombreAssociations; ++i)
        IndexValeurs[i] = IndexValeurs[i + 1];
}

// ---- Walks.

template <class CT, class VT>
bool TTemplateAssoc<CT, VT>::Parcourir(const TypeRappel& Rappel, void* Parametre) {
    const std::int32_t n = NombreAssociations;
    for (std::int32_t i = 0; i < n && i < NombreAssociations; ++i) {
        const TypeEntreeAssociation e = EntreeCle(i);
        if (Rappel(e.Cle, e.Valeur, Parametre)) return true;
    }
    return false;
}

template <class CT, class VT>
bool TTemplateAssoc<CT, VT>::PremiereCle(K& Cle) {
    if (NombreAssociations <= 0) {
        ParcoursCles = -1;
        return false;
    }
    ParcoursCles = 0;
    Cle = EntreeCle(0).Cle;
    return true;
}

template <class CT, class VT>
bool TTemplateAssoc<CT, VT>::CleSuivante(K& Cle) {
    ++ParcoursCles;
    if (!CleUnique)
        while (ParcoursCles < NombreAssociations && ComparerCles(EntreeCle(ParcoursCles).Cle, Cle) == 0)
            ++ParcoursCles;
    if (ParcoursCles < NombreAssociations) {
        Cle = EntreeCle(ParcoursCles).Cle;
        return true;
    }
    ParcoursCles = -1;
    return false;
}

template <class CT, class VT>
bool TTemplateAssoc<CT, VT>::PremiereAssociation(K& Cle, V& Valeur) {
    if (NombreAssociations <= 0) {
        ParcoursCles = -1;
        return false;
    }
    ParcoursCles = 0;
    Cle = EntreeCle(0).Cle;
    Valeur = EntreeCle(0).Valeur;
    return true;
}

template <class CT, class VT>
bool TTemplateAssoc<CT, VT>::AssociationSuivante(K& Cle, V& Valeur) {
    ++ParcoursCles;
    if (ParcoursCles < NombreAssociations) {
        const TypeEntreeAssociation& e = EntreeCle(ParcoursCles);
        Cle = e.Cle;
        Valeur = e.Valeur;
        return true;
    }
    ParcoursCles = -1;
    return false;
}

template <class CT, class VT>
bool TTemplateAssoc<CT, VT>::PremiereValeur(V& Valeur) {
    if (!Bidirectionnel || NombreAssociations <= 0) {
        ParcoursValeurs = -1;
        return false;
    }
    ParcoursValeurs = 0;
    Valeur = EntreeValeur(0).Valeur;
    return true;
}

template <class CT, class VT>
bool TTemplateAssoc<CT, VT>::ValeurSuivante(V& Valeur) {
    if (!Bidirectionnel || ParcoursValeurs >= NombreAssociations) {
        ParcoursValeurs = -1;
        return false;
    }
    // Without a walk under way there is no value to step over: the walk starts at the first value.
    if (ParcoursValeurs < 0) {
        ParcoursValeurs = 0;
    } else {
        const V courante = EntreeValeur(ParcoursValeurs).Valeur;
        do {
            ++ParcoursValeurs;
        } while (ParcoursValeurs < NombreAssociations &&
                 ComparerValeurs(EntreeValeur(ParcoursValeurs).Valeur, courante) == 0);
    }
    if (ParcoursValeurs < NombreAssociations) {
        Valeur = EntreeValeur(ParcoursValeurs).Valeur;
        return true;
    }
    ParcoursValeurs = -1;
    return false;
}

// ---- Deferred removal.

template <class CT, class VT>
void TTemplateAssoc<CT, VT>::AjouterASupprimer(ArgCle Cle, const V& Valeur) {
    if (NombreASupprimer >= static_cast<std::int32_t>(ASupprimer.size()))
        ASupprimer.resize(static_cast<std::size_t>(NombreASupprimer) + Croissance);
    TypeEntreeAssociation& paire = ASupprimer[NombreASupprimer];
    paire.Cle = Cle;
    paire.Valeur = Valeur;
    ++NombreASupprimer;
}

template <class CT, class VT>
void TTemplateAssoc<CT, VT>::ViderASupprimer() noexcept {
    NombreASupprimer = 0;
    std::vector<TypeEntreeAssociation>().swap(ASupprimer);
}

template <class CT, class VT>
std::int32_t TTemplateAssoc<CT, VT>::SupprimerEnAttente() {
    const std::int32_t n = NombreASupprimer;
    std::int32_t total = 0;
    // A released value may touch the queue: each pair is copied out first and the bound re-read.
    for (std::int32_t i = 0; i < n && i < NombreASupprimer; ++i) {
        const TypeEntreeAssociation paire = ASupprimer[i];
        if (EstVide(paire.Valeur)) {
            total += Supprimer(paire.Cle);
        } else {
            std::int32_t position;
            if (ChercherCleValeur(paire.Cle, paire.Valeur, position)) {
                SupprimerEntree(position);
                ++total;
            }
        }
    }
    ViderASupprimer();
    return total;
}
