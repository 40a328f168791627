#include "app/admin/parametres/disposition_parametres.h"

#include "ui/controls/cases/cases_a_cocher.h"
#include "ui/controls/panel_titre.h"

void PlacerBandeTitre(TKSCustomPanelTitre& Bande) {
    Bande.SetVertAutoSize(false);
    Bande.setFixedHeight(kHauteurBandeTitreParametres);
}

void PlacerCase(TKSCustomCBRB& Case) {
    Case.Ajuster();
    Case.setMinimumSize(Case.size());
}
