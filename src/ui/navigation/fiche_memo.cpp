/*
 * Edits a multi-line text in a skinned rounded window: a captioned editor with its own vertical
 * bar over a row holding a help label, Valider (result 1) and Annuler (result 2), with a corner
 * grip to resize. SaisirMemo builds it on the main window, shows the text with bare line feeds,
 * caps its length as counted in the stored CR LF form, runs Executer's nested loop until the
 * window hides, and on result 1 writes the text back with CR LF. Every window shares one
 * remembered size, stored at each hide and restored at each show. In the editor Enter validates
 * and Shift+Enter breaks the line.
 */
#include "ui/navigation/fiche_memo.h"

#include <QEventLoop>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QTextCursor>
#include <QVBoxLayout>
#include <QWindow>

#include <algorithm>
#include <string>

#include "foundation/services/ramasse_miettes.h"
#include "i18n/dictionnaire.h"
#include "ui/application_boite_outils.h"
#include "ui/controls/skinnes/bouton_skin.h"
#include "ui/controls/skinnes/controles_skin.h"
#include "ui/controls/skinnes/memo_skin.h"
#include "ui/dialogs/centrage_fenetre.h"
#include "ui/dialogs/retour_activation.h"
#include "ui/images/images_module.h"
#include "ui/texte_qt.h"

namespace {

// Inner margins of the editor panel's and the button row's layouts; PanelBoutons' width minus two
// of them leaves the room MinimumMemo works from.
constexpr int kBordurePanelsMemo = 8;
constexpr int kHauteurPanelTitreMemo = 17;
constexpr int kHauteurPanelBoutonsMemo = 47;
constexpr int kCotePoigneeMemo = 12;

// Shared by every memo window: each hide stores the window's size here and each show restores it,
// so the next window opens at the size the last was left.
QSize TailleMemo_(539, 155);

QString TraductionMemo(const char* Cle) {
    std::string texte;
    Traduire(Cle, texte);
    return TexteQtCp1252(texte);
}

// The grip of the bottom-right corner: its picture, and a left press that resizes the window by the window
// system (by hand where the window system offers none).
class TPoigneeMemo final : public QWidget {
  public:
    explicit TPoigneeMemo(QWidget* Parent)
        : QWidget(Parent), Image_(ChargerImageRessource(TClasseGraphique::Png, "RetaillageFenetre")) {
        setFixedSize(kCotePoigneeMemo, kCotePoigneeMemo);
        setCursor(Qt::SizeFDiagCursor);
    }

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter peintre(this);
        peintre.drawImage(QRect(0, 0, kCotePoigneeMemo, kCotePoigneeMemo), Image_);
    }
    void mousePressEvent(QMouseEvent* Evenement) override {
        if (Evenement->button() != Qt::LeftButton) return;
        QWindow* fenetre = window()->windowHandle();
        // Manual mode is used only when there is no native window or the window system refuses the
        // resize; otherwise mouse moves are ignored.
        Manuel_ = fenetre == nullptr || !fenetre->startSystemResize(Qt::BottomEdge | Qt::RightEdge);
        Depart_ = Evenement->globalPosition().toPoint();
        TailleDepart_ = window()->size();
    }
    void mouseMoveEvent(QMouseEvent* Evenement) override {
        if (!Manuel_ || !(Evenement->buttons() & Qt::LeftButton)) return;
        const QPoint d = Evenement->globalPosition().toPoint() - Depart_;
        // The new size is the start size plus the mouse's travel: 539 × 155 dragged 20 right and
        // 10 down gives 559 × 165, never below the minimum set at show time.
        window()->resize(TailleDepart_ + QSize(d.x(), d.y()));
    }
    void mouseReleaseEvent(QMouseEvent*) override { Manuel_ = false; }

  private:
    QImage Image_;
    bool Manuel_ = false;
    QPoint Depart_;
    QSize TailleDepart_;
};

TKSCustomSkinPanel* PanelMemo(QWidget* Parent) {
    auto* panel = new TKSCustomSkinPanel(Parent);
    panel->setFrameShape(QFrame::NoFrame);
    return panel;
}

}  // namespace

