#include "ui/controls/panel_arrondi.h"

#include <QPainter>

TKSCustomPanelArrondi::TKSCustomPanelArrondi(QWidget* Parent)
    : QWidget(Parent), Arrondi_(std::make_unique<TKSCustomArrondi>(this)) {
    QFont police(QStringLiteral("Arial"));
    police.setPointSize(8);
    setFont(police);
    Arrondi_->Chargement = true;
    Arrondi_->SetLargeurBordure(1);
    Arrondi_->Chargement = false;
}

TKSCustomPanelArrondi::~TKSCustomPanelArrondi() {
    Arrondi_->DetacherControle();
}

void TKSCustomPanelArrondi::PeindreFond(QPainter& Peintre) {
    Peintre.fillRect(rect(), palette().color(backgroundRole()));
}

void TKSCustomPanelArrondi::paintEvent(QPaintEvent*) {
    QPainter peintre(this);
    Arrondi_->AssurerRegion(true, rect());
    peintre.setClipRegion(Arrondi_->Region());
    PeindreFond(peintre);
    Arrondi_->PeindreContour(true, peintre, rect());
}

void TKSCustomPanelArrondi::resizeEvent(QResizeEvent* Evenement) {
    // The shape follows the new size at once: a panel its children cover may get no paint of its own to
    // rebuild it, and would keep cutting them along its old outline.
    Arrondi_->SetRegionAJour(true);
    Arrondi_->AssurerRegion(true, rect());
    QWidget::resizeEvent(Evenement);
}
