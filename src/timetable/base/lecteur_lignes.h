// Typed reads of a replica table that leave the table's cursor alone: its current row, row buffer, current
// key and rank, position stack and XiStatut stay as they were. Built on the record store's reads without a
// position (xi.h: XiVoirArticle, TIterateurXi), over the unit's row type L, so that no caller reads a field
// by its byte offset.
//
// TLecteurLignes<L>(Table), also given by every unit as U::Lecteur() (declarations_table.h):
//   Ligne(Numero)              the row of record Numero, read-only; nullptr when there is none (or no table);
//   Toutes(Cle)                every row in the order of key Cle;
//   Egales(Cle, Image, NbChamps)
//                              the rows whose first NbChamps fields of key Cle equal Image's, in key order
//                              (Image: a row of L with those fields set; the others are not read);
//   Depuis(Cle, Image)         the rows from the lower bound of Image on the whole of key Cle (the cursor's
//                              search) to the end of the key, for a walk that stops where it sees fit;
//   Premiere(Cle, Image)       the first row whose fields of key Cle all equal Image's (the exact match of
//   the
//                              cursor's search), or none.
// A row read (TLigneLue: its record number and the row) stays valid until the table next changes. Walking
// Toutes or Egales while the table changes goes on from the rank reached, as the cursor does.
//
// Several threads may read at once while nothing changes the table and nobody moves its cursor.
#pragma once

#include <cstdint>
#include <iterator>

#include "dataengines/xi/xi.h"

template <class L>
struct TLigneLue {
    std::uint32_t Numero = 0;  // 0: no row
    const L* Ligne = nullptr;

    explicit operator bool() const { return Ligne != nullptr; }
    const L* operator->() const { return Ligne; }
    const L& operator*() const { return *Ligne; }
};

// A run of ranks [debut, fin) of one key, walked in order.
template <class L>
class TLignesLues {
  public:
    class iterator {
      public:
        using iterator_category = std::input_iterator_tag;
        using value_type = TLigneLue<L>;
        using difference_type = std::ptrdiff_t;
        using pointer = void;
        using reference = TLigneLue<L>;

        TLigneLue<L> operator*() const {
            return {curseur_.Numero(), static_cast<const L*>(curseur_.Article())};
        }
        iterator& operator++() {
            ++rang_;
            curseur_.Suivant();
            return *this;
        }
        // Every iterator past the run, or on no row (the table shortened meanwhile), is the end.
        bool operator==(const iterator& Autre) const {
            return Fini() ? Autre.Fini() : !Autre.Fini() && rang_ == Autre.rang_;
        }

      private:
        friend class TLignesLues;
        iterator(const TIterateurXi& Curseur, std::uint32_t Rang, std::uint32_t Fin)
            : curseur_(Curseur), rang_(Rang), fin_(Fin) {}
        bool Fini() const { return rang_ >= fin_ || !curseur_.Valide(); }

        TIterateurXi curseur_;
        std::uint32_t rang_;
        std::uint32_t fin_;
    };

    TLignesLues(const TIterateurXi& Debut, std::uint32_t RangDebut, std::uint32_t RangFin)
        : debut_(Debut), rangDebut_(RangDebut), rangFin_(RangDebut < RangFin ? RangFin : RangDebut) {}

    iterator begin() const { return iterator(debut_, rangDebut_, rangFin_); }
    iterator end() const { return iterator(debut_, rangFin_, rangFin_); }
    bool empty() const { return rangDebut_ == rangFin_; }
    std::uint32_t size() const { return rangFin_ - rangDebut_; }

  private:
    TIterateurXi debut_;
    std::uint32_t rangDebut_;
    std::uint32_t rangFin_;
};

template <class L>
class TLecteurLignes {
  public:
    explicit TLecteurLignes(TypeTableXi Table) : table_(Table) {}

    const L* Ligne(std::uint32_t Numero) const {
        return static_cast<const L*>(XiVoirArticle(table_, Numero));
    }

    TLignesLues<L> Toutes(std::int32_t Cle) const {
        TIterateurXi i(table_, Cle);
        i.Premier();
        return TLignesLues<L>(i, 1, XiNombreArticles(table_) + 1);
    }

    TLignesLues<L> Egales(std::int32_t Cle, const L& Image, std::int32_t NbChamps) const {
        TIterateurXi i(table_, Cle);
        const TIterateurXi::Intervalle r = i.IntervalleEgal(&Image, NbChamps);
        return TLignesLues<L>(i, r.Debut, r.Fin);
    }

    TLignesLues<L> Depuis(std::int32_t Cle, const L& Image) const {
        TIterateurXi i(table_, Cle);
        const std::uint32_t rang = i.ChercherParCle(&Image);
        return TLignesLues<L>(i, rang, rang == 0 ? 0 : XiNombreArticles(table_) + 1);
    }

    TLigneLue<L> Premiere(std::int32_t Cle, const L& Image) const {
        TIterateurXi i(table_, Cle);
        if (i.IntervalleEgal(&Image, XiNombreChampsCle(table_, Cle)).Nombre() == 0) return {};
        return {i.Numero(), static_cast<const L*>(i.Article())};
    }

  private:
    TypeTableXi table_;
};