// Width: the label's width, two margins and the window's width beyond the button row; height: the
// window less the editor, plus 40 pixels left to the editor. Window 539 × 155, editor 80 high,
// label 200, margin 8 and row 523 wide give 232 × 115.
QSize MinimumMemo(QSize Fenetre, int HauteurMemo, int LargeurLabel, int BordurePanel, int LargeurPanel) {
    return {LargeurLabel + Fenetre.width() + 2 * BordurePanel - LargeurPanel,
            Fenetre.height() - HauteurMemo + 40};
}

// CR LF is replaced before a lone CR, so "a\r\nb" becomes "a\nb" rather than "a\n\nb".
QString TexteMemoAffiche(const QString& Texte) {
    QString t = Texte;
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return t;
}

// Each line feed becomes CR LF, undoing TexteMemoAffiche for text that had no lone CR.
QString TexteMemoStocke(const QString& Affiche) {
    QString t = Affiche;
    return t.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
}

// Each line feed counts two, as it will be stored as CR LF: "ab\ncd" gives 5 + 1 = 6.
int LongueurMemoStockee(const QString& Affiche) {
    return static_cast<int>(Affiche.size() + Affiche.count(QLatin1Char('\n')));
}

TFicheMemo::TFicheMemo(QWidget* Parent) : TKSSkinFormArrondie(Parent) {
    setObjectName(QStringLiteral("FicheMemo"));
    TRetourActivation::Attacher(*this);
    SetCaption(QStringLiteral("M\u00E9mo"));
    SetResizeable(true);
    QFont police(QStringLiteral("Arial"));
    police.setPointSize(8);
    setFont(police);

    PanelTitreEtMemo = PanelMemo(this);
    PanelTitre = PanelMemo(PanelTitreEtMemo);
    PanelTitre->setFixedHeight(kHauteurPanelTitreMemo);
    LabelMemo = new QLabel(QStringLiteral("M\u00E9mo :"), PanelTitre);
    LabelMemo->move(0, 0);
    LabelMemo->adjustSize();
    MemoTexte = new TKSSkinMemo(PanelTitreEtMemo);
    MemoTexte->setObjectName(QStringLiteral("MemoTexte"));
    BarreMemo = new TKSbsSkinScrollBar(Qt::Vertical, PanelTitreEtMemo);
    BarreMemo->hide();
    MemoTexte->SetVScrollBar(BarreMemo);
    // Lets eventFilter take Enter and Shift+Enter before the editor sees them.
    MemoTexte->installEventFilter(this);
    MemoTexte->setMinimumSize(1, 1);
    // Each change is cut back to the limit; setPlainText inside LimiterTexte emits this again,
    // which Limitation_ stops from recursing.
    QObject::connect(MemoTexte, &QPlainTextEdit::textChanged, this, [this] { LimiterTexte(); });

    auto* zoneMemo = new QHBoxLayout;
    zoneMemo->setContentsMargins(0, 0, 0, 0);
    zoneMemo->setSpacing(0);
    zoneMemo->addWidget(MemoTexte, 1);
    zoneMemo->addWidget(BarreMemo);
    auto* colonne = new QVBoxLayout(PanelTitreEtMemo);
    colonne->setContentsMargins(kBordurePanelsMemo, kBordurePanelsMemo, kBordurePanelsMemo,
                                kBordurePanelsMemo);
    colonne->setSpacing(0);
    colonne->addWidget(PanelTitre);
    colonne->addLayout(zoneMemo, 1);

    PanelBoutons = PanelMemo(this);
    PanelBoutons->setFixedHeight(kHauteurPanelBoutonsMemo);
    LabelRetourALaLigne = new QLabel(TraductionMemo("SaisirMemoAideRetourChariot"), PanelBoutons);
    BtnValider = new TKSbsSkinButton(PanelBoutons);
    BtnValider->setObjectName(QStringLiteral("BtnValider"));
    BtnValider->SetCaption(TraductionMemo("SaisirMemoValider"));
    BtnValider->SetDefault(true);
    BtnValider->ModalResult = 1;
    BtnValider->OnClick = [this](QWidget*) { Terminer(1); };
    BtnAnnule = new TKSbsSkinButton(PanelBoutons);
    BtnAnnule->setObjectName(QStringLiteral("BtnAnnule"));
    BtnAnnule->SetCaption(TraductionMemo("SaisirMemoAnnuler"));
    BtnAnnule->SetCancel(true);
    BtnAnnule->ModalResult = 2;
    BtnAnnule->OnClick = [this](QWidget*) { Terminer(2); };
    // The skinned buttons keep the size the graphic charter gave them.
    for (TKSbsSkinButton* bouton : {BtnValider, BtnAnnule})
        bouton->setFixedSize(bouton->size());
    auto* ligne = new QHBoxLayout(PanelBoutons);
    ligne->setContentsMargins(kBordurePanelsMemo, kBordurePanelsMemo, kBordurePanelsMemo, kBordurePanelsMemo);
    ligne->addWidget(LabelRetourALaLigne);
    ligne->addStretch(1);
    ligne->addWidget(BtnValider);
    ligne->addWidget(BtnAnnule);

    auto* forme = new QVBoxLayout(this);
    forme->setSpacing(0);
    // The window's smallest size is the one computed at show time, not the layout's.
    forme->setSizeConstraint(QLayout::SetNoConstraint);
    forme->addWidget(PanelTitreEtMemo, 1);
    forme->addWidget(PanelBoutons);

    // The grip stays outside the layouts: PlacerPoignee sets its place at show and each resize,
    // and raising keeps it above the panels.
    ImageResize = new TPoigneeMemo(this);
    ImageResize->raise();
    setTabOrder(MemoTexte, BtnValider);
    setTabOrder(BtnValider, BtnAnnule);
    resize(TailleMemo_);
}

