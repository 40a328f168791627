// TNetBase: a named set of network data kept in files: a control file (first of Fichiers), tables
// numbered in declaration order, one TNetFichier per extension, a version deciding the record layouts, a set
// of states, a work session and an article verification.
//
// Files and names: NomBase is the control file's full name; every file is NomBase with its own extension.
// SetNomBase(Nom, EcrireFichiers): the control file takes Nom's full form and its extension (".KRN" makes
// the base a database file), the other files Nom with their own extension. A name that comes from the server
// goes through NomBaseDepuisServeur first (a bare file name inside the configured data folder).
//
// Reading (Lire): clears the read-stop flag first (a failed read must not make the next one take no row),
// then reads each file in order (the control file first; when the header's version re-declares the
// tables, the iteration goes on over the new list), stopping at the first error; afterwards the flag is set
// when an error occurred. With a Source (TBinaryFormatterWithSize over a whole-base stream) each file reads
// its block; without, its file on disk. Writing (Ecrire) writes each file in order and answers the first
// error (including a table row that failed to convert). States 0 to 7 (AjouterEtat / RetirerEtat; values
// above 7 are ignored); see the constants.
//
// Bases by index: the base of index 0 is the replica; DefinirNetBaseZero sets it (not owned) and
// DeclarerNetXi, NoterModificationTable and the commands use it.
//
// Main thread only.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "clientserver/data/evenements_reseau.h"
#include "clientserver/data/fichier_reseau.h"
#include "clientserver/data/net_controle_base.h"
#include "clientserver/data/net_fichier.h"
#include "clientserver/data/net_xi.h"
#include "foundation/system/version.h"

class TNetBase;
class TOptionsVerificationBase;

inline constexpr uint8_t EB_Chargement = 0;
inline constexpr uint8_t EB_SansParametres = 2;
inline constexpr uint8_t EB_SansErreurFichiers = 4;
inline constexpr uint8_t EB_Fusion = 5;
inline constexpr uint8_t EB_EnvoiPartiel = 6;
inline constexpr uint8_t EB_LectureFlux = 7;

// The work session of a base.
class TNetSessionDeTravail : public TObjetEvent {
    TV_DECLARER_CLASSE(TNetSessionDeTravail)
    TNetSessionDeTravail() = default;
    void SetBase(TNetBase* Base_) { Base = Base_; }
    virtual bool AccepterModifications() { return false; }
    void TerminerSession();
    void NoterModificationSession();
    bool GetModifiee() const { return Modifiee; }
    TNetBase* Base = nullptr;
    bool Modifiee = false;
};

// The base's verification list: its activity and options are the base's, its Verifier is the base's own;
// it is registered with the verification service while the base lives.
class TVerifierNetBase : public TCustomVerifiable {
    TV_DECLARER_CLASSE(TVerifierNetBase)
    explicit TVerifierNetBase(TNetBase* Base_) : TCustomVerifiable(true, nullptr), Base(Base_) {}
    TErreur* Verifier(TOptionsVerification* Options) override;
    TNetBase* Base;
};

using TClasseControle = std::unique_ptr<TNetControleBase> (*)(TNetBase* Owner, TClasseFormatter Classe);
using TClasseSession = std::unique_ptr<TNetSessionDeTravail> (*)();

class TNetBase : public TObjetEvent {
    TV_DECLARER_CLASSE(TNetBase)

    TNetBase(TClasseFormatter ClasseFormatter_ = nullptr, uint8_t Options_ = 0,
             TClasseControle ClasseControle_ = nullptr, TClasseSession ClasseSession_ = nullptr);
    ~TNetBase() override;

    virtual void AvantLecture();
    virtual void ApresLecture();
    virtual void AvantSauvegarde();
    virtual void ApresSauvegarde();
    virtual void AvantRestauration();
    virtual void ApresRestauration();
    virtual void AvantLiberation();
    virtual void ApresLiberation();
    virtual void DeclarerDonnees(const TypeVersion&) {}
    virtual void DesactiverVerification();
    virtual TErreur* TraiterAvantVerifier(TOptionsVerificationBase*) { return nullptr; }
    virtual TErreur* TraiterApresVerifier(TOptionsVerificationBase*) { return nullptr; }
    virtual TErreur* Lire(IFormatter* Source = nullptr);
    virtual TErreur* Ecrire(IFormatter* Destination = nullptr);
    virtual bool SupprimerBase();
    virtual void VersionDuLogiciel(TypeVersion& V) { V = TypeVersion{}; }
    virtual TErreur* SauverTables();
    virtual TErreur* RestaurerTables(bool GarderCopie);
    virtual TErreur* LibererTablesSauvees();
    virtual void ViderTables();
    virtual void DetruireTables();
    virtual void ApresChargementTables();
    virtual void SauverPositions();
    virtual void RestaurerPositions();
    virtual TErreur* FinInfosUtilisateurs() { return nullptr; }
    virtual TErreur* LireInfosUtilisateurs(IFormatter*) { return nullptr; }
    virtual TErreur* EcrireInfosUtilisateurs(IFormatter*) { return nullptr; }
    virtual bool SetNomBase(const std::string& Nom, bool EcrireFichiers);
    virtual TErreur* Verifier(TOptionsVerification* Options);

