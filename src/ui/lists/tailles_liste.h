// The column widths (row heights) of a list grid: absent until one size is set on its own, then one entry
// per column (row). Without the array, or at an index at or beyond its count, a size reads the default.
//
// Definir(Indice, Taille, Nombre, Defaut) creates the array of Nombre entries of Defaut on first use.
// Modifier(Indice, Montant, Defaut) inserts Montant entries of Defaut at Indice (removes -Montant entries
// there when negative); it raises EInvalidListOperation "Index de grille hors limites" for an index outside
// 0..count, "Trop de lignes ou colonnes supprimées" when the count would fall below zero, and "Grille trop
// grande pour l'opération" when the array (its count entry included) would exceed 134,217,725 entries, in
// each case before anything changes. An array that reaches 0 entries is dropped. Nothing here walks more
// than the entries it changes, except Somme, which adds up a range.
#pragma once

#include <cstdint>
#include <vector>

inline constexpr std::int64_t kEntreesMaxTableauTailles = 134'217'725;

class TTableauTailles {
  public:
    bool Existe() const noexcept { return Existe_; }
    std::int32_t Nombre() const noexcept { return static_cast<std::int32_t>(Tailles_.size()); }
    std::int32_t Lire(std::int32_t Indice, std::int32_t Defaut) const noexcept {
        return Existe_ && Indice >= 0 && Indice < Nombre() ? Tailles_[static_cast<std::size_t>(Indice)] : Defaut;
    }
    void Definir(std::int32_t Indice, std::int32_t Taille, std::int32_t Nombre, std::int32_t Defaut);
    void Modifier(std::int32_t Indice, std::int64_t Montant, std::int32_t Defaut);
    // Resizes an existing array to Nombre entries from its end; nothing without the array.
    void Redimensionner(std::int32_t Nombre, std::int32_t Defaut);
    // Moves the entry at De to A, the entries between shifting by one.
    void Deplacer(std::int32_t De, std::int32_t A);
    void Supprimer() noexcept;

  private:
    bool Existe_ = false;
    std::vector<std::int32_t> Tailles_;
};
