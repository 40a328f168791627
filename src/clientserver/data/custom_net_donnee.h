// Network data objects: TCustomNetDonnee (any named data stored in a network file) and TCustomNetTable (a
// data object made of fixed-size network records, numbered by their byte offset in the table's content).
//
// A data object belongs to the TNetBase that declared it (which owns it) and is attached at construction
// to the file of its extension (the base finds or creates it). Lire(F) runs AvantLecture, LireEntete,
// LireContenu, ApresLecture; Ecrire(F) AvantEcriture, EcrireEntete, EcrireContenu, ApresEcriture; both
// answer the first error of their steps (nullptr when none): the caller (the file's formatter) decides.
// VerifierFichier(F) runs VerifierEntete, then VerifierContenu, an error titled "%s.VerifierFichier : Erreur
// sur vérification de la donnée '%s'" (class name, Nom).
//
// Article numbers: the record of rank k (k >= 1) is article k x TailleArticle; 0 is the empty record
// (every byte 0xFF) that opens every content. PlacesLibres holds the numbers of free records (ascending).
//
// TypeOrdreModification: the order a table applies (AppliquerModification): Genre (GM_Creation 0,
// GM_Modification 1, GM_Suppression 2), NumeroTable, NumeroArticle, Article (the network record; its first
// TailleArticle bytes are used).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "clientserver/data/evenements_reseau.h"
#include "foundation/containers/arrays/tableau_indices.h"
#include "foundation/results/erreur.h"
#include "foundation/results/options_verification.h"
#include "foundation/results/verifiable.h"

class TNetBase;
class TNetFichier;
class TNetEnvoiPartiel;
class TCommandeModification;
struct IControleBase;
struct IFormatter;

using TypeGenreModif = uint8_t;
inline constexpr TypeGenreModif GM_Creation = 0;
inline constexpr TypeGenreModif GM_Modification = 1;
inline constexpr TypeGenreModif GM_Suppression = 2;

inline constexpr int32_t kTailleMaxArticleOrdre = 2048;

struct TypeOrdreModification {
    TypeGenreModif Genre = GM_Creation;
    int32_t NumeroTable = 0;
    int32_t NumeroArticle = 0;
    uint8_t Article[kTailleMaxArticleOrdre] = {};
};

// Raised when the operator refuses to go on with a read whose records failed: "Abandon lecture", then
// " : " and the cause when one is given.
class EAbandonLecture : public std::runtime_error {
  public:
    explicit EAbandonLecture(const std::string& Cause = {})
        : std::runtime_error(Cause.empty() ? std::string("Abandon lecture") : "Abandon lecture : " + Cause) {}
};

class TCustomNetTable;

// An article-processing object handed to TraiterNotification: its kind, its result, and for a merge the two
// tables (the other table of the merge is the one that is not the table processing it).
class TTraitementArticles : public TObject {
  public:
    uint8_t Genre = 0;
    TErreur* Resultat = nullptr;
    TCustomNetTable* Table1 = nullptr;
    TCustomNetTable* Table2 = nullptr;
};

class TCustomNetDonnee : public TObjetEvent {
    TV_DECLARER_CLASSE(TCustomNetDonnee)

    TCustomNetDonnee(TNetBase* Owner_, const std::string& Nom_, const std::string& Extension,
                     IControleBase* Control_);
    ~TCustomNetDonnee() override;

    virtual void DebutEnvoiPartiel() {}
    virtual void FinEnvoiPartiel() {}
    virtual TErreur* LireEntete(IFormatter* Formatter) = 0;
    virtual TErreur* LireContenu(IFormatter* Formatter) = 0;
    virtual void AvantLecture();
    virtual TErreur* ApresLecture();
    virtual TErreur* EcrireEntete(IFormatter* Formatter) = 0;
    virtual TErreur* EcrireContenu(IFormatter* Formatter) = 0;
    virtual void AvantEcriture();
    virtual TErreur* ApresEcriture();
    virtual TErreur* VerifierEntete(IFormatter* Formatter) = 0;
    virtual TErreur* VerifierContenu(IFormatter* Formatter) = 0;
    virtual void AvantVerification();
    virtual TErreur* ApresVerification();
    virtual void DesactiverVerification();
    virtual void DefinirVerifications() {}
    virtual void Signalement1() {}
    virtual void Signalement2() {}
    void SignalerChangements();
    TErreur* Ecrire(IFormatter* Formatter);
    TErreur* Lire(IFormatter* Formatter);
    virtual TErreur* VerifierArticles(TOptionsVerification*) { return nullptr; }
    TErreur* VerifierFichier(IFormatter* Formatter);
    virtual TErreur* TraiterCommande(TCommandeModification*) { return nullptr; }

