/*
 * Passes each call of the main window's publication interface to the HTTP data module it holds by
 * reference, so the module must outlive it. Commande maps a command name to the module's matching
 * click handler.
 */
#include "app/publication/publication_fenetre.h"

#include "webserver/publishing/fiche_serveur_http.h"

bool TPublicationFenetre::ServiceWebActif() {
    return fiche_.ServiceWeb().Activation();
}

void TPublicationFenetre::SetControleLoginRequis(bool Valeur) {
    fiche_.SetControleLoginRequis(Valeur);
}

bool TPublicationFenetre::VerifierLoginAdministrateur(std::int32_t Profil) {
    return fiche_.VerifierLoginAdministrateur(false, Profil);
}

void TPublicationFenetre::DesActivationServiceWeb() {
    fiche_.DesActivationServiceWeb();
}

bool TPublicationFenetre::FormCloseQuery() {
    return fiche_.FormCloseQuery();
}

void TPublicationFenetre::ActualiserMenusServiceNT() {
    fiche_.ActualiserMenusServiceNT();
}

void TPublicationFenetre::OublierOuvertureAuto() {
    // Forgets the automatic opening by emptying the module's planning name.
    fiche_.NomPlanning.clear();
}

void TPublicationFenetre::Commande(std::string_view Nom) {
    // Names are compared exactly and case-sensitively; any name not listed does nothing.
    if (Nom == "Activerleserveur1")
        fiche_.Activerleserveur1Click();
    else if (Nom == "BtnMettreEnServiceBase")
        fiche_.BoutonActivation1Click();
    else if (Nom == "CmdEnregistrerServiceNT")
        fiche_.CmdEnregistrerServiceNTClick();
    else if (Nom == "CmdDesenregistrerServiceNT")
        fiche_.CmdDesenregistrerServiceNTClick();
    else if (Nom == "CmdDesenregistrerServicesNTZR")
        fiche_.CmdDesenregistrerServicesNTZRClick();
}
