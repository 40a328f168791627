// TFicheParametresAdresseConnexion: the address frame of the publication settings (display
// PUB_HTTP_ADRESSE): the HTTP port and the page names of the spaces. Its rules are TModeleParametresHttp
// (modele_parametres_http.h), which it owns.
//
// Content: the title band PanelTitre ("EcrHttpParametresAdresseConnexion", help
// "MFicheHttpParametresAdresseConnexion"); the group KSSkinGroupBoxPortHttp (LabelUneAutreApplication,
// TexteChangePort, the check box CheckBoxModifierPortHttp, unchecked, and the entry PortHttp with the
// settings' port, disabled); the group KSSkinGroupBoxAdressesEspaces with its column titles and one row per
// space (home page, teachers, students, guests): name label, publication state ("EcrHttpParametresPublie" in
// black when the space's folder is active, else "EcrHttpParametresNonPublie" in red), page-name entry
// (enabled) and read-only, disabled address entry; LabelAdresseLocale; LabelInformationComplementaire.
//
// Input: each change of a page-name entry (EditNomPageChange) goes through the model at once: applied, its
// address entry shows the page's address; refused, the entry turns red with the refusal as its hint and the
// address entry shows the refusal, and the space keeps the name from before this typing (a beginning of the
// text that was a name and was stored on the way goes back); when the typing ends (EditNomPageFinSaisie)
// the entry shows the name stored again. The check box asks the model (refused while publishing: message, box
// unchecked) and enables or disables PortHttp. Every change typed or pasted in PortHttp (PortHttpKeyUp)
// stores its text as the port when it is one (1 to 65535, or a TCP service name the system knows) and
// refreshes the addresses and the local address. A text that is not a port is refused as it comes: the label
// LabelRefusPort under the entry shows the reason (the refused text quoted, cut) in red, and the port stays
// the one from before this typing (a beginning of the text that was a port and was stored on the way goes
// back), while the entry keeps the text (at most kLongueurPortMax characters, in its fixed width: the frame
// never widens nor scrolls). When the typing ends (Enter, the focus gone: PortHttpFinSaisie) the entry shows
// the port stored again. Actualiser: while publication runs,
// the box is unchecked and PortHttp disabled; otherwise they stay as they are.
//
// A name or a port the settings file could not take shows as refused
// ("EcrHttpParametresEnregistrementImpossible"), the space keeping the name the file holds; the model's box,
// shown once the loop is idle, takes the focus from the entry. The focus going to another window (a box,
// another program, a popup) neither ends the typing nor moves the caret: the skinned entry puts its caret
// home whenever it loses the focus, so the caret it had is put back when the focus returns, and the typing
// goes on from there.
//
// Main thread only.
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/admin/frame_affichage.h"
#include "ui/dialogs/formes/skin_frame.h"

class QLabel;
class TFicheServeurHttp;
class TKSbsSkinEdit;
class TKSSkinCheckBox;
class TKSSkinGroupBox;
class TKSSkinPanelTitre;
class TModeleParametresHttp;

class TFicheParametresAdresseConnexion : public TKSSkinFrame, public IFrameAffichage {
  public:
    // Serveur not owned; it outlives the frame. AdresseLocale empty: the machine's.
    TFicheParametresAdresseConnexion(QWidget* Parent, TFicheServeurHttp& Serveur,
                                     TKSbsSkinData* SkinData = nullptr,
                                     std::function<std::string()> AdresseLocale = {});
    ~TFicheParametresAdresseConnexion() override;

    void Actualiser() override;
    void EditNomPageChange(int Espace);
    void EditNomPageFinSaisie(int Espace);
    void CheckBoxModifierPortHttpClick();
    void PortHttpKeyUp();
    void PortHttpFinSaisie();

    TModeleParametresHttp& Modele() { return *modele_; }

    TKSSkinPanelTitre* PanelTitre = nullptr;
    TKSSkinGroupBox* KSSkinGroupBoxPortHttp = nullptr;
    QLabel* LabelUneAutreApplication = nullptr;
    QLabel* TexteChangePort = nullptr;
    TKSSkinCheckBox* CheckBoxModifierPortHttp = nullptr;
    TKSbsSkinEdit* PortHttp = nullptr;
    QLabel* LabelRefusPort = nullptr;
    TKSSkinGroupBox* KSSkinGroupBoxAdressesEspaces = nullptr;
    std::array<QLabel*, 4> LabelsNom{};
    std::array<QLabel*, 4> LabelsEtatPublication{};
    std::array<TKSbsSkinEdit*, 4> EditsNom{};
    std::array<TKSbsSkinEdit*, 4> PanelsAdresse{};
    QLabel* LabelAdresseLocale = nullptr;
    QLabel* LabelInformationComplementaire = nullptr;

  protected:
    bool eventFilter(QObject* Objet, QEvent* Evenement) override;

  private:
    void AfficherAdresses();

    std::unique_ptr<TModeleParametresHttp> modele_;
    // The port stored when the current typing in PortHttp began; none between typings.
    std::optional<std::string> portAvantSaisie_;
    // The same for each page-name entry.
    std::array<std::optional<std::string>, 4> nomsAvantSaisie_;
    // The entry (a page name or the port) whose focus went to another window, and its caret then; none once
    // the focus is back.
    QObject* sortieVersFenetre_ = nullptr;
    int caretSortie_ = 0;
};
