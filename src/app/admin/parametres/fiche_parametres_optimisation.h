// TFicheParametresHttpOptimisation: the optimisation frame of the publication settings (display
// PUB_HTTP_OPTIMISATION): the publication delay and the compression of the answers. Its rules are
// TModeleParametresHttp.
//
// Content: the title band PanelTitre ("EcrHttpParametresOptimisationActivite", help
// "MFicheHttpParametresOptimisation"); the group GroupBoxActiviteServeur with Labeltemps (the scale from 30 s
// to 5 min), Labelcapacite, LabelMoins, Labelplus and the slider TrackBarDelaiPublication (30 to 300 seconds,
// the settings' delay); the group KSSkinGroupBoxCompressionHttp with the check box KSSkinCheckBox1 (the
// compression flag). Moving the slider stores its value as the delay; the box stores the flag and sets the
// web service's compression; each writes the settings file at once. Actualiser does nothing. Main thread
// only.
#pragma once

#include <memory>

#include "app/admin/frame_affichage.h"
#include "ui/dialogs/formes/skin_frame.h"

class QLabel;
class TFicheServeurHttp;
class TKSbsSkinSlider;
class TKSSkinCheckBox;
class TKSSkinGroupBox;
class TKSSkinPanelTitre;
class TModeleParametresHttp;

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
    QLabel* Labeltemps = nullptr;
    QLabel* Labelcapacite = nullptr;
    QLabel* LabelMoins = nullptr;
    QLabel* Labelplus = nullptr;
    TKSbsSkinSlider* TrackBarDelaiPublication = nullptr;
    TKSSkinGroupBox* KSSkinGroupBoxCompressionHttp = nullptr;
    TKSSkinCheckBox* KSSkinCheckBox1 = nullptr;

  private:
    std::unique_ptr<TModeleParametresHttp> modele_;
};
