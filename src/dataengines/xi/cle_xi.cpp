#include "dataengines/xi/cle_xi.h"

#include <algorithm>
#include <cstddef>

namespace detail {

struct CleXi::Resultat {
    Place Lieu{0, 0};
    std::int32_t Dernier = 0;
    bool Connu = false;       // the record at Lieu was compared with the image...
    std::int32_t AuHaut = 0;  // ...and gave this
};

std::uint32_t CleXi::NumeroA(std::uint32_t p) const {
    const Place l = Localiser(p);
    return blocs_[l.Bloc].Numero(l.Indice);
}

void CleXi::RecompterDebuts() const {
    const std::size_t nombre = blocs_.size();
    debuts_.resize(nombre);
    for (std::size_t b = propres_; b < nombre; ++b)
        debuts_[b] = b == 0 ? 0 : debuts_[b - 1] + static_cast<std::uint32_t>(blocs_[b - 1].size());
    propres_ = nombre;
}

CleXi::Place CleXi::Localiser(std::uint32_t p) const {
    MettreAJourDebuts();
    const std::uint32_t i = p - 1;
    const auto contient = [&](std::size_t b) {
        return b < blocs_.size() && i >= debuts_[b] && i - debuts_[b] < blocs_[b].size();
    };
    // Reads by rank mostly go forward one step at a time: the last block and the next are tried first.
    std::size_t b = dernierBloc_;
    if (!contient(b)) {
        if (contient(b + 1))
            ++b;
        else
            b = static_cast<std::size_t>(std::upper_bound(debuts_.begin(), debuts_.end(), i) -
                                         debuts_.begin()) -
                1;
        dernierBloc_ = b;
    }
    return {b, i - debuts_[b]};
}

std::uint32_t CleXi::PositionDe(Place l) const {
    if (blocs_.empty()) return 1;
    MettreAJourDebuts();
    return debuts_[l.Bloc] + static_cast<std::uint32_t>(l.Indice) + 1;
}

// The counts before each block are read only when every one is up to date (debuts_ is written by the
// calls that are not const, never here); else the block sizes are summed on the way.
CleXi::Place CleXi::LieuDeRang(std::uint32_t p) const {
    std::uint32_t i = p - 1;
    if (propres_ >= blocs_.size() && debuts_.size() == blocs_.size()) {
        const auto b =
            static_cast<std::size_t>(std::upper_bound(debuts_.begin(), debuts_.end(), i) - debuts_.begin()) -
            1;
        return {b, i - debuts_[b]};
    }
    std::size_t b = 0;
    while (b < blocs_.size() && i >= blocs_[b].size()) {
        i -= static_cast<std::uint32_t>(blocs_[b].size());
        ++b;
    }
    return {b, i};
}

std::uint32_t CleXi::RangDeLieu(Place l) const {
    if (l.Bloc >= blocs_.size()) return total_ + 1;
    if (propres_ >= blocs_.size() && debuts_.size() == blocs_.size())
        return debuts_[l.Bloc] + static_cast<std::uint32_t>(l.Indice) + 1;
    std::uint32_t avant = 0;
    for (std::size_t b = 0; b < l.Bloc; ++b)
        avant += static_cast<std::uint32_t>(blocs_[b].size());
    return avant + static_cast<std::uint32_t>(l.Indice) + 1;
}

std::uint32_t CleXi::EntreLieux(Place a, Place b) const {
    if (a.Bloc == b.Bloc) return static_cast<std::uint32_t>(b.Indice - a.Indice);
    std::size_t n = blocs_[a.Bloc].size() - a.Indice + b.Indice;
    for (std::size_t i = a.Bloc + 1; i < b.Bloc; ++i)
        n += blocs_[i].size();
    return static_cast<std::uint32_t>(n);
}

// As NumerosEgaux: the comparison of the first NbChamps fields never decreases along the entries, so the
// bound lies in the last block whose head is still on the near side, or at the head of the next one.
CleXi::Place CleXi::Borne(const unsigned char* Image, std::size_t NbChamps, bool Apres,
                          const Place* Depuis) const {
    const std::size_t nombreBlocs = blocs_.size();
    if (nombreBlocs == 0 || NbChamps == 0 || NbChamps > Champs.size()) return {nombreBlocs, 0};
    const ComparaisonPremiers comparer(*this, Image, NbChamps);
    const auto enDeca = [&](const EntreeCleXi& x) {
        const std::int32_t c = comparer(x);
        return c < 0 || (Apres && c == 0);
    };
    // A run of equal entries is mostly short: from a place known to be on the near side, a few steps find
    // its end before a search is needed.
    if (Depuis != nullptr) {
        Place l = *Depuis;
        for (int pas = 0; pas < 16; ++pas) {
            if (l.Bloc >= nombreBlocs) return {nombreBlocs, 0};
            if (!enDeca(blocs_[l.Bloc][l.Indice])) return l;
            if (++l.Indice == blocs_[l.Bloc].size()) l = {l.Bloc + 1, 0};
        }
    }
    std::size_t b =
        static_cast<std::size_t>(std::partition_point(tetes_.begin(), tetes_.end(), enDeca) - tetes_.begin());
    if (b == 0) return {0, 0};
    --b;
    std::size_t i = 0;
    for (std::size_t haut = blocs_[b].size(); i < haut;) {
        const std::size_t mid = i + (haut - i) / 2;
        if (enDeca(blocs_[b][mid]))
            i = mid + 1;
        else
            haut = mid;
    }
    if (i == blocs_[b].size()) return {b + 1, 0};
    return {b, i};
}

// The search goes down the block heads by halves to the last block whose head is not after the image,
// then by halves within that block. An entry is "after" when its record compares above the image, or
// equal with a number not below n. Everything the loops need is copied into locals first: the
// comparators are called through pointers, which would otherwise make every step reload it.
CleXi::Resultat CleXi::ChercherPlace(const unsigned char* Image, std::uint32_t n, bool Exact,
                                     std::int32_t Dernier) const {
    Resultat r;
    r.Dernier = Dernier;
    const std::size_t nombreBlocs = blocs_.size();
    if (nombreBlocs == 0) return r;
    const ChampCleXi* const champs = Champs.data();
    const std::size_t nombreChamps = Champs.size();
    const std::size_t premierLu = enLigne_;
    const std::int32_t decalage = premierLu < nombreChamps ? champs[premierLu].Decalage : 0;
    const std::uint64_t valeurImage = Prefixe(Image);
    const auto comparer = [&](const EntreeCleXi& x) -> std::int32_t {
        if (x.Valeur != valeurImage) return x.Valeur < valeurImage ? -1 : 1;
        const unsigned char* article = Article(x);
        for (std::size_t i = premierLu; i < nombreChamps; ++i) {
            const std::int32_t c = champs[i].Comparer(article, Image);
            if (c != 0) return c;
        }
        return 0;
    };
    // One step on entry x: true when the search stops on it (Exact and x holds n).
    const auto pas = [&](const EntreeCleXi& x, auto& lo, auto& hi, auto mid) {
        if (Exact && x.Numero == n) {
            hi = mid;
            r.Dernier = 0;
            r.Connu = false;
            return true;
        }
        r.Dernier = comparer(x);
        if (r.Dernier == 1 || (r.Dernier == 0 && x.Numero >= n)) {
            hi = mid;
            r.Connu = true;
            r.AuHaut = r.Dernier;
        } else {
            lo = mid;
        }
        return false;
    };
    // While one step's record is compared, the records of both possible next steps are fetched (not
    // needed when the entries hold the first fields).
    const auto anticiper = [&](const auto& t, auto lo, auto mid, auto hi) {
        if (premierLu > 0) return;
        if (mid - lo > 1) __builtin_prefetch(Article(t[lo + (mid - lo) / 2]) + decalage);
        if (hi - mid > 1) __builtin_prefetch(Article(t[mid + (hi - mid) / 2]) + decalage);
    };

    const std::vector<EntreeCleXi>& tetes = tetes_;
    std::size_t lo = 0;
    std::size_t hi = nombreBlocs;
    while (lo + 1 < hi) {
        const std::size_t mid = lo + (hi - lo) / 2;
        anticiper(tetes, lo, mid, hi);
        if (pas(tetes[mid], lo, hi, mid)) {
            r.Lieu = {mid, 0};
            return r;
        }
    }
    // Block lo: its head is known not after the image unless it is the first block, never compared.
    const BlocCleXi& t = blocs_[lo];
    std::ptrdiff_t bas = lo == 0 ? -1 : 0;
    auto haut = static_cast<std::ptrdiff_t>(blocs_[lo].size());
    while (bas + 1 < haut) {
        const std::ptrdiff_t mid = bas + (haut - bas) / 2;
        anticiper(t, bas, mid, haut);
        if (pas(t[mid], bas, haut, mid)) break;
    }
    r.Lieu = {lo, static_cast<std::size_t>(haut)};
    return r;
}

std::int32_t CleXi::ComparerEntree(const EntreeCleXi& x, const unsigned char* Image) const {
    const std::uint64_t valeurImage = Prefixe(Image);
    if (x.Valeur != valeurImage) return x.Valeur < valeurImage ? -1 : 1;
    const unsigned char* article = Article(x);
    for (std::size_t i = enLigne_; i < Champs.size(); ++i) {
        const std::int32_t c = Champs[i].Comparer(article, Image);
        if (c != 0) return c;
    }
    return 0;
}

// An entry is "after" (Image, n) as in ChercherPlace: above, or equal with a number not below n. When
// the last entry is not after, no entry is (the entries are in that order), and the place is the end.
CleXi::Place CleXi::PlaceDe(const unsigned char* Image, std::uint32_t n) const {
    if (!blocs_.empty() && (dernierEnFin_ || ++sansTestFin_ >= 8)) {
        sansTestFin_ = 0;
        const EntreeCleXi x = blocs_.back().back();
        const std::int32_t c = ComparerEntree(x, Image);
        dernierEnFin_ = !(c == 1 || (c == 0 && x.Numero >= n));
        if (dernierEnFin_) return {blocs_.size() - 1, blocs_.back().size()};
    }
    return ChercherPlace(Image, n, false, -1).Lieu;
}

// The fields compared are a prefix of the key, so the comparison never decreases along the entries: the
// first equal entry is found as in ChercherPlace (heads, then one block), and the run is read from there.
std::uint32_t CleXi::NumerosEgaux(const unsigned char* Image, std::size_t NbChamps,
                                  std::vector<std::uint32_t>& Numeros) const {
    const std::size_t nombreBlocs = blocs_.size();
    if (nombreBlocs == 0 || NbChamps == 0 || NbChamps > Champs.size()) return 0;
    const ComparaisonPremiers comparer(*this, Image, NbChamps);
    const auto dessous = [&](const EntreeCleXi& x) { return comparer(x) < 0; };
    // The last block whose head is below the image (or the first block): the run starts in it or at the
    // head of the next one.
    std::size_t b = static_cast<std::size_t>(std::partition_point(tetes_.begin(), tetes_.end(), dessous) -
                                             tetes_.begin());
    if (b > 0) --b;
    std::size_t i = 0;
    for (std::size_t haut = blocs_[b].size(); i < haut;) {
        const std::size_t mid = i + (haut - i) / 2;
        if (dessous(blocs_[b][mid]))
            i = mid + 1;
        else
            haut = mid;
    }
    const auto egal = [&](const EntreeCleXi& x) { return comparer(x) == 0; };
    std::uint32_t compte = 0;
    for (; b < nombreBlocs; ++b, i = 0) {
        const BlocCleXi& bloc = blocs_[b];
        for (; i < bloc.size(); ++i) {
            if (!egal(bloc[i])) return compte;
            Numeros.push_back(bloc.Numero(i));
            ++compte;
        }
    }
    return compte;
}

std::uint32_t CleXi::Chercher(const unsigned char* Image, std::uint32_t n, bool Exact, std::uint32_t lo,
                              std::uint32_t hi, std::int32_t Dernier,
                              std::optional<std::int32_t>* ComparaisonTrouvee) {
    Resultat r;
    std::uint32_t position = 0;
    if (lo == 0 && hi == total_ + 1) {
        r = ChercherPlace(Image, n, Exact, Dernier);
        position = PositionDe(r.Lieu);
    } else {
        // A part of the key (the positions where a record number can stand in key 0): by positions.
        r.Dernier = Dernier;
        while (lo + 1 < hi) {
            const std::uint32_t mid = lo + (hi - lo) / 2;
            const Place l = Localiser(mid);
            const EntreeCleXi x = blocs_[l.Bloc][l.Indice];
            if (Exact && x.Numero == n) {
                hi = mid;
                r.Dernier = 0;
                r.Connu = false;
                break;
            }
            r.Dernier = Comparer(Article(x), Image);
            if (r.Dernier == 1 || (r.Dernier == 0 && x.Numero >= n)) {
                hi = mid;
                r.Connu = true;
                r.AuHaut = r.Dernier;
            } else {
                lo = mid;
            }
        }
        position = hi;
    }
    if (r.Dernier == 0) PositionRetenue = position;
    if (ComparaisonTrouvee != nullptr) {
        *ComparaisonTrouvee = std::nullopt;
        if (r.Connu) *ComparaisonTrouvee = r.AuHaut;
    }
    return position;
}

void CleXi::InsererPlace(Place l, EntreeCleXi x) {
    if (blocs_.empty()) {
        // Every block's room grows as entries come (bloc_cle_xi.h): most tables are small.
        blocs_.push_back(NouveauBloc());
        blocs_.back().Inserer(0, x, capacite_);
        tetes_.push_back(x);
        total_ = 1;
        Changement(0);
        return;
    }
    if (blocs_[l.Bloc].size() >= capacite_) {
        BlocCleXi nouveau = NouveauBloc();
        if (l.Bloc + 1 == blocs_.size() && l.Indice == blocs_[l.Bloc].size()) {
            // At the very end: a new block, so that a key filled in its own order keeps full blocks.
            nouveau.Inserer(0, x, capacite_);
            blocs_.push_back(std::move(nouveau));
            tetes_.push_back(x);
            ++total_;
            Changement(l.Bloc + 1);
            return;
        }
        // Both halves in room of their own size; the full block is replaced once nothing can fail.
        const BlocCleXi& plein = blocs_[l.Bloc];
        const std::size_t moitie = plein.size() / 2;
        BlocCleXi gauche = NouveauBloc();
        gauche.AjouterDe(plein, 0, moitie);
        nouveau.AjouterDe(plein, moitie, plein.size());
        const auto apres = static_cast<std::ptrdiff_t>(l.Bloc + 1);
        tetes_.insert(tetes_.begin() + apres, nouveau.front());
        try {
            blocs_.insert(blocs_.begin() + apres, std::move(nouveau));
        } catch (...) {
            tetes_.erase(tetes_.begin() + apres);
            throw;
        }
        blocs_[l.Bloc] = std::move(gauche);
        Changement(l.Bloc + 1);
        if (l.Indice > moitie) {
            ++l.Bloc;
            l.Indice -= moitie;
        }
    }
    blocs_[l.Bloc].Inserer(l.Indice, x, capacite_);
    if (l.Indice == 0) tetes_[l.Bloc] = x;
    ++total_;
    Changement(l.Bloc + 1);
}

void CleXi::Disposer() {
    enLigne_ = 0;
    std::uint32_t largeur = 0;
    for (const ChampCleXi& c : Champs) {
        const std::uint32_t l = c.Largeur();
        if (l == 0 || largeur + l > 8) break;
        largeur += l;
        ++enLigne_;
    }
    pas_ = PasPour(largeur);
}

void CleXi::InsererA(std::uint32_t p, std::uint32_t n, const unsigned char* Adresse) {
    if (total_ == 0) Disposer();
    InsererPosition(p, Entree(Adresse, n));
}

void CleXi::InsererPosition(std::uint32_t p, EntreeCleXi x) {
    if (blocs_.empty())
        InsererPlace({0, 0}, x);
    else if (p == total_ + 1)
        InsererPlace({blocs_.size() - 1, blocs_.back().size()}, x);
    else
        InsererPlace(Localiser(p), x);
}

void CleXi::Inserer(const unsigned char* Adresse, std::uint32_t n) {
    // With no record of equal key fields, the first record not below the image is also the first after
    // (image, n): the uniqueness test just made found the place.
    if (total_ == 0) Disposer();
    const Place l = libreRetenu_ == n && n != 0 ? placeLibre_ : PlaceDe(Adresse, n);
    InsererPlace(l, Entree(Adresse, n));
}

bool CleXi::Violee(const unsigned char* Image, std::uint32_t n) const {
    libreRetenu_ = 0;
    const Place l = PlaceDe(Image, 0);
    std::optional<EntreeCleXi> x;
    if (blocs_.empty())
        x = std::nullopt;
    else if (l.Indice < blocs_[l.Bloc].size())
        x = blocs_[l.Bloc][l.Indice];
    else if (l.Bloc + 1 < blocs_.size())
        x = tetes_[l.Bloc + 1];
    // The packed fields settle most tests without reading the record.
    const bool egal = x && ComparerEntree(*x, Image) == 0;
    if (!egal) {
        libreRetenu_ = n;
        placeLibre_ = l;
    }
    return egal && x->Numero != n;
}

void CleXi::Joindre(std::size_t b) {
    const auto joindre = [&](std::size_t gauche) {
        BlocCleXi& g = blocs_[gauche];
        const BlocCleXi& d = blocs_[gauche + 1];
        if (g.size() + d.size() > capacite_ / 2) return false;
        g.AjouterDe(d, 0, d.size());
        blocs_.erase(blocs_.begin() + static_cast<std::ptrdiff_t>(gauche + 1));
        tetes_.erase(tetes_.begin() + static_cast<std::ptrdiff_t>(gauche + 1));
        Changement(gauche + 1);
        return true;
    };
    if (b + 1 < blocs_.size() && joindre(b)) return;
    if (b > 0) joindre(b - 1);
}

void CleXi::RetirerPlace(Place l) {
    BlocCleXi& bloc = blocs_[l.Bloc];
    bloc.Retirer(l.Indice);
    --total_;
    Changement(l.Bloc + 1);
    if (bloc.empty()) {
        blocs_.erase(blocs_.begin() + static_cast<std::ptrdiff_t>(l.Bloc));
        tetes_.erase(tetes_.begin() + static_cast<std::ptrdiff_t>(l.Bloc));
        Changement(l.Bloc);
        return;
    }
    if (l.Indice == 0) tetes_[l.Bloc] = bloc.front();
    Joindre(l.Bloc);
}

void CleXi::Retirer(std::uint32_t p) {
    RetirerPlace(Localiser(p));
}

void CleXi::Deplacer(std::uint32_t o, std::uint32_t p, const unsigned char* Image) {
    const Place l = Localiser(o);
    const EntreeCleXi nouvelle{Prefixe(Image), blocs_[l.Bloc].Numero(l.Indice)};
    if (p == o || p == o + 1) {
        // Already in place: only its first field changes.
        libreRetenu_ = 0;
        blocs_[l.Bloc].Ecrire(l.Indice, nouvelle);
        if (l.Indice == 0) tetes_[l.Bloc] = nouvelle;
        return;
    }
    RetirerPlace(l);
    InsererPosition(p > o ? p - 1 : p, nouvelle);
}

std::uint32_t CleXi::Trouver(std::uint32_t n) const {
    std::uint32_t avant = 0;
    for (const BlocCleXi& bloc : blocs_) {
        for (std::size_t i = 0; i < bloc.size(); ++i)
            if (bloc.Numero(i) == n) return avant + static_cast<std::uint32_t>(i) + 1;
        avant += static_cast<std::uint32_t>(bloc.size());
    }
    return 0;
}

void CleXi::Vider() {
    blocs_.clear();
    tetes_.clear();
    debuts_.clear();
    total_ = 0;
    libreRetenu_ = 0;
    propres_ = 0;
    dernierBloc_ = 0;
    dernierEnFin_ = true;
    sansTestFin_ = 0;
}

void CleXi::FixerCapaciteBloc(std::uint32_t Capacite) {
    if (total_ == 0) capacite_ = std::max<std::uint32_t>(2, Capacite);
}

}  // namespace detail
