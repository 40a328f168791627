/*
 * Scroll bars of the skinned list and the widgets sharing their strips. TKSAscenseurListe turns
 * the bar's single and page steps into scroll codes for the list's core, sets the first row or
 * column straight from a dragged thumb, and in MettreAJourBarre rebuilds the range from row
 * heights or column widths (Sommes_, Plage_) before SynchroniserPosition puts the thumb back where
 * the core stands. A horizontal bar scrolls by pixels when the core says so. The subclasses lay
 * out their extras and the bar on each resize; TInfosLibelle calls a layout routine back on label
 * changes, and TCurseurTri passes mouse events to the list.
 */
#include "ui/lists/skinnee/ascenseurs_liste.h"

#include <QFontMetrics>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

#include "ui/controls/bouton_image_plat.h"
#include "ui/controls/skinnes/controles_skin.h"
#include "ui/lists/skinnee/skin_liste.h"

namespace {

// A null widget is skipped, so optional parts can be passed as they are; negative sizes from the
// layout become 0.
void PlacerRectAscenseur(QWidget* W, const TRectSkin& R) {
    if (W != nullptr) W->setGeometry(R.Left, R.Top, std::max(0, R.Width), std::max(0, R.Height));
}

}  // namespace

// --- TKSAscenseurListe ---

TKSAscenseurListe::TKSAscenseurListe(TKSSkinListe& Liste, bool Vertical)
    : QWidget(&Liste), Liste_(Liste), Vertical_(Vertical) {
    setAutoFillBackground(true);
    Barre_ = new TKSbsSkinScrollBar(Vertical ? Qt::Vertical : Qt::Horizontal, this);
    Barre_->setFocusPolicy(Qt::NoFocus);
    // A placeholder range until MettreAJourBarre sets the real one; outside pixel mode the range
    // starts at 1.
    Barre_->setRange(1, 1);
    Barre_->setTracking(true);
    // Steps go through Action; thumb drags go through the pressed, moved and released signals.
    connect(Barre_, &QAbstractSlider::actionTriggered, this, [this](int a) { Action(a); });
    connect(Barre_, &QAbstractSlider::sliderPressed, this, [this] { DebutGlissement(); });
    connect(Barre_, &QAbstractSlider::sliderMoved, this, [this](int p) { SuivrePouce(p); });
    connect(Barre_, &QAbstractSlider::sliderReleased, this, [this] { FinGlissement(); });
}

TKSAscenseurListe::~TKSAscenseurListe() = default;

void TKSAscenseurListe::resizeEvent(QResizeEvent* Evenement) {
    QWidget::resizeEvent(Evenement);
    Disposer();
}

void TKSAscenseurListe::AfficherBarre(bool Affichee) {
    BarreAffichee_ = Affichee;
    Barre_->setVisible(Affichee);
}

// Only a horizontal bar ever scrolls by pixels.
bool TKSAscenseurListe::Pixels() const { return !Vertical_ && Liste_.Noyau().DefilementPixels(); }

void TKSAscenseurListe::Action(int ActionBarre) {
    int code;
    switch (ActionBarre) {
        case QAbstractSlider::SliderSingleStepSub: code = kLigneHaut; break;
        case QAbstractSlider::SliderSingleStepAdd: code = kLigneBas; break;
        case QAbstractSlider::SliderPageStepSub: code = kPageHaut; break;
        case QAbstractSlider::SliderPageStepAdd: code = kPageBas; break;
        // Any other action, such as a thumb move, scrolls nothing here; drags go through
        // SuivrePouce.
        default: return;
    }
    Defiler(code);
    // The bar shows where the list went, not where its own step would have put it.
    SynchroniserPosition();
    // actionTriggered comes with the slider position already moved by the bar's own step but its
    // value not yet set; setting the position back to the value just read from the list cancels
    // that step.
    Barre_->setSliderPosition(Barre_->value());
}

