// TFicheParametresClient: the connection settings frame hosted by the main window's display PRM_CNX/LISTE.
// Its rules are TModeleParametresClient (modele_parametres_client.h), which it owns: the connection settings
// are written to the settings store when the frame is freed.
//
// Content, top to bottom: the title band PanelTitreListe (" " and the text of
// "VelConstParamètres_de_connexion4", help "MFicheParametresConnexionClient"); PanelHaut with BtnConnecter
// and PanelRecherche (LabelTitre, the state sentence; LabelCommentaire; the indeterminate gauge
// JaugeRecherche); the group GBConnexionServeur with the radio button RBConnexionAuServeur,
// LabelSaisirParametresServeur, and the labels LabelAdresseIpServeur and LabelPortTcpServeur over the
// read-only edits PanelSaisieAdresseIpServeur and PanelSaisiePortTcpServeur, separated by ":". The title band
// and the group take the frame's width; the edits keep their width. BtnConnecter is 110 pixels wide, or as
// wide as its caption needs (graphic charter), set at each refresh; the row of PanelHaut places it.
//
// Input: a click on the address edit opens an in-place text entry over it (at most 100 characters) starting
// from the data client's address; a click on the port edit opens the port entry (TCP, a number only)
// starting from its port; Enter validates, Escape cancels; a validated entry is applied through the
// model and the frame refreshed; one the setting's rule refuses shows the model's notice (a message with
// one button: the value quoted, the previous one kept) and changes nothing. The radio button chooses the
// direct connection (mode 2); BtnConnecter connects or disconnects, as its caption said when the user clicked
// it (a click on a caption the connection changed meanwhile does nothing: ClicSelonLegendeVue). The radio
// button and both entries first ask the model's ReglagePermis (a locked main window asks an administrator's
// login): refused, nothing opens and nothing changes; BtnConnecter asks nothing (it connects to the saved
// server). Actualiser (IFrameAffichage) refreshes everything from the model. SortieSiEnSaisie ends an open
// in-place entry (validated) and answers whether one was open.
//
// Main thread only.
#pragma once

#include <memory>

#include "app/admin/frame_affichage.h"
#include "ui/dialogs/formes/skin_frame.h"

class QLabel;
class QFrame;
class TFicheNetClientHttp;
class TKSbsSkinButton;
class TKSbsSkinEdit;
class TKSGaugeInfinie;
class TKSSkinGroupBox;
class TKSSkinPanelTitre;
class TKSSkinRadioButton;
class TModeleParametresClient;

class TFicheParametresClient : public TKSSkinFrame, public IFrameAffichage {
  public:
    // Module and Ecran not owned; they outlive the frame.
    TFicheParametresClient(QWidget* Parent, TFicheNetClientHttp& Module, IEcranPrincipal& Ecran,
                           TKSbsSkinData* SkinData = nullptr);
    ~TFicheParametresClient() override;

    void Actualiser() override;
    bool SortieSiEnSaisie();
    void BtnConnecterClick();
    void RBRechercheUDPOuTCPClick();
    void PanelSaisieAdresseIPServeurClick();
    void PanelSaisiePortClick();

    TModeleParametresClient& Modele() { return *modele_; }

    TKSSkinPanelTitre* PanelTitreListe = nullptr;
    TKSbsSkinButton* BtnConnecter = nullptr;
    QFrame* PanelRecherche = nullptr;
    QLabel* LabelTitre = nullptr;
    QLabel* LabelCommentaire = nullptr;
    TKSGaugeInfinie* JaugeRecherche = nullptr;
    TKSSkinGroupBox* GBConnexionServeur = nullptr;
    TKSSkinRadioButton* RBConnexionAuServeur = nullptr;
    QLabel* LabelSaisirParametresServeur = nullptr;
    QLabel* LabelAdresseIpServeur = nullptr;
    QLabel* LabelPortTcpServeur = nullptr;
    TKSbsSkinEdit* PanelSaisieAdresseIpServeur = nullptr;
    TKSbsSkinEdit* PanelSaisiePortTcpServeur = nullptr;

  protected:
    bool eventFilter(QObject* Objet, QEvent* Evenement) override;

  private:
    void AfficherRefus();

    std::unique_ptr<TModeleParametresClient> modele_;
};
