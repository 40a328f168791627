#include "app/fenetres/controle_connexion.h"

#include "clientserver/codec/octets_le.h"
#include "clientserver/dataclient/ks_client_donnees.h"
#include "clientserver/dataclient/ordre_modification.h"
#include "clientserver/userbase/base_utilisateurs.h"
#include "clientserver/userbase/operations_utilisateurs.h"
#include "i18n/dictionnaire.h"

namespace {

std::string TexteMessage(const char* Cle) {
    std::string texte;
    Traduire(Cle, texte);
    return texte;
}

constexpr int kRaisonSansProfil = 8;

// Right 0 of a user profile's rights marks the profile as refused.
bool ProfilUtilisateurRefuse(const TBaseUtilisateurs& Base) {
    return (Base.ProfilsUtilisateurs()[champs_profil_utilisateur::Droits] & 1) != 0;
}

}  // namespace

std::int32_t SaisirConnexion(IInviteConnexion& Invite, TBaseUtilisateurs& Base, const std::string& Code,
                             bool IgnorerAccesProfil, bool DevenirCourant, bool CodeVerrouille) {
    std::string code = Code.empty() ? CodeUtilisateurOperation() : Code;
    for (int tentatives = 0; tentatives < 3;) {
        std::string motDePasse;
        if (!Invite.Demander(code, motDePasse, CodeVerrouille)) return 0;
        if (code.empty()) continue;
        int raison = Base.VerifierLoginUtilisateur(code, motDePasse);
        motDePasse.assign(motDePasse.size(), '\0');
        if (raison == LoginOk && Base.ChercherUtilisateurParCode(code)) {
            const bool permis = IgnorerAccesProfil || ProfilServeurConnecte() == 0 ||
                                UtilisateurAccedeProfilServeur(Base, ProfilServeurConnecte());
            if (permis) {
                if (DevenirCourant) {
                    DefinirCodeUtilisateurOperation(code);
                    if (TKsClientDonnees* client = ClientRequetes())
                        client->DefinirCodeUtilisateurCourant(code);
                }
                return Base.LireUtilisateur().Numero;
            }
            raison = kRaisonSansProfil;
        } else if (raison == LoginOk) {
            raison = LoginInconnu;
        }
        Invite.Message(TexteMessage(raison == kRaisonSansProfil
                                        ? "NetUserUtilisateurAffecteAAucunProfilsUtilisdation"
                                        : "NetUserLoginIncorrect"));
        ++tentatives;
    }
    return 0;
}

bool ControlerConnexionUtilisateur(IInviteConnexion& Invite, TBaseUtilisateurs& Base, std::int32_t Profil,
                                   int Mode, bool DevenirCourant, std::string& Code) {
    Code.clear();
    const std::string preset = Mode == 0 ? std::string(kCodeSuperviseur) : std::string();
    const std::int32_t numero = SaisirConnexion(Invite, Base, preset, true, DevenirCourant, Mode == 0);
    if (numero == 0 || !Base.ChercherUtilisateurParNumero(numero)) return false;
    const TUtilisateur utilisateur = Base.LireUtilisateur();
    bool permis = utilisateur.Code == kCodeSuperviseur;
    if (!permis && Mode == 1) {
        if (!Base.ChercherAffectationUtilisateur(numero, Profil)) {
            Invite.Message(TexteMessage("NetUserUtilisateurSansDoitsPourceServeur"));
        } else {
            const std::int32_t profilUtilisateur =
                octets_le::LireI32(Base.Affectations() + champs_affectation::ProfilUtilisateur);
            if (Base.ChercherProfilUtilisateurParNumero(profilUtilisateur) && !ProfilUtilisateurRefuse(Base))
                permis = true;
            else
                Invite.Message(TexteMessage("NetUserUtilisateurNonAutorise"));
        }
    } else if (!permis && Mode == 2) {
        if (utilisateur.PeutAdministrer)
            permis = true;
        else
            Invite.Message(TexteMessage("NetUserUtilisateurNEstPasAdministrateur"));
    }
    Base.ChercherUtilisateurParNumero(numero);
    if (permis) Code = utilisateur.Code;
    return permis;
}