    void SetVersion(const TypeVersion& V);
    template <class T = TNetXi>
    T* AjouterNetXi(TypeTableXi* TableXi, int32_t TailleArticle, const std::string& Nom,
                    const std::string& Extension, bool Inutilise, bool NumerotationAutomatique) {
        auto table = std::make_unique<T>(this, TableXi, TailleArticle, Nom, Extension, Inutilise,
                                         Options != 0 && NumerotationAutomatique, Controle());
        T* t = table.get();
        Adopter(std::move(table));
        t->DefinirVerifications();
        return t;
    }
    TCustomNetDonnee* ChercherDonnee(const std::string& Nom) const;
    TCustomNetTable* GetDonnee(int32_t NumeroTable) const { return Tables[static_cast<size_t>(NumeroTable)]; }
    int32_t NombreFichiers() const { return static_cast<int32_t>(Fichiers.size()); }
    int32_t NombreFichiersAbsents() const;
    TNetFichier* GetFichier(int32_t Indice) const;
    TNetFichier* FichierParExtension(const std::string& Extension) const;
    int32_t IndiceFichier(const TNetFichier* Fichier) const;
    TNetFichier* FichierDe(const std::string& Extension, TCustomNetDonnee* Donnee);
    void AjouterEtat(uint8_t Etat);
    void RetirerEtat(uint8_t Etat);
    bool AEtat(uint8_t Etat) const { return Etat <= 7 && (Etats & (1u << Etat)) != 0; }
    TErreur* LireInfosUtilisateurDansStream(plateforme::TStream& Flux);
    TErreur* EcrireInfosUtilisateurDansStream(plateforme::TStream& Flux);

    TNetControleBase* ControleFichier() const { return Controle_; }
    IControleBase* Controle() const { return Controle_; }
    TNetSessionDeTravail& Session();
    void NoterModificationSession() { Session().NoterModificationSession(); }
    TCustomVerifiable& Verifications();
    int32_t NombreTables() const { return static_cast<int32_t>(Tables.size()); }

    // Takes ownership of a data object registered through FichierDe; a table gets the next table number.
    void Adopter(std::unique_ptr<TCustomNetDonnee> Donnee);

    TClasseFormatter ClasseFormatter;
    uint8_t Options;
    uint8_t Etats = 0;
    bool Sauvee = false;
    std::vector<TCustomNetTable*> Tables;
    TypeVersion Version{};
    std::string NomBase;
    std::vector<std::unique_ptr<TNetFichier>> Fichiers;
    std::map<std::string, TCustomNetDonnee*> DonneesNommees;

  private:
    void DetruireDonnees();

    std::vector<std::unique_ptr<TCustomNetDonnee>> Donnees_;
    TNetControleBase* Controle_ = nullptr;
    TClasseSession ClasseSession_;
    std::unique_ptr<TNetSessionDeTravail> Session_;
    std::unique_ptr<TVerifierNetBase> Verifications_;
};

// The process-wide current version (copied by SetVersion) and read-stop flag.
TypeVersion& VersionCourante();
bool& ArretLecture();
// Why the last base read was abandoned by its operator (the question on refused records answered No), in
// the program's code page; empty when it was not. Cleared when a base read starts (TNetBase::Lire).
std::string& CauseAbandonLecture();
// The questions on refused records that a read with a window noted instead of asking them while the tables'
// lock is held (net_xi.h: RepondreQuestionsArticlesRefuses asks them after the read). Cleared when a base
// read starts.
struct TQuestionArticlesRefuses {
    std::string Texte;      // the question, as its box shows it
    std::string Etiquette;  // the table it is about
};
std::vector<TQuestionArticlesRefuses>& QuestionsArticlesRefuses();

// The base of index 0 (not owned; nullptr when none).
TNetBase* NetBaseZero();
void DefinirNetBaseZero(TNetBase* Base);

// The full name of a base whose name comes from the server: Nom reduced to its last path element (after
// '/' or '\'); "", "." and ".." and names holding a NUL are refused (empty answer); the result lies in
// Dossier.
std::string NomBaseDepuisServeur(const std::string& Nom, const std::string& Dossier);

// Reads a whole-base stream into Base: the 256-byte short string naming the base (reduced by
// NomBaseDepuisServeur into Dossier and given to SetNomBase(…, false)), then the file blocks through a
// TBinaryFormatterWithSize and TNetBase::Lire, with state 7 set around the read. A stream too short for the
// name, or a name refused, answers an error and reads nothing.
TErreur* LireBaseDepuisFlux(TNetBase& Base, plateforme::TStream& Flux, const std::string& Dossier);
// Writes Base's file blocks (without the name) into Flux.
TErreur* EcrireBaseDansFlux(TNetBase& Base, plateforme::TStream& Flux);

// Registers the network formatters (old Xi, then database) and the command classes; once.
void InitialiserModuleDonneesReseau();
