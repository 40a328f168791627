// TParametresBase: the parameters of a timetable base that are not table rows, one instance for the process
// (ParametresBase()), filled from the preferences block (preferences.h) and changed through operation
// family 01.
//
// Fields and defaults: Modifie False; Local True (every setter applies locally while set; the preferences
// reader and the request executor set it around their work); PremiereDate the Monday of the current week;
// SemainesPassees empty; Option0700, Option0b00, Option0d00, OptionCFA (0x80010e00), AjoutSemainesRessources
// (0x80010401) 0; Sauvegarde, Archivage and Export (records below); the linked working days JoursOuvres and
// the unlinked JoursOuvresConversion (the working days of a stored grid being converted); NomFichierHTML
// empty.
//
// Records, also the request data of their setters (little-endian, zero padding):
//   TSauvegarde 272 bytes: active (byte at 0; 1), interval in hours (Int32 at 4; 4), folder (short string of
//     255 at 8), next backup (date-time at 264: now + interval).
//   TArchivage 288 bytes: active (0; 1), time of day (8; 08:00), interval in days (Int32 at 16; 15), folder
//     (short string at 20), next archive (280: today at the time of day, one day later when not after now).
//   TExport 280 bytes: text (short string of 255 at 0; empty), flag (256; 0), byte (257; 0), time of day
//     (264; 18:00), count (Int32 at 272; 12), last flag (276; 1).
// The default folders: the folder of network base 0's file, then the translation of
// "EcrArchivageEtSauvegardeRepSauvegarde" / "EcrArchivageEtSauvegardeRepArchive" and the file's name
// without extension.
//
// Setters (each False with nothing pushed when the value is unchanged: date-times within one millisecond,
// records field by field; the local branch stores the value and sets Modifie; Local forces it):
//   DefinirPremiereDate 0x80010000 (8 bytes; local branch: passed weeks emptied, in local mode the public
//   holidays limited to the new year (LimiterJoursFeries)),
//   DefinirSemainesPassees 0x80010001 (7), DefinirAjoutSemainesRessources 0x80010401 (1),
//   DefinirOption0700 0x80010700 (1, wait window), DefinirOption0b00 0x80010b00 (1, wait window),
//   DefinirExport 0x80010c00 (280), DefinirOption0d00 0x80010d00 (1), DefinirOptionCFA 0x80010e00 (1; local
//   branch: the families' and sub-families' resets when a base file is loaded and network base 0 lacks state 0),
//   DefinirSauvegarde 0x80010f00 (272), DefinirArchivage 0x80010f01 (288).
// ExecuterRequete(code, data, size): Local set around the setter of one of those ten codes (the value
// counts as pushed by the server); False for any other code or for data shorter than the record.
// SetModifie(False) also clears the working days' flag; SetLocal sets both Local flags.
// MettreAJourSemainesPassees: n = the week of today counted from the first date; when n > 0 adds weeks 0 to
// min(n, 53) - 1 through DefinirSemainesPassees. The working-day routines forward to JoursOuvres;
// DefinirJoursOuvres also sets the grid's working days and last working-day index.
//
// Main thread only.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "foundation/system/domaine_hebdomadaire.h"
#include "timetable/base/code_traitement.h"
#include "timetable/calendar/jours_ouvres.h"
#include "timetable/calendar/methodes_calendrier.h"

struct TSauvegarde {
    static constexpr std::int32_t Taille = 272;
    std::uint8_t Actif = 1;
    std::int32_t Intervalle = 4;
    std::string Dossier;
    TDateHeure Prochaine = 0;

    std::vector<std::uint8_t> Encoder() const;
    static TSauvegarde Decoder(const std::uint8_t* p);
    bool Egale(const TSauvegarde& Autre) const;
};

struct TArchivage {
    static constexpr std::int32_t Taille = 288;
    std::uint8_t Actif = 1;
    TDateHeure Heure = 8.0 / 24.0;
    std::int32_t Intervalle = 15;
    std::string Dossier;
    TDateHeure Prochaine = 0;

    std::vector<std::uint8_t> Encoder() const;
    static TArchivage Decoder(const std::uint8_t* p);
    bool Egale(const TArchivage& Autre) const;
};

struct TExport {
    static constexpr std::int32_t Taille = 280;
    std::string Texte;
    std::uint8_t Drapeau = 0;
    std::uint8_t Octet = 0;
    TDateHeure Heure = 18.0 / 24.0;
    std::int32_t Nombre = 12;
    std::uint8_t Dernier = 1;

    std::vector<std::uint8_t> Encoder() const;
    static TExport Decoder(const std::uint8_t* p);
    bool Egale(const TExport& Autre) const;
};

