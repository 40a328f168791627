/*
 * Builds the wait window and keeps it in step with its TReglesPatience. Construire creates the
 * labels, both gauges, the logo and the button, then hooks the rules' update callback to
 * ActualiserJauge. Ajuster sizes the window from the controls' measures and Disposer then places
 * them inside the margins. TKSSkinPatience recolours from the skin, and the file-wide modality
 * flag is applied by Afficher and by DefinirAttentesModales.
 */
#include "ui/dialogs/patience/patience.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QWindow>

#include <algorithm>
#include <climits>

#include "platform/text/chaine_ressource.h"
#include "ui/controls/dessin.h"
#include "ui/controls/skinnes/bouton_skin.h"
#include "ui/controls/skinnes/controles_skin.h"
#include "ui/dialogs/centrage_fenetre.h"
#include "ui/dialogs/patience/gauge_infinie.h"
#include "ui/dialogs/retour_activation.h"
#include "ui/images/images_module.h"
#include "ui/skin/jeux_couleurs.h"
#include "ui/skin/skin_data.h"
#include "ui/texte_qt.h"

TV_CHAINE_RESSOURCE(KSPatienceTraitementEnCours, "Traitement en cours ...");
TV_CHAINE_RESSOURCE(KSPatienceVeuillezPatienter, "Veuillez patienter");

namespace {

// kBordure is the content margin on each side; kLargeurTextes is the fixed width of the
// word-wrapped labels.
constexpr int kBordure = 8, kLargeurTextes = 316;

// Read by Afficher each time a hidden window is shown, so a change reaches windows shown later
// without touching them.
bool gAttentesModales = true;

// The gauge takes int bounds, so values above INT_MAX saturate: 4000000000 becomes 2147483647.
int EnEntier(std::uint32_t Valeur) {
    return static_cast<int>(std::min<std::uint32_t>(Valeur, INT_MAX));
}

// A wrapped label keeps its fixed width and takes the height that width needs (a negative answer
// becomes 0); an unwrapped one uses its size hint.
QSize TailleLabel(const QLabel* Label) {
    if (Label->wordWrap()) return {Label->width(), std::max(Label->heightForWidth(Label->width()), 0)};
    return Label->sizeHint();
}

}  // namespace

// No skin, no clock and default ticks.
TKSCustomPatience::TKSCustomPatience(QWidget* Proprietaire)
    : TKSCustomPatience(Proprietaire, nullptr, OptionPatience(KSPOInfinie),
                        ChaineRessourceQt(KSPatienceTraitementEnCours)) {}

TKSCustomPatience::TKSCustomPatience(QWidget* Proprietaire, TKSbsSkinData* DonneesSkin,
                                     TKSPatienceOptions Options, const QString& Texte, IKSHorloge* Horloge,
                                     TReglesPatience::TTicks Ticks)
    : QWidget(Proprietaire, Qt::Window | Qt::FramelessWindowHint | Qt::NoDropShadowWindowHint),
      TKSSkinnableDelegue(this),
      Horloge_(Horloge),
      Regles_(Options, std::move(Ticks)),
      Arrondi_(std::make_unique<TKSCustomArrondi>(this)) {
    // It takes the activation when shown: the window active before gets it back when it hides.
    TRetourActivation::Attacher(*this);
    // Runs after the member initialisers, so Arrondi_ and Regles_ already exist when Construire
    // configures them.
    Construire(Texte, Options, DonneesSkin);
}

TKSCustomPatience::~TKSCustomPatience() = default;

