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
// from the clock. Finaliser (outermost): removes the global wait window from FenetrePatienceGlobale and then
// destroys it, frees the desktop layer and the print definition, then the inherited steps.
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
//
// The desktop layer (fenetres/bureau_application.h), made by InitialiserSkins and only by a windowed run:
// DonneesSkin(Indice) is the skin set at Indice modulo 128, nullptr when it does not exist (always headless);
// DonneesSkinDefaut is set 1. InitialiserSkins looks up the skin file (its absence shown once by the message
// ApplicationZRSkinFileAbsent), creates the four sets in colour set 3 and makes the application the
// toolkit's host; ColorerSkinsDemarrage gives set 0 the main colour set and set 1 the secondary one.
// JeuCouleursPrincipal answers 3, JeuCouleursSecondaire and JeuCouleursTertiaire 0. InitialiserBulles
// installs the hint manager; DeclarerImages the colour-blind variants (the mode stays off) and the letter
// images.
#pragma once

#include <memory>
#include <string>
#include <utility>

#include "app/application_commune_calvane.h"
#include "app/identite_produit.h"
#include "foundation/system/definition_impression.h"

class QImage;
class QWidget;
class TBureauApplication;
class TKSSkinPatience;
class TKSbsSkinData;
struct TJeuxCouleurs;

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

    virtual int JeuCouleursPrincipal() const { return 3; }
    virtual int JeuCouleursSecondaire() const { return 0; }
    virtual int JeuCouleursTertiaire() const { return 0; }
    virtual void InitialiserSkins();
    virtual void InitialiserBulles();
    void DeclarerImages();
    void ColorerSkinsDemarrage();
    TKSbsSkinData* DonneesSkin(int Indice) const;
    TKSbsSkinData* DonneesSkinDefaut() const { return DonneesSkin(1); }
    // False when the set does not exist.
    bool CopierJeuCouleursSkin(int Indice, TJeuxCouleurs& Jeu) const;
    void AppliquerSkin(QWidget* Fiche, int Indice) const;
    // A new form of class T (created as CreerFiche does) given skin set 1; the caller owns it.
    template <class T, class... A>
    T* CreerFicheSkinee(A&&... Arguments) {
        T* fiche = new T(std::forward<A>(Arguments)...);
        AppliquerSkin(fiche, 1);
        return fiche;
    }
    QImage* ImageSkin(const std::string& Nom, int Indice) const;
    TBureauApplication* Bureau() const { return Bureau_.get(); }

    TIdentiteProduit Identite;
    std::unique_ptr<TDefinitionImpression> DefinitionImpression;
    // The global wait window (with a window only; owned).
    std::unique_ptr<TKSSkinPatience> FenetrePatience;

  private:
    // The desktop layer is an incomplete type here: its deleter is defined with it.
    struct TLibererBureau {
        void operator()(TBureauApplication* Bureau) const;
    };
    TBureauApplication& AssurerBureau();
    std::unique_ptr<TBureauApplication, TLibererBureau> Bureau_;
};

// The title of a text form description (see LireTitreDialogue).
std::string TitreDeDescription(const std::string& Texte);

TApplicationZR* ObtenirApplicationZR();
