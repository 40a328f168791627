// The subject contributions (".PAM", unit VelApportMatiere): how much of a subject, with which typology, a
// curriculum or a module brings.
//
// Row (TypeArticleApportMatiere): Numero; ValeurApport (carried); Matiere (record number in .MAT);
// GenreApport (0 curriculum, 1 class (a resource), 2 module); Element (record number in .CUR, .RES or .MDL by
// GenreApport); Typologie (record number in .TYP, 0 = none).
// Keys: 1 Numero; 2 (GenreApport, Element, Matiere, Typologie) unique.
//
// Network classes by base version:
//   before 2.0.65  TNetRelationApportMatiere2064, 112 bytes, read only: subject Numero at 0, resource Numero
//                  at 4 (a class contribution), ValeurApport at 108; typology "Cours".
//   before 4.0.99  TNetRelationApportMatiere4099, 16 bytes, read only: ValeurApport 0, subject 4, GenreApport
//   8
//                  (1 byte), element 12; typology "Cours".
//   later          TNetRelationApportMatiere, 20 bytes: as 4.0.99, then the typology's Numero at 16 (0 none);
//                  a class contribution is refused. Its verifiers, in order:
//                  TVerificateurMatiereApportMatiere, TVerificateurTypeApportMatiere,
//                  TVerificateurGenreApportMatiere, TVerificateurNumeroElementApportMatiere; each corrects by
//                  SupprimerApportMatiere.
// A missing reference refuses the record with an error per reference under the class's export title
// ("Export TNetRelationApportMatiere2064" ...), each text as the conversion names it.
//
// Operations (change path):
//   0x80160000 reset: nothing locally.
//   0x80160300 SupprimerApportMatiere, on the current row: False without the right to modify curricula and
//     modules; request mode sends the code with the row's Numero; local mode deletes the contribution's
//     periods (SupprimerPeriodesApport), then the row. True when the row no longer exists afterwards.
//
// ParcourirApportsElement (element, kind, routine, data): calls Routine(Donnee) with each contribution of
// that kind and element current, in key 2 order, until it answers True (the answer); rows deleted meanwhile
// are skipped. The positions of .CUR, .RES and .PAM are restored afterwards.
//
// Main thread only.
#pragma once

#include <cstdint>
#include <string>

#include "clientserver/data/net_xi.h"
#include "clientserver/data/verification_article.h"
#include "dataengines/xi/xi.h"
#include "timetable/base/code_traitement.h"
#include "timetable/base/declarations_table.h"
#include "timetable/base/tables_replique.h"
#include "timetable/base/unite_table.h"

struct TypeArticleApportMatiere {
    int32_t Numero;
    int32_t ValeurApport;
    uint32_t Matiere;
    uint8_t GenreApport;
    uint8_t Inutilise[3];
    uint32_t Element;
    uint32_t Typologie;
};

inline constexpr uint8_t kApportCursus = 0;
inline constexpr uint8_t kApportClasse = 1;
inline constexpr uint8_t kApportModule = 2;

inline constexpr int32_t kCleApportNumero = 1;
inline constexpr int32_t kCleApportElement = 2;

inline constexpr TypeCodeTraitement kReinitialiserApports = CodeTraitement(kFamilleApportsMatieres, 0, 0);
inline constexpr TypeCodeTraitement kSupprimerApportMatiere =
    CodeTraitement(kFamilleApportsMatieres, kOperationSupprimer, 0);

struct VelApportMatiere : TDeclarationsTable<TypeArticleApportMatiere, 32> {
    static inline int32_t TailleNet = 20;
    static constexpr int32_t NombreCles = 2;
    static void (*const Reinitialiser)();
    static void DefinirCles();
    // The current format's conversions (the classes' own answer their errors).
    static bool NetVersLigne(const void* Net, void* Ligne, uint32_t Numero, TypeGenreModif Genre);
    static bool LigneVersNet(const void* Ligne, void* Net, uint32_t Numero, TypeGenreModif Genre);
    static void Declarer();
};

inline TypeArticleApportMatiere* LigneApportMatiere() {
    return VelApportMatiere::Ligne();
}

class TNetCustomRelationApportMatiere : public TNetXi {
    TV_DECLARER_CLASSE(TNetCustomRelationApportMatiere)
    using TNetXi::TNetXi;
};

class TNetRelationApportMatiere2064 : public TNetCustomRelationApportMatiere {
    TV_DECLARER_CLASSE(TNetRelationApportMatiere2064)
    using TNetCustomRelationApportMatiere::TNetCustomRelationApportMatiere;
    TErreur* DeserialiserArticle(const uint8_t* NetRecord, uint8_t* Ligne, TypeGenreModif Genre) override;
};

class TNetRelationApportMatiere4099 : public TNetCustomRelationApportMatiere {
    TV_DECLARER_CLASSE(TNetRelationApportMatiere4099)
    using TNetCustomRelationApportMatiere::TNetCustomRelationApportMatiere;
    TErreur* DeserialiserArticle(const uint8_t* NetRecord, uint8_t* Ligne, TypeGenreModif Genre) override;
};

class TNetRelationApportMatiere : public TNetCustomRelationApportMatiere {
    TV_DECLARER_CLASSE(TNetRelationApportMatiere)
    using TNetCustomRelationApportMatiere::TNetCustomRelationApportMatiere;
    void DefinirVerifications() override;
    TErreur* DeserialiserArticle(const uint8_t* NetRecord, uint8_t* Ligne, TypeGenreModif Genre) override;
    TErreur* SerialiserArticle(const uint8_t* Ligne, uint8_t* NetRecord, TypeGenreModif Genre) override;
};

// The verifiers' common correction: SupprimerApportMatiere (no second check).
class TVerificateurApportMatiere : public TVerificationArticle {
    TV_DECLARER_CLASSE(TVerificateurApportMatiere)
    TErreur* CorrigerArticle(TOptionsVerificationArticle* Options) override;
};
class TVerificateurMatiereApportMatiere : public TVerificateurApportMatiere {
    TV_DECLARER_CLASSE(TVerificateurMatiereApportMatiere)
    TErreur* VerifierArticle(TOptionsVerificationArticle* Options) override;
};
class TVerificateurTypeApportMatiere : public TVerificateurApportMatiere {
    TV_DECLARER_CLASSE(TVerificateurTypeApportMatiere)
    TErreur* VerifierArticle(TOptionsVerificationArticle* Options) override;
};
class TVerificateurGenreApportMatiere : public TVerificateurApportMatiere {
    TV_DECLARER_CLASSE(TVerificateurGenreApportMatiere)
    TErreur* VerifierArticle(TOptionsVerificationArticle* Options) override;
};
class TVerificateurNumeroElementApportMatiere : public TVerificateurApportMatiere {
    TV_DECLARER_CLASSE(TVerificateurNumeroElementApportMatiere)
    TErreur* VerifierArticle(TOptionsVerificationArticle* Options) override;
};

bool TrouverApportMatiereParNumero(uint32_t NumeroReseau);
uint32_t NumeroApportMatiere(uint32_t NumeroReseau);
uint32_t NumeroReseauApportMatiere(uint32_t Enregistrement);
bool ApportMatiereExiste(uint32_t Enregistrement);

void ReinitialiserTableApports();
bool SupprimerApportMatiere();
bool ParcourirApportsElement(uint32_t Element, uint8_t Genre, TypeRoutineParcoursXi Routine, void* Donnee);

void InstallerUniteApports();
