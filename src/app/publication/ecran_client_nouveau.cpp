/*
 * Keeps the headless client's connection state, login fields and connected user, and turns a
 * chosen server profile into the data client's address and port. Every state change goes through
 * SetEtatClient, which writes a line to the shared state trace and raises the "changed" flag that
 * GetEtatClientChange consumes. The login path runs EnvoyerLogin, then ConnecterUtilisateurDuLogin
 * or DeconnecterUtilisateurDuLogin once the server answers. Profile selection reads fields
 * straight from the user base's current profile row, so that row must be positioned first.
 */
#include "app/publication/ecran_client_nouveau.h"

#include <cstring>
#include <filesystem>

#include "app/publication/fermer_base.h"
#include "clientserver/codec/trace_simple.h"
#include "clientserver/dataclient/fiche_net_client.h"
#include "clientserver/session/ks_client.h"
#include "clientserver/userbase/operations_utilisateurs.h"
#include "foundation/text/majuscules_ascii.h"
#include "i18n/dictionnaire.h"
#include "platform/files/dossier_programme.h"
#include "platform/files/magasin_reglages.h"
#include "platform/interface_utilisateur.h"
#include "platform/network/reseau_ipv4.h"

namespace {

// Fetches the dictionary text for the key into a local string and returns it.
std::string TraductionEcranClient(const char* Cle) {
    std::string texte;
    Traduire(Cle, texte);
    return texte;
}

}  // namespace

// Numbers without a case, such as 3 to 7 or 11 to 19, fall to the placeholder text.
std::string NomEtatClient(std::uint8_t Etat) {
    switch (Etat) {
        case 0:
            return "SuspendreRechercheControleur";
        case 1:
            return "RechercheControleurSuspendue";
        case 2:
            return "DeconnecteDuControleur";
        case 8:
            return "PretAChargerPlanning";
        case 9:
            return "DeconnecteDuServeur";
        case 10:
            return "DelogueDuControleur";
        case 20:
            return "ServeurSelectionne";
        case 21:
            return "EnCoursDeConnexionAuServeur";
        case 22:
            return "ConnecteAuServeur";
        case 23:
            return "ConnexionServeurPrete";
        case 24:
            return "EnCoursDeSaisieDuLogin";
        case 25:
            return "LoginSaisi";
        case 26:
            return "EnCoursDeLogin";
        case 27:
            return "Logue";
        case 28:
            return "EnCoursDeChargementBase";
        case 29:
            return "BaseChargee";
        case 30:
            return "EnEdition";
        default:
            return "? ? ? ? ? ? ?";
    }
}

TTraceSimple& TraceEtatsClient() {
    // Built once on first use; the object is never deleted, so the trace stays usable until the
    // process ends.
    static TTraceSimple* trace = [] {
        std::string nom = std::filesystem::path(plateforme::CheminExecutable()).stem().string();
        // An executable path with no stem still gives a file name: "programme.Etats.traces".
        if (nom.empty()) nom = "programme";
        auto* t = new TTraceSimple("EtatClient", false, true,
                                   plateforme::DossierProgramme() + nom + ".Etats.traces");
        t->SetNiveau(LireNiveauTrace("EtatsClient"));
        t->Tracer("Traces des changements d'\xE9tat :", 1);
        return t;
    }();
    return *trace;
}

TEcranClientNouveau::TEcranClientNouveau(TFicheNetClient* Fiche) : fiche_(Fiche) {
    // etat_ starts at 0, so this call always traces the move to 2 and sets the flag.
    // SurChangementEtat is still empty here, so no callback runs.
    SetEtatClient(2);
}

void TEcranClientNouveau::SetEtatClient(std::uint8_t Etat) {
    if (Etat == etat_) return;
    const std::uint8_t ancien = etat_;
    // The old state is captured before the store, so both the trace and the callback get the old
    // and the new value.
    TraceEtatsClient().Tracer("de " + NomEtatClient(ancien) + " \xE0 " + NomEtatClient(Etat), 1);
    etat_ = Etat;
    change_ = true;
    if (SurChangementEtat) SurChangementEtat(ancien, Etat);
}

bool TEcranClientNouveau::GetEtatClientChange() {
    const bool change = change_;
    change_ = false;
    return change;
}

void TEcranClientNouveau::ForcerChangementEtatClient() {
    TraceEtatsClient().Tracer("ForcerChangementEtatClient ()", 1);
    change_ = true;
}

void TEcranClientNouveau::DefinirUtilisateurConnecte(const std::string& Code) {
    if (Code == utilisateur_) return;
    utilisateur_ = Code;
    if (SurChangementUtilisateur) SurChangementUtilisateur();
}

