// TApplicationZR: the user-interface layer of the application.
//
// Initialiser: the product identity; NomApplication := its version label with the year ("TORVENDALIQUE
// 2008"); the inherited steps (with the translation-module check); with a window (ProgrammeAvecFenetre),
// the global wait window: a TKSSkinPatience with the wait windows' skin data (the application's set 1),
// [KSPOPourcentageProgression] and the translation of VelFichierChargementEnCours, installed as
// FenetrePatienceGlobale (progression.h) so that progress goes to it; the print definition created from
// ClasseDefinitionImpression and its first operation run. Headless, the steps that build windows (skins,
// hints, colour-blind images, letter images, the global wait window) have nothing to build, and Linux needs
// no operating-system version check. Random keys come from OpenSSL where they are drawn: nothing is seeded
// from the clock. Finaliser (outermost): frees the print definition, removes the global wait window from
// FenetrePatienceGlobale and then destroys it, then the inherited steps.
//
// LireTitreDialogue(NomDialogue, Titre): the title of a dialog from its text form description, the resource
// of type "DFM" and that name in the translation module: the value after the first CR LF, two blanks and
// "Titre = '" (one blank after the quote skipped), read as quoted runs ('...') and character codes (#233)
// up to a quote followed by CR. A doubled quote, a quote followed by anything else, a non-digit or a code
// above 255 in a character code, a missing resource or marker, or a value cut by the end of the text give an
// empty title. EditerTraduction(NomDialogue): with a window (ProgrammeAvecFenetre), the dialog-text editor
// with the wait windows' skin data (the application's set 1) loads that description and runs its box
// modally (EditerTraductionDialogue; an empty name, a missing or malformed description show nothing, any
// exception is swallowed); headless there is nothing to do.
#pragma once

#include <memory>
#include <string>

#include "app/application_commune_calvane.h"
#include "app/identite_produit.h"
#include "foundation/system/definition_impression.h"

class TKSSkinPatience;

class TApplicationZR : public TApplicationCommuneCalvane {
    TV_DECLARER_CLASSE(TApplicationZR)

    TApplicationZR();
    ~TApplicationZR() override;

    void Initialiser() override;
    void Finaliser() override;
    void LireTitreDialogue(const std::string& NomDialogue, std::string& Titre) override;
    void EditerTraduction(const std::string& NomDialogue) override;
    virtual TClasseDefinitionImpression ClasseDefinitionImpression() {
        return &TDefinitionImpression::Create;
    }

    static TApplicationZR* Instance();

    TIdentiteProduit Identite;
    std::unique_ptr<TDefinitionImpression> DefinitionImpression;
    // The global wait window (with a window only; owned).
    std::unique_ptr<TKSSkinPatience> FenetrePatience;
};

// The title of a text form description (see LireTitreDialogue).
std::string TitreDeDescription(const std::string& Texte);

TApplicationZR* ObtenirApplicationZR();
