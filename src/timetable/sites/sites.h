// TSites: the sites of the replica: the sites table ".SIT", the travel-times table ".TSI" (site.h) and the
// site parameters record (parametres_sites.h). One instance per process (ObtenirSites), created on first
// use; its destructor releases both tables.
//
// Site values are record numbers of ".SIT". SiteIndefini (0) is the no-site value of courses and rooms
// without a site; the default site is the row named by the translation of "VelEtatNomSiteDefaut", created by
// the reset operation, never renamed nor deleted.
//
// Operations (change path: request mode sends the code with its parameter and data, local mode changes the
// table; each answers True on success, in request mode the server's result flag):
//   family 0x30 (.SIT): 0x80300000 reset; 0x80300100 CreerSite (36 bytes: name string[30], colour at 32;
//     answer: the new row's network number, on which the table is positioned); 0x80300201 RenommerSite
//     (parameter: the current row's Numero; 31 bytes); 0x80300202 RenommerSites (the 31-byte name then the
//     packed selection); 0x80300203 / 0x80300204 ModifierCouleurSite(s) (4 bytes, then the selection);
//     0x80300300 SupprimerSite; 0x80300301 SupprimerSites (answer: the packed selection of the rows
//     deleted, which replaces the caller's list); 0x80300302 SupprimerTousSites.
//   family 0x31 (.TSI): 0x80310000 reset; 0x80310100 CreerTrajet (12 bytes: identifiers of A and B, value);
//     0x80310201 / 0x80310202 ModifierValeurTrajet(s); 0x80310300 / 0x80310301 / 0x80310302 deletions.
//   family 0x32 (parameters, always applied locally when pushed by the server): 0x80320201 GestionSites (1
//     byte), 0x80320202..04 Moments[1..3].Actif (1 byte), 0x80320205..07 Moments[1..3].Place (parameter),
//     0x80320208 / 09 MaxChangementsEnseignants / Etudiants (parameter). A setter given the current value
//     answers False and pushes nothing.
// A packed selection is the list's rows' network numbers as a number-list buffer (Int32 count, then the
// numbers). The list forms are sent with the wait flag set; locally they apply the one-row operation to
// each listed row (a missing row or a failure makes the answer False and the loop goes on) under a wait
// window while more than one row is listed.
//
// Main thread only.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "dataengines/xi/liste_numeros.h"
#include "dataengines/xi/xi.h"
#include "foundation/object/tobject.h"
#include "foundation/system/domaine_hebdomadaire.h"
#include "platform/streams/flux.h"
#include "timetable/base/code_traitement.h"
#include "timetable/sites/parametres_sites.h"
#include "timetable/sites/site.h"

// The sites read the grid's places per day (Grille().PlacesParJour), the courses' own site (SiteDuCours,
// vel_cours.h), the rooms of a course through its relations (ParcourirRessourcesCoursParGenre,
// parcours_cours.h) and take a deleted site out of the courses (RetirerSiteDesCours, operations_cours.h).

class TSites : public TObject {
    TV_DECLARER_CLASSE(TSites)
    TSites();
    ~TSites() override;

    static constexpr std::uint32_t SiteIndefini = 0;

    // The table pattern's routines, .SIT then .TSI (release: .TSI then .SIT).
    void CreerTables();
    void LibererTables();
    void DeclarerTables();
    void SauverCurseurs();
    void RestaurerCurseurs();

    void InitialiserParametres();
    // The 36 raw bytes of the record, from or to a stream (its exceptions pass on).
    void LireParametres(plateforme::TStream& Flux);
    void EcrireParametres(plateforme::TStream& Flux) const;
    // The same on 36 bytes in memory (the preferences block's form). The bytes last read are kept, so that
    // their padding is written back unchanged.
    void LireOctetsParametres(const std::uint8_t* Octets);
    void EcrireOctetsParametres(std::uint8_t* Octets) const;
    const TypeParametresSites& Parametres() const { return Parametres_; }

    TypeTableXi TableSites() const { return USite::Table; }
    TypeTableXi TableTrajets() const { return UTrajetSite::Table; }
    std::uint8_t GestionSitesActive() const { return Parametres_.GestionSites; }

    std::string NomSite(std::uint32_t Site) const;
    std::int32_t CouleurSite(std::uint32_t Site) const;
    // Indefini 1: SiteIndefini; otherwise the default site's record number (0 when it does not exist).
    std::uint32_t SiteParDefaut(std::uint8_t Indefini) const;
    std::int32_t IdentifiantSite(std::uint32_t Site) const;
    bool SiteParIdentifiant(std::int32_t Identifiant, std::uint32_t& Site, std::uint8_t Genre) const;
    // The current course's site; for a course without one, whether its rooms meeting Semaines have one site
    // in common (TUsedSites::SiteUnique), their sites inserted into Liste when given.
    bool SiteDuCours(std::uint32_t& Site, TypeListeNumeros* Liste, const TypeDomaineHebdomadaire& Semaines);
    // The same for the course of record Cours (0 or a missing record: no site, no room), read through the
    // row readers: it moves no table's cursor, so composing threads may ask at once.
    bool SiteDuCours(std::uint32_t Cours, std::uint32_t& Site, TypeListeNumeros* Liste,
                     const TypeDomaineHebdomadaire& Semaines);

    bool ExecuterRequete(std::uint8_t Famille, std::uint32_t Code, const std::uint8_t* Donnees,
                         std::uint32_t Taille, std::int32_t Parametre);

