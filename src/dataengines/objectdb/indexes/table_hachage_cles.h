// TTableHachageCles: the hash aid of a keyed TArticlesPlaces. For each key held by placed articles: how many
// hold it and, when one does, that article with the page and offset where it was last seen (a hint that the
// placed articles check before using it; Article is kAucun while it is unknown or several hold the key).
//
// Open addressing with linear probing over a power-of-two table of 16-byte entries kept at most seven
// eighths full (a denser table keeps more of itself in cache); a removal shifts the
// following entries back, so that no tombstone stays. The counts sit apart (only updates and slow searches
// read them). A place is kept when its page is below 2^21 and its offset below 2^11, else the entry keeps no
// place. Trouver answers the entry of a key, nullptr when no placed article holds it. Retirer of a key that
// is not there changes nothing. Growth may raise std::bad_alloc and then leaves the table as it was. One
// thread at a time.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

class TTableHachageCles {
  public:
    static constexpr uint32_t kAucun = 0xFFFFFFFFu;

    struct Entree {
        int64_t Cle = 0;
        uint32_t Article = kVide;  // kVide: a free slot
        uint32_t Lieu = kAucun;    // page << 11 | offset, kAucun: no place
    };

    std::size_t NombreCles() const noexcept { return Nombre_; }
    void Vider() noexcept;
    // Makes room for Nombre keys.
    void Reserver(std::size_t Nombre);
    // One more article holds Cle; a key held by one article remembers it and its place.
    void Ajouter(int64_t Cle, uint32_t Article, std::size_t Page, std::size_t Decalage);
    // One article less holds Cle.
    void Retirer(int64_t Cle) noexcept;
    Entree* Trouver(int64_t Cle) noexcept;
    // How many placed articles hold the key of E.
    uint32_t NombreArticles(const Entree* E) const noexcept {
        return Nombres_[static_cast<std::size_t>(E - Entrees_.data())];
    }
    // E's key is held by Article alone, at Page and Decalage.
    static void Retenir(Entree* E, uint32_t Article, std::size_t Page, std::size_t Decalage) noexcept {
        E->Article = Article;
        E->Lieu = Lieu(Page, Decalage);
    }
    static std::size_t Page(const Entree* E) noexcept { return E->Lieu >> 11; }
    static std::size_t Decalage(const Entree* E) noexcept { return E->Lieu & 0x7FFu; }

  private:
    static constexpr uint32_t kVide = 0xFFFFFFFEu;

    static uint32_t Lieu(std::size_t Page, std::size_t Decalage) noexcept {
        return Page < (1u << 21) && Decalage < (1u << 11) ? static_cast<uint32_t>(Page << 11 | Decalage)
                                                          : kAucun;
    }
    std::size_t Depart(int64_t Cle) const noexcept {
        return static_cast<std::size_t>((static_cast<uint64_t>(Cle) * 0x9E3779B97F4A7C15ull) >> Decalage_);
    }
    void Redimensionner(std::size_t Capacite);

    std::vector<Entree> Entrees_;
    std::vector<uint32_t> Nombres_;  // beside Entrees_: how many articles hold the key
    std::size_t Nombre_ = 0;
    unsigned Decalage_ = 64;  // 64 - log2(capacity)
};
