/*
 * Builds the two borderless wait windows and a helper that keeps one of them up while a call runs.
 * Both forms own a TDesactivationFenetres. showEvent uses it to disable the program's other
 * windows, and hideEvent enables them again, so they come back only once the form is hidden.
 * ExecuterAvecPatienceParDefaut shows a TPatienter, paints it and runs the call. A scope guard
 * then hides the form and drops its picture. TPatience2 shares one picture loaded at first use and
 * places its text label anew on each SetTexte.
 */
#include "ui/dialogs/formes/patienter.h"

#include <QBitmap>
#include <QFontMetrics>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

#include "ui/controls/panel_krn.h"
#include "ui/dialogs/centrage_fenetre.h"
#include "ui/dialogs/formes/desactivation_fenetres.h"
#include "ui/images/images_module.h"

namespace {

QFont PoliceArialGras(int Pixels) {
    QFont police(QStringLiteral("Arial"));
    police.setPixelSize(Pixels);
    police.setBold(true);
    return police;
}

void FixerClient(QWidget& Fenetre, int Largeur, int Hauteur) {
    Fenetre.setFixedSize(Largeur, Hauteur);
}

// The wait pictures are drawn on magenta, their transparent colour.
QPixmap PixmapTransparent(const QImage& Image) {
    QPixmap pixmap = QPixmap::fromImage(Image);
    pixmap.setMask(pixmap.createMaskFromColor(QColor(0xFF, 0x00, 0xFF)));
    return pixmap;
}

const QImage& ImagePatience2() {
    // Function-local static: it is read from the resources at the first call and kept until exit,
    // so every TPatience2 shares one image.
    static const QImage image = ChargerImageRessource(TClasseGraphique::Bitmap, "PATIENCE2");
    return image;
}

}  // namespace

TPatienter::TPatienter(QWidget* Proprietaire, const QString& Texte)
    : QWidget(Proprietaire, Qt::Window | Qt::FramelessWindowHint),
      Panel1_(new TKrnPanel(this)),
      Texte_(new TGraphicPanel(Panel1_)),
      Desactivation_(std::make_unique<TDesactivationFenetres>()) {
    setWindowTitle(QStringLiteral("Patientez"));
    FixerClient(*this, 172, 203);
    auto* disposition = new QVBoxLayout(this);
    disposition->setContentsMargins(0, 0, 0, 0);
    disposition->addWidget(Panel1_);
    Panel1_->SetBevelWidth(2);
    Panel1_->SetColor(Qt::white);
    // The picture fills the panel above the text band, centred.
    Image_ = ChargerImageRessource(TClasseGraphique::Bitmap, "PATIENCE");
    auto* image = new QLabel(Panel1_);
    image->setAlignment(Qt::AlignCenter);
    image->setPixmap(PixmapTransparent(Image_));
    image->setObjectName(QStringLiteral("Image1"));
    auto* contenu = new QVBoxLayout(Panel1_);
    contenu->setSpacing(0);
    // Stretch factor 1 gives the picture all the height that the 31-pixel text band leaves.
    contenu->addWidget(image, 1);
    contenu->addWidget(Texte_);
    Texte_->setFixedHeight(31);
    Texte_->SetBevelOuter(TBiseauPanel::bvNone);
    Texte_->SetColor(QColor(0x00, 0x00, 0x80));
    Texte_->setFont(PoliceArialGras(13));
    QPalette palette = Texte_->palette();
    palette.setColor(QPalette::WindowText, Qt::white);
    Texte_->setPalette(palette);
    Texte_->SetCaption(QStringLiteral("Loading..."));
    // Only a null string, which is the default argument, keeps the default caption; an empty but
    // non-null string blanks the band.
    if (!Texte.isNull()) {
        QFont mesure(QStringLiteral("Arial"), 10);
        mesure.setBold(true);
        const int largeurTexte = QFontMetrics(mesure).horizontalAdvance(Texte);
        const int retrait = RetraitPanelKrn(Panel1_->BevelOuter(), Panel1_->BevelInner(), Panel1_->BevelWidth(),
                                            Panel1_->BorderWidth(), Panel1_->BorderStyle());
        // This only widens the form and leaves its height alone. With a panel inset of 4 and a
        // text 200 pixels wide, 172 - 8 = 164 is below 204, so the client becomes 216 wide; a text
        // 150 pixels wide keeps 172.
        if (width() - 2 * retrait < largeurTexte + 4) FixerClient(*this, largeurTexte + 16, height());
        Texte_->SetCaption(Texte);
    }
    CentrerSurFenetrePrincipale(*this);
}