void TKSAscenseurListe::Defiler(int Code) {
    // A step ends any drag state, so the synchronisation after it moves the thumb.
    Glissement_ = false;
    TKrnStringListeNoyau& n = Liste_.Noyau();
    const TCodeDefilement code = static_cast<TCodeDefilement>(Code);
    if (Pixels()) {
        // In pixel mode the core gets the code with the bar's current value.
        n.Defiler(false, code, Barre_->value());
        return;
    }
    int echelle = 0;
    // EnvoiDefilement works out the amount from the code, the value and Plage_; false means there
    // is nothing to send.
    if (!EnvoiDefilement(Code, Barre_->value(), Plage_, echelle)) return;
    n.Defiler(Vertical_, code, echelle);
}

void TKSAscenseurListe::SuivrePouce(int Position) {
    TKrnStringListeNoyau& n = Liste_.Noyau();
    if (Pixels()) {
        n.Defiler(false, TCodeDefilement::Suivi, Position);
        return;
    }
    // The thumb's position becomes a first row or column through the running sizes, then is capped
    // at TopRowMax or LeftColMax, or at the fixed count when that is larger: with 1 fixed row and
    // TopRowMax 0 the cap is 1.
    const std::int32_t premier = PremierPourPosition(Sommes_, Plage_, Position);
    if (Vertical_)
        n.SetTopRow(std::min(premier, std::max(n.FixedRows(), n.TopRowMax())));
    else
        n.SetLeftCol(std::min(premier, std::max(n.FixedCols(), n.LeftColMax())));
}

void TKSAscenseurListe::FinGlissement() {
    Glissement_ = false;
    SynchroniserPosition();
}

void TKSAscenseurListe::MettreAJourBarre() {
    // A call made while one is running returns at once.
    if (MiseAJour_) return;
    MiseAJour_ = true;
    TKrnStringListeNoyau& n = Liste_.Noyau();
    // The end of the list stays in view.
    if (Vertical_) {
        const std::int32_t max = std::max(n.FixedRows(), n.TopRowMax());
        // Worked: a TopRow of 40 with a maximum of 30 becomes 30.
        if (n.TopRow() > max) n.SetTopRow(max);
    } else if (!Pixels()) {
        const std::int32_t max = std::max(n.FixedCols(), n.LeftColMax());
        if (n.LeftCol() > max) n.SetLeftCol(max);
    }
    // The bar sends no signal while it is rebuilt, so the rebuild triggers none of the handlers
    // connected in the constructor.
    const QSignalBlocker bloque(Barre_);
    if (Pixels()) {
        const int max = n.MaximumBarre(false);
        Barre_->setRange(0, max);
        // The page is the list's client width, at least 1.
        Barre_->setPageStep(std::max(1, Liste_.Liste().LargeurClient()));
        Barre_->setEnabled(max > 0);
        Barre_->setValue(n.DecalagePixels());
        // MiseAJour_ is cleared on this early return too, or every later update would return at
        // once.
        MiseAJour_ = false;
        return;
    }
    // Columns fixed on the right are left out of the horizontal sums.
    if (Vertical_)
        Sommes_.Construire(n.RowCount(), n.FixedRows(), n.RowHeights(), n.DefaultRowHeight(),
                           n.LargeurLigneHorizontale());
    else
        Sommes_.Construire(n.ColCount() - n.RightFixedCols(), n.FixedCols(), n.ColWidths(), n.DefaultColWidth(),
                           n.LargeurLigneVerticale());
    const int client = Vertical_ ? Liste_.Liste().HauteurClient() : Liste_.Liste().LargeurClient();
    Plage_ = PlageBarre(Sommes_, client);
    const int position = Barre_->value();
    // The range stops where the last page starts: a Maximum of 100 and a Page of 20 give 1 to 81,
    // and never less than 1 to 1.
    Barre_->setRange(1, std::max(1, Plage_.Maximum - Plage_.Page + 1));
    Barre_->setPageStep(Plage_.Page);
    Barre_->setSingleStep(1);
    // The old value is set again within the new range; SynchroniserPosition below then puts the
    // thumb on the core's current position.
    Barre_->setValue(position);
    Barre_->setEnabled(Plage_.Active);
    MiseAJour_ = false;
    SynchroniserPosition();
}

