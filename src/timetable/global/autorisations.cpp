/*
 * Computes user rights as 256-bit sets and converts them to and from the 42 Booleans that callers
 * work with. The rights come either from the current user-profile row, masked by the profile's
 * kind, or from the profile assigned to a user on the connected server profile. When the set lacks
 * bit 54, the conversion to Booleans widens it first. A process-wide context, holding the user
 * base and a source of the logged-in code, together with the connection mode, feeds the
 * parameterless queries. TCurseursGardes saves and restores table positions so that the look-ups
 * leave the caller's current rows in place.
 */
#include "timetable/global/autorisations.h"

#include <cstring>

#include "clientserver/dataclient/fiche_net_client.h"
#include "clientserver/userbase/base_utilisateurs.h"
#include "clientserver/userbase/operations_utilisateurs.h"
#include "dataengines/xi/xi.h"
#include "foundation/results/puits_erreurs.h"
#include "i18n/dictionnaire.h"

namespace cpu = champs_profil_utilisateur;

namespace {

// Sets every bit of each inclusive range; {{1, 33}, {50, 54}} gives 33 + 5 = 38 bits.
TypeEnsembleAutorisations Bits(std::initializer_list<std::pair<int, int>> Plages) {
    TypeEnsembleAutorisations e{};
    for (const auto& [premier, dernier] : Plages)
        for (int b = premier; b <= dernier; ++b)
            AjouterBitAutorisation(e, b);
    return e;
}

// Intersects two sets byte by byte; it is used to apply a mask to a profile's rights.
TypeEnsembleAutorisations Et(const TypeEnsembleAutorisations& a, const TypeEnsembleAutorisations& b) {
    TypeEnsembleAutorisations r{};
    for (std::size_t i = 0; i < r.size(); ++i)
        r[i] = a[i] & b[i];
    return r;
}

// Copies the 32 rights bytes at cpu::Droits of whichever profile row is current, so the caller
// must have positioned the profile table first.
TypeEnsembleAutorisations DroitsProfilCourant(TBaseUtilisateurs& Base) {
    TypeEnsembleAutorisations e{};
    std::memcpy(e.data(), Base.ProfilsUtilisateurs() + cpu::Droits, e.size());
    return e;
}

// Saves the current row of the user-base tables given and restores it at the end of the scope.
class TCurseursGardes {
  public:
    // Each table's position is saved on construction and restored in the destructor. Copying is
    // deleted so that every restore happens exactly once, at the end of the scope.
    explicit TCurseursGardes(std::initializer_list<std::uint8_t*> Tables) : tables_(Tables) {
        for (std::uint8_t* t : tables_)
            XiSauverPointeur(t);
    }
    ~TCurseursGardes() {
        for (std::uint8_t* t : tables_)
            XiRestaurerPointeur(t);
    }
    TCurseursGardes(const TCurseursGardes&) = delete;
    TCurseursGardes& operator=(const TCurseursGardes&) = delete;

  private:
    std::vector<std::uint8_t*> tables_;
};

// Base null means the context is unset. An empty CodeConnecte is read as an empty code, that is,
// no one logged in.
struct TContexte {
    TBaseUtilisateurs* Base = nullptr;
    std::function<std::string()> CodeConnecte;
    bool Signale = false;  // the unset context already reported since it was last set or cleared
};
// A function-local static: one context for the whole process, built on first use.
TContexte& Contexte() {
    static TContexte c;
    return c;
}

// Recomputes all 42 Booleans through the context on every call and returns only the one at Indice.
bool Booleen(int Indice) {
    TypeBooleensAutorisations b{};
    AutorisationsUtilisateurConnecte(b);
    return b[static_cast<std::size_t>(Indice)] != 0;
}

}  // namespace

// Bit n lives in byte n/8 at position n%8; bit 54, for example, is byte 6, mask 0x40. A bit
// outside 0 to 255 reads as unset.
bool BitAutorisation(const TypeEnsembleAutorisations& Ensemble, int Bit) {
    if (Bit < 0 || Bit > 255) return false;
    return (Ensemble[static_cast<std::size_t>(Bit / 8)] & (1u << (Bit % 8))) != 0;
}

// A bit outside 0 to 255 is ignored, leaving the set unchanged.
void AjouterBitAutorisation(TypeEnsembleAutorisations& Ensemble, int Bit) {
    if (Bit < 0 || Bit > 255) return;
    Ensemble[static_cast<std::size_t>(Bit / 8)] |= static_cast<std::uint8_t>(1u << (Bit % 8));
}

// The masks are built once, on first call, and then shared by reference.
const TypeEnsembleAutorisations& MasqueAutorisationsModification() {
    static const TypeEnsembleAutorisations m = Bits({{1, 33}, {50, 54}});
    return m;
}

const TypeEnsembleAutorisations& MasqueAutorisationsConsultation() {
    static const TypeEnsembleAutorisations m = Bits({{50, 54}, {100, 103}});
    return m;
}