void TKSCustomPatience::Construire(const QString& Texte, TKSPatienceOptions Options,
                                   TKSbsSkinData* DonneesSkin) {
    QFont police(QStringLiteral("Arial"));
    police.setPointSize(9);
    setFont(police);
    // A rebuilt window starts not interrupted.
    Interrompu_ = false;
    Arrondi_->SetRayonCourbure(8);
    Arrondi_->SetParentRayonCourbure(false);
    Arrondi_->SetParentCoinsArrondis(false);
    Arrondi_->SetBordure(true);
    Arrondi_->SetLargeurBordure(2);
    Arrondi_->CouleurBordure().SetCouleurActive(JeuPredefini(0)[5]);
    CouleurForme_ = JeuPredefini(0)[2];
    setContentsMargins(kBordure, kBordure, kBordure, kBordure);
    setMinimumSize(416, 96);
    // 400 + 2 x 8 by 80 + 2 x 8 gives 416 x 96, the minimum size.
    resize(400 + 2 * kBordure, 80 + 2 * kBordure);

    Regles_.SetOptions(Options);
    // Any value change in the rules repaints the progress gauge; ActualiserJauge ignores calls
    // made before Jauge_ exists.
    Regles_.SurActualisation = [this] { ActualiserJauge(); };

    // Wrapped labels get the fixed text width so TailleLabel measures their height at that width.
    auto label = [this](bool Retour) {
        auto* l = new QLabel(this);
        l->setWordWrap(Retour);
        if (Retour) l->setFixedWidth(kLargeurTextes);
        return l;
    };
    Principal_ = label(true);
    Principal_->setText(Texte);
    Secondaire_ = label(true);
    Patientez_ = label(false);
    Patientez_->setText(ChaineRessourceQt(KSPatienceVeuillezPatienter));

    Jauge_ = new TKSbsSkinGauge(this);
    QFont policeJauge(QStringLiteral("Arial"));
    policeJauge.setPixelSize(14);
    Jauge_->setFont(policeJauge);  // the progress text, in the window-text colour of the palette
    Jauge_->resize(Jauge_->width(), 16);
    Jauge_->setOrientation(Qt::Horizontal);
    Jauge_->SetKSCouleur(0x33FF33);

    // Shares the window's clock so its repaint timer can be driven by tests; AppliquerOptions
    // later decides StartAuto from KSPOInfinie.
    Infinie_ = new TKSGaugeInfinie(this, Horloge_);
    Infinie_->SetStartAuto(false);
    Infinie_->SetCouleurFond(0xFFFFFF);
    Infinie_->SetNbImage(3);
    Infinie_->SetCouleurTransparente(0xFF00FF);
    Infinie_->SetChangeCouleurPicture(true);
    // The picture comes before SetCouleur: with ChangeCouleurPicture on, setting the colour
    // recolours the picture's dominant colour, which needs the picture already set.
    Infinie_->SetPicture(ChargerImageRessource(TClasseGraphique::Png, "ImageJaugeInfinie"));
    Infinie_->SetCouleur(0x0000FF);  // red (colour values hold red in the low byte)
    // The picture set the height to its own height + 4; it is forced back to 16 here.
    Infinie_->resize(Infinie_->width(), 16);

    Logo_ = new QLabel(this);
    Logo_->setScaledContents(true);
    Logo_->setPixmap(
        QPixmap::fromImage(ChargerImageRessource(TClasseGraphique::Png, "LogoCalvaneFairePatienter")));

    Bouton_ = new TKSbsSkinButton(this);
    Bouton_->resize(Bouton_->width(), 25);
    Bouton_->SetGroupeAlignementIndex(-1);
    Bouton_->SetCaption(ChaineRessourceQt({"KSConstDialogueImterrompre", "&Interrompre"}));
    // The click only raises the flag; the window stays and the running operation reads
    // EstInterrompu.
    Bouton_->OnClick = [this](QWidget*) { Interrompu_ = true; };

    if (DonneesSkin != nullptr) SetKSSkinData(DonneesSkin);
    // Visibility must be settled before Ajuster, since Mesures reads which controls are hidden.
    AppliquerOptions();
    Regles_.Actualiser();
    Ajuster();
}

void TKSCustomPatience::SetCouleurForme(TCouleur Valeur) {
    CouleurForme_ = Valeur;
    update();
}

void TKSCustomPatience::Relacher() {
    // The window is deleted once the count reaches 0 or below; with no prior AjouterReference, the
    // first Relacher (0 to -1) deletes it.
    if (--References_ <= 0) delete this;
}

QString TKSCustomPatience::Caption() const {
    return Principal_->text();
}
QString TKSCustomPatience::TexteInfoProgression() const {
    return Secondaire_->text();
}

// A new main text may change the window's size, so the whole window is re-measured.
void TKSCustomPatience::SetTexte(const QString& Texte) {
    Principal_->setText(Texte);
    Ajuster();
    repaint();
}

