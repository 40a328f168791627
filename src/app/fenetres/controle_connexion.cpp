#include "app/fenetres/controle_connexion.h"

#include "app/fenetres/garde_connexion.h"
#include "clientserver/codec/octets_le.h"
#include "clientserver/dataclient/ks_client_donnees.h"
#include "clientserver/dataclient/ordre_modification.h"
#include "clientserver/userbase/administrateurs_gardes.h"
#include "clientserver/userbase/base_utilisateurs.h"
#include "clientserver/userbase/operations_utilisateurs.h"
#include "foundation/results/puits_erreurs.h"
#include "i18n/dictionnaire.h"
#include "webserver/journals/fichier_journal.h"
#include "webserver/journals/http_journal.h"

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

// Whose right password forgives the failures before it: the supervisor, a user allowed to administer, or
// one who administers a planning (the user table on the user).
bool AdministrateurLocal(TBaseUtilisateurs& Base) {
    return UtilisateurAutoriseAdministration(Base) || UtilisateurEstAdministrateur(Base);
}

// The sink of the attempts' lines (empty: the security journal).
std::function<void(const std::string&)>& SortieJournalConnexions() {
    static std::function<void(const std::string&)> sortie;
    return sortie;
}

void JournaliserConnexion(const std::string& Code, const std::string& Issue) {
    // The typed code as it came, but never a line break or another control character in the journal.
    std::string code = Code;
    for (char& c : code)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = '?';
    const std::string ligne = "Connexion de " + code + Issue;
    if (SortieJournalConnexions()) {
        SortieJournalConnexions()(ligne);
        return;
    }
    try {
        THttpJournal journal("Securite", "log", "");
        journal.Ouvrir();
        journal.Ecrire(ligne);
        journal.Fermer();
    } catch (const journaux::EInOutError& e) {
        journaux::SignalerEchecJournal("Journal Securite", e);
    }
}

// Too early after failures: the attempt is not checked, no attempt used (true when so).
bool AttendreAvantEssai(TGardeConnexion& Garde, IInviteConnexion& Invite, const std::string& Code,
                        std::string& MotDePasse) {
    const std::chrono::seconds attente = Garde.Attente();
    if (attente.count() <= 0) return false;
    MotDePasse.assign(MotDePasse.size(), '\0');
    JournaliserConnexion(Code, " non essay\351e : attente de " + std::to_string(attente.count()) +
                                   " s apr\350s " + std::to_string(Garde.EchecsDeSuite()) + " \351checs");
    Invite.Message(TexteAttenteConnexion(attente));
    return true;
}

// A wrong code or password: one failure counted and journaled.
void CompterEchec(TGardeConnexion& Garde, const std::string& Code, const std::string& Pourquoi) {
    Garde.Echec();
    std::string ligne =
        " refus\351e : " + Pourquoi + ", " + std::to_string(Garde.EchecsDeSuite()) + " \351chec(s) de suite";
    if (const std::chrono::seconds attente = Garde.Attente(); attente.count() > 0)
        ligne += ", prochain essai dans " + std::to_string(attente.count()) + " s";
    JournaliserConnexion(Code, ligne);
}

// The rights a caller checks once the password is right: empty when allowed, else why not (for the
// journal; the check shows its own message).
using TControleDroits = std::function<std::string(const TUtilisateur&)>;

