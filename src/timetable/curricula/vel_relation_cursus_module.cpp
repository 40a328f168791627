/*
 * Keeps the table that links each curriculum to its modules, and converts its rows to and from the
 * 8-byte network record. DeserialiserCursusModule and SerialiserCursusModule do the conversion,
 * and both the table's NetVersLigne/LigneVersNet and TNetRelationCursusModule's article methods
 * use them. Two verifiers check that a row's curriculum and its module exist. When one is missing,
 * they correct by calling SupprimerRelationCursusModule, which always acts on the table's current
 * row. In local mode that deletion first clears the periods of the module's contributions, then
 * passes the row removal to ExecuterChangementLigne.
 */
#include "timetable/curricula/vel_relation_cursus_module.h"

#include <cstring>
#include <string>

#include "dataengines/xi/comparateurs_xi.h"
#include "foundation/results/erreur.h"
#include "timetable/base/chemin_modification.h"
#include "timetable/base/pile_traitements.h"
#include "timetable/curricula/liens_curricula.h"
#include "timetable/curricula/outils_curricula.h"
#include "timetable/curricula/vel_apport_matiere.h"
#include "timetable/curricula/vel_cursus.h"
#include "timetable/curricula/vel_relation_apport_periode.h"

TV_DEFINIR_CLASSE(TNetRelationCursusModule, TNetXi)
TV_DEFINIR_CLASSE(TVerificateurCursusRelationCursusModule, TVerificationArticle)
TV_DEFINIR_CLASSE(TVerificateurModuleRelationCursusModule, TVerificationArticle)

namespace {

using TableCursusModules = TUniteTable<VelRelationCursusModule>;

// Maps the network Numeros at offsets 0 and 4 to record numbers, where 0 means not found. Both
// lookups run before returning, so a record missing both its curriculum and its module yields a
// list of two errors. The row is written only when neither is missing, so a refused record leaves
// *l unchanged.
TErreur* DeserialiserCursusModule(const uint8_t* n, TypeArticleRelationCursusModule* l) {
    const std::string titre = "Export TNetRelationCursusModule";
    TErreur* erreurs = nullptr;
    const uint32_t cursus = NumeroCursus(curricula::LireCardinal(n));
    if (cursus == 0) TErreur::AjouterA(TErreur::Creer("Impossible d'accéder au cursus"), erreurs, titre);
    const uint32_t module = NumeroModule(curricula::LireCardinal(n + 4));
    if (module == 0) TErreur::AjouterA(TErreur::Creer("Impossible d'accéder au module"), erreurs, titre);
    if (erreurs != nullptr) return erreurs;
    l->Cursus = cursus;
    l->Module = module;
    return nullptr;
}

// Zeroes the 8 bytes first, so the record is fully defined even when EcrireCardinal receives a
// Numero of 0 for a missing curriculum or module.
void SerialiserCursusModule(const TypeArticleRelationCursusModule* l, uint8_t* n) {
    std::memset(n, 0, 8);
    curricula::EcrireCardinal(n, NumeroReseauCursus(l->Cursus));
    curricula::EcrireCardinal(n + 4, NumeroReseauModule(l->Module));
}

// Callback for ParcourirApportsElement. It clears the periods of the contribution currently
// positioned in VelApportMatiere's table, leaving the contribution row itself in place, and always
// answers false.
bool SupprimerPeriodesApportCourant(void*) {
    SupprimerPeriodesApport(XiNumeroCourant(VelApportMatiere::Table));
    return false;
}

}  // namespace

void (*const VelRelationCursusModule::Reinitialiser)() = &ReinitialiserTableCursusModule;

// Defines two unique keys holding the same pair in both orders. Rows can then be searched by
// curriculum or by module, and a second row with the same (Cursus, Module) pair is refused by
// either key.
void VelRelationCursusModule::DefinirCles() {
    TypeArticleRelationCursusModule* l = Ligne();
    XiDefinirCle(Table, kCleCursusModuleCursus, 2, true);
    XiDefinirChampCle(Table, kCleCursusModuleCursus, 1, &l->Cursus, 4, ComparerCardinal);
    XiDefinirChampCle(Table, kCleCursusModuleCursus, 2, &l->Module, 4, ComparerCardinal);
    XiDefinirCle(Table, kCleCursusModuleModule, 2, true);
    XiDefinirChampCle(Table, kCleCursusModuleModule, 1, &l->Module, 4, ComparerCardinal);
    XiDefinirChampCle(Table, kCleCursusModuleModule, 2, &l->Cursus, 4, ComparerCardinal);
}

// A deletion carries no payload to decode. Otherwise the record is accepted exactly when
// DeserialiserCursusModule returns no error.
bool VelRelationCursusModule::NetVersLigne(const void* Net, void* Ligne_, uint32_t, TypeGenreModif Genre) {
    if (Genre == GM_Suppression) return true;
    return DeserialiserCursusModule(static_cast<const uint8_t*>(Net),
                                    static_cast<TypeArticleRelationCursusModule*>(Ligne_)) == nullptr;
}

