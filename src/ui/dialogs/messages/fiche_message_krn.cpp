/*
 * Builds and fills the plain message form. One hidden TKrnMessageJPEG owns the panels, labels,
 * icons and six buttons. CreerFicheMessage re-parents those panels onto a new TKrnMessageForm,
 * measures and places either the texts or a hosted control, colours the form, picks the icon and
 * places the buttons the message asks for. The same widgets serve every message, so each build
 * first resets every button's state and the scroll position left by the previous message. The
 * panels stay on the form until RendrePanneaux takes them back.
 */
#include "ui/dialogs/messages/fiche_message_krn.h"

#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QScrollBar>
#include <QShowEvent>

#include "platform/krn_timer.h"
#include "platform/text/texte_cp1252.h"
#include "ui/controls/panel_krn.h"
#include "ui/controls/speed_button.h"
#include "ui/dialogs/centrage_fenetre.h"
#include "ui/dialogs/messages/chaines_message_krn.h"
#include "ui/dialogs/retour_activation.h"
#include "ui/images/images_module.h"
#include "ui/texte_qt.h"

namespace {

// The image panel's width is also the x of the text panel and of a hosted control.
constexpr int kLargeurPanneauImages = 58;
constexpr int kHauteurPanneauBoutons = 33;
constexpr int kLargeurPanneauTexte = 438;

// A label shows the CR LF pairs of a message as line breaks.
QString TexteAfficheFiche(const std::string& Cp1252) {
    QString s = TexteQtCp1252(RemplacerCrlf(Cp1252));
    // Pairs are replaced before lone CRs; in the other order "\r\n" would become two line breaks.
    s.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    s.replace(QChar('\r'), QChar('\n'));
    return s;
}

QFont PoliceArialFiche(bool Gras) {
    QFont f(QStringLiteral("Arial"));
    f.setPixelSize(12);
    f.setBold(Gras);
    return f;
}

TKrnPanel* PanneauFicheSansBiseau(QWidget* Parent) {
    auto* p = new TKrnPanel(Parent);
    p->SetBevelOuter(TBiseauPanel::bvNone);
    p->SetCaption(QString());
    return p;
}

QLabel* IconeFiche(QWidget* Parent, const char* Nom) {
    auto* l = new QLabel(Parent);
    // Each of the three icons sits at the same place, so showing one and hiding the rest switches
    // the image.
    l->setGeometry(4, 15, 50, 70);
    l->setAlignment(Qt::AlignCenter);
    const QImage image = ChargerImageRessource(TClasseGraphique::Png, Nom);
    l->setPixmap(QPixmap::fromImage(image.scaled(50, 70, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
    l->hide();
    return l;
}

QLabel* LabelFicheMessage(QWidget* Parent, bool Gras) {
    auto* l = new QLabel(Parent);
    l->setFont(PoliceArialFiche(Gras));
    l->setTextFormat(Qt::PlainText);  // a message is text, never markup
    l->setWordWrap(true);
    l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return l;
}

// An empty text yields 0 without touching the label, so the label may still hold a previous
// message's text until it is set again.
int HauteurLabelFiche(QLabel* Label, const QString& Texte, int Largeur) {
    if (Texte.isEmpty()) return 0;
    Label->setText(Texte);
    return Label->heightForWidth(Largeur);
}

// A button's window changes when its panel moves to another form: it is told, so that its Enter and
// Escape roles follow it.
void PrevenirChangementFenetre(QWidget* Panneau) {
    // The speed button declares no meta-object of its own: children are told apart by their C++ type.
    for (QWidget* w : Panneau->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        // Only direct children are checked, so only buttons placed straight on the panel are told.
        if (auto* b = dynamic_cast<TKrnSpeedButton*>(w)) {
            QEvent e(QEvent::ParentChange);
            QCoreApplication::sendEvent(b, &e);
        }
    }
}

// The move comes before the event, so each button sees its new window when it handles it.
void DeplacerPanneauFiche(QWidget* Panneau, QWidget* Vers) {
    Panneau->setParent(Vers);
    PrevenirChangementFenetre(Panneau);
}

}  // namespace

TKrnMessageJPEG::TKrnMessageJPEG() {
    setObjectName(QStringLiteral("KrnMessageJPEG"));
    // The template is shown nowhere; it exists only to own the widgets lent to the forms.
    setAttribute(Qt::WA_DontShowOnScreen);
    hide();

    PanelPourLesImages = PanneauFicheSansBiseau(this);
    PanelPourLesImages->setObjectName(QStringLiteral("PanelPourLesImages"));
    // The starting height, 155 - 33 = 122, is replaced by the layout of each form.
    PanelPourLesImages->resize(kLargeurPanneauImages, 155 - kHauteurPanneauBoutons);
    ImageInformationND = IconeFiche(PanelPourLesImages, "ImageInformationND");
    ImageConfirmationND = IconeFiche(PanelPourLesImages, "ImageConfirmationND");
    ImageAideND = IconeFiche(PanelPourLesImages, "ImageAideND");

    PanelTitreTexteScrollbar = PanneauFicheSansBiseau(this);
    PanelTitreTexteScrollbar->setObjectName(QStringLiteral("PanelTitreTexteScrollbar"));
    PanelTitreTexteScrollbar->SetColor(Qt::white);
    PanelTitreEtTexte = PanneauFicheSansBiseau(PanelTitreTexteScrollbar);
    PanelTitreEtTexte->setObjectName(QStringLiteral("PanelTitreEtTexte"));
    PanelTitreEtTexte->SetColor(Qt::white);
    LabelTitre = LabelFicheMessage(PanelTitreEtTexte, true);
    LabelTitre->setObjectName(QStringLiteral("LabelTitre"));
    LabelTexte = LabelFicheMessage(PanelTitreEtTexte, false);
    LabelTexte->setObjectName(QStringLiteral("LabelTexte"));
    ScrollBarTitreEtTexte = new QScrollBar(Qt::Vertical, PanelTitreTexteScrollbar);
    ScrollBarTitreEtTexte->setObjectName(QStringLiteral("ScrollBarTitreEtTexte"));
    ScrollBarTitreEtTexte->hide();
    // The bar's value shifts the inner panel up by that many pixels: at 40, the text's top 40
    // pixels are above the visible area.
    QObject::connect(ScrollBarTitreEtTexte, &QScrollBar::valueChanged, PanelTitreEtTexte,
                     [this](int Position) { PanelTitreEtTexte->move(0, -Position); });

    PanelPourLesBoutons = PanneauFicheSansBiseau(this);
    PanelPourLesBoutons->setObjectName(QStringLiteral("PanelPourLesBoutons"));
    PanelPourLesBoutons->resize(kLargeurFicheMessage, kHauteurPanneauBoutons);
    static constexpr const char* noms[] = {"BoutonMDBYes", "BoutonMDBNo",       "BoutonMDBCancel",
                                           "BoutonMDBOk",  "BoutonMDBYesToAll", "BoutonMDBNoToAll"};
    // Buttons are created in the order of TBoutonMessageKrn, so index i is the one Bouton reads
    // for that value.
    for (int i = 0; i < 6; ++i) {
        const auto quel = static_cast<TBoutonMessageKrn>(i);
        auto* b = new TKrnSpeedButton(PanelPourLesBoutons);
        b->setObjectName(QString::fromLatin1(noms[i]));
        b->setFont(PoliceArialFiche(true));
        b->setGeometry(0, 4, LargeurBoutonMessageKrn(quel), 25);
        // The result the form answers when this button is pressed.
        b->ModalResult = ResultatBoutonMessageKrn(quel);
        b->hide();
        Boutons_[i] = b;
    }
}

TKrnMessageJPEG::~TKrnMessageJPEG() = default;

void TKrnMessageJPEG::PlacerBouton(TKrnSpeedButton* Bouton) {
    // Buttons stack leftward from the right edge with 4 pixels after each. On a 500-wide panel, a
    // 75-wide button goes to x 421 and Total_ becomes 79; a 60-wide button then goes to 357.
    Bouton->move(PanelPourLesBoutons->width() - Total_ - Bouton->width() - 4, Bouton->y());
    Bouton->show();
    Total_ += Bouton->width() + 4;
}

bool TKrnMessageJPEG::PanneauxChezSoi() const {
    // The image panel is moved by both branches of CreerFicheMessage, so its parent tells whether
    // a form still holds the panels.
    return PanelPourLesImages->parentWidget() == this;
}

void TKrnMessageJPEG::RendrePanneaux() {
    for (QWidget* p :
         {static_cast<QWidget*>(PanelPourLesImages), static_cast<QWidget*>(PanelTitreTexteScrollbar),
          static_cast<QWidget*>(PanelPourLesBoutons)}) {
        // Panels already home are skipped, such as the title/text panel, which stays on the
        // template when a control is hosted.
        if (p->parentWidget() != this) DeplacerPanneauFiche(p, this);
    }
}

TKrnMessageForm::TKrnMessageForm() : QDialog(nullptr) {
    setObjectName(QStringLiteral("KrnMessageForm"));
    setFont(QApplication::font("QMessageBox"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    setAutoFillBackground(true);
    TRetourActivation::Attacher(*this);
}

TKrnMessageForm::~TKrnMessageForm() = default;

void TKrnMessageForm::showEvent(QShowEvent* Evenement) {
    // Centres only when the program shows the form, not when the window system re-shows it (a
    // spontaneous event).
    if (!Evenement->spontaneous()) CentrerSurFenetrePrincipale(*this);
    QDialog::showEvent(Evenement);
}

void TKrnMessageForm::FermerSurDelai() {
    done(1);
}

void TKrnMessageForm::reject() {
    // Closing the window or Escape gives 2 instead of the 0 of the base reject.
    done(2);
}

void TKrnMessageForm::ArmerDelai(int DelaiMs) {
    // Each call replaces any earlier timer. The interval and handler are set while it is disabled,
    // so it can only fire with both in place.
    Minuteur_ = std::make_unique<plateforme::TKrnTimer>();
    Minuteur_->SetEnabled(false);
    Minuteur_->SetInterval(static_cast<std::uint32_t>(DelaiMs));
    Minuteur_->SetOnTimer([this](plateforme::TKrnTimer&) { FermerSurDelai(); });
    Minuteur_->SetEnabled(true);
}

std::unique_ptr<TKrnMessageForm> CreerFicheMessage(TKrnMessageJPEG& Modele,
                                                   const TParametresFicheMessage& P) {
    auto fiche = std::make_unique<TKrnMessageForm>();
    TKrnPanel* images = Modele.PanelPourLesImages;
    TKrnPanel* boutons = Modele.PanelPourLesBoutons;
    TKrnPanel* texte = Modele.PanelTitreTexteScrollbar;
    int hauteurClient = 0;
    // A hosted control takes the text's place; the title/text panel stays on the template.
    if (P.Controle != nullptr) {
        DeplacerPanneauFiche(images, fiche.get());
        DeplacerPanneauFiche(boutons, fiche.get());
        P.Controle->setParent(fiche.get());
        // The control sits at (58, 4): 62 is 58 plus a 4-pixel right margin, and 37 is 4 above
        // plus the 33-high button panel. A 300 x 100 control gives a 362 x 137 form with the
        // buttons at y 104.
        const int largeurClient = P.Controle->width() + 62;
        hauteurClient = P.Controle->height() + 37;
        fiche->setFixedSize(largeurClient, hauteurClient);
        P.Controle->move(kLargeurPanneauImages, 4);
        P.Controle->show();
        boutons->setGeometry(0, hauteurClient - kHauteurPanneauBoutons, largeurClient,
                             kHauteurPanneauBoutons);
    } else {
        DeplacerPanneauFiche(images, fiche.get());
        DeplacerPanneauFiche(texte, fiche.get());
        DeplacerPanneauFiche(boutons, fiche.get());
        // Changing parent hides a widget, so every moved panel is shown again.
        texte->show();
        Modele.LabelTexte->show();
        const QString titre = TexteAfficheFiche(P.Titre);
        const QString message = TexteAfficheFiche(P.Texte);
        // Both heights are measured again at the width the rules chose; measuring may have left
        // the labels at other widths.
        const TGeometrieMessageKrn g =
            GeometrieMessage([&](int l) { return HauteurLabelFiche(Modele.LabelTitre, titre, l); },
                             [&](int l) { return HauteurLabelFiche(Modele.LabelTexte, message, l); });
        const int hauteurTitre = HauteurLabelFiche(Modele.LabelTitre, titre, g.LargeurLabels);
        const int hauteurTexte = HauteurLabelFiche(Modele.LabelTexte, message, g.LargeurLabels);
        // The texts are set again because an empty title or text is never written while measuring,
        // and would otherwise keep the previous message's text.
        Modele.LabelTitre->setText(titre);
        Modele.LabelTexte->setText(message);
        Modele.LabelTitre->setGeometry(15, 4, g.LargeurLabels, hauteurTitre);
        // The text sits 15 pixels below the title; with no title it starts at 4 + 0 + 15 = 19.
        Modele.LabelTexte->setGeometry(15, 4 + hauteurTitre + 15, g.LargeurLabels, hauteurTexte);
        hauteurClient = g.HauteurClient;
        fiche->setFixedSize(kLargeurFicheMessage, hauteurClient);
        texte->setGeometry(kLargeurPanneauImages, 4, kLargeurPanneauTexte, g.HauteurPanneau);
        QScrollBar* barre = Modele.ScrollBarTitreEtTexte;
        // Resetting to 0 moves the inner panel back to the top, so a previous message's scroll
        // position is not kept.
        barre->setValue(0);
        if (g.BarreVisible) {
            // The inner panel loses the bar's width. Text 300 high in a 200-high panel gives a
            // range of 0..100 and a page of 200.
            Modele.PanelTitreEtTexte->setGeometry(0, 0, kLargeurPanneauTexte - kLargeurBarreMessage,
                                                  g.HauteurTexte);
            barre->setGeometry(kLargeurPanneauTexte - kLargeurBarreMessage, 0, kLargeurBarreMessage,
                               g.HauteurPanneau);
            barre->setRange(0, g.HauteurTexte - g.HauteurPanneau);
            barre->setPageStep(g.HauteurPanneau);
            barre->setSingleStep(12);
            barre->show();
        } else {
            barre->hide();
            Modele.PanelTitreEtTexte->setGeometry(0, 0, kLargeurPanneauTexte, g.HauteurTexte);
        }
        boutons->setGeometry(0, hauteurClient - kHauteurPanneauBoutons, kLargeurFicheMessage,
                             kHauteurPanneauBoutons);
    }
    // In both branches the image panel spans the client height above the button panel.
    images->setGeometry(0, 0, kLargeurPanneauImages, hauteurClient - kHauteurPanneauBoutons);
    images->show();
    boutons->show();

    const TAspectGenreMessage aspect = AspectGenreMessage(P.Genre, P.Boutons);
    // The caption is set only when the kind gives a word; otherwise it stays empty.
    if (!aspect.MotGenre.empty())
        fiche->setWindowTitle(P.PrefixeCaption + QStringLiteral(" - ") + TexteQtCp1252(aspect.MotGenre));
    // The form's window colour fills its background, since auto-fill was set on it; the image and
    // button panels take the same colour.
    QPalette palette = fiche->palette();
    palette.setColor(QPalette::Window, aspect.Couleur);
    fiche->setPalette(palette);
    images->SetColor(aspect.Couleur);
    boutons->SetColor(aspect.Couleur);

    // At most one icon shows, and none when the kind maps to no icon.
    Modele.ImageInformationND->setVisible(aspect.Icone == TIconeMessageKrn::Information);
    Modele.ImageConfirmationND->setVisible(aspect.Icone == TIconeMessageKrn::Confirmation);
    Modele.ImageAideND->setVisible(aspect.Icone == TIconeMessageKrn::Aide);

    // Every caption is padded with one space on each side.
    auto legende = [](const plateforme::TChaineRessource& c) {
        return QStringLiteral(" ") + TexteQtCp1252(ChaineMessageKrn(c)) + QStringLiteral(" ");
    };
    using B = TBoutonMessageKrn;
    Modele.Bouton(B::Oui)->SetCaption(legende(MessagesKrn_RS_MsgDlgYes));
    Modele.Bouton(B::Non)->SetCaption(legende(MessagesKrn_RS_MsgDlgNo));
    Modele.Bouton(B::Annuler)->SetCaption(legende(MessagesKrn_RS_MsgDlgCancel));
    // The Ok button shows the Validate caption instead of the OK one when the button set is 12.
    Modele.Bouton(B::Ok)->SetCaption(JeuDeBoutons(P.Boutons) == 12 ? legende(MessagesKrn_RS_MsgDlgValidate)
                                                                   : legende(MessagesKrn_RS_MsgDlgOK));
    Modele.Bouton(B::OuiPourTous)->SetCaption(legende(MessagesKrn_RS_MsgDlgYesToAll));
    Modele.Bouton(B::NonPourTous)->SetCaption(legende(MessagesKrn_RS_MsgDlgNoToAll));
    // Every button is reset, so a previous message's visibility, default or cancel role cannot
    // carry over.
    for (int i = 0; i < 6; ++i) {
        TKrnSpeedButton* b = Modele.Bouton(static_cast<B>(i));
        b->hide();
        b->Transparent = true;
        b->Flat = false;
        b->SetGroupIndex(0);
        b->SetDefault(false);
        b->SetCancel(false);
    }
    // Placement restarts from the right edge of the button panel.
    Modele.ReinitialiserPlacement();
    const TBoutonsMessageKrn places = BoutonsPlaces(P.Boutons);
    for (B b : places.PlacesDeDroiteAGauche)
        Modele.PlacerBouton(Modele.Bouton(b));
    // Default and cancel roles are given only to buttons the rules name, after placement.
    if (places.AvecDefaut) Modele.Bouton(places.Defaut)->SetDefault(true);
    if (places.AvecAnnulation) Modele.Bouton(places.Annulation)->SetCancel(true);

    // A delay of 0 arms no timer; the form then closes only through a button or its window.
    if (P.DelaiMs != 0) fiche->ArmerDelai(P.DelaiMs);
    return fiche;
}
