// TFicheParametresHttpIntegration: the integration frame of the publication settings (display
// PUB_HTTP_INTEGARTION): the direct timetable pages other sites may show. Its rules are
// TModeleParametresHttp.
//
// Content: the title band PanelTitre ("EcrHttpParametresIntegrationKRN", help
// "MFicheHttpParametresIntegration"); Labelutiliselesemploisdutemps; the check boxes CheckBoxPourLes1 to 4
// ("... " and the text for teachers, students, diplomas, rooms) each above its read-only example address
// EditAdresseKrn1 to 4. At creation the boxes show the settings' flags, which are copied into the HTTP data
// module, and each example is enabled when its box is checked. A change of a box (ModifierCheckBoxPourLes)
// enables its example or not and goes through the model at once (flag stored, copied, file written).
// Actualiser does nothing. Main thread only.
#pragma once

#include <array>
#include <memory>

#include "app/admin/frame_affichage.h"
#include "ui/dialogs/formes/skin_frame.h"

class QLabel;
class TFicheServeurHttp;
class TKSbsSkinEdit;
class TKSSkinCheckBox;
class TKSSkinPanelTitre;
class TModeleParametresHttp;

class TFicheParametresHttpIntegration : public TKSSkinFrame, public IFrameAffichage {
  public:
    // Serveur not owned; it outlives the frame.
    TFicheParametresHttpIntegration(QWidget* Parent, TFicheServeurHttp& Serveur,
                                    TKSbsSkinData* SkinData = nullptr);
    ~TFicheParametresHttpIntegration() override;

    void Actualiser() override {}
    // Genre 1 to 4, the box's tag.
    void ModifierCheckBoxPourLes(int Genre);

    TKSSkinPanelTitre* PanelTitre = nullptr;
    QLabel* Labelutiliselesemploisdutemps = nullptr;
    std::array<TKSSkinCheckBox*, 4> CheckBoxPourLes{};
    std::array<TKSbsSkinEdit*, 4> EditAdresseKrn{};

  private:
    std::unique_ptr<TModeleParametresHttp> modele_;
};
