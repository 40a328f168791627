/*
 * Implements the title bar panel: a word-wrapped label, an optional image and a row of 18-pixel
 * buttons (close, configuration, help, the course toggle pair and named extra buttons), all placed
 * by Disposer through DisposerTitre. Every setter that changes what is shown ends in Disposer.
 * When VertAutoSize is on, Disposer resizes the panel to the height the layout asks for and
 * reports it through SurHauteurChange. Survoler simulates hover: it sends Leave and Enter events
 * to the child under a point and drives two clock timers to show and later hide a hint bubble. The
 * two skinned variants take colours and fonts from the skin's colour set, one by title type, the
 * other by active state.
 */
#include "ui/controls/panel_titre.h"

#include <QApplication>
#include <QEnterEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>

#include "ui/application_boite_outils.h"
#include "ui/controls/bouton_image_plat.h"
#include "ui/controls/dessin.h"
#include "ui/controls/horloge_ui.h"
#include "ui/controls/transmetteur_activation.h"
#include "ui/images/images_module.h"

namespace {

// Changes only the WindowText role of the widget's palette.
void CouleurTexteTitre(QWidget* Control, const QColor& Couleur) {
    QPalette p = Control->palette();
    p.setColor(QPalette::WindowText, Couleur);
    Control->setPalette(p);
}

}  // namespace

TKSCustomPanelTitre::TKSCustomPanelTitre(QWidget* Parent, IKSHorloge* Horloge)
    : TKSCustomPanelArrondi(Parent), Transmetteur_(std::make_unique<TKSTransmetteurActivation>(this)) {
    QFont police(QStringLiteral("Arial"));
    police.setPointSize(8);
    police.setBold(true);
    setFont(police);
    CouleurTexteTitre(this, Qt::white);
    Label_ = new QLabel(this);
    Label_->setTextFormat(Qt::PlainText);
    Label_->setWordWrap(true);
    // A translucent background lets the panel's own fill and gradient show behind the text.
    Label_->setAttribute(Qt::WA_TranslucentBackground);
    Label_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // The panel watches the label's mouse events to raise OnMouseDown and OnClick.
    Label_->installEventFilter(this);
    // A null clock falls back to the system UI clock, and both timers come from the clock chosen.
    IKSHorloge& horloge = Horloge != nullptr ? *Horloge : HorlogeUiSysteme();
    MinuterieAfficher_ = horloge.CreerMinuterie();
    MinuterieCacher_ = horloge.CreerMinuterie();
    MinuterieAfficher_->SurEcheance = [this] { AfficherHint(); };
    MinuterieCacher_->SurEcheance = [this] {
        // The hide timer stops itself first, so it fires once per hint.
        MinuterieCacher_->Arreter();
        CacherHint();
    };
    Disposer();
}

TKSCustomPanelTitre::~TKSCustomPanelTitre() {
    // Forgetting the hovered child, stopping both timers and dropping the bubble before members go
    // keeps no timeout or hint alive on a dying panel.
    Survole_ = nullptr;
    MinuterieAfficher_->Arreter();
    MinuterieCacher_->Arreter();
    CacherHint();
    Label_->removeEventFilter(this);
}

QString TKSCustomPanelTitre::Caption() const {
    return Label_->text();
}

void TKSCustomPanelTitre::SetCaption(const QString& Valeur) {
    Label_->setText(Valeur);
    Disposer();
}

Qt::Alignment TKSCustomPanelTitre::Alignment() const {
    // Only the horizontal part is reported, because the label is always top-aligned.
    return Label_->alignment() & Qt::AlignHorizontal_Mask;
}

void TKSCustomPanelTitre::SetAlignment(Qt::Alignment Valeur) {
    // The vertical flag stays AlignTop. Vertical placement comes from VerticalAlignment through
    // Disposer.
    Label_->setAlignment((Valeur & Qt::AlignHorizontal_Mask) | Qt::AlignTop);
}

void TKSCustomPanelTitre::SetVerticalAlignment(TAlignementVerticalTitre Valeur) {
    VerticalAlignment_ = Valeur;
    Disposer();
}

