/*
 * Keeps the rows that tie a resource to a subject contribution, with an optional calendar period
 * and a tick, and converts them to and from 20-byte network records. One pair of helpers does the
 * reading and writing, translating each link between local record and network numbers; both the
 * unit's NetVersLigne/LigneVersNet and the network class call them. Four verifiers check the
 * resource, the contribution, the calendar and the tick, each with its own correction. Creation
 * and deletion go through ExecuterChangementLigne, which changes the table locally or builds a
 * request, while clearing a calendar edits the current row in place.
 */
#include "timetable/curricula/vel_relation_apport_periode.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "clientserver/dataclient/ordre_modification.h"
#include "dataengines/xi/comparateurs_xi.h"
#include "foundation/results/erreur.h"
#include "timetable/base/chemin_modification.h"
#include "timetable/base/pile_traitements.h"
#include "timetable/curricula/liens_curricula.h"
#include "timetable/curricula/outils_curricula.h"
#include "timetable/curricula/vel_apport_matiere.h"
#include "timetable/curricula/vel_typologie_cours.h"

TV_DEFINIR_CLASSE(TNetRelationApportPeriode, TNetXi)
TV_DEFINIR_CLASSE(TVerificateurRessourceRelationApportPeriode, TVerificationArticle)
TV_DEFINIR_CLASSE(TVerificateurApportMatiereRelationApportPeriode, TVerificationArticle)
TV_DEFINIR_CLASSE(TVerificateurCalendrierRelationApportPeriode, TVerificationArticle)
TV_DEFINIR_CLASSE(TVerificateurCocheRelationApportPeriode, TVerificationArticle)

namespace {

using TableApportsPeriodes = TUniteTable<VelRelationApportPeriode>;

// The resource kinds the resource verifier accepts. Part and option are also the only kinds a
// ticked row may have.
constexpr int32_t kGenreDiplome = 2;
constexpr int32_t kGenrePartie = 3;
constexpr int32_t kGenreOption = 4;

// Reads a 20-byte network record into a scratch row and copies it over *l only when every link
// resolved, so a failed read leaves the target row as it was. Numero is carried over from the
// target because the record holds none. Errors accumulate, one per missing link, rather than
// stopping at the first.
TErreur* DeserialiserApportPeriode(const uint8_t* n, TypeArticleRelationApportPeriode* l) {
    const std::string titre = "Export TNetRelationApportPeriode";
    TErreur* erreurs = nullptr;
    TypeArticleRelationApportPeriode r{};
    r.Numero = l->Numero;
    r.Ressource = curricula::EnregistrementReplique(curricula::kIndiceRessources, curricula::LireCardinal(n));
    if (r.Ressource == 0) curricula::AjouterErreur(erreurs, "Impossible d'accéder à la ressource", titre);
    r.Apport = NumeroApportMatiere(curricula::LireCardinal(n + 4));
    if (r.Apport == 0) curricula::AjouterErreur(erreurs, "Impossible d'accéder à l'apport matière", titre);
    // Calendar 0 means none and is not translated. The period is read only when a calendar
    // resolved, so a row without a calendar has period 0.
    const uint32_t calendrier = curricula::LireCardinal(n + 8);
    if (calendrier != 0) {
        r.Calendrier = curricula::EnregistrementReplique(curricula::kIndiceCalendriers, calendrier);
        if (r.Calendrier == 0) curricula::AjouterErreur(erreurs, "Impossible d'accéder au calendrier", titre);
    }
    r.Periode = r.Calendrier != 0 ? curricula::LireEntier(n + 12) : 0;
    r.Coche = n[16];
    if (erreurs == nullptr) *l = r;
    return erreurs;
}

// Writes the row as a 20-byte record, zeroing it first so bytes 17 to 19 and an absent calendar
// read 0. Fields are written even when a link failed, so callers must treat a non-null result as
// failure rather than use the bytes.
TErreur* SerialiserApportPeriode(const TypeArticleRelationApportPeriode* l, uint8_t* n) {
    const std::string titre = "Import TNetRelationApportPeriode";
    TErreur* erreurs = nullptr;
    std::memset(n, 0, 20);
    const uint32_t ressource = curricula::NumeroReplique(curricula::kIndiceRessources, l->Ressource);
    if (ressource == 0) curricula::AjouterErreur(erreurs, "Impossible d'accéder à la ressource", titre);
    const uint32_t apport = NumeroReseauApportMatiere(l->Apport);
    if (apport == 0) curricula::AjouterErreur(erreurs, "Impossible d'accéder à l'apport matière", titre);
    uint32_t calendrier = 0;
    if (l->Calendrier != 0) {
        calendrier = curricula::NumeroReplique(curricula::kIndiceCalendriers, l->Calendrier);
        if (calendrier == 0) curricula::AjouterErreur(erreurs, "Impossible d'accéder au calendrier", titre);
    }
    curricula::EcrireCardinal(n, ressource);
    curricula::EcrireCardinal(n + 4, apport);
    curricula::EcrireCardinal(n + 8, calendrier);
    curricula::EcrireEntier(n + 12, l->Calendrier != 0 ? l->Periode : 0);
    n[16] = l->Coche;
    return erreurs;
}

// The GenreTypologie of the contribution's typology (1 when either is missing); read through the row readers.
uint8_t GenreTypologieApport(uint32_t Apport) {
    const TypeArticleApportMatiere* l = VelApportMatiere::Lecteur().Ligne(Apport);
    return GenreDeTypologie(l != nullptr ? l->Typologie : 0);
}

// Callback for ParcourirPeriodesApport. It deletes the current period and answers false, so the
// walk goes on to every period of the contribution.
bool SupprimerPeriodeCourante(void*) {
    SupprimerRelationApportPeriode();
    return false;
}

}  // namespace

