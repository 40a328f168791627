// TFicheParametresHttpOptimisation: the optimisation frame of the publication settings (display
// PUB_HTTP_OPTIMISATION): the publication delay and the compression of the answers. Its rules are
// TModeleParametresHttp.
//
// Content: the title band PanelTitre ("EcrHttpParametresOptimisationActivite", help
// "MFicheHttpParametresOptimisation"); the group GroupBoxActiviteServeur with Labeltemps (the scale from 30 s
// to 5 min: each mark of "EcrHttpParametresDelaiActualisation", GraduationsDelai, drawn centred over the
// slider's handle at its value, whatever the slider's width), Labelcapacite, LabelMoins, Labelplus and the
// slider TrackBarDelaiPublication (30 to 300 seconds, the settings' delay); the group
// KSSkinGroupBoxCompressionHttp with the check box KSSkinCheckBox1 (the compression flag). Moving the slider
// stores its value as the delay; the box stores the flag and sets the web service's compression; each writes
// the settings file at once. Actualiser does nothing. Main thread only.
#pragma once

#include <memory>
#include <vector>

#include <QWidget>

#include "app/admin/frame_affichage.h"
#include "ui/dialogs/formes/skin_frame.h"

class QLabel;
class QSlider;
class TFicheServeurHttp;
class TKSbsSkinSlider;
class TKSSkinCheckBox;
class TKSSkinGroupBox;
class TKSSkinPanelTitre;
class TModeleParametresHttp;

// The marks of a slider's scale, each centred over the handle's position at its value (clamped to the
// widget), one line high.
class TGraduationsCurseur : public QWidget {
  public:
    struct TMarque {
        QString Texte;
        int Valeur = 0;
    };
    TGraduationsCurseur(QSlider& Curseur, std::vector<TMarque> Marques, QWidget* Parent);
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }
    // The centre of the handle at Valeur, in this widget's coordinates.
    int CentreValeur(int Valeur) const;
    const std::vector<TMarque>& Marques() const { return marques_; }

  protected:
    void paintEvent(QPaintEvent* Evenement) override;

  private:
    QSlider& curseur_;
    std::vector<TMarque> marques_;
};

class TFicheParametresHttpOptimisation : public TKSSkinFrame, public IFrameAffichage {
  public:
    // Serveur not owned; it outlives the frame.
    TFicheParametresHttpOptimisation(QWidget* Parent, TFicheServeurHttp& Serveur,
                                     TKSbsSkinData* SkinData = nullptr);
    ~TFicheParametresHttpOptimisation() override;

    void Actualiser() override {}
    void TrackBarDelaiPublicationChange();
    void KSSkinCheckBox1Click();

    TKSSkinPanelTitre* PanelTitre = nullptr;
    TKSSkinGroupBox* GroupBoxActiviteServeur = nullptr;
    TGraduationsCurseur* Labeltemps = nullptr;
    QLabel* Labelcapacite = nullptr;
    QLabel* LabelMoins = nullptr;
    QLabel* Labelplus = nullptr;
    TKSbsSkinSlider* TrackBarDelaiPublication = nullptr;
    TKSSkinGroupBox* KSSkinGroupBoxCompressionHttp = nullptr;
    TKSSkinCheckBox* KSSkinCheckBox1 = nullptr;

  private:
    std::unique_ptr<TModeleParametresHttp> modele_;
};
