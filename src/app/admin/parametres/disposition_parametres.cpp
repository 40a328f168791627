/*
 * Shared layout steps of the settings frames: fixed-height title bands, check boxes held at their
 * fitted size, and the start of each frame.
 */
#include "app/admin/parametres/disposition_parametres.h"

#include <QFont>
#include <QVBoxLayout>

#include "ui/controls/cases/cases_a_cocher.h"
#include "ui/controls/panel_titre.h"

void PlacerBandeTitre(TKSCustomPanelTitre& Bande) {
    // Vertical auto-size goes off first, so the band's own sizing cannot undo the fixed height.
    Bande.SetVertAutoSize(false);
    Bande.setFixedHeight(kHauteurBandeTitreParametres);
}

void PlacerCase(TKSCustomCBRB& Case) {
    Case.Ajuster();
    // Ajuster fits the box to its content first, and that fitted size becomes the floor.
    Case.setMinimumSize(Case.size());
}

QVBoxLayout* DebuterFicheParametres(QWidget& Fiche, const QString& Nom, int Espacement,
                                    TKSSkinPanelTitre*& Bande, const QString& NomBande, const QString& Titre,
                                    const QString& Aide) {
    Fiche.setObjectName(Nom);
    QFont police(QStringLiteral("Arial"));
    police.setPixelSize(11);
    Fiche.setFont(police);
    auto* colonne = new QVBoxLayout(&Fiche);
    colonne->setContentsMargins(0, 0, 0, 0);
    colonne->setSpacing(Espacement);
    // Bande is an out parameter: the caller's member receives the band, which the frame parents.
    Bande = new TKSSkinPanelTitre(&Fiche);
    Bande->setObjectName(NomBande);
    Bande->SetCaption(Titre);
    Bande->SetIdentifiantAide(Aide);
    PlacerBandeTitre(*Bande);
    colonne->addWidget(Bande);
    return colonne;
}
