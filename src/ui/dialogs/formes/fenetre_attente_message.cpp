/*
 * Adapts the plateforme wait-window calls to an owned TPatience2 form, converting each text from
 * CP1252 before it reaches the form.
 */
#include "ui/dialogs/formes/fenetre_attente_message.h"

#include <QLabel>
#include <QPixmap>

#include "ui/dialogs/formes/patienter.h"
#include "ui/texte_qt.h"

TFenetreAttenteMessage::TFenetreAttenteMessage(const std::string& Texte)
    : Fenetre_(std::make_unique<TPatience2>(nullptr, TexteQtCp1252(Texte))) {}

TFenetreAttenteMessage::~TFenetreAttenteMessage() {
    Fenetre_->hide();
}

void TFenetreAttenteMessage::SetTexte(const std::string& Texte) { Fenetre_->SetTexte(TexteQtCp1252(Texte)); }

void TFenetreAttenteMessage::Afficher() {
    // raise brings the form above the other windows, and repaint draws it at once without waiting
    // for the event loop.
    Fenetre_->show();
    Fenetre_->raise();
    Fenetre_->repaint();
}

void TFenetreAttenteMessage::Masquer() { Fenetre_->hide(); }
void TFenetreAttenteMessage::Actualiser() { Fenetre_->repaint(); }
void TFenetreAttenteMessage::EffacerImage() { Fenetre_->Image1()->setPixmap(QPixmap()); }
