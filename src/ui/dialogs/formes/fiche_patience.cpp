/*
 * Builds and runs the rounded skinned wait form, with a text panel, a read-only trace memo, a
 * gauge with a percentage and an Interrompre/Fermer button. CreerFichePatience chooses which parts
 * show. Showing the form disables the other windows, sizes it from the visible parts and centres
 * it; hiding it enables them again. TerminerTraitement turns the button into Fermer and waits in a
 * nested event loop that a click, a hide or destruction ends. AfficherRapportFiche uses this path
 * to show a text report.
 */
#include "ui/dialogs/formes/fiche_patience.h"

#include <QEventLoop>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QShowEvent>
#include <QVBoxLayout>

#include <algorithm>
#include <new>

#include "foundation/services/ramasse_miettes.h"
#include "platform/text/chaine_ressource.h"
#include "ui/controls/panel_krn.h"
#include "ui/controls/skinnes/bouton_skin.h"
#include "ui/controls/skinnes/controles_skin.h"
#include "ui/controls/skinnes/memo_skin.h"
#include "ui/dialogs/centrage_fenetre.h"
#include "ui/dialogs/formes/desactivation_fenetres.h"
#include "ui/dialogs/regles_boite_dialogue.h"

namespace {

QString ChaineBoutonFiche(TKSBDBouton Bouton) {
    return QString::fromStdString(plateforme::ChargerChaineRessource(ChaineBouton(Bouton)));
}

TKrnPanel* PanelSansBiseau(QWidget* Parent, int Bordure) {
    auto* panel = new TKrnPanel(Parent);
    panel->SetBevelOuter(TBiseauPanel::bvNone);
    panel->SetBorderWidth(Bordure);
    return panel;
}

}  // namespace

TFichePatience::TFichePatience(QWidget* Proprietaire)
    : TKSSkinFormArrondie(Proprietaire),
      Desactivation_(std::make_unique<TDesactivationFenetres>()) {
    SetCaption(QStringLiteral("Patientez"));
    PanelPere_ = PanelSansBiseau(this, 10);
    auto* disposition = new QVBoxLayout(this);
    disposition->setContentsMargins(0, 0, 0, 0);
    disposition->addWidget(PanelPere_);

    PanelTexte_ = PanelSansBiseau(PanelPere_, 0);
    PanelTexte_->setFixedHeight(41);
    PanelTexte_->SetCaption(QStringLiteral("Chargement..."));
    PanelTexte_->SetEperluetteLitterale(true);

    PanelTrace_ = PanelSansBiseau(PanelPere_, 4);
    Memo1_ = new TKSSkinMemo(PanelTrace_);
    Memo1_->setReadOnly(true);
    Barre_ = new TKSbsSkinScrollBar(Qt::Vertical, PanelTrace_);
    Memo1_->SetVScrollBar(Barre_);
    auto* trace = new QHBoxLayout(PanelTrace_);
    trace->setSpacing(0);
    trace->setContentsMargins(0, 0, 0, 0);
    trace->addWidget(Memo1_, 1);
    trace->addWidget(Barre_);

    PanelGauge_ = PanelSansBiseau(PanelPere_, 4);
    PanelGauge_->setFixedHeight(44);
    ProgressBar_ = new TKSbsSkinGauge(PanelGauge_);
    ProgressBar_->setFixedHeight(16);
    ProgressBar_->setRange(0, Maximum_);
    ProgressBar_->setValue(0);
    PanelPourcent_ = PanelSansBiseau(PanelGauge_, 0);
    PanelPourcent_->SetCaption(QStringLiteral("0%"));
    auto* jauge = new QVBoxLayout(PanelGauge_);
    jauge->setSpacing(0);
    jauge->setContentsMargins(0, 0, 0, 0);
    jauge->addWidget(ProgressBar_);
    jauge->addWidget(PanelPourcent_, 1);

    PanelBouton_ = PanelSansBiseau(PanelPere_, 0);
    // The fixed heights 44 and 45 of the gauge and button panels are the amounts Dimensionner adds
    // for them.
    PanelBouton_->setFixedHeight(45);
    BtnInterrompre_ = new TKSbsSkinButton(PanelBouton_);
    BtnInterrompre_->SetCaption(ChaineBoutonFiche(KSBInterrompre));
    BtnInterrompre_->CharteGraphique = false;
    BtnInterrompre_->UseSkinSize = false;
    BtnInterrompre_->setFixedSize(553, 32);
    BtnInterrompre_->SetDefault(true);
    BtnInterrompre_->OnClick = [this](QWidget*) { InterrompreClick(); };
    auto* bouton = new QHBoxLayout(PanelBouton_);
    bouton->setContentsMargins(0, 0, 0, 0);
    bouton->addWidget(BtnInterrompre_, 0, Qt::AlignCenter);

    auto* pere = new QVBoxLayout(PanelPere_);
    pere->setSpacing(0);
    pere->setContentsMargins(0, 0, 0, 0);
    pere->addWidget(PanelTexte_);
    pere->addWidget(PanelTrace_, 1);
    pere->addWidget(PanelGauge_);
    pere->addWidget(PanelBouton_);
}

TFichePatience::~TFichePatience() {
    // Ends a running TerminerTraitement wait; its QPointer guard then sees the form gone and
    // stops.
    if (Boucle_) Boucle_->quit();
}

void TFichePatience::SetTexte(const QString& Texte) {
    PanelTexte_->SetCaption(Texte);
}