TFicheMemo::~TFicheMemo() = default;

QSize TFicheMemo::TailleMemorisee() {
    return TailleMemo_;
}

void TFicheMemo::DefinirTailleMemorisee(QSize Taille) {
    TailleMemo_ = Taille;
}

void TFicheMemo::DefinirLongueurMax(int LongueurMax) {
    // A negative limit becomes 0, which LimiterTexte treats as no limit; the text already present
    // is cut at once.
    LongueurMax_ = std::max(0, LongueurMax);
    LimiterTexte();
}

void TFicheMemo::LimiterTexte() {
    if (Limitation_ || LongueurMax_ == 0) return;
    const QString texte = MemoTexte->toPlainText();
    if (LongueurMemoStockee(texte) <= LongueurMax_) return;
    // Keep the longest start that fits, a line break never cut in two.
    int garde = 0, longueur = 0;
    while (garde < texte.size()) {
        // A line feed costs 2: with limit 4, "ab\ncd" keeps "ab\n" (1 + 1 + 2 = 4) and stops at
        // "c", which would make 5.
        const int l = texte[garde] == QLatin1Char('\n') ? 2 : 1;
        if (longueur + l > LongueurMax_) break;
        longueur += l;
        ++garde;
    }
    Limitation_ = true;
    QTextCursor curseur = MemoTexte->textCursor();
    // The caret keeps its place unless it lay in the cut part, then it goes to the new end.
    const int position = std::min(curseur.position(), garde);
    MemoTexte->setPlainText(texte.left(garde));
    curseur = MemoTexte->textCursor();
    curseur.setPosition(position);
    MemoTexte->setTextCursor(curseur);
    Limitation_ = false;
}

int TFicheMemo::Executer() {
    // Reset so that a window closed without a button answers 0.
    Resultat_ = 0;
    QPointer<TFicheMemo> garde(this);
    QEventLoop boucle;
    // The enclosing run's loop is kept and restored afterwards, so hideEvent always quits the
    // innermost loop.
    QEventLoop* englobante = Boucle_;
    Boucle_ = &boucle;
    setWindowModality(Qt::ApplicationModal);
    show();
    activateWindow();
    // Only a window that did become visible waits; otherwise Executer returns at once.
    if (isVisible()) ExecuterAttenteImbriquee([&] { return boucle.exec(QEventLoop::DialogExec); });
    // A window freed during the loop answers 0 and touches none of its own members.
    if (!garde) return 0;
    Boucle_ = englobante;
    return Resultat_;
}

void TFicheMemo::Terminer(int Resultat) {
    // Set before close, because hiding ends the loop that Executer returns from.
    Resultat_ = Resultat;
    close();
}