void TKSCustomPanelTitre::SetVertAutoSize(bool Valeur) {
    VertAutoSize_ = Valeur;
    Disposer();
}

void TKSCustomPanelTitre::SetImage(const QImage& Valeur) {
    Image_ = Valeur;
    AppliquerImage();
}

void TKSCustomPanelTitre::SetImageTransparentColor(TCouleur Valeur) {
    ImageTransparentColor_ = Valeur;
    AppliquerImage();
}

void TKSCustomPanelTitre::AppliquerImage() {
    // A null image removes the image label. Otherwise the label is created once and reused, and
    // the picture is redrawn with the transparent colour on each change.
    if (Image_.isNull()) {
        delete ImageControle_;
        ImageControle_ = nullptr;
    } else {
        QImage bitmap;
        PeindreSurBitmapTransparent(Image_, bitmap, ImageTransparentColor_);
        if (ImageControle_ == nullptr) {
            auto* etiquette = new QLabel(this);
            etiquette->setAttribute(Qt::WA_TranslucentBackground);
            ImageControle_ = etiquette;
            ImageControle_->show();
        }
        static_cast<QLabel*>(ImageControle_)->setPixmap(QPixmap::fromImage(bitmap));
        // The image control stays 18 x 18 whatever the picture's size.
        ImageControle_->resize(18, 18);
    }
    Disposer();
}

TKSFlatBoutonImage* TKSCustomPanelTitre::CreerBouton(const char* Image, TEvenement Clic) {
    auto* bouton = new TKSFlatBoutonImage(this);
    // If loading the image throws, the button is deleted before the exception propagates, so no
    // half-built button stays parented to the panel.
    try {
        bouton->ChargerImage(Image);
        bouton->resize(18, 18);
        bouton->OnClick = std::move(Clic);
        bouton->show();
    } catch (...) {
        delete bouton;
        throw;
    }
    return bouton;
}

void TKSCustomPanelTitre::LibererBouton(TKSFlatBoutonImage*& Bouton) {
    if (Bouton == nullptr) return;
    // A button under the simulated hover is forgotten first, along with its timers and hint, so
    // nothing points at it after deletion.
    if (Survole_ == Bouton) {
        Survole_ = nullptr;
        MinuterieAfficher_->Arreter();
        MinuterieCacher_->Arreter();
        CacherHint();
    }
    delete Bouton;
    Bouton = nullptr;
}

void TKSCustomPanelTitre::SetBoutonFermer(bool Valeur) {
    // Turning on an existing button or off an absent one changes nothing, though the panel is
    // still laid out again.
    if (Valeur && !Fermer_)
        Fermer_ = CreerBouton("CroixPourFermetureFenetre", [this](QWidget*) {
            if (OnFermerClick) OnFermerClick(this);
        });
    else if (!Valeur)
        LibererBouton(Fermer_);
    Disposer();
}

void TKSCustomPanelTitre::SetBoutonAide(bool Valeur) {
    if (Valeur && !Aide_) {
        Aide_ = CreerBouton("MonsieurFiche", [this](QWidget*) { CliquerAide(); });
        // The new help button takes the tooltip stored in HintBoutonAide_, which may have been set
        // before the button existed.
        SetHintBoutonAide(HintBoutonAide_);
    } else if (!Valeur) {
        LibererBouton(Aide_);
    }
    Disposer();
}

void TKSCustomPanelTitre::SetBoutonConfiguration(bool Valeur) {
    if (Valeur && !Configuration_) {
        Configuration_ = CreerBouton("OutilsPourBandeauTitre", [this](QWidget*) {
            if (OnConfigurationClick) OnConfigurationClick(this);
        });
        // ConfigurationActif_ holds SetBoutonConfigurationEnabled's value even while the button is
        // absent, so a button created later starts in that state.
        Configuration_->setEnabled(ConfigurationActif_);
    } else if (!Valeur) {
        LibererBouton(Configuration_);
    }
    Disposer();
}

void TKSCustomPanelTitre::SetBoutonConfigurationEnabled(bool Valeur) {
    ConfigurationActif_ = Valeur;
    if (Configuration_) Configuration_->setEnabled(Valeur);
}