int TFichePatience::ClientWidth() const {
    return contentsRect().width();
}

int TFichePatience::ClientHeight() const {
    return contentsRect().height();
}

void TFichePatience::Dimensionner() {
    // Example: button enabled, gauge hidden, trace shown gives 45 + 0 + 300 + 51 = 396; the button
    // counts only while enabled.
    const int hauteur = (BtnInterrompre_->isEnabled() ? 45 : 0) + (PanelGauge_->isVisibleTo(this) ? 44 : 0) +
                        (PanelTrace_->isVisibleTo(this) ? 300 : 0) + 51;
    const int largeurTexte = QFontMetrics(PanelTexte_->font()).horizontalAdvance(PanelTexte_->Caption()) +
                             2 * PanelPere_->BorderWidth() + 10;
    // The text width plus both borders and 10, but at least 590 with a trace and 250 without.
    const int largeur = std::max(largeurTexte, PanelTrace_->isVisibleTo(this) ? 590 : 250);
    const QMargins marges = contentsMargins();
    // The button keeps its width: narrower panels than it would push the client area wider.
    BtnInterrompre_->setFixedWidth(std::min(553, largeur - 2 * PanelPere_->BorderWidth()));
    setFixedSize(largeur + marges.left() + marges.right(), hauteur + marges.top() + marges.bottom());
}

void TFichePatience::showEvent(QShowEvent* Evenement) {
    // The other windows are disabled before sizing; centring happens only for shows the program
    // asks for, not spontaneous ones from the window system.
    Desactivation_->Desactiver(this);
    Dimensionner();
    if (!Evenement->spontaneous()) CentrerSurFenetrePrincipale(*this);
    TKSSkinFormArrondie::showEvent(Evenement);
}

void TFichePatience::hideEvent(QHideEvent* Evenement) {
    Desactivation_->Reactiver();
    if (Boucle_) Boucle_->quit();
    TKSSkinFormArrondie::hideEvent(Evenement);
}

void TFichePatience::InterrompreClick() {
    Interrompu_ = true;
    if (Boucle_) Boucle_->quit();
}

void TFichePatience::AjouterTrace(const QString& Texte) {
    // With TraceEnTete_, each new text goes before the earlier ones. The display turns CR LF into
    // LF and drops one final line end, so the memo shows no empty last line.
    Trace_ = TraceEnTete_ ? Texte + Trace_ : Trace_ + Texte;
    QString affiche = Trace_;
    affiche.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    if (affiche.endsWith(QLatin1Char('\n'))) affiche.chop(1);
    Memo1_->setPlainText(affiche);
    Memo1_->repaint();
}

void TFichePatience::TerminerTraitement() {
    Fini_ = true;
    // Clearing Interrompu_ keeps an earlier click from ending the wait at once, and the button is
    // enabled even if it was created disabled.
    Interrompu_ = false;
    BtnInterrompre_->setEnabled(true);
    BtnInterrompre_->SetCaption(ChaineBoutonFiche(KSBFermer));
    AjouterTrace(QStringLiteral("Fin de traitement\r\n"));
    // A form that is not shown returns at once, with the trace and the Fermer button already set.
    if (!isVisible()) return;
    QPointer<TFichePatience> garde(this);
    QEventLoop boucle;
    Boucle_ = &boucle;
    while (garde && !Interrompu_ && isVisible()) ExecuterAttenteImbriquee([&] { return boucle.exec(); });
    // Boucle_ is reset only if the form still exists, since the local loop ends here.
    if (garde) Boucle_ = nullptr;
}

TFichePatience* CreerFichePatience(TKSbsSkinData* SkinData, const QString& Titre, const QString& Texte,
                                   bool AvecJauge, bool AvecBouton, bool AvecTrace, bool TraceEnTete) {
    // A failure while constructing the form, such as bad_alloc, gives nullptr instead of throwing.
    TFichePatience* fiche = nullptr;
    try {
        fiche = new TFichePatience(nullptr);
    } catch (const std::exception&) {
        return nullptr;
    }
    if (SkinData) fiche->SetKSSkinData(SkinData);
    fiche->SetCaption(Titre);
    fiche->SetTexte(Texte);
    fiche->PanelGauge_->setVisible(AvecJauge);
    fiche->BtnInterrompre_->setEnabled(AvecBouton);
    // The button panel also shows for a trace, so the Fermer button that TerminerTraitement
    // enables can close a report.
    fiche->PanelBouton_->setVisible(AvecBouton || AvecTrace);
    fiche->PanelTrace_->setVisible(AvecTrace);
    fiche->TraceEnTete_ = TraceEnTete;
    if (!AvecBouton) {
        fiche->Fini_ = true;
        fiche->BtnInterrompre_->SetCaption(ChaineBoutonFiche(KSBFermer));
    }
    return fiche;
}

void AfficherRapportFiche(const QString& Caption, const QString& Titre, const QString& Texte) {
    // Trace only, with no gauge and no button: Caption becomes the window title and Titre the text
    // panel; the unique_ptr frees the form after it is hidden.
    const std::unique_ptr<TFichePatience> fiche(CreerFichePatience(nullptr, Caption, Titre, false, false, true, false));
    if (!fiche) return;
    fiche->show();
    fiche->repaint();
    fiche->AjouterTrace(Texte + QStringLiteral("\r\n"));
    // Blocks here until the user presses Fermer or the form is hidden.
    fiche->TerminerTraitement();
    fiche->hide();
}
