/*
 * Builds the protocol trace window. A panel holds a sorted string list whose six columns draw
 * through callbacks: the header callback draws the column title, and the data callback asks the
 * client/server layer's trace table for each cell's text while painting. A bottom panel carries a
 * button that only hides the window. Disposer places both panels, the list inside the client
 * panel's inset and the button at the bottom right, then sets the window's width to the list's
 * needed width and lays out again. TFicheProtocoleDifferee is the object registered with the
 * table; it creates the real window on first use and deletes it when the application is about to
 * quit.
 */
#include "ui/dialogs/formes/fiche_protocole.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPointer>
#include <QPushButton>

#include <algorithm>
#include <cstdint>
#include <iterator>

#include "platform/non_detruit.h"
#include "ui/controls/dessin_texte.h"
#include "ui/controls/panel_krn.h"
#include "ui/lists/krn_string_list.h"
#include "ui/lists/triee/krn_sorted_string_list.h"

namespace {

constexpr int kHauteurBasProtocole = 36;
constexpr QSize kTailleFermer(73, 25);
constexpr int kMargeFermer = 8;
constexpr int kColonneSens = 2;

QRect RectQtTrace(const TRectListe& R) { return QRect(R.Left, R.Top, R.Right - R.Left, R.Bottom - R.Top); }

// The window registered at start-up: made on its first display, destroyed when the application quits.
class TFicheProtocoleDifferee final : public IFicheProtocole {
  public:
    // Answers false while the window has not been made, so asking whether it is visible never
    // creates it.
    bool Visible() const override { return Fiche_ != nullptr && Fiche_->Visible(); }
    void Afficher() override { Fiche().Afficher(); }
    void DefinirNombreLignes(std::size_t Nombre) override { Fiche().DefinirNombreLignes(Nombre); }

  private:
    // After the window is deleted the QPointer reads null, so the next call builds a fresh window
    // instead of returning a dangling one.
    TFicheProtocole& Fiche() {
        if (Fiche_ == nullptr) {
            Fiche_ = new TFicheProtocole();
            // Gone before the widget application is (the pointer clears itself).
            TFicheProtocole* fiche = Fiche_.data();
            // With the window as context object, the connection is dropped if the window is
            // deleted first, so the lambda never deletes it twice.
            QObject::connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, fiche,
                             [fiche] { delete fiche; });
        }
        return *Fiche_;
    }
    QPointer<TFicheProtocole> Fiche_;
};

}  // namespace

TFicheProtocole::TFicheProtocole(QWidget* Parent)
    : QWidget(Parent, Qt::Window), Client_(new TKrnPanel(this)), Bas_(new TKrnPanel(this)),
      ListeTraces_(new TKrnSortedStringList(Client_)), Fermer_(new QPushButton(QStringLiteral("Fermer"), Bas_)) {
    setObjectName(QStringLiteral("FicheProtocole"));
    setWindowTitle(QString::fromLatin1(kTitreFicheProtocole));
    setFont(QFont(QStringLiteral("MS Sans Serif"), 8));
    // Closing it only hides it: the last window closed must not end the program.
    setAttribute(Qt::WA_QuitOnClose, false);
    Fermer_->resize(kTailleFermer);
    QObject::connect(Fermer_, &QPushButton::clicked, this, [this] { hide(); });

    TKrnSortedStringList& liste = *ListeTraces_;
    liste.setObjectName(QStringLiteral("ListeTraces"));
    TKrnStringListeNoyau& n = liste.Colonnes();
    n.SetDefaultRowHeight(kHauteurLigneTraces);
    n.SetFixedRows(1);
    n.SetKrnOptions(n.KrnOptions() & ~OptionKrn(AvecCreation));
    n.SetOptions(OptionListe(goFixedVertLine) | OptionListe(goFixedHorzLine) | OptionListe(goVertLine) |
                 OptionListe(goHorzLine) | OptionListe(goRangeSelect) | OptionListe(goThumbTracking));
    // Each column captures its title for the header callback and its index and text format for the
    // data callback. The data callback fetches the cell text through TexteCellule on every paint.
    for (int c = 0; c < static_cast<int>(std::size(kColonnesTraceProtocole)); ++c) {
        const QString titre = QString::fromLatin1(kColonnesTraceProtocole[c].Titre);
        const TProcDessinColonne entete = [this, titre](TKrnStringListeNoyau&, QPainter& Peintre, std::int32_t,
                                                        std::int32_t, TListKrnDrawState, const TRectListe& R) {
            DessinerTexteCentre(Peintre, RectQtTrace(R), titre, ListeTraces_->Liste().isEnabled());
        };
        // Only column 2, "Sens", is centred horizontally; every column is centred vertically.
        const unsigned format = (c == kColonneSens ? kFormatCentre : kFormatGauche) | kFormatCentreVertical;
        const TProcDessinColonne donnees = [c, format](TKrnStringListeNoyau& Liste, QPainter& Peintre, std::int32_t,
                                                       std::int32_t Ligne, TListKrnDrawState, const TRectListe& R) {
            // Grid row FixedRows shows record 1.
            DessinerTexteCellule(Peintre, RectQtTrace(R), 2, format, TexteCellule(c, Ligne - Liste.FixedRows() + 1),
                                 0);
        };
        liste.AjouterColonne(titre, kColonnesTraceProtocole[c].Largeur, {}, {}, donnees, {}, entete);
    }
    n.SetFixedCols(0);
    liste.DefinirNombreLignes(0, 0, 0);
    // The width 524 lasts only until Disposer replaces it by the list's needed width plus 10; the
    // height 351 stays.
    resize(524, 351);
    Disposer();
}