// Bits 1 to 255; bit 0 is never set.
const TypeEnsembleAutorisations& AutorisationsParDefaut() {
    static const TypeEnsembleAutorisations m = Bits({{1, 255}});
    return m;
}

// The set is cleared first, so it ends up holding exactly the bits of the Booleans at 1.
void BooleensVersAutorisations(const TypeBooleensAutorisations& Booleens,
                               TypeEnsembleAutorisations& Ensemble) {
    Ensemble = {};
    for (int i = 0; i < kNombreBooleensAutorisations; ++i)
        if (Booleens[static_cast<std::size_t>(i)] != 0)
            AjouterBitAutorisation(Ensemble, kBitsAutorisations[static_cast<std::size_t>(i)]);
}

// The widening works on a copy, leaving the caller's set untouched. Because bit 54 is either
// already present or added here, Boolean 41 (bit 54) always comes out as 1.
void AutorisationsVersBooleens(const TypeEnsembleAutorisations& Ensemble,
                               TypeBooleensAutorisations& Booleens) {
    TypeEnsembleAutorisations e = Ensemble;
    if (!BitAutorisation(e, 54)) {
        for (int b = 6; b <= 23; ++b)
            AjouterBitAutorisation(e, b);
        for (int b : {26, 30, 31, 32, 54, 103})
            AjouterBitAutorisation(e, b);
        // Bits 1 and 2 are outside the range 6 to 23 just added, so these tests see only the
        // caller's own bits 1 and 2.
        if (BitAutorisation(e, 1)) {
            AjouterBitAutorisation(e, 27);
            AjouterBitAutorisation(e, 33);
        }
        if (BitAutorisation(e, 2)) {
            AjouterBitAutorisation(e, 24);
            AjouterBitAutorisation(e, 25);
        }
    }
    for (int i = 0; i < kNombreBooleensAutorisations; ++i)
        Booleens[static_cast<std::size_t>(i)] =
            BitAutorisation(e, kBitsAutorisations[static_cast<std::size_t>(i)]) ? 1 : 0;
}

// Copies the whole current profile row and replaces only its rights bytes, then sends the copy;
// the local row stays as it was. The answer is ModifierProfilUtilisateur's result.
bool EnregistrerAutorisationsProfil(TBaseUtilisateurs& Base, const TypeBooleensAutorisations& Booleens) {
    std::uint8_t* profil = Base.ProfilsUtilisateurs();
    if (profil == nullptr || XiNumeroCourant(profil) == 0) return false;
    TypeEnsembleAutorisations e{};
    BooleensVersAutorisations(Booleens, e);
    std::uint8_t ligne[kTailleProfilUtilisateur];
    std::memcpy(ligne, profil, sizeof ligne);
    std::memcpy(ligne + cpu::Droits, e.data(), e.size());
    return ModifierProfilUtilisateur(ligne);
}

// A profile table with no current row counts as no profile, giving the default rights under the
// modification mask.
void LireAutorisationsUtilisateur(TBaseUtilisateurs& Base, TypeBooleensAutorisations& Booleens) {
    std::uint8_t* profil = Base.ProfilsUtilisateurs();
    LireAutorisationsProfil(profil != nullptr && XiNumeroCourant(profil) != 0 ? profil : nullptr, Booleens);
}

// The mask is applied before the widening. For a consultation profile holding bits {100, 2}, bit 2
// is masked away before the widening checks it, so bits 24 and 25 are never added.
void LireAutorisationsProfil(const std::uint8_t* Profil, TypeBooleensAutorisations& Booleens) {
    TypeEnsembleAutorisations e = AutorisationsParDefaut();
    if (Profil != nullptr) std::memcpy(e.data(), Profil + cpu::Droits, e.size());
    const bool consultation = Profil != nullptr && Profil[cpu::Genre] == kGenreProfilConsultation;
    AutorisationsVersBooleens(
        Et(e, consultation ? MasqueAutorisationsConsultation() : MasqueAutorisationsModification()),
        Booleens);
}

// The guard restores the profile and assignment rows when the function returns, after the Booleans
// are computed. The modification mask is the fallback whenever a look-up fails. For a user other
// than the supervisor, the user's number comes from the current user row and selects the
// assignment on the connected server profile, whose profile number is then looked up.
void AutorisationsUtilisateurSurServeur(TBaseUtilisateurs& Base, TypeBooleensAutorisations& Booleens) {
    TCurseursGardes garde({Base.ProfilsUtilisateurs(), Base.Affectations()});
    TypeEnsembleAutorisations e = MasqueAutorisationsModification();
    if (UtilisateurEstSuperviseur(Base)) {
        std::string nom;
        Traduire("GroupeUtilisateursAdministration", nom);
        if (Base.ChercherProfilUtilisateurParNom(nom)) e = DroitsProfilCourant(Base);
    } else if (XiNumeroCourant(Base.Utilisateurs()) != 0) {
        std::int32_t utilisateur;
        std::memcpy(&utilisateur, Base.Utilisateurs() + champs_utilisateur::Numero, 4);
        if (Base.ChercherAffectationUtilisateur(utilisateur, ProfilServeurConnecte())) {
            std::int32_t profil;
            std::memcpy(&profil, Base.Affectations() + champs_affectation::ProfilUtilisateur, 4);
            if (Base.ChercherProfilUtilisateurParNumero(profil)) e = DroitsProfilCourant(Base);
        }
    }
    AutorisationsVersBooleens(e, Booleens);
}