// The secondary line is only laid out again within the current size; repaint paints at once
// instead of waiting for the event loop.
void TKSCustomPatience::SetTexteInfoProgression(const QString& Texte) {
    Secondaire_->setText(Texte);
    Disposer();
    repaint();
}

void TKSCustomPatience::SetOptions(TKSPatienceOptions Valeur) {
    Regles_.SetOptions(Valeur);
    AppliquerOptions();
    Ajuster();
}

// The indeterminate gauge and the progress gauge are mutually exclusive.
void TKSCustomPatience::AppliquerOptions() {
    const TKSPatienceOptions o = Regles_.Options();
    const bool infinie = AvecOption(o, KSPOInfinie);
    Infinie_->setVisible(infinie);
    Infinie_->SetStartAuto(infinie);
    Jauge_->setVisible(!infinie);
    Secondaire_->setVisible(AvecOption(o, KSPOInfoSecondaire));
    Bouton_->setVisible(AvecOption(o, KSPOAvecInterruption));
    ActualiserJauge();
}

// The count option wins over the percentage. Example: min 10, max 60, value 35 gives range 50,
// done 25, so "50%"; a value below min gives "0%", and max <= min gives "100%".
QString TKSCustomPatience::TexteJauge() const {
    const TKSPatienceOptions o = Regles_.Options();
    if (AvecOption(o, KSPOChiffreProgression)) return QString::fromStdString(Regles_.TexteProgression());
    if (AvecOption(o, KSPOPourcentageProgression)) {
        const std::uint64_t etendue =
            Regles_.ValeurMax() > Regles_.ValeurMin() ? Regles_.ValeurMax() - Regles_.ValeurMin() : 0;
        const std::uint64_t fait =
            Regles_.Valeur() > Regles_.ValeurMin() ? Regles_.Valeur() - Regles_.ValeurMin() : 0;
        return QString::number(etendue == 0 ? 100 : std::min<std::uint64_t>(fait * 100 / etendue, 100)) + '%';
    }
    return {};
}

void TKSCustomPatience::ActualiserJauge() {
    if (Jauge_ == nullptr) return;
    // The maximum is kept at least the minimum, so the range is never inverted, and the value is
    // clamped into it.
    Jauge_->setRange(EnEntier(Regles_.ValeurMin()),
                     std::max(EnEntier(Regles_.ValeurMin()), EnEntier(Regles_.ValeurMax())));
    Jauge_->setValue(std::clamp(EnEntier(Regles_.Valeur()), Jauge_->minimum(), Jauge_->maximum()));
    const QString texte = TexteJauge();
    Jauge_->setTextVisible(!texte.isEmpty());
    // The gauge's own percentage, or the count as a plain text (digits only, no format directive).
    Jauge_->setFormat(AvecOption(Regles_.Options(), KSPOChiffreProgression) ? texte : QStringLiteral("%p%"));
    Jauge_->update();
}

TMesuresPatience TKSCustomPatience::Mesures() const {
    TMesuresPatience m;
    m.Principal = TailleLabel(Principal_);
    m.Secondaire = TailleLabel(Secondaire_);
    m.Patientez = TailleLabel(Patientez_);
    m.Bouton = Bouton_->size();
    m.HauteurInfinie = Infinie_->height();
    m.HauteurJauge = Jauge_->height();
    // isHidden rather than isVisible, so the measures are right before the window itself is shown.
    m.SecondaireVisible = !Secondaire_->isHidden();
    m.InfinieVisible = !Infinie_->isHidden();
    m.JaugeVisible = !Jauge_->isHidden();
    m.BoutonVisible = !Bouton_->isHidden();
    return m;
}

// The window never shrinks below its minimum size.
void TKSCustomPatience::Ajuster() {
    const QSize client = AjusterTaillePatience(Mesures());
    resize(std::max(client.width() + 2 * kBordure, minimumWidth()),
           std::max(client.height() + 2 * kBordure, minimumHeight()));
    Disposer();
}