void TKSCustomPanelTitre::SetBasculeCours(bool Valeur) {
    if (Valeur && !BasculeCours_) {
        // Both toggle buttons are created together. If either creation throws, both are released
        // and BasculeCours_ stays false, so the pair is never half present.
        try {
            // Both buttons share one click handler, and Disposer shows only one of them at a time.
            CoursSelection_ = CreerBouton("AfficherCoursSelection", [this](QWidget*) { CliquerBascule(); });
            CoursTous_ = CreerBouton("AfficherCoursTous", [this](QWidget*) { CliquerBascule(); });
        } catch (...) {
            LibererBouton(CoursSelection_);
            LibererBouton(CoursTous_);
            BasculeCours_ = false;
            throw;
        }
        BasculeCours_ = true;
    } else if (!Valeur) {
        LibererBouton(CoursSelection_);
        LibererBouton(CoursTous_);
        BasculeCours_ = false;
    }
    Disposer();
}

void TKSCustomPanelTitre::SetAfficherCoursSelection(bool Valeur) {
    AfficherCoursSelection_ = Valeur;
    Disposer();
}

void TKSCustomPanelTitre::SetIdentifiantAide(const QString& Valeur) {
    IdentifiantAide_ = Valeur;
    IKSApplicationBoiteOutils* application = ApplicationBoiteOutils();
    // An empty identifier or no application object clears the tooltip. Otherwise the text comes
    // from the application's help for that identifier.
    SetHintBoutonAide(Valeur.isEmpty() || application == nullptr ? QString()
                                                                 : application->TexteAide(Valeur));
}

void TKSCustomPanelTitre::SetHintBoutonAide(const QString& Valeur) {
    HintBoutonAide_ = Valeur;
    if (Aide_) Aide_->setToolTip(Valeur);
}

void TKSCustomPanelTitre::SetDegrade(bool Valeur) {
    Degrade_ = Valeur;
    update();
}

void TKSCustomPanelTitre::SetCouleurDebutDegrade(TCouleur Valeur) {
    CouleurDebutDegrade_ = Valeur;
    update();
}

void TKSCustomPanelTitre::SetCouleurFinDegrade(TCouleur Valeur) {
    CouleurFinDegrade_ = Valeur;
    update();
}

void TKSCustomPanelTitre::SetColor(TCouleur Valeur) {
    Couleur_ = Valeur;
    update();
}

TKSFlatBoutonImage* TKSCustomPanelTitre::AjouterBouton(int Position, const QString& Nom) {
    auto* bouton = new TKSFlatBoutonImage(this);
    bouton->resize(18, 18);
    bouton->show();
    // The list is allocated with the first extra button and freed again when the last one is
    // removed.
    if (!Supplementaires_)
        Supplementaires_ = std::make_unique<std::vector<std::pair<QString, TKSFlatBoutonImage*>>>();
    auto& liste = *Supplementaires_;
    // Example: with 2 buttons, Position 1 inserts between them, while Position 2, 5 or -1 appends.
    const auto rang = Position < 0 || static_cast<std::size_t>(Position) > liste.size()
                          ? liste.end()
                          : liste.begin() + Position;
    liste.insert(rang, {Nom, bouton});
    Disposer();
    return bouton;
}

void TKSCustomPanelTitre::SupprimerBouton(const QString& Nom) {
    if (!Supplementaires_) return;
    auto& liste = *Supplementaires_;
    // Only the first button with that name is removed. An unknown name changes nothing but still
    // lays out again.
    for (auto i = liste.begin(); i != liste.end(); ++i)
        if (i->first == Nom) {
            TKSFlatBoutonImage* bouton = i->second;
            // The entry is erased before the button is released, and the loop ends right after, so
            // the erased iterator is not used again.
            liste.erase(i);
            LibererBouton(bouton);
            break;
        }
    if (liste.empty()) Supplementaires_.reset();
    Disposer();
}

TKSFlatBoutonImage* TKSCustomPanelTitre::Bouton(const QString& Nom) const {
    if (Supplementaires_)
        for (const auto& [nom, bouton] : *Supplementaires_)
            if (nom == Nom) return bouton;
    return nullptr;
}

