// The sample base in memory, as the writer produces it: the 42 table contents, the per-table counters, the
// parameters that go into the preferences block, and the user scenario for the test peer.
//
// Tables are numbered in declaration order (0 .CIV ... 41 .RAP). A table holds fixed-size network records;
// the record of rank k (k >= 1) is article number k x size; the content of a table file is one record of 0xFF
// bytes followed by the records in rank order (Contenu). Each row also keeps its manifest entry: the symbol
// it was given (or a name the writer gave it) and its fields as "name=value" pairs, references written as
// "<tag>@<article number>".
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "octets.h"

namespace basegen {

inline constexpr int kNombreTables = 42;

struct TDeclarationTable {
    const char* tag;
    std::size_t taille;  // network record size of the 6.0.7 format
    int compteur;        // index of the table's counter in the per-table counter record
};

// The 42 tables in declaration order.
const std::array<TDeclarationTable, kNombreTables>& DeclarationsTables();

// Table numbers used by the writer.
enum NumeroTable : int {
    tCIV = 0,
    tPON,
    tCAL,
    tJRF,
    tMAD,
    tPAY,
    tLIE,
    tELE,
    tFMR,
    tSFM,
    tTYP,
    tMAT,
    tRLM,
    tCUR,
    tMDL,
    tSTP,
    tSIT,
    tTSI,
    tRES,
    tPRT,
    tRFM,
    tRLR,
    tLPP,
    tRLP,
    tLCL,
    tRGC,
    tMCR,
    tCRS,
    tRLC,
    tRPC,
    tIRS,
    tICR,
    tPAM,
    tRRU,
    tPRC,
    tAPP,
    tRRE,
    tLSL,
    tPSI,
    tRRM,
    tRCM,
    tRAP
};

struct TLigneManifeste {
    std::string symbole;
    std::vector<std::pair<std::string, std::string>> champs;  // UTF-8
};

struct TTableExemple {
    std::vector<Octets> articles;         // rank k is articles[k - 1]
    std::vector<TLigneManifeste> lignes;  // one per article when the manifest keeps rows, else empty
};

// The user scenario of the database-server test peer (see scenario.h for its JSON form).
struct TUtilisateurScenario {
    std::int32_t numero = 0;
    std::string code, nom, identifiant, motDePasse, texte;  // UTF-8
    bool motDePasseModifiable = true;
    bool peutAdministrer = false;
    int resultatLogin = 0;    // TypeResultatReponseLogin answered to this user's login
    int statutConnexion = 0;  // TypeStatutConnection granted with it
};

struct TProfilUtilisateurScenario {
    std::int32_t numero = 0;
    std::string nom;
    int genre = 1;                          // 0 administration, 1 modification, 2 consultation
    std::array<std::uint8_t, 32> droits{};  // bit n in byte n div 8
    bool deconnexionAutomatique = false;
    std::int32_t delai = 900;
};

struct TProfilServeurScenario {
    std::int32_t numero = 0;
    std::string nom, port, chemin, poste, adresse;
    bool chargee = true, publiee = true;
};

struct TAffectationScenario {
    std::int32_t numero = 0, profilServeur = 0, profilUtilisateur = 0, utilisateur = 0;
};

struct TScenario {
    std::vector<TUtilisateurScenario> utilisateurs;
    std::vector<TProfilUtilisateurScenario> profilsUtilisateurs;
    std::vector<TProfilServeurScenario> profilsServeurs;
    std::vector<TAffectationScenario> affectations;
};

struct TBaseExemple {
    std::string nom = "DEMO";  // file name without extension (CP1252)
    std::array<TTableExemple, kNombreTables> tables;
    std::array<std::int32_t, kNombreTables> compteurs{};

    // Grid and parameters of the preferences block.
    int placesParJour = 20;
    int heuresParJour = 10;
    std::uint8_t joursOuvres = 0x3E;  // bit d for day d, Monday = 1
    double premiereDate = 0;
    std::string etablissement = "ETABLISSEMENT";  // CP1252
    std::uint8_t gestionSites = 0;
    std::string codeUtilisateur = "KXF";  // the user code stamped on the rows the writer creates

    TScenario scenario;

    int PlacesParHeure() const { return placesParJour / heuresParJour; }
    int NombreJoursOuvres() const;
    int PlacesParSemaine() const { return placesParJour * NombreJoursOuvres(); }

    // The content of table n: the 0xFF record, then every record in rank order.
    Octets Contenu(int table) const;
};

}  // namespace basegen