void TKSAscenseurListe::SynchroniserPosition() {
    // While the thumb is dragged the bar is not moved from the list, so the thumb stays under the
    // mouse; FinGlissement synchronises at release.
    if (Glissement_) return;
    TKrnStringListeNoyau& n = Liste_.Noyau();
    const QSignalBlocker bloque(Barre_);
    // PositionBarreSkin maps the first row or column back to a bar value through the same sums.
    if (Pixels())
        Barre_->setValue(n.DecalagePixels());
    else
        Barre_->setValue(PositionBarreSkin(Sommes_, Vertical_ ? n.TopRow() : n.LeftCol()));
}

// --- TKSAscenseurHListe ---

TKSAscenseurHListe::TKSAscenseurHListe(TKSSkinListe& Liste) : TKSAscenseurListe(Liste, false) {
    Selection_ = new QLabel(this);
    Extraction_ = new QLabel(this);
    for (QLabel* l : {Selection_, Extraction_}) {
        l->setAlignment(Qt::AlignCenter);
        l->setAutoFillBackground(true);
    }
    Selection_->resize(20, 15);
    // Starting sizes; the layout reads their widths.
    Extraction_->resize(50, 15);
}

bool TKSAscenseurHListe::Necessaire() const {
    // isHidden rather than isVisible, so the answer does not depend on whether the strip itself is
    // shown yet.
    return BarreAffichee() || !Selection_->isHidden() || !Extraction_->isHidden();
}

void TKSAscenseurHListe::Disposer() {
    const TDispositionBarreH d = DisposerBarreHorizontale(width(), height(), !Selection_->isHidden(),
                                                          Selection_->width(), !Extraction_->isHidden(),
                                                          Extraction_->width());
    PlacerRectAscenseur(Selection_, d.Selection);
    PlacerRectAscenseur(Extraction_, d.Extraction);
    PlacerRectAscenseur(&Barre(), d.Barre);
}

// --- TKSAscenseurVListe ---

TKSAscenseurVListe::TKSAscenseurVListe(TKSSkinListe& Liste) : TKSAscenseurListe(Liste, true) {}

TKSAscenseurVListe::~TKSAscenseurVListe() = default;

bool TKSAscenseurVListe::Necessaire() const {
    // Each optional widget counts as present when its pointer is set.
    return BarreAffichee() || Cle != nullptr || Deploiement != nullptr || Stat != nullptr || !Niveaux.empty();
}

void TKSAscenseurVListe::Disposer() {
    // The SansCumul widget is laid out and shown only when there is at least one level.
    const bool sansCumul = SansCumul != nullptr && !Niveaux.empty();
    const TDispositionBarreV d = DisposerBarreVerticale(width(), height(), Cle != nullptr, Deploiement != nullptr,
                                                        Stat != nullptr, sansCumul,
                                                        static_cast<int>(Niveaux.size()));
    PlacerRectAscenseur(Cle, d.Cle);
    PlacerRectAscenseur(Deploiement, d.Deploiement);
    PlacerRectAscenseur(Stat, d.Stat);
    PlacerRectAscenseur(SansCumul, d.SansCumul);
    if (SansCumul != nullptr) SansCumul->setVisible(sansCumul);
    for (std::size_t i = 0; i < Niveaux.size(); ++i) PlacerRectAscenseur(Niveaux[i], d.Niveaux[i]);
    PlacerRectAscenseur(&Barre(), d.Barre);
}

// --- TInfosLibelle ---

TInfosLibelle::TInfosLibelle(QLabel& Libelle, std::function<void()> Disposer)
    : Libelle_(Libelle), Disposer_(std::move(Disposer)) {}

QString TInfosLibelle::Caption() const { return Libelle_.text(); }

int TInfosLibelle::LargeurTexte() const { return QFontMetrics(Libelle_.font()).horizontalAdvance(Libelle_.text()); }

void TInfosLibelle::SetCaption(const QString& Valeur) {
    // An unchanged text neither resizes the label nor lays the strip out again.
    if (Valeur == Libelle_.text()) return;
    Libelle_.setText(Valeur);
    if (Autosize_) {
        // Autosize gives the text width plus 10: a text 42 pixels wide makes a label of 52.
        Libelle_.resize(LargeurTexte() + 10, Libelle_.height());
        if (Disposer_) Disposer_();
    }
}