    TNetEnvoiPartiel& EnvoiPartiel();
    bool GetEnvoiPartiel();
    // The verification list (created on first use): its activity and options are the data's.
    TCustomVerifiable& Verifications();

    std::string Nom;
    TNetBase* Owner;
    TNetFichier* File = nullptr;
    IControleBase* Control;
    int32_t NumeroDonnee = 0;

  private:
    std::unique_ptr<TNetEnvoiPartiel> EnvoiPartiel_;
    std::unique_ptr<TCustomVerifiable> Verifications_;
};

// The values that survive a re-declaration of the tables when the base version changes.
class TInfoCustomNetTable : public TObject {
  public:
    ~TInfoCustomNetTable() override = default;
};

class TCustomNetTable : public TCustomNetDonnee {
    TV_DECLARER_CLASSE(TCustomNetTable)

    TCustomNetTable(TNetBase* Owner_, int32_t TailleArticle_, const std::string& Nom_,
                    const std::string& Extension, bool CorrespondanceNumeros_, IControleBase* Control_);
    ~TCustomNetTable() override;

    uint32_t RangVersNumero(uint32_t Rang) const { return Rang * static_cast<uint32_t>(TailleArticle); }
    uint32_t NumeroVersRang(uint32_t Numero) const { return Numero / static_cast<uint32_t>(TailleArticle); }

    // Kind in GenresNotifies: 0 runs TraiterCreation, any other TraiterFusion; answers their result, else
    // nullptr.
    virtual TErreur* TraiterNotification(TObject* Parametre, TTraitementArticles* Traitement);
    virtual TErreur* ComparerFusion(uint8_t*, TTraitementArticles*) { return nullptr; }
    // Each notifies with Traitement and answers its result.
    virtual TErreur* TraiterAutre1(TObject* Parametre, TTraitementArticles* Traitement);
    virtual TErreur* TraiterCreation(TObject* Parametre, TTraitementArticles* Traitement);
    virtual TErreur* TraiterFusion(TObject* Parametre, TTraitementArticles* Traitement);
    virtual TErreur* TraiterAutre2(TObject* Parametre, TTraitementArticles* Traitement);
    virtual void AvantModification(const uint8_t* NetRecord, uint8_t* Ligne, TypeGenreModif Genre);
    virtual void ApresModification(const uint8_t* NetRecord, uint8_t* Ligne, TypeGenreModif Genre);
    virtual void Signaler1(TypeGenreModif) {}
    virtual void Signaler2(TypeGenreModif) {}
    virtual TErreur* FaireApresChargementFichier();
    virtual std::unique_ptr<TInfoCustomNetTable> CreerInfos() { return nullptr; }
    virtual void SauverInfos(TInfoCustomNetTable*) {}
    virtual void RestaurerInfos(TInfoCustomNetTable*) {}
    virtual uint32_t NombreArticles() = 0;
    virtual TErreur* AppliquerModification(TypeOrdreModification Ordre) = 0;
    virtual void ApresModificationArticle(TypeGenreModif Genre) = 0;
    // The same for the row of network number Numero, written by record number (the row buffer may hold
    // another row).
    virtual void ApresModificationArticleNumero(TypeGenreModif Genre, uint32_t Numero) = 0;
    virtual TErreur* ApresChargement() { return nullptr; }
    virtual void SauverPosition() {}
    virtual void RestaurerPosition() {}
    virtual TErreur* SauverTable();
    virtual TErreur* RestaurerTable(bool GarderCopie);
    virtual TErreur* LibererTableSauvee();
    virtual void Vider() {}
    virtual void DetruireTable() {}
    virtual void ApresLectureArticle(const uint8_t* NetRecord, uint8_t* Ligne);

    TErreur* ApresLecture() override;

    int32_t TailleArticle;
    std::vector<uint8_t> Buffer;
    std::unique_ptr<TTableauIndices> PlacesLibres;
    std::unique_ptr<TTableauIndices> PlacesLibresSauvees;
    bool CorrespondanceNumeros;
    uint8_t GenresNotifies = (1u << 1) | (1u << 3);
};