void (*const VelRelationApportPeriode::Reinitialiser)() = &ReinitialiserTablePeriodes;

// Key 2 is the unique key: one row per (Ressource, Apport) pair. CreerRelationApportPeriode relies
// on this to recognise an existing pair through XiCleViolee. The other keys index single fields,
// including the Apport key walked by ParcourirPeriodesApport.
void VelRelationApportPeriode::DefinirCles() {
    TypeArticleRelationApportPeriode* l = Ligne();
    XiDefinirCle(Table, kClePeriodeRessourceApport, 2, true);
    XiDefinirChampCle(Table, kClePeriodeRessourceApport, 1, &l->Ressource, 4, ComparerCardinal);
    XiDefinirChampCle(Table, kClePeriodeRessourceApport, 2, &l->Apport, 4, ComparerCardinal);
    XiDefinirCle(Table, kClePeriodeRessource, 1, false);
    XiDefinirChampCle(Table, kClePeriodeRessource, 1, &l->Ressource, 4, ComparerCardinal);
    XiDefinirCle(Table, kClePeriodeApport, 1, false);
    XiDefinirChampCle(Table, kClePeriodeApport, 1, &l->Apport, 4, ComparerCardinal);
    XiDefinirCle(Table, kClePeriodeCalendrier, 1, false);
    XiDefinirChampCle(Table, kClePeriodeCalendrier, 1, &l->Calendrier, 4, ComparerCardinal);
}

// A deletion carries no fields to convert and always succeeds. Otherwise, success means the helper
// returned no error.
bool VelRelationApportPeriode::NetVersLigne(const void* Net, void* Ligne_, uint32_t, TypeGenreModif Genre) {
    if (Genre == GM_Suppression) return true;
    return DeserialiserApportPeriode(static_cast<const uint8_t*>(Net),
                                     static_cast<TypeArticleRelationApportPeriode*>(Ligne_)) == nullptr;
}

bool VelRelationApportPeriode::LigneVersNet(const void* Ligne_, void* Net, uint32_t, TypeGenreModif Genre) {
    if (Genre == GM_Suppression) return true;
    return SerialiserApportPeriode(static_cast<const TypeArticleRelationApportPeriode*>(Ligne_),
                                   static_cast<uint8_t*>(Net)) == nullptr;
}

void VelRelationApportPeriode::Declarer() {
    curricula::DeclarerAvecClasse<TNetRelationApportPeriode, VelRelationApportPeriode>();
}

// The order counts. The resource and contribution corrections delete the row and clear Continuer,
// so the calendar and tick checks follow only on rows whose links were found.
void TNetRelationApportPeriode::DefinirVerifications() {
    AjouterVerification(std::make_unique<TVerificateurRessourceRelationApportPeriode>());
    AjouterVerification(std::make_unique<TVerificateurApportMatiereRelationApportPeriode>());
    AjouterVerification(std::make_unique<TVerificateurCalendrierRelationApportPeriode>());
    AjouterVerification(std::make_unique<TVerificateurCocheRelationApportPeriode>());
}