    // .SIT
    void ReinitialiserSites();
    bool CreerSite(const std::string& Nom, std::int32_t Couleur);
    bool RenommerSite(const std::string& Nom);
    bool RenommerSites(TypeListeNumeros& Liste, const std::string& Nom);
    bool ModifierCouleurSite(std::int32_t Couleur);
    bool ModifierCouleurSites(TypeListeNumeros& Liste, std::int32_t Couleur);
    bool SupprimerSite();
    bool SupprimerSites(TypeListeNumeros& Liste);
    bool SupprimerTousSites();

    // .TSI
    void ReinitialiserTrajets();
    bool CreerTrajet(std::uint32_t SiteA, std::uint32_t SiteB, std::int32_t Valeur);
    bool ModifierValeurTrajet(std::int32_t Valeur);
    bool ModifierValeurTrajets(TypeListeNumeros& Liste, std::int32_t Valeur);
    bool SupprimerTrajet();
    bool SupprimerTrajets(TypeListeNumeros& Liste);
    bool SupprimerTousTrajets();

    // Site parameters (family 0x32); Indice 1 to 3 for the reference places.
    bool ModifierGestionSites(std::uint8_t Valeur, bool Local);
    bool ModifierMomentActif(std::int32_t Indice, bool Valeur, bool Local);
    bool ModifierMomentPlace(std::int32_t Indice, std::int32_t Valeur, bool Local);
    bool ModifierMaxChangementsEnseignants(std::int32_t Valeur, bool Local);
    bool ModifierMaxChangementsEtudiants(std::int32_t Valeur, bool Local);

  private:
    TypeParametresSites Parametres_;
    std::array<std::uint8_t, TypeParametresSites::Taille> OctetsLus_{};
};

TSites& ObtenirSites();

// Codes of the sites' operations.
inline constexpr TypeCodeTraitement kReinitialiserSites = CodeTraitement(kFamilleSites, 0x00, 0x00);
inline constexpr TypeCodeTraitement kCreerSite = CodeTraitement(kFamilleSites, 0x01, 0x00);
inline constexpr TypeCodeTraitement kRenommerSite = CodeTraitement(kFamilleSites, 0x02, 0x01);
inline constexpr TypeCodeTraitement kRenommerSites = CodeTraitement(kFamilleSites, 0x02, 0x02);
inline constexpr TypeCodeTraitement kCouleurSite = CodeTraitement(kFamilleSites, 0x02, 0x03);
inline constexpr TypeCodeTraitement kCouleurSites = CodeTraitement(kFamilleSites, 0x02, 0x04);
inline constexpr TypeCodeTraitement kSupprimerSite = CodeTraitement(kFamilleSites, 0x03, 0x00);
inline constexpr TypeCodeTraitement kSupprimerSites = CodeTraitement(kFamilleSites, 0x03, 0x01);
inline constexpr TypeCodeTraitement kSupprimerTousSites = CodeTraitement(kFamilleSites, 0x03, 0x02);
inline constexpr TypeCodeTraitement kReinitialiserTrajets = CodeTraitement(kFamilleTempsTrajet, 0x00, 0x00);
inline constexpr TypeCodeTraitement kCreerTrajet = CodeTraitement(kFamilleTempsTrajet, 0x01, 0x00);
inline constexpr TypeCodeTraitement kValeurTrajet = CodeTraitement(kFamilleTempsTrajet, 0x02, 0x01);
inline constexpr TypeCodeTraitement kValeurTrajets = CodeTraitement(kFamilleTempsTrajet, 0x02, 0x02);
inline constexpr TypeCodeTraitement kSupprimerTrajet = CodeTraitement(kFamilleTempsTrajet, 0x03, 0x00);
inline constexpr TypeCodeTraitement kSupprimerTrajets = CodeTraitement(kFamilleTempsTrajet, 0x03, 0x01);
inline constexpr TypeCodeTraitement kSupprimerTousTrajets = CodeTraitement(kFamilleTempsTrajet, 0x03, 0x02);
inline constexpr TypeCodeTraitement kGestionSites = CodeTraitement(kFamilleParametresSites, 0x02, 0x01);
inline constexpr TypeCodeTraitement kMomentActif1 = CodeTraitement(kFamilleParametresSites, 0x02, 0x02);
inline constexpr TypeCodeTraitement kMomentPlace1 = CodeTraitement(kFamilleParametresSites, 0x02, 0x05);
inline constexpr TypeCodeTraitement kMaxChangementsEnseignants =
    CodeTraitement(kFamilleParametresSites, 0x02, 0x08);
inline constexpr TypeCodeTraitement kMaxChangementsEtudiants =
    CodeTraitement(kFamilleParametresSites, 0x02, 0x09);

// The 36 bytes of site parameters the preferences block carries: taken from the block (the parameters reset
// to the defaults, then read from Octets; nullptr for a base before 4.0.99: the defaults kept), and given
// when the block is written (fills 36 bytes at Octets).
void PrendreParametresSitesPreferences(const std::uint8_t* Octets);
void DonnerParametresSitesPreferences(std::uint8_t* Octets);

// Installs the units of .SIT and .TSI and the executor of the site-parameter requests.
void InstallerUnitesSites();
// Releases the instance (and both tables) at the end of the process.
void FinaliserUnitesSites();