void TKSCustomPanelTitre::Disposer() {
    // EnDisposition_ blocks re-entry: the resize() below fires resizeEvent, which calls Disposer
    // again.
    if (EnDisposition_ || Label_ == nullptr) return;  // nothing to place while being built
    EnDisposition_ = true;
    std::vector<QWidget*> boutons;
    // Slot order is close, configuration, help, then the visible toggle button, then visible extra
    // buttons. d.Boutons is indexed in this same order.
    for (TKSFlatBoutonImage* b : {Fermer_, Configuration_, Aide_})
        if (b) boutons.push_back(b);
    if (BasculeCours_ && CoursSelection_ && CoursTous_) {
        CoursSelection_->setVisible(AfficherCoursSelection_);
        CoursTous_->setVisible(!AfficherCoursSelection_);
        // Only the visible toggle button takes a slot, and the hidden one keeps its old geometry.
        boutons.push_back(AfficherCoursSelection_ ? CoursSelection_ : CoursTous_);
    }
    if (Supplementaires_)
        for (const auto& entree : *Supplementaires_)
            if (!entree.second->isHidden()) boutons.push_back(entree.second);
    const TDispositionTitre d = DisposerTitre(
        width(), height(), static_cast<int>(boutons.size()), ImageControle_ != nullptr, VerticalAlignment_,
        VertAutoSize_,
        [this](int Largeur) { return Label_->text().isEmpty() ? 0 : Label_->heightForWidth(Largeur); });
    // This runs only with VertAutoSize. SurHauteurChange receives the old and new heights, for
    // example 24 then 40.
    if (VertAutoSize_ && d.Hauteur != height()) {
        const int ancienne = height();
        resize(width(), d.Hauteur);
        if (SurHauteurChange) SurHauteurChange(this, ancienne, d.Hauteur);
    }
    for (std::size_t i = 0; i < boutons.size(); ++i)
        boutons[i]->setGeometry(d.Boutons[i]);
    if (ImageControle_) ImageControle_->setGeometry(d.Image);
    Label_->setGeometry(d.Label);
    EnDisposition_ = false;
    update();
}

void TKSCustomPanelTitre::resizeEvent(QResizeEvent* Evenement) {
    TKSCustomPanelArrondi::resizeEvent(Evenement);
    Disposer();
}

void TKSCustomPanelTitre::changeEvent(QEvent* Evenement) {
    // The enabled state is passed on through the activation transmitter. A font change relays out
    // because the label's height depends on the font.
    if (Evenement->type() == QEvent::EnabledChange) Transmetteur_->TransmettreActivation(isEnabled());
    if (Evenement->type() == QEvent::FontChange) Disposer();
    TKSCustomPanelArrondi::changeEvent(Evenement);
}

bool TKSCustomPanelTitre::eventFilter(QObject* Objet, QEvent* Evenement) {
    if (Objet == Label_) {
        if (Evenement->type() == QEvent::MouseButtonPress && OnMouseDown) OnMouseDown(Label_);
        if (Evenement->type() == QEvent::MouseButtonRelease && OnClick) {
            const auto* souris = static_cast<QMouseEvent*>(Evenement);
            // OnClick fires only on a left-button release inside the label, so a press dragged
            // outside and released there does not count.
            if (souris->button() == Qt::LeftButton && Label_->rect().contains(souris->position().toPoint()))
                OnClick(Label_);
        }
    }
    return TKSCustomPanelArrondi::eventFilter(Objet, Evenement);
}

void TKSCustomPanelTitre::PeindreFond(QPainter& Peintre) {
    // When the gradient is on, it is drawn over the plain colour.
    Peintre.fillRect(rect(), CouleurQt(Couleur_));
    if (Degrade_)
        TKSDessinerObjet::DessinerDegrade(Peintre, rect(), {CouleurDebutDegrade_, CouleurFinDegrade_}, true);
}

void TKSCustomPanelTitre::CliquerAide() {
    IKSApplicationBoiteOutils* application = ApplicationBoiteOutils();
    // With a help button, an identifier and an application, the application shows that help. In
    // every other case OnAideClick is raised instead.
    if (Aide_ && !IdentifiantAide_.isEmpty() && application != nullptr)
        application->AfficherAide(IdentifiantAide_);
    else if (OnAideClick)
        OnAideClick(this);
}