TErreur* TNetRelationApportPeriode::DeserialiserArticle(const uint8_t* NetRecord, uint8_t* Ligne_,
                                                        TypeGenreModif) {
    return DeserialiserApportPeriode(NetRecord, reinterpret_cast<TypeArticleRelationApportPeriode*>(Ligne_));
}

TErreur* TNetRelationApportPeriode::SerialiserArticle(const uint8_t* Ligne_, uint8_t* NetRecord,
                                                      TypeGenreModif) {
    return SerialiserApportPeriode(reinterpret_cast<const TypeArticleRelationApportPeriode*>(Ligne_),
                                   NetRecord);
}

// A GenreRessourceDe result below 0 means the resource cannot be found. A found resource must be
// of kind 2, 3 or 4.
TErreur* TVerificateurRessourceRelationApportPeriode::VerifierArticle(TOptionsVerificationArticle*) {
    const uint32_t r = LigneRelationApportPeriode()->Ressource;
    TErreur* erreurs = nullptr;
    const int32_t genre = curricula::GenreRessourceDe(r);
    if (genre < 0)
        curricula::AjouterErreur(erreurs, "Impossible d'accèder à la ressource no = " + std::to_string(r),
                                 std::string(ClassName()));
    else if (genre != kGenreDiplome && genre != kGenrePartie && genre != kGenreOption)
        curricula::AjouterErreur(erreurs, "Genre de ressource incompatible", std::string(ClassName()));
    return erreurs;
}

// A bad resource is not repaired. The row is deleted and Continuer cleared, since no row is left
// for the remaining checks.
TErreur* TVerificateurRessourceRelationApportPeriode::CorrigerArticle(TOptionsVerificationArticle* Options) {
    SupprimerRelationApportPeriode();
    Options->Continuer = false;
    return nullptr;
}

TErreur* TVerificateurApportMatiereRelationApportPeriode::VerifierArticle(TOptionsVerificationArticle*) {
    const uint32_t a = LigneRelationApportPeriode()->Apport;
    if (ApportMatiereExiste(a)) return nullptr;
    return TErreur::Creer("Impossible d'accèder à l'apport matière no = " + std::to_string(a));
}

TErreur* TVerificateurApportMatiereRelationApportPeriode::CorrigerArticle(
    TOptionsVerificationArticle* Options) {
    SupprimerRelationApportPeriode();
    Options->Continuer = false;
    return nullptr;
}

// A row with no calendar (0) passes. Only a set calendar that no longer exists fails.
TErreur* TVerificateurCalendrierRelationApportPeriode::VerifierArticle(TOptionsVerificationArticle*) {
    const uint32_t c = LigneRelationApportPeriode()->Calendrier;
    if (c == 0 || curricula::ExisteEnregistrementReplique(curricula::kIndiceCalendriers, c)) return nullptr;
    return TErreur::Creer("Impossible d'accèder au calendrier no =" + std::to_string(c));
}

// The check runs again after a change that took effect; a second failure stops (a request whose change has
// not come back yet).
TErreur* TVerificateurCalendrierRelationApportPeriode::CorrigerArticle(TOptionsVerificationArticle* Options) {
    // Continuer stays true only when the clearing worked and NombreCorrections is below 2.
    Options->Continuer = EffacerCalendrierPeriode() && Options->NombreCorrections < 2;
    return nullptr;
}

// An unticked row always passes. A ticked part needs typology kind 2 and a ticked option kind 3.
// Any other resource kind, a missing resource included, fails with the "Genre" message.
TErreur* TVerificateurCocheRelationApportPeriode::VerifierArticle(TOptionsVerificationArticle*) {
    const TypeArticleRelationApportPeriode* l = LigneRelationApportPeriode();
    if (l->Coche == 0) return nullptr;
    const int32_t genre = curricula::GenreRessourceDe(l->Ressource);
    const uint8_t typologie = GenreTypologieApport(l->Apport);
    if (genre == kGenrePartie) {
        if (typologie == 2) return nullptr;
        return TErreur::Creer("Structure d'apport période incompatible");
    }
    if (genre == kGenreOption) {
        if (typologie == 3) return nullptr;
        return TErreur::Creer("Structure d'apport période incompatible");
    }
    return TErreur::Creer("Genre d'apport période incompatible ");
}

