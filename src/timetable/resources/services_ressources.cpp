/*
 * Gives the resources unit its links to the rest of the model: one shared settings record, the
 * initial password rule for new teachers, the connected user's rights, code and base parameters,
 * and reads on the statuses and civilities tables. The password mode comes from
 * DefinirMotDePasseNouvelEnseignant when it has been called, otherwise from the machine settings
 * store on each call. Routines that read the statuses table save its current-row pointer first and
 * restore it afterwards, so callers find the table positioned where they left it.
 */
#include "timetable/resources/services_ressources.h"

#include <cmath>
#include <random>

#include "clientserver/dataclient/ordre_modification.h"
#include "platform/files/magasin_reglages.h"
#include "timetable/curricula/liens_curricula.h"
#include "timetable/global/autorisations.h"
#include "timetable/parameters/parametres_base.h"
#include "timetable/parameters/variables_parametres.h"
#include "timetable/reference/champs_reference.h"
#include "timetable/reference/civilites.h"
#include "timetable/reference/statuts.h"
#include "timetable/resources/references_reseau.h"

// A function-local static, built on the first call and shared by every caller for the rest of the
// process.
TServicesRessources& ServicesRessources() {
    static TServicesRessources Services;
    return Services;
}

// Any text other than the two exact words yields Nom, matching the store's default "nom".
TypeMotDePasseNouvelEnseignant MotDePasseNouvelEnseignantDeTexte(const std::string& Valeur) {
    if (Valeur == "aucun") return TypeMotDePasseNouvelEnseignant::Aucun;
    if (Valeur == "aleatoire") return TypeMotDePasseNouvelEnseignant::Aleatoire;
    return TypeMotDePasseNouvelEnseignant::Nom;
}

void DefinirMotDePasseNouvelEnseignant(const std::string& Valeur) {
    // Once this has run, the optional is set and MotDePasseInitialEnseignant stops reading the
    // settings store.
    ServicesRessources().MotDePasseNouvelEnseignant = MotDePasseNouvelEnseignantDeTexte(Valeur);
}

std::string MotDePasseInitialEnseignant(const std::string& Nom) {
    const std::optional<TypeMotDePasseNouvelEnseignant>& defini =
        ServicesRessources().MotDePasseNouvelEnseignant;
    // A process-wide choice wins; otherwise the store is read on every call, falling back to "nom"
    // when the value is absent.
    const TypeMotDePasseNouvelEnseignant mode =
        defini ? *defini
               : MotDePasseNouvelEnseignantDeTexte(plateforme::LireTexteReglage(
                     plateforme::EPorteeReglages::Machine, kCleReglagesRessources,
                     kReglageMotDePasseNouvelEnseignant, "nom"));
    switch (mode) {
        case TypeMotDePasseNouvelEnseignant::Nom:
            return Nom;
        case TypeMotDePasseNouvelEnseignant::Aucun:
            return {};
        case TypeMotDePasseNouvelEnseignant::Aleatoire: {
            // The array holds 33 characters plus the terminating null, so sizeof is 34 and the
            // draw range 0 to 32 covers every character but the null.
            static constexpr char kCaracteres[] = "abcdefghijkmnopqrstuvwxyz23456789";
            std::random_device source;
            std::uniform_int_distribution<std::size_t> tirage(0, sizeof kCaracteres - 2);
            std::string m(12, ' ');
            for (char& c : m)
                c = kCaracteres[tirage(source)];
            return m;
        }
    }
    // Reached only for an enum value outside the three named cases.
    return Nom;
}

bool AutorisationRessources(std::int32_t Droit) {
    // Rejects indexes outside the Boolean array before it is indexed.
    if (Droit < 0 || Droit >= kNombreBooleensAutorisations) return false;
    // Zero-initialised, so any entry the rights call leaves unset reads as not granted.
    TypeBooleensAutorisations booleens{};
    AutorisationsUtilisateurConnecte(booleens);
    return booleens[static_cast<std::size_t>(Droit)] != 0;
}

namespace {

// The current status's values.
void LireStatutCourant(TValeursStatut& Statut) {
    // Reads the table's current row, so the caller must have positioned it first, as
    // StatutParDefautRessources does with XiLireNumero.
    const void* l = UniteStatuts::Table;
    namespace cs = champs_statut;
    Statut.Enregistrement = XiNumeroCourant(UniteStatuts::Table);
    Statut.A = reference::LireI32(l, cs::A);
    Statut.B = reference::LireI32(l, cs::B);
    Statut.C = reference::LireI32(l, cs::C);
    Statut.D = reference::LireI32(l, cs::D);
    Statut.E = reference::LireI32(l, cs::E);
    Statut.F = reference::LireI32(l, cs::F);
    Statut.G = reference::LireI32(l, cs::G);
    Statut.Ratio = RatioStatut();
}

}  // namespace

bool StatutParDefautRessources(TValeursStatut& Statut) {
    const std::uint32_t defaut = StatutParDefaut();
    // A default number of 0 means no status carries the flag.
    if (defaut == 0 || UniteStatuts::Table == nullptr) return false;
    XiSauverPointeur(UniteStatuts::Table);
    const bool lu = XiLireNumero(UniteStatuts::Table, defaut);
    // When the read fails, Statut keeps whatever it held before.
    if (lu) LireStatutCourant(Statut);
    XiRestaurerPointeur(UniteStatuts::Table);
    return lu;
}

std::uint32_t StatutLePlusProcheRessources(std::int32_t Cible) {
    TypeTableXi t = UniteStatuts::Table;
    if (t == nullptr) return 0;
    // Only a status closer than the target itself is taken.
    XiSauverPointeur(t);
    // The search runs between the pointer save and restore, so the caller's current status row is
    // unchanged afterwards.
    const std::uint32_t meilleur = StatutLePlusProche(Cible, Cible);
    XiRestaurerPointeur(t);
    return meilleur;
}

std::string TexteCiviliteRessources(std::uint32_t Civilite) {
    // A lookup result of 0 means no civility record, which gives an empty string.
    const std::uint32_t numero = ReferenceDEnregistrement(0, Civilite);
    return numero != 0 ? NomCivilite(static_cast<std::int32_t>(numero)) : std::string();
}

std::string CodeUtilisateurConnecteRessources() {
    return curricula::CodeUtilisateurConnecte();
}

bool DrapeauBaseRessources(std::uint32_t Code) {
    if (Code == kDrapeauServiceSelonStatut) return ParametresBase().OptionCFA != 0;
    if (Code == kDrapeauAjoutDomaineRessource) return ParametresBase().AjoutSemainesRessources != 0;
    return false;
}

std::int32_t ParametreBaseRessources(std::uint32_t Code) {
    // These two codes answer 1 or 0 from the parameter variables; every other code goes to
    // ParametreEntier unchanged.
    if (Code == kParametreEffectifCalcule) return VariablesParametres().Effectifs0500 ? 1 : 0;
    if (Code == kParametreEffectifSaisiPrioritaire) return VariablesParametres().Effectifs0600 ? 1 : 0;
    return ParametreEntier(Code);
}