void TKSCustomPatience::Disposer() {
    // The resize in Construire triggers resizeEvent before the labels exist.
    if (Principal_ == nullptr) return;
    const QRect client = contentsRect();
    const TDispositionPatience d = DisposerPatience(Mesures(), client.size());
    const QPoint o = client.topLeft();
    Logo_->setGeometry(d.Logo.translated(o));
    Principal_->setGeometry(d.Principal.translated(o));
    // An empty rectangle means that control takes no place; its geometry is left as is.
    if (!d.Secondaire.isEmpty()) Secondaire_->setGeometry(d.Secondaire.translated(o));
    if (!d.Infinie.isEmpty()) Infinie_->setGeometry(d.Infinie.translated(o));
    if (!d.Jauge.isEmpty()) Jauge_->setGeometry(d.Jauge.translated(o));
    Patientez_->setGeometry(d.Patientez.translated(o));
    if (!d.Bouton.isEmpty()) Bouton_->setGeometry(d.Bouton.translated(o));
}

void TKSCustomPatience::Afficher() {
    // Only a hidden window gets its modality and centring; one already shown is just raised and
    // repainted.
    if (!isVisible()) {
        setWindowModality(gAttentesModales ? Qt::ApplicationModal : Qt::NonModal);
        CentrerSurFenetrePrincipale(*this);
        show();
        activateWindow();  // the interrupt button and Escape answer at once
    }
    raise();
    repaint();
}

void TKSCustomPatience::Masquer() {
    hide();
}

void TKSCustomPatience::keyPressEvent(QKeyEvent* Evenement) {
    // Only a bare Escape closes; other keys go to the base handler.
    if (Evenement->key() == Qt::Key_Escape && Evenement->modifiers() == Qt::NoModifier) {
        close();
        return;
    }
    QWidget::keyPressEvent(Evenement);
}

void TKSCustomPatience::mousePressEvent(QMouseEvent* Evenement) {
    // The window system performs the drag, which needs a native window handle.
    if (Evenement->button() == Qt::LeftButton && windowHandle() != nullptr) windowHandle()->startSystemMove();
    QWidget::mousePressEvent(Evenement);
}

void TKSCustomPatience::resizeEvent(QResizeEvent* Evenement) {
    QWidget::resizeEvent(Evenement);
    // The rounded region is marked stale so it is rebuilt for the new size.
    Arrondi_->SetRegionAJour(false);
    Disposer();
}

void TKSCustomPatience::paintEvent(QPaintEvent*) {
    QPainter peintre(this);
    // The whole rectangle takes the form colour, then the rounded outline is painted over it.
    peintre.fillRect(rect(), CouleurQt(CouleurForme_));
    Arrondi_->PeindreContour(true, peintre, rect());
}

TKSSkinPatience::TKSSkinPatience(QWidget* Proprietaire, TKSbsSkinData* DonneesSkin,
                                 TKSPatienceOptions Options, const QString& Texte, IKSHorloge* Horloge,
                                 TReglesPatience::TTicks Ticks)
    : TKSCustomPatience(Proprietaire, DonneesSkin, Options, Texte, Horloge, std::move(Ticks)) {
    // Skin changes reapply the colours, as does the construction.
    SetSurChangementSkin([this](TKSbsSkinData*) { AppliquerSkin(); });
    AppliquerSkin();
}

void TKSSkinPatience::AppliquerSkin() {
    const TKSbsSkinData* skin = GetKSSkinData();
    // Without skin data or with an empty colour set, the colours from Construire stay.
    if (skin == nullptr || skin->SkinJeuxCouleurs().EstVide()) return;
    SetCouleurForme(skin->SkinJeuxCouleurs()[0]);
    Arrondi().CouleurBordure().SetCouleurActive(skin->SkinJeuxCouleurs()[5]);
}

void DefinirAttentesModales(bool Modales) {
    gAttentesModales = Modales;
    const Qt::WindowModality modalite = Modales ? Qt::ApplicationModal : Qt::NonModal;
    // A window's modality changes only while it is hidden: each is shown again where it was.
    for (QWidget* w : QApplication::topLevelWidgets()) {
        auto* attente = dynamic_cast<TKSCustomPatience*>(w);
        // Hidden windows get the new modality on their next Afficher; windows already matching are
        // left alone.
        if (attente == nullptr || !attente->isVisible() || attente->windowModality() == modalite) continue;
        const QPoint position = attente->pos();
        attente->hide();
        attente->setWindowModality(modalite);
        attente->move(position);
        attente->show();
    }
}

bool AttentesModales() {
    return gAttentesModales;
}