void TKSCustomPanelTitre::CliquerBascule() {
    // Without both toggle buttons, a click does nothing.
    if (!BasculeCours_ || !CoursSelection_ || !CoursTous_) return;
    SetAfficherCoursSelection(!AfficherCoursSelection_);
    if (OnBasculeCoursClick) OnBasculeCoursClick(this);
}

QWidget* TKSCustomPanelTitre::ControleEn(int X, int Y) const {
    // Only direct children are searched, hidden ones are skipped, and X, Y are in the panel's
    // coordinates.
    const QList<QWidget*> enfants = findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    // The last child is on top.
    for (auto i = enfants.rbegin(); i != enfants.rend(); ++i)
        if (!(*i)->isHidden() && (*i)->geometry().contains(X, Y)) return *i;
    return nullptr;
}

bool TKSCustomPanelTitre::Survoler(int X, int Y) {
    DernierPoint_ = QPoint(X, Y);
    QWidget* controle = ControleEn(X, Y);
    // Returns false when the point stays over the same child (or over none), and true when the
    // hovered child changed.
    if (controle == Survole_) return false;
    if (Survole_) {
        // The old child gets Leave and any pending or shown hint is dropped before the new child
        // is entered.
        QEvent sortie(QEvent::Leave);
        QApplication::sendEvent(Survole_, &sortie);
        MinuterieAfficher_->Arreter();
        MinuterieCacher_->Arreter();
        CacherHint();
    }
    Survole_ = controle;
    if (controle) {
        const QPoint local = controle->mapFrom(this, DernierPoint_);
        // The Enter event carries the point in the child's, the panel's and the screen's
        // coordinates.
        QEnterEvent entree(local, DernierPoint_, mapToGlobal(DernierPoint_));
        QApplication::sendEvent(controle, &entree);
        IKSApplicationBoiteOutils* application = ApplicationBoiteOutils();
        // The show delay is the application's hint pause, or 500 ms when there is no application.
        MinuterieAfficher_->Demarrer(application ? application->PauseHint() : 500);
    }
    return true;
}

void TKSCustomPanelTitre::AfficherHint() {
    MinuterieAfficher_->Arreter();
    // The child is looked up again at the last point, and a hint appears only if that child is
    // visible and has a tooltip.
    QWidget* controle = ControleEn(DernierPoint_.x(), DernierPoint_.y());
    if (controle == nullptr || !controle->isVisibleTo(this) || controle->toolTip().isEmpty()) return;
    IKSApplicationBoiteOutils* application = ApplicationBoiteOutils();
    // The hide delay is capped at 2500 ms: an application pause of 4000 gives 2500, and one of
    // 1000 gives 1000.
    MinuterieCacher_->Demarrer(std::min(application ? application->PauseCacherHint() : 2500, 2500));
    CacherHint();
    // ClasseHint builds the bubble when set; otherwise a TKSHintBulle is used.
    Hint_ = ClasseHint ? ClasseHint() : std::make_unique<TKSHintBulle>();
    QPalette p = Hint_->palette();
    // Without an application, the bubble background is a fixed pale yellow.
    p.setColor(QPalette::ToolTipBase, application ? application->CouleurHint() : QColor(0xFF, 0xFF, 0xE1));
    Hint_->setPalette(p);
    const QString texte = controle->toolTip();
    // The rectangle from CalcHintRect for a width of 250 is moved to the hover point in screen
    // coordinates.
    const QRect r = Hint_->CalcHintRect(250, texte).translated(mapToGlobal(DernierPoint_));
    auto data = std::make_unique<TKSHintData>();
    // The data points at HintProprietes_, owned by the panel. The destructor's CacherHint drops
    // the bubble before that member goes.
    data->Proprietes = &HintProprietes_;
    data->Control = controle;
    Hint_->ActivateHintData(r, texte, std::move(data));
}

void TKSCustomPanelTitre::CacherHint() {
    if (!Hint_) return;
    Hint_->ReleaseHandle();
    Hint_.reset();
}

