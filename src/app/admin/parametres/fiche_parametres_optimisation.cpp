/*
 * Builds the optimisation settings frame: a title band, a group holding a delay slider with its
 * scale and capacity labels, and a group holding a compression check box. The constructor creates
 * a TModeleParametresHttp over the server frame, owns it, and sets each control from the model's
 * current values. After that, each change goes straight back to the model: the slider's
 * valueChanged calls TrackBarDelaiPublicationChange, which calls ChangerDelai, and the box's
 * OnClick calls KSSkinCheckBox1Click, which calls ChangerCompression. TGraduationsCurseur keeps a
 * reference to the slider and asks the slider's style where the handle would sit at each mark's
 * value, so the marks line up with the handle at any width.
 */
#include "app/admin/parametres/fiche_parametres_optimisation.h"

#include <QGridLayout>
#include <QLabel>
#include <QPainter>
#include <QSlider>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QVBoxLayout>

#include <algorithm>

#include "app/admin/parametres/disposition_parametres.h"
#include "app/admin/parametres/modele_parametres_http.h"
#include "app/admin/parametres/textes_parametres.h"
#include "ui/controls/cases/cases_a_cocher.h"
#include "ui/controls/cases/groupe_box.h"
#include "ui/controls/panel_titre.h"
#include "ui/controls/skinnes/controles_skin.h"

TFicheParametresHttpOptimisation::TFicheParametresHttpOptimisation(QWidget* Parent,
                                                                   TFicheServeurHttp& Serveur,
                                                                   TKSbsSkinData* SkinData)
    : TKSSkinFrame(Parent, SkinData), modele_(std::make_unique<TModeleParametresHttp>(Serveur)) {
    // DebuterFicheParametres receives the frame, the spacing 8, the title band member and the
    // title and help keys, and returns the column that the body below is added to.
    QVBoxLayout* colonne = DebuterFicheParametres(*this, QStringLiteral("FicheParametresHttpOptimisation"), 8,
                                                  PanelTitre, QStringLiteral("PanelTitre"),
                                                  TexteParametres("EcrHttpParametresOptimisationActivite"),
                                                  QStringLiteral("MFicheHttpParametresOptimisation"));

    auto* corps = new QVBoxLayout();
    corps->setContentsMargins(8, 0, 8, 0);
    corps->setSpacing(8);
    GroupBoxActiviteServeur = new TKSSkinGroupBox(this);
    GroupBoxActiviteServeur->setObjectName(QStringLiteral("GroupBoxActiviteServeur"));
    GroupBoxActiviteServeur->SetCaption(TexteParametres("EcrHttpParametresDelaiActualisationTitre"));
    auto* activite = new QGridLayout(GroupBoxActiviteServeur);
    Labelcapacite = new QLabel(TexteParametres("EcrHttpParametresCapaciteServeur"), GroupBoxActiviteServeur);
    LabelMoins = new QLabel(TexteParametres("EcrHttpParametresCapaciteMoins"), GroupBoxActiviteServeur);
    Labelplus = new QLabel(TexteParametres("EcrHttpParametresCapacitePlus"), GroupBoxActiviteServeur);
    Labelplus->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    TrackBarDelaiPublication = new TKSbsSkinSlider(GroupBoxActiviteServeur);
    TrackBarDelaiPublication->setObjectName(QStringLiteral("TrackBarDelaiPublication"));
    TrackBarDelaiPublication->setOrientation(Qt::Horizontal);
    // The range is set before the value; otherwise QSlider's default range of 0 to 99 would clamp
    // the stored delay.
    TrackBarDelaiPublication->setRange(static_cast<int>(TModeleParametresHttp::kDelaiMin),
                                       static_cast<int>(TModeleParametresHttp::kDelaiMax));
    // The value is set before valueChanged is connected, so filling the slider from the model does
    // not write the same delay back through ChangerDelai.
    TrackBarDelaiPublication->setValue(static_cast<int>(modele_->Delai()));
    QObject::connect(TrackBarDelaiPublication, &QSlider::valueChanged, this,
                     [this] { TrackBarDelaiPublicationChange(); });
    // Each mark comes from GraduationsDelai over the CP1252 form of the scale text; its bytes
    // become a QString read as Latin-1, and its Secondes becomes the slider value the label is
    // centred on.
    std::vector<TGraduationsCurseur::TMarque> marques;
    for (const TGraduationDelai& g :
         GraduationsDelai(Cp1252Parametres(TexteParametres("EcrHttpParametresDelaiActualisation"))))
        marques.push_back(
            {QString::fromLatin1(g.Texte.data(), static_cast<qsizetype>(g.Texte.size())), g.Secondes});
    // The scale keeps a reference to the slider, so the slider must live at least as long as the
    // scale; both are children of the same group box.
    Labeltemps =
        new TGraduationsCurseur(*TrackBarDelaiPublication, std::move(marques), GroupBoxActiviteServeur);
    Labeltemps->setObjectName(QStringLiteral("Labeltemps"));
    // The scale and the slider span the same three grid columns, so they have equal widths and
    // their x coordinates match; the capacity labels share the row below, left, centre and right.
    activite->addWidget(Labeltemps, 0, 0, 1, 3);
    activite->addWidget(TrackBarDelaiPublication, 1, 0, 1, 3);
    activite->addWidget(LabelMoins, 2, 0);
    activite->addWidget(Labelcapacite, 2, 1, Qt::AlignHCenter);
    activite->addWidget(Labelplus, 2, 2);
    corps->addWidget(GroupBoxActiviteServeur);

    KSSkinGroupBoxCompressionHttp = new TKSSkinGroupBox(this);
    KSSkinGroupBoxCompressionHttp->setObjectName(QStringLiteral("KSSkinGroupBoxCompressionHttp"));
    KSSkinGroupBoxCompressionHttp->SetCaption(TexteParametres("EcrHttpParametresChargementDesPages"));
    auto* compression = new QVBoxLayout(KSSkinGroupBoxCompressionHttp);
    KSSkinCheckBox1 = new TKSSkinCheckBox(KSSkinGroupBoxCompressionHttp);
    KSSkinCheckBox1->setObjectName(QStringLiteral("KSSkinCheckBox1"));
    KSSkinCheckBox1->SetCaption(TexteParametres("EcrHttpParametresCompressionHttp"));
    // The box is checked from the model before OnClick is attached on the next line.
    KSSkinCheckBox1->AffecterCocheSansNotification(modele_->Compression());
    KSSkinCheckBox1->OnClick = [this](QWidget*) { KSSkinCheckBox1Click(); };
    PlacerCase(*KSSkinCheckBox1);
    compression->addWidget(KSSkinCheckBox1);
    corps->addWidget(KSSkinGroupBoxCompressionHttp);
    colonne->addLayout(corps);
    // The stretch takes up the spare height, so the two groups stay at the top of the frame.
    colonne->addStretch(1);
}

