// TApplicationZR: the user-interface layer of the application.
//
// Initialiser: the product identity; NomApplication := its version label with the year ("TORVENDALIQUE
// 2008"); with a window (ProgrammeAvecFenetre) the skinned message and wait procedures installed
// (InstallerServicesFenetre) and the desktop layer made (its list of skin sets and its hint manager); the
// inherited steps (with the translation-module check); then with a window, in this order: the colour-blind
// declarations and the letter images (DeclarerImages), InitialiserSkins, InitialiserBulles, set 1 made the
// wait windows' skin data (DefinirDonneesSkinPatience), the desktop session's end followed (its
// commitDataRequest, or the session manager's order to end, a Quit event sent to the application object and
// not handed on to Qt, which would close the windows one by one, terminates the platform application with
// the cause "fin de la session du bureau"; aboutToQuit terminates it too; so that the main loop ends and the
// usual shutdown runs; and however the loop is asked to end (SIGTERM among the rest), the platform's end
// hook ends the secondary windows, FermerToutesFenetresQt, so that a modal box or a wait open at that moment
// does not keep its nested loop running, then every 50 ms again while a modal box is open, until
// Finaliser), and the global wait window: a TKSSkinPatience with set 1,
// [KSPOPourcentageProgression] and the translation of VelFichierChargementEnCours, installed as
// FenetrePatienceGlobale (progression.h) so that progress goes to it; last the print definition created from
// ClasseDefinitionImpression and its first operation run. Headless none of the windowed steps runs, and
// Linux needs no operating-system version check. Random keys come from OpenSSL where they are drawn: nothing
// is seeded from the clock. Finaliser (outermost): the session's end and the end hook no longer followed, a
// shown hint hidden and the pop-up windows still open closed,
// the global wait window removed from FenetrePatienceGlobale and destroyed, the wait windows' skin data
// cleared, the desktop layer (skin sets, hint manager, letter images) and the print definition freed, then
// the inherited steps.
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
class QObject;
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
    // The main window, the toolkit's owner of windows made without a parent (with a window only; not owned).
    QWidget* FenetrePrincipale = nullptr;

  private:
    // The desktop layer is an incomplete type here: its deleter is defined with it.
    struct TLibererBureau {
        void operator()(TBureauApplication* Bureau) const;
    };
    TBureauApplication& AssurerBureau();
    void SuivreFinDeSession();
    // The context of the connections to the desktop session's end (with a window only).
    std::unique_ptr<QObject> FinDeSession_;
    std::unique_ptr<TBureauApplication, TLibererBureau> Bureau_;
};

// The title of a text form description (see LireTitreDialogue).
std::string TitreDeDescription(const std::string& Texte);

TApplicationZR* ObtenirApplicationZR();