bool VelRelationCursusModule::LigneVersNet(const void* Ligne_, void* Net, uint32_t, TypeGenreModif Genre) {
    if (Genre == GM_Suppression) return true;
    SerialiserCursusModule(static_cast<const TypeArticleRelationCursusModule*>(Ligne_),
                           static_cast<uint8_t*>(Net));
    return true;
}

void VelRelationCursusModule::Declarer() {
    curricula::DeclarerAvecClasse<TNetRelationCursusModule, VelRelationCursusModule>();
}

// The curriculum check is registered before the module check, so it runs first on each row.
void TNetRelationCursusModule::DefinirVerifications() {
    AjouterVerification(std::make_unique<TVerificateurCursusRelationCursusModule>());
    AjouterVerification(std::make_unique<TVerificateurModuleRelationCursusModule>());
}

TErreur* TNetRelationCursusModule::DeserialiserArticle(const uint8_t* NetRecord, uint8_t* Ligne_,
                                                       TypeGenreModif) {
    return DeserialiserCursusModule(NetRecord, reinterpret_cast<TypeArticleRelationCursusModule*>(Ligne_));
}

TErreur* TNetRelationCursusModule::SerialiserArticle(const uint8_t* Ligne_, uint8_t* NetRecord,
                                                     TypeGenreModif) {
    SerialiserCursusModule(reinterpret_cast<const TypeArticleRelationCursusModule*>(Ligne_), NetRecord);
    return nullptr;
}

TErreur* TVerificateurCursusRelationCursusModule::VerifierArticle(TOptionsVerificationArticle*) {
    const uint32_t c = LigneRelationCursusModule()->Cursus;
    if (CursusExiste(c)) return nullptr;
    return TErreur::Creer("Impossible d'accèder au cursus = " + std::to_string(c));
}

// Removes the whole relation because it points to a curriculum that no longer exists.
// Options->Continuer is then cleared, since the current row has been deleted.
TErreur* TVerificateurCursusRelationCursusModule::CorrigerArticle(TOptionsVerificationArticle* Options) {
    SupprimerRelationCursusModule();
    Options->Continuer = false;
    return nullptr;
}

// Same test as the curriculum verifier, applied to the Module field.
TErreur* TVerificateurModuleRelationCursusModule::VerifierArticle(TOptionsVerificationArticle*) {
    const uint32_t m = LigneRelationCursusModule()->Module;
    if (ModuleExiste(m)) return nullptr;
    return TErreur::Creer("Impossible d'accèder au module = " + std::to_string(m));
}

TErreur* TVerificateurModuleRelationCursusModule::CorrigerArticle(TOptionsVerificationArticle* Options) {
    SupprimerRelationCursusModule();
    Options->Continuer = false;
    return nullptr;
}

bool TrouverRelationCursusModuleParNumero(uint32_t NumeroReseau) {
    return TableCursusModules::TrouverParNumero(NumeroReseau);
}

void ReinitialiserTableCursusModule() {
    ExecuterReinitialisation(kReinitialiserCursusModule, {});
}

// Returns false without the right to modify curricula, or when there is no table or no current
// row. The record number, Numero and Module are saved first, because the later contribution walk
// can move the current row and overwrite the line buffer.
bool SupprimerRelationCursusModule() {
    if (!curricula::DroitModifierCursus()) return false;
    TypeTableXi table = VelRelationCursusModule::Table;
    if (table == nullptr || XiNumeroCourant(table) == 0) return false;
    const uint32_t enregistrement = XiNumeroCourant(table);
    const int32_t numero = LigneRelationCursusModule()->Numero;
    const uint32_t module = LigneRelationCursusModule()->Module;
    {
        // The guard lives only in this inner block, so the processing is finished before the final
        // existence check runs.
        TGardeTraitement garde(kSupprimerRelationCursusModule);
        if (!ModificationsParRequetes()) {
            // Only in local mode: clears the periods of every contribution of the module before
            // the row goes. In request mode this is left to the request sent with the row's
            // Numero.
            ParcourirApportsElement(module, kApportModule, &SupprimerPeriodesApportCourant, nullptr);
            // Re-reads the saved record to make it current again after the walk. If it can no
            // longer be read, the function reports success without sending a change.
            if (!XiLireNumero(table, enregistrement)) return true;
        }
        TChangementLigne c;
        c.Code = kSupprimerRelationCursusModule;
        c.Genre = TypeChangementLigne::Suppression;
        c.Table = table;
        c.TailleArticle = VelRelationCursusModule::TailleLigne;
        c.NumeroTable = curricula::NumeroTableDeclaree(VelRelationCursusModule::IndiceTable);
        // Numero is captured by value, because the request may be built after the line buffer has
        // changed.
        c.ConstruireRequete = [numero] {
            TRequeteTraitement r;
            r.Parametre = numero;
            return r;
        };
        ExecuterChangementLigne(c);
    }
    // Success is judged by the saved record no longer existing, whichever path removed it.
    return !curricula::ExisteEnregistrement<VelRelationCursusModule>(enregistrement);
}

// After the generic installation, points the table's declaration routine at Declarer, which
// registers TNetRelationCursusModule for the table.
void InstallerUniteCursusModule() {
    InstallerUnite<VelRelationCursusModule>();
    RoutinesTables()[VelRelationCursusModule::IndiceTable].Declarer = &VelRelationCursusModule::Declarer;
}