TKSSkinPanelTitre::TKSSkinPanelTitre(QWidget* Parent, IKSHorloge* Horloge)
    : TKSCustomPanelTitre(Parent, Horloge), TKSSkinnableDelegue(this) {
    // The skinned title bar keeps its own radius and corner settings instead of following a
    // rounded ancestor.
    Arrondi().SetParentRayonCourbure(false);
    Arrondi().SetParentCoinsArrondis(false);
    // Each skin change reapplies colours and font.
    Skinnable_.SetSurChangementSkin([this](TKSbsSkinData* s) { AppliquerSkin(s); });
}

TKSSkinPanelTitre::~TKSSkinPanelTitre() {
    Skinnable_.Detacher(false);
}

void TKSSkinPanelTitre::SetTypeTitre(EnumTypeTitre Valeur) {
    TypeTitre_ = Valeur;
    // Changing the type reapplies the skin at once when one is attached; otherwise the change
    // waits for the next skin.
    if (Skinnable_.GetKSSkinData() != nullptr) AppliquerSkin(Skinnable_.GetKSSkinData());
}

void TKSSkinPanelTitre::AppliquerSkin(TKSbsSkinData* SkinData) {
    if (SkinData == nullptr) return;
    const TJeuxCouleurs& jeu = SkinData->SkinJeuxCouleurs();
    // Main titles use colour 5 fading to colour 3 with font 3. Other titles use flat colour 3 with
    // font 5.
    if (TypeTitre_ == EnumTypeTitre::TT_Principal) {
        SetColor(jeu[5]);
        SetCouleurDebutDegrade(jeu[5]);
        SetCouleurFinDegrade(jeu[3]);
        AppliquerPoliceSkin(this, *SkinData, 3);
    } else {
        SetColor(jeu[3]);
        SetCouleurDebutDegrade(jeu[3]);
        SetCouleurFinDegrade(jeu[3]);
        AppliquerPoliceSkin(this, *SkinData, 5);
    }
    Disposer();
}

void TKSSkinPanelTitre::PeindreFond(QPainter& Peintre) {
    // The skin is made current before the base background is painted.
    Skinnable_.AssurerSkin();
    TKSCustomPanelTitre::PeindreFond(Peintre);
}

TKSSkinPanelTitreDlg::TKSSkinPanelTitreDlg(QWidget* Parent, IKSHorloge* Horloge)
    : TKSCustomPanelTitre(Parent, Horloge), TKSSkinnableDelegue(this) {
    Arrondi().SetParentRayonCourbure(false);
    Arrondi().SetParentCoinsArrondis(false);
    // The dialog title starts without a gradient.
    SetDegrade(false);
    Skinnable_.SetSurChangementSkin([this](TKSbsSkinData* s) { AppliquerSkin(s); });
}

TKSSkinPanelTitreDlg::~TKSSkinPanelTitreDlg() {
    Skinnable_.Detacher(false);
}

void TKSSkinPanelTitreDlg::SetActive(bool Valeur) {
    Active_ = Valeur;
    if (Skinnable_.GetKSSkinData() != nullptr) AppliquerSkin(Skinnable_.GetKSSkinData());
}

void TKSSkinPanelTitreDlg::AppliquerSkin(TKSbsSkinData* SkinData) {
    if (SkinData == nullptr) return;
    const TJeuxCouleurs& jeu = SkinData->SkinJeuxCouleurs();
    if (Active_) {
        SetColor(jeu[5]);
        AppliquerPoliceSkin(this, *SkinData, 3);
    } else {
        SetColor(jeu[3]);
        AppliquerPoliceSkin(this, *SkinData, 6);
        // Only the inactive state sets the text colour, to colour 0 of the set.
        CouleurTexteTitre(this, CouleurQt(jeu[0]));
    }
    // Both gradient ends take the chosen colour, so the bar stays flat even if the gradient is
    // switched on.
    SetCouleurDebutDegrade(Color());
    SetCouleurFinDegrade(Color());
    Disposer();
}

void TKSSkinPanelTitreDlg::PeindreFond(QPainter& Peintre) {
    Skinnable_.AssurerSkin();
    TKSCustomPanelTitre::PeindreFond(Peintre);
}