// An empty code returns the modification mask with no look-up. Otherwise only the users table is
// guarded here, because AutorisationsUtilisateurSurServeur guards the other two.
void AutorisationsUtilisateurConnecte(TBaseUtilisateurs& Base, std::string_view Code,
                                      TypeBooleensAutorisations& Booleens) {
    if (Code.empty()) {
        AutorisationsVersBooleens(MasqueAutorisationsModification(), Booleens);
        return;
    }
    TCurseursGardes garde({Base.Utilisateurs()});
    if (Base.ChercherUtilisateurParCode(Code)) {
        AutorisationsUtilisateurSurServeur(Base, Booleens);
    } else {
        AutorisationsVersBooleens(MasqueAutorisationsConsultation(), Booleens);
    }
}

// Clearing Signale means the next refusal under an unset context is reported again, even if the
// same values are set.
void DefinirContexteAutorisations(TBaseUtilisateurs* Base, std::function<std::string()> CodeConnecte) {
    Contexte().Base = Base;
    Contexte().CodeConnecte = std::move(CodeConnecte);
    Contexte().Signale = false;
}

bool ContexteAutorisationsDefini() {
    return Contexte().Base != nullptr;
}

// The lambda captures the module by reference and reads the code on every query, so a change of
// logged-in code takes effect at the next query.
void BrancherAutorisations(TFicheNetClient& Fiche) {
    DefinirContexteAutorisations(&Fiche.BaseUtilisateurs(),
                                 [&Fiche] { return Fiche.CodeUtilisateurConnecte(); });
}

void DebrancherAutorisations() {
    DefinirContexteAutorisations(nullptr, {});
}

// In consultation mode each Boolean whose bit is outside the consultation mask is cleared. Only
// Booleans 5 to 11, 36 and 41 (bits 100 to 102, 50 to 54, 103) can survive.
void AutorisationsUtilisateurConnecte(TypeBooleensAutorisations& Booleens) {
    TContexte& c = Contexte();
    if (c.Base == nullptr) {
        // Without the user base nothing tells who is logged in: every right is refused, never granted.
        Booleens.fill(0);
        if (!c.Signale) {
            c.Signale = true;
            SignalerErreur("Autorisations",
                           "Aucune base des utilisateurs pour les droits de l'utilisateur connect\xE9 : "
                           "tous les droits sont refus\xE9s.");
        }
        return;
    }
    const std::string code = c.CodeConnecte ? c.CodeConnecte() : std::string();
    AutorisationsUtilisateurConnecte(*c.Base, code, Booleens);
    // A connection in consultation keeps only the rights of the consultation mask.
    if (!ModeConnexionModification())
        for (std::size_t i = 0; i < Booleens.size(); ++i)
            if (!BitAutorisation(MasqueAutorisationsConsultation(), kBitsAutorisations[i])) Booleens[i] = 0;
}

namespace {
// The connection mode starts as modification until AppliquerModeConnexion says otherwise.
bool& AccesModification() {
    static bool modification = true;
    return modification;
}
}  // namespace

void AppliquerModeConnexion(bool Modification) {
    AccesModification() = Modification;
}

bool ModeConnexionModification() {
    return AccesModification();
}

// Each index selects a bit through kBitsAutorisations: 12 is bit 6, 15 is 9, 18 is 12, 20 is 14,
// 21 is 15, 23 is 17, 27 is 21, 29 is 23, 32 is 26 and 40 is 32.
bool AutorisationCreerMatieres() {
    return Booleen(12);
}
bool AutorisationCreerEnseignants() {
    return Booleen(15);
}
bool AutorisationCreerDiplomes() {
    return Booleen(18);
}
bool AutorisationModifierDiplomes() {
    return Booleen(20);
}
bool AutorisationCreerTDOptions() {
    return Booleen(21);
}
bool AutorisationModifierTDOptions() {
    return Booleen(23);
}
bool AutorisationCreerSalles() {
    return Booleen(27);
}
bool AutorisationModifierSalles() {
    return Booleen(29);
}
bool AutorisationModifierCours() {
    return Booleen(32);
}
bool AutorisationModifierCursus() {
    return Booleen(40);
}