TFicheProtocole::~TFicheProtocole() = default;

QString TFicheProtocole::TexteCellule(int Colonne, int Ligne) {
    // An out-of-range column or a negative row gives an empty string. A row past the table's count
    // also reads empty: the test expects "" for column 1, row 4 when three orders are kept.
    if (Colonne < 0 || Colonne >= static_cast<int>(std::size(kColonnesTraceProtocole)) || Ligne < 0) return {};
    if (Ligne == 0) return QString::fromLatin1(kColonnesTraceProtocole[Colonne].Titre);
    return QString::fromStdString(TexteCelluleTraceProtocole(static_cast<std::size_t>(Ligne), Colonne));
}

bool TFicheProtocole::Visible() const { return isVisible(); }

void TFicheProtocole::Afficher() {
    show();
    raise();
    activateWindow();
}

void TFicheProtocole::DefinirNombreLignes(std::size_t Nombre) {
    // Capping at kNombreMaxTracesProtocole keeps the count within the table's maximum before it is
    // narrowed to int32.
    const auto lignes = static_cast<std::int32_t>(std::min<std::size_t>(Nombre, kNombreMaxTracesProtocole));
    ListeTraces_->DefinirNombreLignes(lignes, 0, 0);
    // Repaints even when the capped count is unchanged, because cell texts are read from the table
    // only while painting.
    ListeTraces_->Liste().viewport()->update();
}

void TFicheProtocole::resizeEvent(QResizeEvent* Evenement) {
    QWidget::resizeEvent(Evenement);
    Disposer();
}

void TFicheProtocole::Disposer() {
    // A window shorter than 36 pixels gives the bottom panel the whole height, so the client
    // panel's height never goes negative.
    const int bas = std::min(kHauteurBasProtocole, height());
    Client_->setGeometry(0, 0, width(), height() - bas);
    Bas_->setGeometry(0, height() - bas, width(), bas);
    // r is the panel's bevel and border inset. The list fills the panel minus r on each side,
    // clamped at zero.
    const int r = RetraitPanelKrn(Client_->BevelOuter(), Client_->BevelInner(), Client_->BevelWidth(),
                                  Client_->BorderWidth(), Client_->BorderStyle());
    ListeTraces_->setGeometry(r, r, std::max(Client_->width() - 2 * r, 0), std::max(Client_->height() - 2 * r, 0));
    // With bas 36 the button sits at y = 36 - 25 - 5 = 6, and its right edge is 8 pixels from the
    // panel's right edge.
    Fermer_->move(Bas_->width() - kTailleFermer.width() - kMargeFermer, bas - kTailleFermer.height() - 5);
    // The list resized: the window's width follows its needed width (laid out again once at that width).
    const int voulue = ListeTraces_->LargeurNecessaire() + 10;
    // Disposer also runs from resizeEvent, so a width the user gives the window is replaced at
    // once by the needed width.
    if (width() != voulue) {
        resize(voulue, height());
        Disposer();
    }
}

void InstallerFicheProtocole() {
    // A function-local static: it is built on the first call, and each call registers that same
    // object.
    static plateforme::TNonDetruit<TFicheProtocoleDifferee> fiche;
    DefinirFicheProtocole(&*fiche);
}
