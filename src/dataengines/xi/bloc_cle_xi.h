// One block of a key's entries (cle_xi.h): a run of entries of one stride in one allocation.
//
// An entry is a record number (4 bytes) followed by the key's packed value in Pas - 4 bytes: Pas 4 for a
// key that packs no field (its value is always 0 and takes no room), 8 for a packed value of at most 32
// bits, 12 for one of at most 64 bits (CleXi::PasPour). Numbers and values are kept in host order, copied
// in and out byte-wise (entries of 12 bytes sit at 4-byte boundaries). A key holds one entry per record, the
// larger part of a loaded table's memory: a stride that fits the value is what keeps it small.
//
// The room grows by a quarter (at least 4 entries) as entries are inserted, up to the most the key lets a
// block hold, and is fitted to the entries when a block is split: a block keeps little unused room, as most
// keys are not loaded in their own order and their blocks fill by insertions in the middle. Exhausted
// memory raises std::bad_alloc and changes nothing.
//
// Part of the table's private state (see xi.h); not used by callers of the store.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <utility>

namespace detail {

// One entry of a key: a record number and the key's leading in-line fields packed into 64 bits (see
// CleXi::Prefixe), so that unsigned order on the packed values is the order of those fields.
struct EntreeCleXi {
    std::uint64_t Valeur = 0;
    std::uint32_t Numero = 0;
};

class BlocCleXi {
  public:
    // REQUIRES: Pas is 4, 8 or 12.
    explicit BlocCleXi(std::uint32_t Pas) : pas_(static_cast<std::uint8_t>(Pas)) {}
    BlocCleXi(const BlocCleXi& Autre) : pas_(Autre.pas_) { AjouterDe(Autre, 0, Autre.taille_); }
    BlocCleXi& operator=(const BlocCleXi& Autre) {
        if (this != &Autre) {
            BlocCleXi copie(Autre);
            *this = std::move(copie);
        }
        return *this;
    }
    // A block moved from is left empty, with no room.
    BlocCleXi(BlocCleXi&& Autre) noexcept
        : octets_(std::move(Autre.octets_)),
          taille_(std::exchange(Autre.taille_, 0)),
          capacite_(std::exchange(Autre.capacite_, 0)),
          pas_(Autre.pas_) {}
    BlocCleXi& operator=(BlocCleXi&& Autre) noexcept {
        octets_ = std::move(Autre.octets_);
        taille_ = std::exchange(Autre.taille_, 0);
        capacite_ = std::exchange(Autre.capacite_, 0);
        pas_ = Autre.pas_;
        return *this;
    }

    std::size_t size() const { return taille_; }
    bool empty() const { return taille_ == 0; }

    std::uint32_t Numero(std::size_t i) const {
        std::uint32_t n;
        std::memcpy(&n, Adresse(i), 4);
        return n;
    }
    std::uint64_t Valeur(std::size_t i) const {
        const unsigned char* p = Adresse(i) + 4;
        if (pas_ == 12) {
            std::uint64_t v;
            std::memcpy(&v, p, 8);
            return v;
        }
        if (pas_ == 8) {
            std::uint32_t v;
            std::memcpy(&v, p, 4);
            return v;
        }
        return 0;
    }
    EntreeCleXi operator[](std::size_t i) const { return EntreeCleXi{Valeur(i), Numero(i)}; }
    EntreeCleXi front() const { return (*this)[0]; }
    EntreeCleXi back() const { return (*this)[taille_ - 1]; }

    // Entry i becomes x. REQUIRES: i < size(); x.Valeur fits the stride.
    void Ecrire(std::size_t i, const EntreeCleXi& x) {
        unsigned char* p = Adresse(i);
        std::memcpy(p, &x.Numero, 4);
        if (pas_ == 12) {
            std::memcpy(p + 4, &x.Valeur, 8);
        } else if (pas_ == 8) {
            const auto v = static_cast<std::uint32_t>(x.Valeur);
            std::memcpy(p + 4, &v, 4);
        }
    }
    // Puts x at index i (i <= size()), the entries from i on moved up by one; the room grows to Plafond
    // entries at most (REQUIRES: size() < Plafond).
    void Inserer(std::size_t i, const EntreeCleXi& x, std::uint32_t Plafond) {
        if (taille_ == capacite_)
            Reserver(std::max(taille_ + 1,
                              std::min(Plafond, capacite_ + std::max<std::uint32_t>(4, capacite_ / 4))));
        unsigned char* p = Adresse(i);
        std::memmove(p + pas_, p, (taille_ - i) * pas_);
        ++taille_;
        Ecrire(i, x);
    }
    // Removes entry i (i < size()).
    void Retirer(std::size_t i) {
        unsigned char* p = Adresse(i);
        std::memmove(p, p + pas_, (taille_ - i - 1) * pas_);
        --taille_;
    }
    // Appends entries [Debut, Fin) of Autre (of the same stride).
    void AjouterDe(const BlocCleXi& Autre, std::size_t Debut, std::size_t Fin) {
        const auto n = static_cast<std::uint32_t>(Fin - Debut);
        if (n == 0) return;
        if (taille_ + n > capacite_) Reserver(taille_ + n);
        std::memcpy(Adresse(taille_), Autre.Adresse(Debut), std::size_t{n} * pas_);
        taille_ += n;
    }
    // Room for at least n entries.
    void Reserver(std::uint32_t n) {
        if (n <= capacite_) return;
        auto octets = std::make_unique_for_overwrite<unsigned char[]>(std::size_t{n} * pas_);
        if (taille_ > 0) std::memcpy(octets.get(), octets_.get(), std::size_t{taille_} * pas_);
        octets_ = std::move(octets);
        capacite_ = n;
    }

  private:
    unsigned char* Adresse(std::size_t i) const { return octets_.get() + i * pas_; }

    std::unique_ptr<unsigned char[]> octets_;
    std::uint32_t taille_ = 0;
    std::uint32_t capacite_ = 0;
    std::uint8_t pas_;
};

}  // namespace detail