bool TEcranClientNouveau::EnvoyerLogin(TKsClient& Client) {
    if (LoginEnvoye) {
        ConnecterUtilisateurDuLogin();
        return false;
    }
    // substr clips longer fields: a code of 5 characters sends its first 3, and an identifier of
    // 40 sends its first 30. Shorter values go as they are.
    Client.Identifier(Client.NumeroConnexion(), CodeLogin.substr(0, 3), MotDePasseLogin,
                      IdentifiantLogin.substr(0, 30), MotDePasseCode);
    LoginEnvoye = true;
    return true;
}

void TEcranClientNouveau::ConnecterUtilisateurDuLogin() {
    // The data client's own login (the kept credentials sent again) is nobody's: it unlocks nothing.
    if (!LoginSaisiParUtilisateur) return;
    LoginSaisiParUtilisateur = false;
    // The guest's code logs the program in but is no person's: it unlocks nothing either.
    if (MajusculesAscii(IdentifiantLogin.substr(0, 3)) == kCodeInvite) return;
    DefinirUtilisateurConnecte(IdentifiantLogin);
}

void TEcranClientNouveau::DeconnecterUtilisateurDuLogin() {
    // Same three-character rule as above: an identifier "abcdef" matches a connected user
    // "ABCxyz". With no user connected, nothing happens.
    if (utilisateur_.empty() ||
        MajusculesAscii(IdentifiantLogin.substr(0, 3)) != MajusculesAscii(utilisateur_.substr(0, 3)))
        return;
    if (SurDeconnexionUtilisateur)
        SurDeconnexionUtilisateur();
    else
        DefinirUtilisateurConnecte(std::string());
}

void TEcranClientNouveau::SelectionnerProfilServeur(std::int32_t Profil) {
    if (fiche_ == nullptr) return;
    TBaseUtilisateurs& base = fiche_->BaseUtilisateurs();
    if (!base.PositionnerProfilServeur(Profil)) return;
    const std::uint8_t* ligne = base.ProfilsServeur();
    // The row is the one PositionnerProfilServeur just selected.
    if (ligne[champs_profil_serveur::Chargee] != 0) {
        const std::uint8_t* p = ligne + champs_profil_serveur::Port;
        // The port field is a length byte followed by its characters; a length of 40 reads only
        // 30.
        const std::string port(reinterpret_cast<const char*>(p + 1), std::min<std::size_t>(p[0], 30));
        std::uint32_t a = 0;
        // The address is copied as 4 raw bytes from 4 bytes into its field, which avoids an
        // unaligned read.
        std::memcpy(&a, ligne + champs_profil_serveur::Adresse + 4, 4);
        const std::string adresse = plateforme::TexteAdresseIPv4(a);
        fiche_->ClientDonnees().SetPortTcpServeur(port);
        fiche_->ClientDonnees().SetAdresseIpServeur(adresse);
        SetEtatClient(20);
    } else {
        plateforme::AfficherMessageAvecDelai(TraductionEcranClient("EcrClientNouveauServeurNonActif"),
                                             std::string(), 10000, plateforme::GM_Information, 0);
        SetEtatClient(8);
    }
}

bool TEcranClientNouveau::SelectionnerPlanningParNom(const std::string& Nom) {
    if (fiche_ != nullptr && fiche_->BaseUtilisateurs().ChercherProfilServeurParNom(Nom)) {
        std::int32_t numero = 0;
        // ChercherProfilServeurParNom left the found row current; its number is then used to
        // select that row again by number.
        std::memcpy(&numero, fiche_->BaseUtilisateurs().ProfilsServeur() + champs_profil_serveur::Numero, 4);
        SelectionnerProfilServeur(numero);
        return true;
    }
    plateforme::AfficherMessageAvecDelai(TraductionEcranClient("EcrClientNouveauPlanningNonTrouve"),
                                         std::string(), 10000, plateforme::GM_Information, 0);
    return false;
}

bool TEcranClientNouveau::FermerPlanning() {
    if (fiche_ == nullptr) return true;
    const std::int32_t profil = fiche_->ProfilServeurConnecte();
    if (profil == 0) return true;
    TKsClientDonnees& client = fiche_->ClientDonnees();
    // When the connected profile is no longer in the base, nothing is closed, and the answer is
    // whether TCP is already off.
    if (!fiche_->BaseUtilisateurs().PositionnerProfilServeur(profil)) return !client.TcpActif();
    fiche_->SetCodeUtilisateurConnecte("");
    FermerBase(*fiche_, true);
    fiche_->SetProfilServeurConnecte(0);
    // Set before deactivating, so the disconnection that follows is treated as requested.
    DeconnexionDemandee = true;
    client.Desactiver(3, 3, false);
    return !client.Actif();
}
