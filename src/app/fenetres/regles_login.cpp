#include "app/fenetres/regles_login.h"

#include "app/publication/ecran_client_nouveau.h"
#include "app/publication/fiche_net_client_http.h"
#include "clientserver/codec/envoi_host.h"
#include "clientserver/codec/octets_le.h"
#include "clientserver/dataclient/fiche_net_client.h"
#include "clientserver/userbase/base_utilisateurs.h"
#include "clientserver/userbase/operations_utilisateurs.h"
#include "foundation/text/majuscules_locale.h"

std::string NomBaseProfilServeur(TBaseUtilisateurs& Base, std::int32_t Profil) {
    if (Profil == 0) return {};
    std::string chemin;
    // The scan stops at the first row with the profile's number; without such a row the path stays
    // empty and so does the result.
    Base.Parcourir(TTableUtilisateurs::ProfilsServeur, [&](const std::uint8_t* Ligne) {
        if (octets_le::LireI32(Ligne + champs_profil_serveur::Numero) != Profil) return false;
        chemin = LireChaineCourte(Ligne + champs_profil_serveur::Chemin, 255);
        return true;
    });
    // Worked examples: "C:\Bases\DEMO.SMP" gives "DEMO"; "/srv/bases/lycee.v2.smp" gives
    // "lycee.v2", since only the last dot is cut.
    const std::size_t separateur = chemin.find_last_of("\\/");
    std::string fichier = separateur == std::string::npos ? chemin : chemin.substr(separateur + 1);
    // The extension goes; a name that is only an extension (".SMP") is kept whole.
    const std::size_t point = fichier.rfind('.');
    if (point != std::string::npos && point > 0) fichier.resize(point);
    return fichier;
}

std::string TexteNomPlanning(TBaseUtilisateurs& Base, std::int32_t Profil, const std::string& NomBase) {
    std::string nom = Profil != 0 ? LireNomProfilServeur(Base, Profil) : std::string();
    if (nom.empty()) nom = "???";
    const std::string base = NomBaseProfilServeur(Base, Profil);
    return nom + " - " + (base.empty() ? NomBase : base);
}

bool ValiderLogin(TFicheNetClientHttp& Module, TSaisieLogin& Saisie, const std::string& MotDePasseInvite) {
    TEcranClientNouveau& ecran = Module.Ecran();
    TFicheNetClient& fiche = Module.Fiche();
    ecran.LoginEnvoye = false;
    const std::int32_t profil = fiche.ClientDonnees().ParametreLogin();
    fiche.SetProfilServeurConnecte(profil);
    // Done before the profile check, so a false answer still leaves both texts in upper case.
    Saisie.Code = MajusculesLocale(Saisie.Code);
    Saisie.MotDePasse = MajusculesLocale(Saisie.MotDePasse);
    if (profil == 0) return false;
    Module.BaseRecue = false;
    // A code of fewer than 3 characters is kept whole.
    Saisie.CodeSaisi = Saisie.Code.substr(0, 3);
    Saisie.MotDePasseSaisi = Saisie.MotDePasse;
    fiche.SetCodeUtilisateurConnecte(kCodeInvite);
    DefinirCodeUtilisateurOperation(Saisie.Code);
    ecran.CodeLogin = std::string(kCodeInvite);
    ecran.MotDePasseCode = MotDePasseInvite;
    ecran.IdentifiantLogin = Saisie.Code;
    ecran.MotDePasseLogin = Saisie.MotDePasseSaisi;
    // Typed by its user: once accepted, this login connects that user to the window.
    ecran.LoginSaisiParUtilisateur = true;
    ecran.SetEtatClient(25);
    return true;
}

void AnnulerLogin(TFicheNetClientHttp& Module) {
    // The user closes the link: no lost link to report nor to journal.
    Module.Ecran().DeconnexionDemandee = true;
    Module.Fiche().ClientDonnees().Desactiver(0, 2, false);
    Module.Ecran().SetEtatClient(0);
}
