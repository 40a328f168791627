// The modules of each curriculum (".RCM", unit VelRelationCursusModule, network class
// TNetRelationCursusModule).
//
// Row (TypeArticleRelationCursusModule): Numero; Cursus (record number in .CUR); Module (record number in
// .MDL). Keys: 1 Numero; 2 (Cursus, Module) unique; 3 (Module, Cursus) unique.
// Network record (8 bytes): the curriculum's Numero at 0, the module's at 4. Reading refuses a record whose
// curriculum or module is missing, one error each under "Export TNetRelationCursusModule"; writing leaves a
// missing one zero.
//
// Verifiers, in order: TVerificateurCursusRelationCursusModule, TVerificateurModuleRelationCursusModule (the
// curriculum or module missing), each corrected by SupprimerRelationCursusModule.
//
// Operations (change path):
//   0x80350000 reset: nothing locally.
//   0x80350303 SupprimerRelationCursusModule, on the current row: False without the right to modify
//     curricula and modules; request mode sends the code with the row's Numero; local mode deletes the
//     periods of every contribution of the row's module (SupprimerPeriodesApport; the contributions stay),
//     then the row. True when the row no longer exists afterwards.
//
// Main thread only.
#pragma once

#include <cstdint>

#include "clientserver/data/net_xi.h"
#include "clientserver/data/verification_article.h"
#include "timetable/base/code_traitement.h"
#include "timetable/base/declarations_table.h"
#include "timetable/base/tables_replique.h"
#include "timetable/base/unite_table.h"

struct TypeArticleRelationCursusModule {
    int32_t Numero;
    uint32_t Cursus;
    uint32_t Module;
};

inline constexpr int32_t kCleCursusModuleNumero = 1;
inline constexpr int32_t kCleCursusModuleCursus = 2;
inline constexpr int32_t kCleCursusModuleModule = 3;

inline constexpr TypeCodeTraitement kReinitialiserCursusModule = CodeTraitement(kFamilleCursusModule, 0, 0);
inline constexpr TypeCodeTraitement kSupprimerRelationCursusModule =
    CodeTraitement(kFamilleCursusModule, kOperationSupprimer, 3);

struct VelRelationCursusModule : TDeclarationsTable<TypeArticleRelationCursusModule, 40> {
    static constexpr int32_t TailleNet = 8;
    static constexpr int32_t NombreCles = 3;
    static void (*const Reinitialiser)();
    static void DefinirCles();
    static bool NetVersLigne(const void* Net, void* Ligne, uint32_t Numero, TypeGenreModif Genre);
    static bool LigneVersNet(const void* Ligne, void* Net, uint32_t Numero, TypeGenreModif Genre);
    static void Declarer();
};

inline TypeArticleRelationCursusModule* LigneRelationCursusModule() {
    return VelRelationCursusModule::Ligne();
}

class TNetRelationCursusModule : public TNetXi {
    TV_DECLARER_CLASSE(TNetRelationCursusModule)
    using TNetXi::TNetXi;
    void DefinirVerifications() override;
    TErreur* DeserialiserArticle(const uint8_t* NetRecord, uint8_t* Ligne, TypeGenreModif Genre) override;
    TErreur* SerialiserArticle(const uint8_t* Ligne, uint8_t* NetRecord, TypeGenreModif Genre) override;
};

class TVerificateurCursusRelationCursusModule : public TVerificationArticle {
    TV_DECLARER_CLASSE(TVerificateurCursusRelationCursusModule)
    TErreur* VerifierArticle(TOptionsVerificationArticle* Options) override;
    TErreur* CorrigerArticle(TOptionsVerificationArticle* Options) override;
};
class TVerificateurModuleRelationCursusModule : public TVerificationArticle {
    TV_DECLARER_CLASSE(TVerificateurModuleRelationCursusModule)
    TErreur* VerifierArticle(TOptionsVerificationArticle* Options) override;
    TErreur* CorrigerArticle(TOptionsVerificationArticle* Options) override;
};

bool TrouverRelationCursusModuleParNumero(uint32_t NumeroReseau);

void ReinitialiserTableCursusModule();
bool SupprimerRelationCursusModule();

void InstallerUniteCursusModule();