std::int32_t SaisirConnexionControlee(IInviteConnexion& Invite, TBaseUtilisateurs& Base,
                                      const std::string& Code, bool IgnorerAccesProfil, bool DevenirCourant,
                                      bool CodeVerrouille, const TControleDroits& Droits) {
    // No user base has come (the database server never answered this run): nobody can be checked, and a
    // password typed would be called wrong when it was never compared.
    if (Base.Nombre(TTableUtilisateurs::Utilisateurs) == 0) {
        Invite.Message(TexteAucunUtilisateurVerifiable());
        return 0;
    }
    TGardeConnexion& garde = GardeConnexionFenetre();
    std::string code = Code.empty() ? CodeUtilisateurOperation() : Code;
    for (int tentatives = 0; tentatives < 3;) {
        std::string motDePasse;
        if (!Invite.Demander(code, motDePasse, CodeVerrouille)) return 0;
        if (code.empty()) continue;
        if (AttendreAvantEssai(garde, Invite, code, motDePasse)) continue;
        // The guest is refused as an unknown code, its password not even compared: the user base says who
        // the code typed is, whatever its spelling (the base finds codes in its own order, cut to their
        // field).
        const bool invite = Base.ChercherUtilisateurParCode(code) && UtilisateurEstInvite(Base);
        int raison =
            invite ? static_cast<int>(LoginInconnu) : Base.VerifierLoginUtilisateur(code, motDePasse);
        motDePasse.assign(motDePasse.size(), '\0');
        if (raison == LoginOk && Base.ChercherUtilisateurParCode(code)) {
            // Another user's right password would let a guesser start the count again between guesses.
            if (AdministrateurLocal(Base)) garde.Succes();
            // A user allowed to administer administers every planning, assigned to it or not.
            const bool permis = IgnorerAccesProfil || ProfilServeurConnecte() == 0 ||
                                UtilisateurAutoriseAdministration(Base) ||
                                UtilisateurAccedeProfilServeur(Base, ProfilServeurConnecte());
            if (permis) {
                const TUtilisateur utilisateur = Base.LireUtilisateur();
                if (Droits) {
                    const std::string refus = Droits(utilisateur);
                    if (!refus.empty()) {
                        JournaliserConnexion(code, " refus\351e : " + refus);
                        Base.ChercherUtilisateurParNumero(utilisateur.Numero);
                        return 0;
                    }
                }
                if (DevenirCourant) {
                    DefinirCodeUtilisateurOperation(code);
                    if (TKsClientDonnees* client = ClientRequetes())
                        client->DefinirCodeUtilisateurCourant(code);
                }
                JournaliserConnexion(code, " : accept\351e");
                Base.ChercherUtilisateurParNumero(utilisateur.Numero);
                return utilisateur.Numero;
            }
            raison = kRaisonSansProfil;
            JournaliserConnexion(code, " refus\351e : aucun acc\350s au planning connect\351");
        } else {
            if (raison == LoginOk) raison = LoginInconnu;
            CompterEchec(garde, code, invite ? "code de l'invit\351" : "code ou mot de passe incorrect");
        }
        Invite.Message(TexteMessage(raison == kRaisonSansProfil
                                        ? "NetUserUtilisateurAffecteAAucunProfilsUtilisdation"
                                        : "NetUserLoginIncorrect"));
        ++tentatives;
    }
    return 0;
}

}  // namespace

std::string TexteAucunUtilisateurVerifiable() {
    return "Aucun utilisateur ne peut \352tre v\351rifi\351 : le serveur de donn\351es n'a encore envoy\351 "
           "aucune base d'utilisateurs. Un administrateur peut r\351gler l'adresse et le port du serveur "
           "dans "
           "les param\350tres de connexion.";
}

std::string TexteAucunAdministrateurGarde() {
    return "Aucun administrateur ne peut \352tre v\351rifi\351 : le serveur de donn\351es n'a jamais "
           "r\351pondu et "
           "aucune base n'a encore \351t\351 lue sur ce poste. Corrigez l'adresse et le port du serveur "
           "\340 la main dans le fichier Reglages.ini, puis relancez le programme.";
}

std::string TexteAdministrateursGardesRefuses() {
    return "Aucun administrateur ne peut \352tre v\351rifi\351 : le serveur de donn\351es n'a jamais "
           "r\351pondu et la liste des administrateurs gard\351e sur ce poste n'a pas pu \352tre lue "
           "(ci-dessous). "
           "Corrigez l'adresse et le port du serveur \340 la main dans le fichier Reglages.ini, puis "
           "relancez le "
           "programme.";
}