TErreur* TVerificateurCocheRelationApportPeriode::CorrigerArticle(TOptionsVerificationArticle* Options) {
    const TypeArticleRelationApportPeriode* l = LigneRelationApportPeriode();
    // In local mode, creating with tick false on this existing pair breaks the unique key and
    // falls back to a modification that clears the tick. Continuer then follows the same limit of
    // two corrections as the calendar check.
    Options->Continuer =
        CreerRelationApportPeriode(l->Ressource, l->Apport, false) && Options->NombreCorrections < 2;
    return nullptr;
}

bool TrouverRelationApportPeriodeParNumero(uint32_t NumeroReseau) {
    return TableApportsPeriodes::TrouverParNumero(NumeroReseau);
}

void ReinitialiserTablePeriodes() {
    // Resets through the change path with the reset code and no data.
    ExecuterReinitialisation(kReinitialiserPeriodes, {});
}

// In request mode, returns false without sending anything when either link has no network number.
// The lambdas capture by reference, which holds because ExecuterChangementLigne runs them within
// this call.
bool CreerRelationApportPeriode(uint32_t Ressource, uint32_t Apport, bool Coche) {
    TypeTableXi table = VelRelationApportPeriode::Table;
    TGardeTraitement garde(kCreerRelationApportPeriode);
    const bool local = !ModificationsParRequetes();
    uint32_t numeroRessource = 0, numeroApport = 0;
    if (!local) {
        numeroRessource = curricula::NumeroReplique(curricula::kIndiceRessources, Ressource);
        numeroApport = NumeroReseauApportMatiere(Apport);
        if (numeroRessource == 0 || numeroApport == 0) return false;
    }
    TChangementLigne c;
    c.Code = kCreerRelationApportPeriode;
    c.Genre = TypeChangementLigne::Creation;
    c.Table = table;
    c.TailleArticle = VelRelationApportPeriode::TailleLigne;
    c.NumeroTable = curricula::NumeroTableDeclaree(VelRelationApportPeriode::IndiceTable);
    // Request payload: the resource and contribution network numbers at 0 and 4, bytes 8 to 15
    // (calendar and period) left 0, and the tick at 16.
    c.ConstruireRequete = [&] {
        TRequeteTraitement r;
        r.Donnees.assign(20, 0);
        curricula::EcrireCardinal(r.Donnees.data(), numeroRessource);
        curricula::EcrireCardinal(r.Donnees.data() + 4, numeroApport);
        r.Donnees[16] = Coche ? 1 : 0;
        return r;
    };
    // The local fill sets only these three fields; calendar and period are not set here.
    c.Remplir = [&] {
        LigneRelationApportPeriode()->Ressource = Ressource;
        LigneRelationApportPeriode()->Apport = Apport;
        LigneRelationApportPeriode()->Coche = Coche ? 1 : 0;
    };
    c.TrouverParNumero = &TableApportsPeriodes::TrouverParNumero;
    if (ExecuterChangementLigne(c)) return true;
    // Only a local insert refused by the unique pair key falls back to an update. Any other
    // failure, or request mode, is final.
    if (!local || table == nullptr || XiCleViolee != kClePeriodeRessourceApport) return false;
    // The pair has its row: its tick changes.
    std::memset(LigneRelationApportPeriode(), 0, sizeof(TypeArticleRelationApportPeriode));
    LigneRelationApportPeriode()->Ressource = Ressource;
    LigneRelationApportPeriode()->Apport = Apport;
    XiChercherParCle(table, kClePeriodeRessourceApport);
    if (XiStatut != 1) return false;
    // The same change is reused as a modification that sets only the tick, keeping the row's
    // calendar and period.
    c.Genre = TypeChangementLigne::Modification;
    c.Remplir = [&] { LigneRelationApportPeriode()->Coche = Coche ? 1 : 0; };
    return ExecuterChangementLigne(c);
}