void TFicheMemo::showEvent(QShowEvent* Evenement) {
    resize(TailleMemo_);
    // Activating the layout gives the editor and the button row their real sizes before the
    // minimum is taken from them.
    if (layout() != nullptr) layout()->activate();
    // The former minimum is cleared so that it does not enter the new computation.
    setMinimumSize(0, 0);
    const QSize minimum = MinimumMemo(size(), MemoTexte->height(), LabelRetourALaLigne->sizeHint().width(),
                                      kBordurePanelsMemo, PanelBoutons->width());
    // A bound that only refuses shrinking: a window already smaller keeps its size.
    setMinimumSize(minimum.boundedTo(size()).expandedTo(QSize(1, 1)));
    PlacerPoignee();
    TKSSkinFormArrondie::showEvent(Evenement);
    if (MemoTexte->isEnabled())
        MemoTexte->setFocus();
    else
        BtnAnnule->setFocus();
}

void TFicheMemo::hideEvent(QHideEvent* Evenement) {
    // Stored before the base hides, for the next window's show; quitting the loop then lets
    // Executer return.
    TailleMemo_ = size();
    TKSSkinFormArrondie::hideEvent(Evenement);
    if (Boucle_ != nullptr) Boucle_->quit();
}

void TFicheMemo::resizeEvent(QResizeEvent* Evenement) {
    TKSSkinFormArrondie::resizeEvent(Evenement);
    PlacerPoignee();
}

void TFicheMemo::PlacerPoignee() {
    // Drawn in the bottom-right corner, inside the form's border.
    ImageResize->move(width() - BorderWidth() - kCotePoigneeMemo,
                      height() - BorderWidth() - kCotePoigneeMemo);
    ImageResize->raise();
}

bool TFicheMemo::eventFilter(QObject* Objet, QEvent* Evenement) {
    if (Objet == MemoTexte && Evenement->type() == QEvent::KeyPress) {
        auto* touche = static_cast<QKeyEvent*>(Evenement);
        // Plain Enter never reaches the editor: it clicks Valider when enabled, else nothing;
        // Shift+Enter inserts a line break only when the editor is writable.
        if (touche->key() == Qt::Key_Return || touche->key() == Qt::Key_Enter) {
            if (touche->modifiers() & Qt::ShiftModifier) {
                if (!MemoTexte->isReadOnly()) MemoTexte->insertPlainText(QStringLiteral("\n"));
            } else if (BtnValider->isEnabled()) {
                BtnValider->Cliquer();
            }
            return true;
        }
    }
    return TKSSkinFormArrondie::eventFilter(Objet, Evenement);
}

bool SaisirMemo(const QString& Titre, const QString& Libelle, int Left, bool Modifiable, QString& Texte,
                int LongueurMax, int Top) {
    IKSApplicationBoiteOutils* application = ApplicationBoiteOutils();
    QWidget* principale = application != nullptr ? application->FenetrePrincipale() : nullptr;
    // Owned by the main window when one exists; freed explicitly below once the run is over.
    auto* fiche = new TFicheMemo(principale);
    QPointer<TFicheMemo> garde(fiche);
    if (application != nullptr) fiche->SetKSSkinData(application->DonneesSkin(0));
    // Sized before being placed, so centring uses the remembered size.
    fiche->resize(TFicheMemo::TailleMemorisee());
    // Left and Top both 0 means centre on the main window; any other pair is taken as the
    // position.
    if (Left != 0 || Top != 0) {
        fiche->move(Left, Top);
    } else {
        CentrerSurFenetrePrincipale(*fiche);
    }
    // A text that may not be changed disables both the editor and Valider, leaving only Annuler,
    // whose result leaves Texte untouched.
    fiche->MemoTexte->setEnabled(Modifiable);
    fiche->BtnValider->setEnabled(Modifiable);
    fiche->SetCaption(Titre);
    fiche->LabelMemo->setText(Libelle);
    fiche->LabelMemo->adjustSize();
    fiche->MemoTexte->setPlainText(TexteMemoAffiche(Texte));
    // Set after the text, so text longer than the limit is cut at once.
    fiche->DefinirLongueurMax(LongueurMax);
    const int resultat = fiche->Executer();
    bool valide = false;
    // The guard skips both the reading and the delete when the window was freed during the run.
    if (garde) {
        if (resultat == 1) {
            Texte = TexteMemoStocke(fiche->MemoTexte->toPlainText());
            valide = true;
        }
        delete fiche;
    }
    return valide;
}