bool ControlerAdministrateurGarde(IInviteConnexion& Invite, const TAdministrateursGardes* Gardes,
                                  const std::string& AvisGardes, std::string& Code) {
    Code.clear();
    if (Gardes == nullptr || Gardes->Administrateurs.empty()) {
        // A kept file refused is no base never read: the box says which it was, and why.
        Invite.Message(AvisGardes.empty() ? TexteAucunAdministrateurGarde()
                                          : TexteAdministrateursGardesRefuses() + "\r\n" + AvisGardes);
        return false;
    }
    TGardeConnexion& garde = GardeConnexionFenetre();
    std::string code;
    for (int tentatives = 0; tentatives < 3;) {
        std::string motDePasse;
        if (!Invite.Demander(code, motDePasse, false)) return false;
        if (code.empty()) continue;
        if (AttendreAvantEssai(garde, Invite, code, motDePasse)) continue;
        const TypeResultatReponseLogin raison = Gardes->Verifier(code, motDePasse);
        motDePasse.assign(motDePasse.size(), '\0');
        if (raison == LoginOk) {
            garde.Succes();
            JournaliserConnexion(code,
                                 " : accept\351e (administrateur de la derni\350re base lue sur ce poste, "
                                 "pour les param\350tres de connexion seuls)");
            Code = code;
            return true;
        }
        CompterEchec(garde, code,
                     "code ou mot de passe incorrect (administrateurs de la derni\350re base lue)");
        Invite.Message(TexteMessage("NetUserLoginIncorrect"));
        ++tentatives;
    }
    return false;
}

void DefinirJournalConnexions(std::function<void(const std::string& Ligne)> Sortie) {
    SortieJournalConnexions() = std::move(Sortie);
}

std::int32_t SaisirConnexion(IInviteConnexion& Invite, TBaseUtilisateurs& Base, const std::string& Code,
                             bool IgnorerAccesProfil, bool DevenirCourant, bool CodeVerrouille) {
    return SaisirConnexionControlee(Invite, Base, Code, IgnorerAccesProfil, DevenirCourant, CodeVerrouille,
                                    {});
}

bool ControlerConnexionUtilisateur(IInviteConnexion& Invite, TBaseUtilisateurs& Base, std::int32_t Profil,
                                   int Mode, bool DevenirCourant, std::string& Code) {
    Code.clear();
    const std::string preset = Mode == kModeSuperviseur ? std::string(kCodeSuperviseur) : std::string();
    const auto droits = [&](const TUtilisateur& Utilisateur) -> std::string {
        if (Utilisateur.Code == kCodeSuperviseur) return {};
        if (Mode == kModeAffecte) {
            if (!Base.ChercherAffectationUtilisateur(Utilisateur.Numero, Profil)) {
                Invite.Message(TexteMessage("NetUserUtilisateurSansDoitsPourceServeur"));
                return "aucune affectation au planning";
            }
            const std::int32_t profilUtilisateur =
                octets_le::LireI32(Base.Affectations() + champs_affectation::ProfilUtilisateur);
            if (Base.ChercherProfilUtilisateurParNumero(profilUtilisateur) && !ProfilUtilisateurRefuse(Base))
                return {};
            Invite.Message(TexteMessage("NetUserUtilisateurNonAutorise"));
            return "profil d'utilisation refus\351";
        }
        if (Mode == kModeAdministrateur) {
            if (Utilisateur.PeutAdministrer) return {};
            Invite.Message(TexteMessage("NetUserUtilisateurNEstPasAdministrateur"));
            return "pas administrateur";
        }
        if (Mode == kModeAdministrateurProfil) {
            if (UtilisateurEstAdministrateurProfilServeur(Base, Profil)) return {};
            Invite.Message(TexteMessage("NetUserUtilisateurNEstPasAdministrateur"));
            return "pas administrateur du planning";
        }
        return "superviseur seul";
    };
    const std::int32_t numero = SaisirConnexionControlee(Invite, Base, preset, true, DevenirCourant,
                                                         Mode == kModeSuperviseur, droits);
    if (numero == 0 || !Base.ChercherUtilisateurParNumero(numero)) return false;
    Code = Base.LireUtilisateur().Code;
    return true;
}