// Acts on the table's current row and fails when there is none. The row's Numero is read before
// the change runs and copied into the request lambda by value.
bool SupprimerRelationApportPeriode() {
    TypeTableXi table = VelRelationApportPeriode::Table;
    if (table == nullptr || XiNumeroCourant(table) == 0) return false;
    const int32_t numero = LigneRelationApportPeriode()->Numero;
    TChangementLigne c;
    c.Code = kSupprimerRelationApportPeriode;
    c.Genre = TypeChangementLigne::Suppression;
    c.Table = table;
    c.TailleArticle = VelRelationApportPeriode::TailleLigne;
    c.NumeroTable = curricula::NumeroTableDeclaree(VelRelationApportPeriode::IndiceTable);
    c.ConstruireRequete = [numero] {
        TRequeteTraitement r;
        r.Parametre = numero;
        return r;
    };
    return ExecuterChangementLigne(c);
}

bool SupprimerPeriodesApport(uint32_t Apport) {
    TGardeTraitement garde(kSupprimerPeriodesApport);
    // Request mode sends the contribution's network number as 4 bytes and succeeds when the send
    // returns non-zero.
    if (ModificationsParRequetes()) {
        const uint32_t numero = NumeroReseauApportMatiere(Apport);
        if (numero == 0) return false;
        uint8_t donnees[4];
        curricula::EcrireCardinal(donnees, numero);
        return EnvoyerRequeteAuServeur(kSupprimerPeriodesApport, 0, 4, donnees, 0) != 0;
    }
    // Locally, the contribution is made current for the walk, with its table cursor saved and
    // restored so the caller's position survives. The result is true even when the contribution
    // has no periods.
    if (!ApportMatiereExiste(Apport)) return false;
    TUniteTable<VelApportMatiere>::SauverCurseur();
    XiLireNumero(VelApportMatiere::Table, Apport);
    ParcourirPeriodesApport(&SupprimerPeriodeCourante, nullptr);
    TUniteTable<VelApportMatiere>::RestaurerCurseur();
    return true;
}

// Clears the current row's calendar and period and writes the row back directly, outside the
// change path. It then records the table change and signals it.
bool EffacerCalendrierPeriode() {
    TypeTableXi table = VelRelationApportPeriode::Table;
    if (table == nullptr || XiNumeroCourant(table) == 0) return false;
    LigneRelationApportPeriode()->Calendrier = 0;
    LigneRelationApportPeriode()->Periode = 0;
    if (!XiModifier(table)) return false;
    curricula::NoterChangementTable(VelRelationApportPeriode::IndiceTable, GM_Modification);
    SignalerModification();
    return true;
}

bool ParcourirPeriodesApport(TypeRoutineParcoursXi Routine, void* Donnee) {
    TypeTableXi table = VelRelationApportPeriode::Table;
    if (table == nullptr || Routine == nullptr || VelApportMatiere::Table == nullptr ||
        XiNumeroCourant(VelApportMatiere::Table) == 0)
        return false;
    // The contribution to walk is the one current before any cursor moves; the period table's
    // cursor is saved after it.
    const uint32_t apport = XiNumeroCourant(VelApportMatiere::Table);
    TableApportsPeriodes::SauverCurseur();
    std::vector<uint32_t> periodes;
    // The key-4 search starts from a zeroed row carrying only the contribution. Numbers are
    // collected until the contribution changes or the key runs out.
    std::memset(LigneRelationApportPeriode(), 0, sizeof(TypeArticleRelationApportPeriode));
    LigneRelationApportPeriode()->Apport = apport;
    XiChercherParCle(table, kClePeriodeApport);
    while (XiNumeroCourant(table) != 0 && LigneRelationApportPeriode()->Apport == apport) {
        periodes.push_back(XiNumeroCourant(table));
        if (!XiSuivant(table, kClePeriodeApport)) break;
    }
    // All numbers are collected before any routine runs and then sorted. Calls therefore come in
    // record-number order, and a routine may delete its row without disturbing the walk. Rows that
    // can no longer be read are skipped.
    std::sort(periodes.begin(), periodes.end());
    bool arrete = false;
    for (uint32_t p : periodes) {
        if (!XiLireNumero(table, p)) continue;
        // A routine that answers true stops the walk, and true becomes the result.
        if (Routine(Donnee)) {
            arrete = true;
            break;
        }
    }
    TableApportsPeriodes::RestaurerCurseur();
    return arrete;
}

void InstallerUnitePeriodes() {
    InstallerUnite<VelRelationApportPeriode>();
    // Besides installing the unit, points the table's Declarer routine at this unit's Declarer.
    RoutinesTables()[VelRelationApportPeriode::IndiceTable].Declarer = &VelRelationApportPeriode::Declarer;
}
