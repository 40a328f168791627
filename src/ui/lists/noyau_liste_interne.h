// The list grid core's private parts shared by its units (layout, input, painting): one axis of the
// layout, and the creation marks. Included by the core's sources only.
#pragma once

#include <QImage>

#include <algorithm>
#include <cstdint>

#include "ui/lists/noyau_liste.h"

// One axis of the layout: the sizes, counts and the extent the scrolled cells are laid out in.
struct TKrnListeNoyau::TAxe {
    const TTableauTailles* Tailles = nullptr;
    std::int32_t Defaut = 0;
    std::int32_t Nombre = 0;
    std::int32_t Fixes = 0;
    std::int32_t FinFixes = 0;  // right-fixed cells (columns only)
    std::int32_t Premier = 0;   // LeftCol or TopRow
    int Ligne = 0;
    int Etendue = 0;  // end of the scrolled area (right boundary, client height)
    int Decalage = 0;

    int Taille(std::int32_t I) const { return Tailles->Lire(I, Defaut); }
    int Pas(std::int32_t I) const { return Taille(I) + Ligne; }
    bool TaillesDefaut() const { return !Tailles->Existe(); }
    std::int32_t DernierDefile() const { return Nombre - FinFixes - 1; }
    int LimiteFixe() const {
        if (TaillesDefaut()) return Fixes * (Defaut + Ligne);
        int x = 0;
        for (std::int32_t i = 0; i < Fixes; ++i) x += Pas(i);
        return x;
    }
    // The last scrolled cell that fits completely from Premier (Premier itself when none does).
    std::int32_t DernierVisible() const {
        if (Premier > DernierDefile()) return Premier - 1;
        std::int32_t dernier = Premier;
        if (TaillesDefaut() && Defaut + Ligne > 0) {
            const std::int64_t place = std::int64_t{Etendue} + Ligne - (LimiteFixe() - Decalage);
            const std::int64_t n = place / (Defaut + Ligne);
            if (n > 0) dernier = static_cast<std::int32_t>(std::min<std::int64_t>(Premier + n - 1, DernierDefile()));
            return dernier;
        }
        std::int64_t x = LimiteFixe() - Decalage;
        for (std::int32_t i = Premier; i <= DernierDefile() && x < Etendue; ++i) {
            x += Pas(i);
            if (x > std::int64_t{Etendue} + Ligne) break;
            dernier = i;
        }
        return dernier;
    }
    // The smallest first cell that still shows cell Fin completely (Fin when nothing more fits).
    std::int32_t PremierMontrant(std::int32_t Fin) const {
        if (Fin < Fixes) return Fixes;
        const int fixe = LimiteFixe();
        if (TaillesDefaut() && Defaut + Ligne > 0) {
            const std::int64_t n = (std::int64_t{Etendue} + Ligne - fixe) / (Defaut + Ligne);
            if (n <= 0) return Fin;
            return static_cast<std::int32_t>(std::max<std::int64_t>(Fixes, Fin - n + 1));
        }
        std::int32_t resultat = Fin;
        std::int64_t x = std::int64_t{Etendue} + Ligne;
        for (std::int32_t i = Fin; i >= Fixes; --i) {
            x -= Pas(i);
            if (x < fixe) break;
            resultat = i;
        }
        return resultat;
    }
    // Left (top) edge of scrolled cell I laid out from Premier; false when it is not (before Premier, or at
    // or past the extent).
    bool PositionDefilee(std::int32_t I, std::int64_t& X) const {
        if (I < Premier || I > DernierDefile()) return false;
        const std::int64_t debut = LimiteFixe() - Decalage;
        if (TaillesDefaut()) {
            X = debut + std::int64_t{I - Premier} * (Defaut + Ligne);
            return X < Etendue;
        }
        X = debut;
        for (std::int32_t i = Premier; i < I; ++i) {
            X += Pas(i);
            if (X >= Etendue) return false;
        }
        return X < Etendue;
    }
    // The cell whose far edge first passes Z among the scrolled cells, or -1.
    std::int32_t CelluleDefilee(int Z) const {
        std::int64_t x = LimiteFixe() - Decalage;
        if (TaillesDefaut() && Defaut + Ligne > 0) {
            if (Z < x) return -1;
            const std::int64_t i = Premier + (Z - x) / (Defaut + Ligne);
            return i <= DernierDefile() ? static_cast<std::int32_t>(i) : -1;
        }
        for (std::int32_t i = Premier; i <= DernierDefile(); ++i) {
            x += Pas(i);
            if (x > Z) return i;
            if (x >= Etendue) break;
        }
        return -1;
    }
};

struct TKrnListeNoyau::TMarquesCreation {
    bool Chargees = false;
    QImage Gauche, Droite, Plus, Personnalisee;
};