TPatienter::~TPatienter() = default;

void TPatienter::EffacerImage() {
    Image_ = QImage();
    // The label is found again by the object name given in the constructor, and clearing it
    // releases its pixmap as well.
    if (auto* image = findChild<QLabel*>(QStringLiteral("Image1"))) image->clear();
}

void TPatienter::showEvent(QShowEvent* Evenement) {
    QWidget::showEvent(Evenement);
    Desactivation_->Desactiver(this);
}

void TPatienter::hideEvent(QHideEvent* Evenement) {
    Desactivation_->Reactiver();
    QWidget::hideEvent(Evenement);
}

void ExecuterAvecPatienceParDefaut(const QString& Texte, const std::function<void()>& Methode) {
    auto patienter = std::make_unique<TPatienter>(nullptr, Texte);
    // Declared after the unique_ptr, so it is destroyed first while its reference is still valid;
    // its destructor also runs when Methode throws.
    struct Fin {
        TPatienter& Fiche;
        ~Fin() {
            Fiche.hide();
            Fiche.EffacerImage();
        }
    } fin{*patienter};
    patienter->show();
    // Paints at once, since Methode may keep the event loop from running until it returns.
    patienter->repaint();
    if (Methode) Methode();
}

TPatience2::TPatience2(QWidget* Proprietaire, const QString& Texte)
    : QWidget(Proprietaire, Qt::Window | Qt::FramelessWindowHint),
      Panel1_(new TKrnPanel(this)),
      Image1_(new QLabel(Panel1_)),
      Texte_(new QLabel(Panel1_)),
      Desactivation_(std::make_unique<TDesactivationFenetres>()) {
    setWindowTitle(QStringLiteral("Patientez 2"));
    FixerClient(*this, 218, 49);
    Panel1_->setGeometry(0, 0, 218, 49);
    Panel1_->SetBevelInner(TBiseauPanel::bvLowered);
    Panel1_->SetColor(Qt::blue);
    Image1_->setGeometry(3, 8, 38, 32);
    Image1_->setAlignment(Qt::AlignCenter);
    Image1_->setPixmap(PixmapTransparent(ImagePatience2()));
    Texte_->setAlignment(Qt::AlignCenter);
    Texte_->setWordWrap(true);
    Texte_->setAttribute(Qt::WA_TranslucentBackground);
    Texte_->setFont(PoliceArialGras(13));
    QPalette palette = Texte_->palette();
    palette.setColor(QPalette::WindowText, Qt::white);
    Texte_->setPalette(palette);
    SetTexte(Texte);
    CentrerSurFenetrePrincipale(*this);
}

TPatience2::~TPatience2() = default;

void TPatience2::SetTexte(const QString& Valeur) {
    Texte_->setText(Valeur);
    // A label answers -1 from heightForWidth when its height does not depend on width, and
    // sizeHint then gives the height.
    const int hauteur = Texte_->heightForWidth(160) > 0 ? Texte_->heightForWidth(160) : Texte_->sizeHint().height();
    // Worked example: with the 49-pixel panel and a 16-pixel text, top = (49 - 16) / 2 = 16. A
    // text as high as the panel or higher starts at 0.
    const int haut = hauteur < Panel1_->height() ? (Panel1_->height() - hauteur) / 2 : 0;
    Texte_->setGeometry(48, haut, 160, hauteur);
}

void TPatience2::showEvent(QShowEvent* Evenement) {
    QWidget::showEvent(Evenement);
    Desactivation_->Desactiver(this);
}

void TPatience2::hideEvent(QHideEvent* Evenement) {
    Desactivation_->Reactiver();
    QWidget::hideEvent(Evenement);
}
