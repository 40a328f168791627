/*
 * A fixed table of the main window's menu entries and the rules for whether each entry is enabled,
 * given a context of profile, communication and lock state.
 */
#include "app/fenetres/principale/menu_ecran_principal.h"

#include <array>

#include "app/fenetres/principale/regles_ecran_principal_verrou.h"

namespace {

// Entries come in menu order, each parent before its children, with 19 entries in all; fixed
// captions are CP1252 bytes and an empty Texte is used only on hidden entries.
constexpr std::array<TEntreeMenuPrincipal, 19> kEntrees{{
    {"Connexion", nullptr, "VelConstFichier1", nullptr, nullptr, false},
    {"CmdOuvrirPlanning", "Connexion", "ZrServeurPrincipalNouveauOuvrirPlanning", nullptr, nullptr, false},
    {"Activerleserveur1", "Connexion", "EcrHttpPrincipalMenuActiverServeur", nullptr, nullptr, false},
    {"CmdCreerRaccourci", "Connexion", "EcrHttpPrincipalMenuRaccourci", nullptr, nullptr, false},
    {"CmdEnregistrerServiceNT", "Connexion", nullptr,
     "Cr\xE9"
     "er le service syst\xE8me associ\xE9",
     nullptr, false},
    {"CmdDesenregistrerServiceNT", "Connexion", nullptr, "Supprimer le service syst\xE8me associ\xE9",
     nullptr, false},
    {"CmdDesenregistrerServicesNTZR", "Connexion", nullptr, "Supprimer tous les services syst\xE8me %s",
     nullptr, false},
    {"CmdQuitter", "Connexion", "VelConstQuitter1", nullptr, "Ctrl+Q", false},
    {"MenuPreferences", nullptr, "EslPrincipalPreferences", nullptr, nullptr, false},
    {"CmdActiverDesactiverVerrouillageAuto", "MenuPreferences", "EslPrincipalDesactiverVerrouillageAuto",
     nullptr, nullptr, false},
    {"MenuWeb", nullptr, nullptr, "Internet", nullptr, true},
    {"CmdMessagerieElectronique", "MenuWeb", nullptr, "Internet", nullptr, false},
    {"MenuAssistance", nullptr, "EcrMenusAssistance", nullptr, nullptr, true},
    {"CmdEnvoiBaseAssistance", "MenuAssistance", nullptr, "Envoi d'une base \xE0 l'assistance", nullptr,
     false},
    {"CmdFichierExemple", "MenuAssistance", nullptr, "", nullptr, true},
    {"CmdAppelSvcW", "MenuAssistance", nullptr, "", nullptr, true},
    {"AideDebut", nullptr, nullptr, "?", nullptr, false},
    {"CmdAPropos", "AideDebut", "VelConstA_propos2", nullptr, nullptr, false},
    {"CmdAfficherSuiviConnections", "AideDebut", "EcrClientNouveauSuiviConnexions", nullptr, nullptr, true},
}};

}  // namespace

std::span<const TEntreeMenuPrincipal> EntreesMenuPrincipal() {
    return kEntrees;
}

const TEntreeMenuPrincipal* EntreeMenuPrincipal(std::string_view Nom) {
    // A linear search that returns the first entry with that name, or nullptr for an unknown name.
    for (const TEntreeMenuPrincipal& e : kEntrees)
        if (Nom == e.Nom) return &e;
    return nullptr;
}

const char* CleVerrouillageAuto(bool VerrouillageAuto) {
    // The caption offers the opposite action: with auto-lock on, the entry reads as its
    // deactivation.
    return VerrouillageAuto ? "EslPrincipalDesactiverVerrouillageAuto"
                            : "EslPrincipalActiverVerrouillageAuto";
}

const char* CleMenuOuvrirPlanning(bool ProfilOuvert) {
    return ProfilOuvert ? "ZrServeurPrincipalNouveauFermerPlanning"
                        : "ZrServeurPrincipalNouveauOuvrirPlanning";
}

const char* CleBoutonOuvrirPlanning(bool ProfilOuvert) {
    return ProfilOuvert ? "ZrServeurPrincipalNouveauFermer" : "ZrServeurPrincipalNouveauOuvrir";
}

bool CommandeGardeeParVerrou(std::string_view Nom) {
    return VerrouDuControle(Nom) == TVerrouControle::Desactive;
}

// The lock check comes first, so a guarded entry stays disabled even when Demande is true. For
// example, CmdEnregistrerServiceNT under a locked window gives false, and CmdOuvrirPlanning on an
// unlocked window without communication gives false. TContexteCommandes defaults to Verrouille =
// true.
bool CommandeMenuActive(std::string_view Nom, const TContexteCommandes& Contexte, bool Demande) {
    if (Contexte.Verrouille && CommandeGardeeParVerrou(Nom)) return false;
    if (Nom == "CmdOuvrirPlanning") return Contexte.CommunicationActive;
    if (Nom == "Activerleserveur1" || Nom == "CmdCreerRaccourci") return Contexte.ProfilOuvert;
    if (Nom == "CmdEnregistrerServiceNT" || Nom == "CmdDesenregistrerServiceNT" ||
        Nom == "CmdDesenregistrerServicesNTZR")
        return Demande;
    return true;
}
