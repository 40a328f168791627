// The hour labels of the places of the day (operation family 04) and the duration texts built on them.
//
// The block: 2 x 145 entries of 9 bytes (2610 bytes), zero-filled, living for the process. Half 0 holds the
// start labels of places 0..144, half 1 their end labels. Entry: the label as a short string of at most 6
// characters (length byte + 6), then the first and the second mark flags (one byte each). A label is the
// two-digit hour, the hour suffix (SuffixeHeure, textes_traduits.h) and the two-digit minutes ("08h30").
//
// Setters (each: False and nothing pushed when the index is outside 0..144 or the value is already there;
// the label is cut to 6 characters; Local forces the local branch, chemin_modification.h):
//   DefinirLibelleHeure 0x80040000   request record 16 bytes: half (1), padding (3), index (Int32), label
//                                    (length + 6 characters), padding (1)
//   DefinirMarque1      0x80040001   request record 12 bytes: half (1), padding (3), index (Int32), value
//   DefinirMarque2      0x80040002   (1), padding (3)
// ExecuterRequeteLibellesHeures(code, parameter, size, data): the family 04 executor: the matching setter
// with the record's fields and Local set; True for the three codes (False for a record too short), False for
// any other code. InstallerExecuteursParametres (parameters/executeurs_parametres.h) puts it in the
// family's slot.
//
// CalculerLibellesHeures(first place, half, value, label, shift): without shift, every place from the first
// to the places per day inclusive gets labels from the label's time on, each place lasting 60 / places per
// hour minutes, flags set on full hours; with shift, the labels are moved by the difference between the
// label and the existing one at (half, first place) (invalid labels emptied); with shift and an empty label,
// existing label or value, only that entry's label is stored. Times wrap modulo 24 hours.
// InitialiserLibellesHeures: from place 0 at "8" + suffix, without shift. CopierMarquesFin: flags of start
// entry 0 and of the last end entry True, end entry i takes the flags of start entry i + 1.
// IndiceCreneauMidi: the first place whose start label begins with "12", else places per day div 2.
// LibelleDureeDemiPlaces(half places, separator): hours, separator (the suffix when empty) and two-digit
// minutes by the places per hour (1, 2, 4 or 6; any other gives ""); the hours grouped by three digits with
// a space; a space in front when the separator is the second character.
//
// Main thread only.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "timetable/base/code_traitement.h"

inline constexpr TypeCodeTraitement kCodeDefinirLibelleHeure = 0x80040000u;
inline constexpr TypeCodeTraitement kCodeDefinirMarque1 = 0x80040001u;
inline constexpr TypeCodeTraitement kCodeDefinirMarque2 = 0x80040002u;

inline constexpr std::int32_t kNombreLibellesHeures = 145;
inline constexpr std::int32_t kTailleEntreeLibelle = 9;

struct TEntreeLibelleHeure {
    std::array<std::uint8_t, kTailleEntreeLibelle> Octets{};

    std::string Libelle() const;
    void DefinirLibelle(const std::string& Texte);
    bool Marque1() const { return Octets[7] != 0; }
    bool Marque2() const { return Octets[8] != 0; }
    void DefinirMarques(bool Valeur) { Octets[7] = Octets[8] = Valeur ? 1 : 0; }
};

using TBlocLibellesHeures = std::array<std::array<TEntreeLibelleHeure, kNombreLibellesHeures>, 2>;

// The block; nullptr once LibererLibellesHeures has run (process exit).
TBlocLibellesHeures* LibellesHeures();
void LibererLibellesHeures();
// Entry (half, index), nullptr when out of range or the block is absent.
TEntreeLibelleHeure* EntreeLibelle(std::int32_t Moitie, std::int32_t Indice);
std::string LibelleHeure(std::int32_t Moitie, std::int32_t Indice);

bool DefinirLibelleHeure(std::int32_t Moitie, std::int32_t Indice, const std::string& Libelle, bool Local);
bool DefinirMarque1(std::int32_t Moitie, std::int32_t Indice, bool Valeur, bool Local);
bool DefinirMarque2(std::int32_t Moitie, std::int32_t Indice, bool Valeur, bool Local);

bool ExecuterRequeteLibellesHeures(std::uint32_t Code, std::uint32_t Parametre, std::uint32_t Taille,
                                   const std::uint8_t* Donnees);

void CalculerLibellesHeures(std::int32_t PremierePlace, std::int32_t Moitie, const std::string& Valeur,
                            const std::string& Libelle, bool Decaler);
void InitialiserLibellesHeures();
void CopierMarquesFin();
std::int32_t IndiceCreneauMidi();
std::string LibelleDureeDemiPlaces(std::int32_t DemiPlaces, const std::string& Separateur = {});