// The destructor is defaulted here rather than in the header, because destroying modele_ needs
// TModeleParametresHttp complete, and the header only declares it.
TFicheParametresHttpOptimisation::~TFicheParametresHttpOptimisation() = default;

TGraduationsCurseur::TGraduationsCurseur(QSlider& Curseur, std::vector<TMarque> Marques, QWidget* Parent)
    : QWidget(Parent), curseur_(Curseur), marques_(std::move(Marques)) {}

// The width hint is 0 because the grid span sets the width; the height is one line of the widget's
// font.
QSize TGraduationsCurseur::sizeHint() const {
    return {0, fontMetrics().height()};
}

// Copies the slider's orientation, range and inversion into a style option, puts Valeur in place
// of the position, and asks the slider's style for the handle rectangle at that value. The
// handle's centre is then mapped from slider coordinates to this widget's coordinates through the
// slider's parent.
int TGraduationsCurseur::CentreValeur(int Valeur) const {
    QStyleOptionSlider option;
    option.initFrom(&curseur_);
    option.orientation = curseur_.orientation();
    option.minimum = curseur_.minimum();
    option.maximum = curseur_.maximum();
    option.sliderPosition = option.sliderValue = Valeur;
    option.upsideDown = curseur_.invertedAppearance();
    const QRect poignee =
        curseur_.style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, &curseur_);
    // mapToParent takes the point into the slider's parent, and mapFrom brings it into this
    // widget; this needs that parent to be an ancestor of the scale, which holds here because both
    // are children of the group box.
    return mapFrom(curseur_.parentWidget(), curseur_.mapToParent(poignee.center())).x();
}

void TGraduationsCurseur::paintEvent(QPaintEvent*) {
    QPainter peintre(this);
    peintre.setPen(palette().color(QPalette::WindowText));
    const QFontMetrics mesures = fontMetrics();
    for (const TMarque& m : marques_) {
        const int largeur = mesures.horizontalAdvance(m.Texte);
        // For example, with the widget 200 wide and a label 40 wide: a centre at 10 gives -10,
        // clamped to 0; a centre at 195 gives 175, clamped to 160. std::max(0, …) keeps the upper
        // bound at least 0 when a label is wider than the widget, since std::clamp needs its low
        // bound to be at most its high bound.
        const int gauche =
            std::clamp(CentreValeur(m.Valeur) - largeur / 2, 0, std::max(0, width() - largeur));
        peintre.drawText(QRect(gauche, 0, largeur, height()), Qt::AlignLeft | Qt::AlignVCenter, m.Texte);
    }
}

// Runs on every valueChanged, including each step of a drag, and hands the slider's current value
// to the model.
void TFicheParametresHttpOptimisation::TrackBarDelaiPublicationChange() {
    modele_->ChangerDelai(TrackBarDelaiPublication->value());
}

// Passes the box's state after the click to the model.
void TFicheParametresHttpOptimisation::KSSkinCheckBox1Click() {
    modele_->ChangerCompression(KSSkinCheckBox1->Checked());
}
