// TKSTraductionEditeur: the skinned frame that shows, and in design mode edits, the description of one
// dialog text: its rich text, page header (pixels, margins 0), title, the kinds of box it may be shown in
// and their buttons.
//
// Kinds (TKSTypeEditeur): each has a TEditeurPossible, by default Aucun {False, []}, Boite {False, [Fermer]},
// Information {False, [Fermer]}, Confirmation {False, [Cancel, OK]}, Aide {True, [Fermer]}; the shown kind
// starts at KSAide (so the help-assistant box shows at creation).
// SetTypeCourant(k): the kind becomes k and is made valid (a kind neither possible nor KSAucun becomes the
// first possible kind in enumeration order, or KSAucun). Nothing more when that kind is impossible or did not
// change. Otherwise the shown content is saved (the header and RTF of the shown frame, the title from a
// generic box's or a help box's caption), the view is freed and the new one made, owned by the editor, with
// its skin data: KSAucun a bare rich-text frame; KSBoite a skinned dialog box hosting one, captioned Titre,
// with the kind's buttons; KSInformation an information box hosting one; KSConfirmation a confirmation box
// hosting one with the kind's buttons; KSAide the help-assistant box in the editor's mode captioned Titre.
// Boxes are named "BoiteDialogue". Unless detached, the view lies in the editor over its whole area and is
// shown; a detached view stays a window of its own. The frame then gets the mode, the kind, the header and
// the RTF.
// SetHeader: unless busy, the frame gets the page (fitting the frame, or its box, to it); unless detached the
// editor takes the view's size. SetPossible copies, makes the kind valid (switching the view when the shown
// kind became impossible) and gives a shown generic or confirmation box its new buttons when they changed.
// SetTitre captions a shown generic or help box. LargeurEditeur/HauteurEditeur: the shown box's hosted
// client size, the bare frame's size, or the editor's without a view; setting them resizes the view and the
// editor takes its size. SetTexteRiche loads the RTF into the shown frame.
// ChargerDescription(Texte): reads a description (description_editeur.h) completely first; a malformed one
// raises EDescriptionInvalide and leaves the editor as it was; a good one sets the properties it names (the
// kinds, then the header, title, text, sizes and the shown kind) and fires OnLoaded. ChargerFiche(Nom): the
// description is the translation module's resource of type "DFM" and that name; answers false, the editor
// unchanged, when it is missing or malformed.
// EditerTraductionDialogue (editer_traduction.h) runs a description's box for the application.
// Main thread only.
#pragma once

#include <QPointer>
#include <QSize>

#include <array>
#include <string>
#include <string_view>

#include "ui/dialogs/formes/description_editeur.h"
#include "ui/dialogs/formes/skin_frame.h"

class TKSCustomBoiteDeDialogue;
class TKSSkinCadreEditeur;

struct TEditeurPossible {
    bool Possible = false;
    TKSBDBoutons Boutons;
    bool operator==(const TEditeurPossible&) const = default;
};

class TKSTraductionEditeur : public TKSSkinFrame {
  public:
    TV_CLASSE_CADRE(TKSTraductionEditeur, TKSSkinFrame)

    explicit TKSTraductionEditeur(QWidget* Parent = nullptr);
    TKSTraductionEditeur(QWidget* Parent, bool Detache, TKSbsSkinData* SkinData);
    ~TKSTraductionEditeur() override;

    QSize Header() const noexcept { return Header_; }
    void SetHeader(QSize Pixels);
    const std::string& TexteRiche() const noexcept { return Rtf_; }
    void SetTexteRiche(const std::string& Rtf);
    QString Titre() const { return Titre_; }
    void SetTitre(const QString& Valeur);
    int LargeurEditeur() const;
    void SetLargeurEditeur(int Valeur);
    int HauteurEditeur() const;
    void SetHauteurEditeur(int Valeur);
    const TEditeurPossible& Possible(TKSTypeEditeur Type) const;
    void SetPossible(TKSTypeEditeur Type, const TEditeurPossible& Valeur);
    TKSTypeEditeur TypeCourant() const noexcept { return Type_; }
    void SetTypeCourant(TKSTypeEditeur Valeur);
    TKSModeEditeur Mode() const noexcept { return Mode_; }
    void SetMode(TKSModeEditeur Valeur);
    bool Detache() const noexcept { return Detache_; }

    // The shown view (the box, or the bare frame), its rich-text frame and the box (nullptr for KSAucun).
    QWidget* Vue() const;
    TKSSkinCadreEditeur* CadreAffiche() const { return Cadre_.data(); }
    TKSCustomBoiteDeDialogue* BoiteAffichee() const { return Boite_.data(); }

    void ChargerDescription(std::string_view Texte);
    bool ChargerFiche(const QString& Nom);

  protected:
    void resizeEvent(QResizeEvent* Evenement) override;
    // Keeps an aligned view at the editor's origin (a box centres itself when first shown).
    bool eventFilter(QObject* Objet, QEvent* Evenement) override;

  private:
    void Initialiser();
    void Valider();
    void SauverContenu();
    void LibererVue();
    void CreerVue();
    void AppliquerHeader();
    void Aligner();
    void RedimensionnerVue(QSize Client);

    QSize Header_;
    std::string Rtf_;
    QString Titre_;
    std::array<TEditeurPossible, kNombreTypesEditeur> Types_;
    TKSTypeEditeur Type_ = KSAucun;
    TKSModeEditeur Mode_ = KSMVisualisation;
    bool Detache_ = false, Occupe_ = false, Aligne_ = true;
    QPointer<TKSSkinCadreEditeur> Cadre_;
    QPointer<TKSCustomBoiteDeDialogue> Boite_;
};
