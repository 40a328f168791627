/*
 * Routes each change of the timetable model either to the database server as a request or to the
 * local Xi table, choosing the branch by ModificationsParRequetes on every call. Each public entry
 * first builds a TGardeTraitement on its code, so that code is current for the whole call,
 * including callbacks and nested operations; the tests check the operation stack is empty
 * afterwards, even after an exception. The local branch writes through the Xi functions, then
 * notes the table in network base 0 and fires the one process-wide signalling hook. The request
 * branch only sends and touches no table.
 */
#include "timetable/base/chemin_modification.h"

#include <cstring>

#include "clientserver/data/custom_net_donnee.h"
#include "clientserver/data/net_base.h"
#include "clientserver/data/net_xi.h"
#include "clientserver/dataclient/ks_client_donnees.h"
#include "clientserver/dataclient/ordre_modification.h"
#include "foundation/serialization/codage_fixe.h"
#include "timetable/base/pile_traitements.h"

namespace {

// A function-local static, so the hook exists before its first use whatever the order of static
// initialisation; an empty function means no hook is installed.
std::function<void()>& CrochetSignalement() {
    static std::function<void()> Crochet;
    return Crochet;
}

// Passes the request's parameter, byte count and data, with null rather than the pointer of an
// empty vector. The answer is the server's result byte, where 0 means refused or not sent. Reponse
// and Capacite are passed through for a reply, or nullptr and 0 when none is wanted.
std::uint8_t EnvoyerRequete(TypeCodeTraitement Code, const TRequeteTraitement& Requete, void* Reponse,
                            std::uint32_t Capacite) {
    return EnvoyerRequeteAuServeur(Code, Requete.Parametre, static_cast<std::int32_t>(Requete.Donnees.size()),
                                   Requete.Donnees.empty() ? nullptr : Requete.Donnees.data(),
                                   Requete.AfficherAttente ? 1 : 0, Reponse, Capacite);
}

// The after-change operation of the table, when network base 0 holds it (no base is open in a module that
// changes rows before a base is read; a wrong number must not reach an unchecked index).
void NoterTable(TypeGenreModif Genre, std::int32_t NumeroTable) {
    TNetBase* Base = NetBaseZero();
    if (Base == nullptr || NumeroTable < 0 || NumeroTable >= Base->NombreTables()) return;
    NoterModificationTable(Genre, NumeroTable);
}

// The request is built inside the caller's guard, so an exception from the builder still unwinds
// it. Only a create asks for a reply. Its 4 bytes decode to the new row's network number, e.g.
// {7,0,0,0} gives 7, which TrouverParNumero looks up; that answer is the result. A refused create
// never decodes or looks anything up.
bool ChangerEnRequete(const TChangementLigne& C) {
    const TRequeteTraitement Requete = C.ConstruireRequete ? C.ConstruireRequete() : TRequeteTraitement{};
    if (C.Genre != TypeChangementLigne::Creation) return EnvoyerRequete(C.Code, Requete, nullptr, 0) != 0;
    std::uint8_t Reponse[4] = {0, 0, 0, 0};
    if (EnvoyerRequete(C.Code, Requete, Reponse, sizeof Reponse) == 0) return false;
    const std::uint32_t Numero = DecoderFixe32(Reponse);
    return C.TrouverParNumero ? C.TrouverParNumero(Numero) : true;
}

// Works on C.Table, the row buffer that is also the table's current row. Success is read from
// XiStatut after each call: status 1 for a create, 0 for a modify or delete.
bool ChangerLocalement(const TChangementLigne& C) {
    auto* Tampon = static_cast<std::uint8_t*>(C.Table);
    if (Tampon == nullptr) return false;
    bool Reussi = false;
    TypeGenreModif Genre = GM_Creation;
    switch (C.Genre) {
        case TypeChangementLigne::Creation:
            // A create starts from a zeroed buffer, so any field the filler leaves unset is 0
            // instead of a value left from the previous current row.
            if (C.TailleArticle > 0) std::memset(Tampon, 0, static_cast<std::size_t>(C.TailleArticle));
            if (C.Remplir) C.Remplir();
            XiAjouter(C.Table);
            Reussi = XiStatut == 1;
            Genre = GM_Creation;
            break;
        case TypeChangementLigne::Modification: {
            // Saves the first 4 bytes, the row's Numero, and writes them back after Remplir, so a
            // filler that overwrites Numero cannot renumber the row being modified.
            std::uint8_t Numero[4];
            std::memcpy(Numero, Tampon, sizeof Numero);
            if (C.Remplir) C.Remplir();
            std::memcpy(Tampon, Numero, sizeof Numero);
            XiModifier(C.Table);
            Reussi = XiStatut == 0;
            Genre = GM_Modification;
            break;
        }
        case TypeChangementLigne::Suppression:
            XiSupprimer(C.Table);
            Reussi = XiStatut == 0;
            Genre = GM_Suppression;
            break;
    }
    // On refusal (duplicate key, no current row) neither the table note nor the signal runs.
    if (!Reussi) return false;
    NoterTable(Genre, C.NumeroTable);
    SignalerModification();
    return true;
}

}  // namespace

bool ModificationsParRequetes() {
    TKsClientDonnees* Client = ClientRequetes();
    return Client == nullptr || Client->ModificationsParRequetes();
}

void DefinirCrochetSignalerModification(std::function<void()> Crochet) {
    CrochetSignalement() = std::move(Crochet);
}

bool CrochetSignalerModificationDefini() {
    return static_cast<bool>(CrochetSignalement());
}

void SignalerModification() {
    if (CrochetSignalement()) CrochetSignalement()();
}

bool ExecuterChangementLigne(const TChangementLigne& Changement) {
    // Nested changes made from inside Remplir see this outermost code as the initial one
    // (TraitementInitial).
    TGardeTraitement Garde(Changement.Code);
    if (ModificationsParRequetes()) return ChangerEnRequete(Changement);
    return ChangerLocalement(Changement);
}

// Request mode sends only the code, with no parameter or data, and never calls RemplirDefauts.
// Local mode signals nothing here itself, because each default row's own change signals.
void ExecuterReinitialisation(TypeCodeTraitement Code, const std::function<void()>& RemplirDefauts) {
    TGardeTraitement Garde(Code);
    if (ModificationsParRequetes()) {
        EnvoyerRequete(Code, TRequeteTraitement{}, nullptr, 0);
        return;
    }
    if (RemplirDefauts) RemplirDefauts();
}

// Local forces the local branch even in request mode, and the builder runs only on the request
// branch. The local branch always answers True and signals once after Affecter, even when Affecter
// has already signalled through nested setters.
bool ExecuterReglage(TypeCodeTraitement Code, bool Local,
                     const std::function<TRequeteTraitement()>& ConstruireRequete,
                     const std::function<void()>& Affecter) {
    TGardeTraitement Garde(Code);
    if (!Local && ModificationsParRequetes()) {
        const TRequeteTraitement Requete = ConstruireRequete ? ConstruireRequete() : TRequeteTraitement{};
        return EnvoyerRequete(Code, Requete, nullptr, 0) != 0;
    }
    if (Affecter) Affecter();
    SignalerModification();
    return true;
}
