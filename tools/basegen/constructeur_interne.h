// Internal state of the base builder, shared by its units (constructeur*.cpp). Not part of the library's
// interface.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "base_exemple.h"
#include "constructeur.h"
#include "description.h"

namespace basegen {

using Semaines = std::array<std::uint8_t, 7>;  // bit n of byte n div 8 for week n

Semaines SemainesDe(int premiere, int derniere);
std::string TexteSemaines(const Semaines& semaines);

// A row's table and its 1-based rank in that table. Scenario entries use negative tables.
struct TRef {
    int table = -1;
    // Rank 0 means no reference; Existe() is false for it.
    int rang = 0;  // 0: none
    bool Existe() const { return rang > 0; }
};

// The fields of one description row, each read at most once; Fin() refuses the fields nobody read.
class TChamps {
  public:
    explicit TChamps(const TLigneDescription& ligne);
    std::optional<std::string> Lire(const std::string& nom);
    [[noreturn]] void Erreur(const std::string& message) const;
    void Fin() const;
    const TLigneDescription& ligne() const { return ligne_; }

  private:
    // Held by reference: the row must outlive its TChamps.
    const TLigneDescription& ligne_;
    // One flag per field of the row, set as Lire reads it, for Fin() to find fields that were
    // never read.
    std::vector<bool> lus_;
};

// One row being written: its record and, when the manifest keeps rows, its named fields.
class TRangee {
  public:
    // Without the manifest, only the record is filled and no named fields are kept.
    TRangee(int table, bool manifeste);
    void Octet(std::size_t position, const char* nom, std::uint8_t valeur);
    void Entier(std::size_t position, const char* nom, std::int32_t valeur);
    void Reel(std::size_t position, const char* nom, double valeur);
    void Texte(std::size_t position, std::size_t largeur, const char* nom, const std::string& cp1252);
    void Domaine(std::size_t position, const char* nom, const Semaines& semaines);
    void Reference(std::size_t position, const char* nom, const TRef& ref);
    void Note(const char* nom, const std::string& valeur);

    int table;
    TArticle article;
    TLigneManifeste manifeste;
    bool avecManifeste;
};

// What the builder remembers of each resource, indexed by rank - 1.
struct TInfoRessource {
    std::uint8_t genre = 0;
    std::int32_t identifiantPartition = 0;
    int partitionSansNom = 0;  // diploma: rank of its unnamed partition
    int diplome = 0;           // part or option: rank of its diploma
    // Above 1, the resource may appear more than once in a course's resources.
    int nombreSalles = 1;
    bool defaut = false;
};

// What the builder remembers of each course, indexed by rank - 1: kind 0 for a parent, 1 for a
// child, 2 for a simple course.
struct TInfoCours {
    std::uint8_t genre = 2;
    std::uint8_t etat = 3;
    Semaines domaine{};
    Semaines potentiel{};
    bool auChoix = false;
    // Ranks of the children, in row order; only parents get any.
    std::vector<int> enfants;
};

class TConstructeur {
  public:
    explicit TConstructeur(const TOptionsConstruction& options);
    // Rows are applied in order, so a reference must name a row already added.
    void Ajouter(const TLigneDescription& ligne);
    TBaseExemple Terminer();

  private:
    friend struct TAcces;
    // Core (constructeur.cpp)
    void Demarrer();
    void LireBase(TChamps& champs);
    // Appends the row to its table and, with a symbol, names it "<type>:<symbol>"; answers its rank.
    int Inserer(TRangee& rangee, const std::string& type, const std::string& symbole, const TChamps* champs);
    TRangee Nouvelle(int table) { return TRangee(table, options_.lignesManifeste); }
    // Records the value of unique key cle of the table in cles_ and refuses the row on a second
    // occurrence, naming the key with quoi.
    void Unique(int table, int cle, const std::string& valeur, const TChamps* champs,
                const std::string& quoi);
    std::int32_t Numero(const TRef& ref) const;
    std::int32_t Compteur(int table);  // the next identifier of the table's counter
    // Reports an identifier in use so that the table's counter ends at the largest one.
    void Relever(int table, std::int32_t identifiant);