QString TInfosLibelle::Hint() const { return Libelle_.toolTip(); }
void TInfosLibelle::SetHint(const QString& Valeur) { Libelle_.setToolTip(Valeur); }
QFont TInfosLibelle::Font() const { return Libelle_.font(); }
void TInfosLibelle::SetFont(const QFont& Valeur) { Libelle_.setFont(Valeur); }
Qt::Alignment TInfosLibelle::Alignment() const { return Libelle_.alignment(); }
void TInfosLibelle::SetAlignment(Qt::Alignment Valeur) { Libelle_.setAlignment(Valeur); }
int TInfosLibelle::Width() const { return Libelle_.width(); }

void TInfosLibelle::SetWidth(int Valeur) {
    // A fixed width is ignored while autosize is on.
    if (Autosize_ || Valeur == Libelle_.width()) return;
    Libelle_.resize(std::max(0, Valeur), Libelle_.height());
    if (Disposer_) Disposer_();
}

void TInfosLibelle::SetVisible(bool Valeur) {
    Visible_ = Valeur;
    Libelle_.setVisible(Valeur);
    if (Disposer_) Disposer_();
}

void TInfosLibelle::SetAutosize(bool Valeur) {
    if (Valeur == Autosize_) return;
    Autosize_ = Valeur;
    if (Valeur) {
        // Turning autosize off keeps the current width.
        Libelle_.resize(LargeurTexte(), Libelle_.height());
        if (Disposer_) Disposer_();
    }
}

// --- TCurseurTri ---

TCurseurTri::TCurseurTri(TKSSkinListe& Liste, int Numero, QWidget* Bande)
    : QWidget(Bande), Liste_(Liste), Numero_(Numero) {
    // Translucent, so the pixels made transparent show what lies beneath.
    setAttribute(Qt::WA_TranslucentBackground);
    Ajuster();
}

void TCurseurTri::DefinirImage(const QImage& Image) {
    // Converted to ARGB32 so every scan line is a row of 32-bit QRgb pixels that can be written in
    // place.
    Image_ = Image.convertToFormat(QImage::Format_ARGB32);
    // Transparent on #FF00FF.
    for (int y = 0; y < Image_.height(); ++y) {
        auto* ligne = reinterpret_cast<QRgb*>(Image_.scanLine(y));
        // The mask drops alpha: any pixel of that colour becomes fully transparent, whatever its
        // alpha.
        for (int x = 0; x < Image_.width(); ++x)
            if ((ligne[x] & 0xFFFFFF) == 0xFF00FF) ligne[x] = 0;
    }
    Ajuster();
    update();
}

void TCurseurTri::SetLibelle(const QString& Valeur) {
    Libelle_ = Valeur;
    Ajuster();
}

void TCurseurTri::Ajuster() {
    // The label is hidden: the cursor is the image and the label's room 3 pixels after it.
    const int libelle = Libelle_.isEmpty() ? 0 : QFontMetrics(font()).horizontalAdvance(Libelle_);
    // Worked: a 16-pixel image and a label 40 pixels wide make the cursor 59 wide; the height is
    // kept, at least 1.
    resize(Image_.width() + 3 + libelle, std::max(1, height()));
}

void TCurseurTri::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.drawImage(0, 0, Image_);
}

void TCurseurTri::mousePressEvent(QMouseEvent* Evenement) {
    if (Evenement->button() != Qt::LeftButton) return;
    // The x sent is in the cursor's own coordinates, while moves are sent in the parent's.
    Liste_.CurseurAppuye(*this, Evenement->position().toPoint().x());
}

void TCurseurTri::mouseMoveEvent(QMouseEvent* Evenement) {
    // Moves count only while Glissement is set.
    if (!Glissement) return;
    Liste_.CurseurDeplace(*this, mapToParent(Evenement->position().toPoint()).x());
}

void TCurseurTri::mouseReleaseEvent(QMouseEvent* Evenement) {
    if (Evenement->button() != Qt::LeftButton) return;
    Liste_.CurseurRelache(*this);
}

void TCurseurTri::mouseDoubleClickEvent(QMouseEvent* Evenement) {
    // Only a double click on the image, not on the label's room after it, reaches the list.
    if (Evenement->button() == Qt::LeftButton && Evenement->position().x() < Image_.width())
        Liste_.CurseurDoubleClic(*this);
}