// Date-times equal within one millisecond.
bool DatesEgales(TDateHeure A, TDateHeure B);

// Now for the parameters, as a local date-time to the second: the system's clock (MaintenantDateHeure,
// clientserver/codec/horloge.h, which tests replace) with its milliseconds dropped.
TDateHeure MaintenantParametres();

inline constexpr TypeCodeTraitement kCodePremiereDate = 0x80010000u;
inline constexpr TypeCodeTraitement kCodeSemainesPassees = 0x80010001u;
inline constexpr TypeCodeTraitement kCodeAjoutSemainesRessources = 0x80010401u;
inline constexpr TypeCodeTraitement kCodeOption0700 = 0x80010700u;
inline constexpr TypeCodeTraitement kCodeOption0b00 = 0x80010b00u;
inline constexpr TypeCodeTraitement kCodeExport = 0x80010c00u;
inline constexpr TypeCodeTraitement kCodeOption0d00 = 0x80010d00u;
inline constexpr TypeCodeTraitement kCodeOptionCFA = 0x80010e00u;
inline constexpr TypeCodeTraitement kCodeSauvegarde = 0x80010f00u;
inline constexpr TypeCodeTraitement kCodeArchivage = 0x80010f01u;

class TParametresBase {
  public:
    TParametresBase();

    bool DefinirPremiereDate(TDateHeure Date, bool Local);
    bool DefinirSemainesPassees(const TypeDomaineHebdomadaire& Semaines, bool Local);
    bool DefinirAjoutSemainesRessources(std::uint8_t Valeur, bool Local);
    bool DefinirOption0700(std::uint8_t Valeur, bool Local);
    bool DefinirOption0b00(std::uint8_t Valeur, bool Local);
    bool DefinirExport(const TExport& Valeur, bool Local);
    bool DefinirOption0d00(std::uint8_t Valeur, bool Local);
    bool DefinirOptionCFA(std::uint8_t Valeur, bool Local);
    bool DefinirSauvegarde(const TSauvegarde& Valeur, bool Local);
    bool DefinirArchivage(const TArchivage& Valeur, bool Local);

    bool ExecuterRequete(TypeCodeTraitement Code, const std::uint8_t* Donnees, std::uint32_t Taille);

    void SetModifie(bool Valeur);
    void SetLocal(bool Valeur);

    TDateHeure DerniereDate() const { return PremiereDate + 364; }
    void MettreAJourSemainesPassees();

    std::uint8_t GetJoursOuvres() const { return JoursOuvres->Jours(); }
    bool DefinirJoursOuvres(std::uint8_t Ensemble);
    std::int32_t NombreJoursOuvres() const { return JoursOuvres->NombreJours(); }
    std::int32_t JourDePlace(std::int32_t Place) const { return JoursOuvres->JourDePlace(Place); }
    std::int32_t PremierJourOuvre() const { return JoursOuvres->PremierJour(); }
    std::int32_t DernierJourOuvre() const { return JoursOuvres->DernierJour(); }
    std::int32_t RangJourOuvre(std::int32_t Jour) const { return JoursOuvres->RangJour(Jour, 1); }

    // The default records (folders from network base 0's file, times from MaintenantParametres).
    static TSauvegarde SauvegardeParDefaut();
    static TArchivage ArchivageParDefaut();

    bool Modifie = false;
    bool Local = true;
    TDateHeure PremiereDate = 0;
    TypeDomaineHebdomadaire SemainesPassees;
    std::uint8_t Option0700 = 0;
    std::uint8_t Option0b00 = 0;
    TSauvegarde Sauvegarde;
    TArchivage Archivage;
    std::unique_ptr<TJoursOuvres> JoursOuvres;
    std::unique_ptr<TJoursOuvres> JoursOuvresConversion;
    std::string NomFichierHTML;
    TExport Export;
    std::uint8_t Option0d00 = 0;
    std::uint8_t OptionCFA = 0;
    std::uint8_t AjoutSemainesRessources = 0;

  private:
    bool DefinirOctet(TypeCodeTraitement Code, std::uint8_t& Champ, std::uint8_t Valeur, bool Local,
                      bool Attente, const std::function<void()>& Apres = {});
};

TParametresBase& ParametresBase();

// The family 02 executor: the base's working days set from the data's first byte with their Local flag set
// (and the grid following); True for 0x80020000, False for any other code or an empty record.
bool ExecuterRequeteJoursOuvres(std::uint32_t Code, std::uint32_t Parametre, std::uint32_t Taille,
                                const std::uint8_t* Donnees);