    std::string Texte(TChamps& c, const char* nom, std::size_t largeur, const std::string& defaut = "");
    // The bounds are 64-bit so ranges such as INT32_MIN to INT32_MAX fit; the default is used when
    // the field is absent.
    std::int32_t Entier(TChamps& c, const char* nom, std::int64_t min, std::int64_t max, std::int32_t defaut);
    Semaines Domaine(TChamps& c, const char* nom, const Semaines& defaut);
    double Date(TChamps& c, const char* nom, double defaut);
    std::int32_t Couleur(TChamps& c, const char* nom, std::int32_t defaut);
    // A required reference that is absent is refused; an optional one answers rank 0.
    TRef Ref(TChamps& c, const char* nom, std::initializer_list<const char*> types, bool requise);
    std::vector<TRef> Refs(TChamps& c, const char* nom, std::initializer_list<const char*> types);
    TRef Resoudre(const TChamps& c, const std::string& reference, std::initializer_list<const char*> types);

    // Reference tables (constructeur.cpp)
    void Civilite(const std::string& symbole, const std::string& nom, const TChamps* c);
    void Ponderation(std::int32_t valeur, const std::string& symbole, const TChamps* c);
    void Calendrier(const std::string& symbole, const std::string& nom, const TChamps* c);
    void Typologie(const std::string& symbole, const std::string& nom, std::uint8_t genre,
                   std::int32_t couleur, std::int32_t valeur, const TChamps* c);
    void Statut(const std::string& symbole, const std::string& nom, std::int32_t a, std::int32_t b,
                std::int32_t cc, std::int32_t d, bool defaut, const TChamps* c);
    int Site(const std::string& symbole, const std::string& nom, std::int32_t couleur, const TChamps* c);
    int Matiere(const std::string& symbole, const std::string& code, const std::string& nom,
                const std::string& nomLong, const std::string& identifiant, std::int32_t couleur,
                std::uint8_t presence, const TChamps* c);
    void RelationMatieres(int a, int b, const TChamps* c);
    void TablesReference(TChamps& c);
    void ArbrePublication();

    // Resources and students (constructeur_ressources.cpp)
    struct TNouvelleRessource {
        std::uint8_t genre = 0;
        std::string nom, code, prenom, identifiant, motDePasse, codeUtilisateur, libelle;  // CP1252
        bool motDePasseDonne = false, codeUtilisateurDonne = false;
        int partition = 0, calendrier = 0, cursus = 0, civilite = 0, statut = 0, site = 0, lieu = 0;
        std::int32_t effectif = 0, service = 0;
        std::uint8_t publie = 1, nombreSalles = 1, protegee = 0;
        Semaines domaine = SemainesDe(1, 52);
    };
    int Ressource(const TNouvelleRessource& r, const TChamps* c);
    void RessourceDecrite(TChamps& c);
    int Partition(int diplome, const std::string& nom, const std::string& symbole, const TChamps* c);
    void RelationRessources(int a, int b, std::int32_t valeur, const TChamps* c);
    void Libelle(int table, int ressource, const std::string& texte, const TChamps* c);
    void Quotite(int enseignant, std::int32_t service, const TChamps* c);
    void TablesRessources(TChamps& c);
    void ColorerPartitions();

    // Courses and the scenario (constructeur_cours.cpp)
    void Cours(TChamps& c);
    void TablesCours(TChamps& c);
    void Utilisateurs(TChamps& c);
    void EtatsParents();

    TOptionsConstruction options_;
    TBaseExemple base_;
    bool demarre_ = false;
    // Named rows, keyed "<type>:<symbol>".
    std::unordered_map<std::string, TRef> symboles_;
    // Per table, the keys already seen, as "cle" with the key's value.
    std::array<std::unordered_set<std::string>, kNombreTables> cles_;
    std::vector<TInfoRessource> ressources_;
    std::vector<TInfoCours> cours_;
    // Site identifiers by site rank - 1, for fields that hold a site's identifier rather than a
    // reference.
    std::vector<std::int32_t> identifiantsSites_;
    std::vector<std::int32_t> identifiantsPartitions_;
    std::vector<int> diplomesPartitions_;
    std::vector<std::string> nomsPartitions_;
    std::vector<std::uint8_t> genresFamilles_;
    std::vector<std::uint8_t> genresTypologies_;
    std::vector<std::array<std::int32_t, 4>> valeursStatuts_;  // A, B, C, D of each status
    int statutDefaut_ = 0;
    int siteDefaut_ = 0;
    int calendrierDefaut_ = 0;
    int typologieAucun_ = 0;
    int ponderationNeutre_ = 0;
    int matiereVide_ = 0;
    std::array<int, 6> ressourcesDefaut_{};
    // Keys of the scenario, each with a prefix such as "code:" or "port:" so that different kinds
    // of key never collide.
    std::unordered_set<std::string> clesScenario_;
};

}  // namespace basegen
