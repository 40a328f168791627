// The list grid's value types: cell positions and rectangles, its option sets, scroll and border styles,
// the creation marks, the draw state, and the error of an invalid grid operation.
//
// TListCoord is a cell (X the column, Y the row, both 0-based over all rows and columns). TRectListe is a
// client rectangle with exclusive right and bottom edges (Left + width); empty when Right <= Left or
// Bottom <= Top. Option sets are bit sets over their enumerations (OptionListe / OptionKrn give the bit).
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>

struct TListCoord {
    std::int32_t X = 0;
    std::int32_t Y = 0;
    friend bool operator==(const TListCoord&, const TListCoord&) = default;
};

struct TRectListe {
    int Left = 0;
    int Top = 0;
    int Right = 0;
    int Bottom = 0;
    bool Vide() const { return Right <= Left || Bottom <= Top; }
    bool Contient(int X, int Y) const { return X >= Left && X < Right && Y >= Top && Y < Bottom; }
    friend bool operator==(const TRectListe&, const TRectListe&) = default;
};

enum TListOption : unsigned {
    goFixedVertLine,
    goFixedHorzLine,
    goVertLine,
    goHorzLine,
    goRangeSelect,
    goRowSizing,
    goColSizing,
    goRowMoving,
    goColMoving,
    goEditing,
    goTabs,
    goThumbTracking
};
using TListOptions = unsigned;
constexpr TListOptions OptionListe(TListOption O) { return 1u << O; }
inline constexpr TListOptions kOptionsListeDefaut =
    OptionListe(goFixedVertLine) | OptionListe(goFixedHorzLine) | OptionListe(goVertLine) |
    OptionListe(goHorzLine) | OptionListe(goRangeSelect) | OptionListe(goThumbTracking);

enum TKrnOption : unsigned {
    AvecMultiSelec,
    AvecCreation,
    AvecSuppression,
    AvecModification,
    SansSelection,
    AvecToggle,
    AvecDeplacement
};
using TKrnOptions = unsigned;
constexpr TKrnOptions OptionKrn(TKrnOption O) { return 1u << O; }

enum class TScrollStyle { ssNone, ssHorizontal, ssVertical, ssBoth };
enum class TBorderStyle { bsNone, bsSingle };
enum class TCreateBitmap { cbNone, cbIndicators, cbPlus, cbCustom };

// TListKrnDrawState: a set of these bits.
enum TListKrnDrawStateBit : unsigned { gdSelected = 1, gdFixed = 2 };
using TListKrnDrawState = unsigned;

class EInvalidListOperation : public std::runtime_error {
  public:
    explicit EInvalidListOperation(const std::string& Message) : std::runtime_error(Message) {}
};

// The messages of EInvalidListOperation.
inline constexpr const char* kIndiceGrilleHorsLimites = "Indice de grille hors limites";
inline constexpr const char* kColonnesFixesTropNombreuses =
    "Le nombre de colonnes fixes doit être inférieur au nombre de colonnes";
inline constexpr const char* kLignesFixesTropNombreuses =
    "Le nombre de lignes fixes doit être inférieur au nombre de lignes";
inline constexpr const char* kTropDeLignesSupprimees = "Trop de lignes ou colonnes supprimées";
inline constexpr const char* kIndexGrilleHorsLimites = "Index de grille hors limites";
inline constexpr const char* kGrilleTropGrande = "Grille trop grande pour l'opération";
