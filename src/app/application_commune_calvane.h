// TApplicationCommuneCalvane: the application layer of the translation-module check, of the messages and
// reports, and of the service commands run under a wait window.
//
// Initialiser: the inherited steps, then the translation-module check: when ModuleDeRessourcesCharge is
// false, the message TexteModuleDeRessourcesAbsent is shown (no title) and an exception with the same text is
// raised (the start-up ends, Part of Executer).
//
// AfficherMessage: an information message with the title and the text, button OK; AfficherRapport: a report
// (the title, the text, then "Fin de traitement"). With a window (ProgrammeAvecFenetre) the report is the
// toolkit's report window captioned NomApplication, which waits for its button (AfficherRapportFiche);
// headless both are one message each, written to the log.
// SignalerErreurBase: the error's message through AfficherRapport, titled "Erreur Base de donnÃ©es".
//
// The three service commands run the control operations and answer their outcome; the texts of their wait
// ("CrÃ©ation du service système en cours ...", "Suppression de services système en cours ...") are logged.
// Without the rights to write the service folders (TServiceControlManager::DroitsServices) each command
// shows TexteDroitsServices of the folder, titled "Droits insuffisants", answers false and writes nothing;
// InstallerServiceWindows given Raison puts there, instead of a box, that text or why the creation failed
// (for the caller's own box).
#pragma once

#include <string>

#include "app/application_netlib.h"

class TApplicationCommuneCalvane : public TApplicationNetlib {
    TV_DECLARER_CLASSE(TApplicationCommuneCalvane)

    void Initialiser() override;
    void AfficherMessage(const std::string& Titre, const std::string& Texte) override;
    void AfficherRapport(const std::string& Titre, const std::string& Texte) override;
    void SignalerErreurBase(TObject* Document) override;
    void SurChangementEtatService() override {}

    bool InstallerServiceWindows(std::string* Raison = nullptr);
    bool SupprimerServiceWindows();
    void SupprimerTousServicesWindows(const std::string& Texte);

    // The outcomes of the last service commands.
    bool ResultatInstallation = false;
    bool ResultatSuppression = false;
    bool ResultatSuppressionTous = false;
    // The text that selects the services to remove.
    std::string TexteServicesASupprimer;
};

TApplicationCommuneCalvane* ObtenirApplicationCommune();

// The refusal of a service command without the rights to write Dossier (CP1252).
std::string TexteDroitsServices(const std::string& Dossier);
