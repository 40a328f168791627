#include "ui/controls/skinnes/bouton_skin.h"

#include <xcb/xcb.h>

#include <QAbstractEventDispatcher>
#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QLayout>
#include <QPainter>
#include <QShortcut>
#include <QStyleHints>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <utility>

#include "ui/controls/accelerateur.h"
#include "ui/controls/dessin_texte.h"
#include "ui/controls/skinnes/entree_skin.h"

namespace {

bool SansModificateur(const QKeyEvent* Touche) {
    return (Touche->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier)) == 0;
}

bool EstEntree(int Touche) {
    return Touche == Qt::Key_Return || Touche == Qt::Key_Enter;
}

// The program's clock in milliseconds.
std::int64_t HorlogeBoutonMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// The X server's times the buttons need, on the X connection of Qt's xcb platform (one per application):
// the times of the last input events the server sent the program (a button or key press, core or XInput 2),
// so that a press's timestamp is taken as the server's time only when the server gave it (a press the program
// makes itself carries a time of its own); and the server's time at which it handled the requests sent so
// far on a window: a zero-length append to a property of the window, which the server answers with a
// PropertyNotify carrying its time, matched to its request by the request's sequence number. Main thread.
class TTempsServeurX final : public QObject, public QAbstractNativeEventFilter {
  public:
    // The application's, made at the first call; nullptr on another platform than xcb.
    static TTempsServeurX* Instance() {
        static QPointer<TTempsServeurX> instance;
        if (instance == nullptr && qApp != nullptr) {
            auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
            xcb_connection_t* connexion = x11 != nullptr ? x11->connection() : nullptr;
            if (connexion != nullptr && xcb_connection_has_error(connexion) == 0)
                instance = new TTempsServeurX(connexion);
        }
        return instance;
    }

    ~TTempsServeurX() override {
        if (QAbstractEventDispatcher* d = QAbstractEventDispatcher::instance())
            d->removeNativeEventFilter(this);
    }

    // Whether Temps is the time of one of the last presses the X server sent.
    bool TempsAppui(std::uint32_t Temps) const {
        return std::find(Appuis_.begin(), Appuis_.begin() + static_cast<std::ptrdiff_t>(NombreAppuis_),
                         Temps) != Appuis_.begin() + static_cast<std::ptrdiff_t>(NombreAppuis_);
    }

    // Asks the server's time at which it has handled what the program sent so far on Fenetre; Reponse gets
    // it. False when it cannot be asked.
    bool Demander(std::uint32_t Fenetre, std::function<void(std::uint32_t)> Reponse) {
        if (Atome_ == XCB_ATOM_NONE || Fenetre == 0 || xcb_connection_has_error(Connexion_) != 0)
            return false;
        const xcb_void_cookie_t requete = xcb_change_property(Connexion_, XCB_PROP_MODE_APPEND, Fenetre,
                                                              Atome_, XCB_ATOM_STRING, 8, 0, nullptr);
        xcb_flush(Connexion_);
        // Answers for windows gone before the server handled them never come: the oldest are forgotten.
        if (Attentes_.size() >= 64) Attentes_.pop_front();
        Attentes_.emplace_back(requete.sequence, std::move(Reponse));
        return true;
    }

    bool nativeEventFilter(const QByteArray& Genre, void* Message, qintptr*) override {
        if (Genre != "xcb_generic_event_t" || Message == nullptr) return false;
        const auto* evenement = static_cast<const xcb_generic_event_t*>(Message);
        const auto* octets = static_cast<const std::uint8_t*>(Message);
        const std::uint8_t type = evenement->response_type & 0x7F;
        if (type == XCB_BUTTON_PRESS || type == XCB_KEY_PRESS) {
            NoterAppui(static_cast<const xcb_button_press_event_t*>(Message)->time);
        } else if (type == XCB_GE_GENERIC) {
            // XInput 2's button and key presses (XI_ButtonPress 4, XI_KeyPress 2): event type at 8, time
            // at 12.
            const auto* g = static_cast<const xcb_ge_generic_event_t*>(Message);
            if (OpcodeXInput_ != 0 && g->extension == OpcodeXInput_ &&
                (g->event_type == 4 || g->event_type == 2)) {
                std::uint32_t temps;
                std::memcpy(&temps, octets + 12, sizeof temps);
                NoterAppui(temps);
            }
        } else if (type == XCB_PROPERTY_NOTIFY) {
            const auto* p = static_cast<const xcb_property_notify_event_t*>(Message);
            if (p->atom != Atome_) return false;
            const auto attente = std::find_if(Attentes_.begin(), Attentes_.end(), [evenement](const auto& a) {
                return a.first == evenement->full_sequence;
            });
            if (attente == Attentes_.end()) return false;
            const std::function<void(std::uint32_t)> reponse = std::move(attente->second);
            Attentes_.erase(attente);
            if (reponse) reponse(p->time);
        }
        return false;
    }

  private:
    explicit TTempsServeurX(xcb_connection_t* Connexion) : QObject(qApp), Connexion_(Connexion) {
        static constexpr char kNom[] = "_TV_LEGENDE_MONTREE";
        xcb_intern_atom_reply_t* atome =
            xcb_intern_atom_reply(Connexion_, xcb_intern_atom(Connexion_, 0, sizeof kNom - 1, kNom), nullptr);
        if (atome != nullptr) Atome_ = atome->atom;
        std::free(atome);
        static constexpr char kXInput[] = "XInputExtension";
        xcb_query_extension_reply_t* extension = xcb_query_extension_reply(
            Connexion_, xcb_query_extension(Connexion_, sizeof kXInput - 1, kXInput), nullptr);
        if (extension != nullptr && extension->present != 0) OpcodeXInput_ = extension->major_opcode;
        std::free(extension);
        if (QAbstractEventDispatcher* d = QAbstractEventDispatcher::instance())
            d->installNativeEventFilter(this);
    }

    void NoterAppui(std::uint32_t Temps) {
        Appuis_[ProchainAppui_] = Temps;
        ProchainAppui_ = (ProchainAppui_ + 1) % Appuis_.size();
        NombreAppuis_ = std::min(NombreAppuis_ + 1, Appuis_.size());
    }

    xcb_connection_t* Connexion_;
    xcb_atom_t Atome_ = XCB_ATOM_NONE;
    std::uint8_t OpcodeXInput_ = 0;
    std::array<std::uint32_t, 32> Appuis_{};
    std::size_t ProchainAppui_ = 0, NombreAppuis_ = 0;
    std::deque<std::pair<unsigned int, std::function<void(std::uint32_t)>>> Attentes_;
};

}  // namespace

TKSbsSkinButton::TKSbsSkinButton(QWidget* Parent) : QWidget(Parent), TKSSkinnableDelegue(this) {
    resize(75, 26);
    QFont police(QStringLiteral("Arial"));
    police.setPointSize(8);
    setFont(police);
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_Hover);
    Skinnable_.SetSurChangementSkin([this](TKSbsSkinData* s) { AppliquerSkin(s); });
    EcouterFenetre();
}

TKSbsSkinButton::~TKSbsSkinButton() {
    if (Fenetre_) Fenetre_->removeEventFilter(this);
    Skinnable_.Detacher(false);
}

void TKSbsSkinButton::AppliquerSkin(TKSbsSkinData* SkinData) {
    const TEntreeControle e = ChercherEntree(SkinData, "button");
    if (e.Existe() && UseSkinSize) resize(e.RectEtat(0).size().width(), e.RectEtat(0).height());
    update();
}

void TKSbsSkinButton::SetCaption(const QString& Valeur) {
    Caption_ = Valeur;
    DefinirAccelerateur(this, Accelerateur_, Valeur, [this] {
        if (!isEnabled() || !CanFocused_ || focusPolicy() == Qt::NoFocus) return;
        setFocus(Qt::ShortcutFocusReason);
        CliquerVu(nullptr);
    });
    AppliquerCharte();
    update();
}

void TKSbsSkinButton::SetButtonFont(const QFont& Valeur) {
    setFont(Valeur);
    AppliquerCharte();
}

int TKSbsSkinButton::LargeurCharte() const {
    return ::LargeurCharte(static_cast<int>(Caption_.size()),
                           TKSRetaillageObjet::LargeurTexte(font(), Caption_, Mesureur));
}

void TKSbsSkinButton::AppliquerCharte() {
    if (CharteGraphique) ChangerLargeur(LargeurCharte());
}

void TKSbsSkinButton::ChangerLargeur(int Largeur) {
    // In a layout the layout places the button: it takes the width as its own and is placed again from the
    // sizes of the row, so that nothing it moved itself accumulates from one caption to the next.
    if (QWidget* parent = parentWidget();
        parent != nullptr && parent->layout() != nullptr && parent->layout()->indexOf(this) >= 0) {
        setFixedWidth(Largeur);
        return;
    }
    if (Largeur == width()) return;
    const int ancienne = width();
    if (GroupeAlignement_ == TLeftRight::taRightJustify)
        setGeometry(x() + ancienne - Largeur, y(), Largeur, height());
    else
        resize(Largeur, height());
    Packer();
}

void TKSbsSkinButton::Packer() {
    if (GroupeAlignementIndex_ == -1 || parentWidget() == nullptr) return;
    std::vector<TKSbsSkinButton*> groupe;
    for (QObject* o : parentWidget()->children())
        if (auto* b = dynamic_cast<TKSbsSkinButton*>(o);
            b && b->GroupeAlignementIndex_ == GroupeAlignementIndex_)
            groupe.push_back(b);
    // A right-justified group is ordered by right edges, which a widened button keeps: ordered by left
    // edges, a button grown past its left neighbour would swap places with it and break the row.
    const bool droite = GroupeAlignement_ == TLeftRight::taRightJustify;
    std::stable_sort(groupe.begin(), groupe.end(),
                     [droite](const TKSbsSkinButton* a, const TKSbsSkinButton* b) {
                         return droite ? a->x() + a->width() < b->x() + b->width() : a->x() < b->x();
                     });
    std::vector<TBoutonAligne> places;
    int index = -1;
    for (std::size_t i = 0; i < groupe.size(); ++i) {
        places.push_back({groupe[i]->x(), groupe[i]->width()});
        if (groupe[i] == this) index = static_cast<int>(i);
    }
    PackerGroupe(places, index, droite);
    for (std::size_t i = 0; i < groupe.size(); ++i)
        groupe[i]->move(places[i].Gauche, groupe[i]->y());
}

void TKSbsSkinButton::SetGroupeAlignementIndex(int Valeur) {
    GroupeAlignementIndex_ = Valeur;
    if (Valeur != -1) Packer();
}

void TKSbsSkinButton::SetGroupeAlignement(TLeftRight Valeur) {
    GroupeAlignement_ = Valeur;
    if (GroupeAlignementIndex_ == -1 || parentWidget() == nullptr) return;
    for (QObject* o : parentWidget()->children())
        if (auto* b = dynamic_cast<TKSbsSkinButton*>(o);
            b && b->GroupeAlignementIndex_ == GroupeAlignementIndex_)
            b->GroupeAlignement_ = Valeur;
}

void TKSbsSkinButton::SetDown(bool Valeur) {
    Down_ = Valeur;
    update();
    if (GroupIndex_ == 0 || !Down_ || AllowAllUp || parentWidget() == nullptr) return;
    for (QObject* o : parentWidget()->children())
        if (auto* b = dynamic_cast<TKSbsSkinButton*>(o);
            b && b != this && b->GroupIndex_ == GroupIndex_ && b->Down_) {
            b->Down_ = false;
            b->update();
        }
}

void TKSbsSkinButton::SetGroupIndex(int Valeur) {
    GroupIndex_ = Valeur;
    if (Valeur != 0) SetCanFocused(false);
}

void TKSbsSkinButton::SetCanFocused(bool Valeur) {
    CanFocused_ = Valeur;
    setFocusPolicy(Valeur ? Qt::StrongFocus : Qt::NoFocus);
}

void TKSbsSkinButton::SetDefault(bool Valeur) {
    Default_ = Valeur;
    update();
}

void TKSbsSkinButton::SetMargin(int Valeur) {
    if (Valeur < -1) return;
    Margin_ = Valeur;
    update();
}

void TKSbsSkinButton::SetGlyph(const QImage& Valeur) {
    Glyph_ = Valeur;
    update();
}

void TKSbsSkinButton::SetNumGlyphs(int Valeur) {
    NumGlyphs_ = std::max(1, Valeur);
    update();
}

void TKSbsSkinButton::SetLayout(TbsButtonLayout Valeur) {
    Layout_ = Valeur;
    update();
}

void TKSbsSkinButton::SetSpacing(int Valeur) {
    Spacing_ = Valeur;
    update();
}

bool TKSbsSkinButton::DefautActif() const {
    QWidget* fenetre = window();
    QWidget* focus = fenetre ? fenetre->focusWidget() : nullptr;
    if (dynamic_cast<TKSbsSkinButton*>(focus) != nullptr) return focus == this;
    return Default_;
}

void TKSbsSkinButton::Cliquer() {
    LegendeVue_ = Caption_;
    AppuiTropTot_ = false;
    Actionner();
}

void TKSbsSkinButton::CliquerVu(const QInputEvent* Evenement) {
    NoterAppui(Evenement);
    Actionner();
}

void TKSbsSkinButton::Montree(const QString& Peinte) {
    if (Peinte_ && Peinte == LegendePeinte_) return;
    // A button whose appearance counts as a change: its first caption shown follows none.
    const bool change = Peinte_ || ApparitionCommeChangement;
    if (Peinte_) LegendePrecedente_ = LegendePeinte_;
    PrecedenteMontree_ = Peinte_;
    LegendePeinte_ = Peinte;
    Peinte_ = true;
    // From its first caption shown, such a button has the X server's times of the presses noted.
    TTempsServeurX* x = ClicSelonLegendeVue ? TTempsServeurX::Instance() : nullptr;
    if (!change) return;
    const std::uint64_t numero = Regle_.Changer(HorlogeBoutonMs());
    // The paint is out on the connection: the server's time at which it handled it.
    QWidget* fenetre = window();
    if (x == nullptr || fenetre == nullptr || fenetre->windowHandle() == nullptr) return;
    QPointer<TKSbsSkinButton> bouton(this);
    if (x->Demander(static_cast<std::uint32_t>(fenetre->winId()), [bouton, numero](std::uint32_t Temps) {
            if (bouton != nullptr) bouton->Regle_.ServeurRepond(numero, Temps);
        }))
        Regle_.AttendreServeur();
}

void TKSbsSkinButton::NoterAppui(const QInputEvent* Evenement) {
    std::optional<std::uint32_t> serveur;
    if (Evenement != nullptr && ClicSelonLegendeVue)
        if (TTempsServeurX* x = TTempsServeurX::Instance()) {
            // The X server's times are 32 bits; Qt gives them as they came.
            const auto temps = static_cast<std::uint32_t>(Evenement->timestamp());
            if (x->TempsAppui(temps)) serveur = temps;
        }
    const int intervalle = QGuiApplication::styleHints()->mouseDoubleClickInterval();
    const TRegleClicLegende::TVue vue =
        Regle_.Juger(HorlogeBoutonMs(), serveur, static_cast<std::uint32_t>(std::max(0, intervalle)));
    // A button whose appearance counts as a change, pressed before it showed: made on no caption of it.
    const bool avantApparition =
        ApparitionCommeChangement &&
        (!Peinte_ || (vue == TRegleClicLegende::TVue::Precedente && !PrecedenteMontree_));
    AppuiTropTot_ = vue == TRegleClicLegende::TVue::Aucune || avantApparition;
    LegendeVue_ = vue == TRegleClicLegende::TVue::Precedente ? LegendePrecedente_ : LegendeAffichee();
}

void TKSbsSkinButton::Actionner() {
    if (ClicSelonLegendeVue && (AppuiTropTot_ || LegendeVue_ != Caption_)) {
        // The caption changed under the click, or just before it: show the one it has now for the next click.
        update();
        return;
    }
    if (CanFocused_ && ModalResult != 0)
        if (auto* dialogue = qobject_cast<QDialog*>(window())) dialogue->done(ModalResult);
    if (OnClick) OnClick(this);
}

void TKSbsSkinButton::keyPressEvent(QKeyEvent* Evenement) {
    if (CanFocused_ && !Evenement->isAutoRepeat()) {
        if (Evenement->key() == Qt::Key_Space) {
            NoterAppui(Evenement);
            SetDown(true);
            return;
        }
        if (EstEntree(Evenement->key())) {
            CliquerVu(Evenement);
            return;
        }
    }
    QWidget::keyPressEvent(Evenement);
}

void TKSbsSkinButton::keyReleaseEvent(QKeyEvent* Evenement) {
    if (CanFocused_ && Evenement->key() == Qt::Key_Space && !Evenement->isAutoRepeat()) {
        SetDown(false);
        Actionner();
        return;
    }
    QWidget::keyReleaseEvent(Evenement);
}

void TKSbsSkinButton::mousePressEvent(QMouseEvent* Evenement) {
    if (Evenement->button() != Qt::LeftButton) return;
    // The press is dropped when the button could not become its window's focused control (a control that
    // keeps the focus refused to let it go). Whether the window is the active one does not count: on X the
    // press that activates a window is delivered before the window system's activation, and that first
    // press must act.
    if (CanFocused_ && window()->focusWidget() != this) {
        setFocus(Qt::MouseFocusReason);
        if (window()->focusWidget() != this) return;
    }
    Tenu_ = true;
    // What the user pressed: the caption on the screen when he pressed, whatever the program set since.
    NoterAppui(Evenement);
    if (!Down_) {
        Survol_ = true;
        SetDown(true);
        if (GroupIndex_ != 0) Actionner();
        CliqueBas_ = false;
    } else if (GroupIndex_ != 0) {
        CliqueBas_ = true;
    }
}

void TKSbsSkinButton::mouseDoubleClickEvent(QMouseEvent* Evenement) {
    mousePressEvent(Evenement);
}

void TKSbsSkinButton::mouseReleaseEvent(QMouseEvent* Evenement) {
    if (Evenement->button() != Qt::LeftButton || !Tenu_) return;
    Tenu_ = false;
    const bool dedans = rect().contains(Evenement->position().toPoint());
    if (GroupIndex_ == 0) {
        SetDown(false);
        if (dedans) Actionner();
    } else if (Down_ && AllowAllUp && CliqueBas_ && dedans) {
        SetDown(false);
        Actionner();
    }
}

void TKSbsSkinButton::enterEvent(QEnterEvent*) {
    Survol_ = true;
    if (!(GroupIndex_ != 0 && Down_)) update();
}

void TKSbsSkinButton::leaveEvent(QEvent*) {
    Survol_ = false;
    if (!(GroupIndex_ != 0 && Down_)) update();
}

void TKSbsSkinButton::focusInEvent(QFocusEvent* Evenement) {
    QWidget::focusInEvent(Evenement);
    update();
}

void TKSbsSkinButton::focusOutEvent(QFocusEvent* Evenement) {
    if (GroupIndex_ == 0 && Down_) SetDown(false);
    QWidget::focusOutEvent(Evenement);
    update();
}

void TKSbsSkinButton::changeEvent(QEvent* Evenement) {
    if (Evenement->type() == QEvent::EnabledChange) Survol_ = false;
    if (Evenement->type() == QEvent::FontChange) AppliquerCharte();
    QWidget::changeEvent(Evenement);
}

bool TKSbsSkinButton::event(QEvent* Evenement) {
    if (Evenement->type() == QEvent::ParentChange) EcouterFenetre();
    return QWidget::event(Evenement);
}

void TKSbsSkinButton::EcouterFenetre() {
    if (Fenetre_) Fenetre_->removeEventFilter(this);
    Fenetre_ = window();
    if (Fenetre_ && Fenetre_ != this) Fenetre_->installEventFilter(this);
}

bool TKSbsSkinButton::eventFilter(QObject* Objet, QEvent* Evenement) {
    // Keys no control of the window took: Enter for the button answering it, Escape for the cancel one.
    if (Objet == Fenetre_ && Evenement->type() == QEvent::KeyPress && isEnabled() && isVisibleTo(Fenetre_)) {
        const auto* touche = static_cast<QKeyEvent*>(Evenement);
        if (EstEntree(touche->key()) && DefautActif()) {
            CliquerVu(touche);
            return true;
        }
        if (touche->key() == Qt::Key_Escape && Cancel_ && CanFocused_ && SansModificateur(touche)) {
            CliquerVu(touche);
            return true;
        }
    }
    return QWidget::eventFilter(Objet, Evenement);
}

void TKSbsSkinButton::DessinerContenu(QPainter& Peintre, const QRect& Contenu, bool Enfonce, bool Survol) {
    QSize glyphe;
    QImage section;
    if (!Glyph_.isNull()) {
        const int largeur = Glyph_.width() / NumGlyphs_;
        const int s = SectionGlyphe(NumGlyphs_, Enfonce, Survol, isEnabled());
        section = Glyph_.copy((s - 1) * largeur, 0, largeur, Glyph_.height());
        glyphe = section.size();
    }
    const QFontMetrics mesures(Peintre.font());
    const QString texte = QString(Caption_).remove(QLatin1Char('&'));
    const QSize tailleTexte(
        texte.isEmpty() ? 0 : TKSRetaillageObjet::LargeurTexte(Peintre.font(), texte, Mesureur),
        texte.isEmpty() ? 0 : mesures.height());
    const TPlacementContenu p =
        PlacerContenu(Contenu, glyphe, tailleTexte, Layout_, Margin_, Spacing_, Enfonce);
    if (!section.isNull()) Peintre.drawImage(p.Glyphe, section);
    if (!texte.isEmpty())
        Peintre.drawText(QRect(p.Texte - QPoint(1, 0), tailleTexte + QSize(2, 0)),
                         Qt::AlignCenter | Qt::TextShowMnemonic, Caption_);
}

void TKSbsSkinButton::paintEvent(QPaintEvent*) {
    // The caption painted is on the screen once the loop has come round again (the paint flushed to the
    // window system by then).
    if (!Peinte_ || Caption_ != LegendePeinte_)
        QMetaObject::invokeMethod(
            this, [this, peinte = Caption_] { Montree(peinte); }, Qt::QueuedConnection);
    Skinnable_.AssurerSkin();
    QPainter peintre(this);
    const bool enfonce = Down_, survol = Survol_ && isEnabled();
    TKSbsSkinData* skin = Skinnable_.GetKSSkinData();
    const TEntreeControle e = ChercherEntree(skin, "button");
    QFont police = font();
    if (e.Existe()) {
        // States: normal, hovered, pressed, disabled; a missing hovered one is the normal one, a missing
        // pressed one the hovered one.
        int etat = 0;
        if (!isEnabled())
            etat = e.NombreEtats() > 3 ? 3 : 0;
        else if (enfonce)
            etat = e.NombreEtats() > 2 ? 2 : (e.NombreEtats() > 1 ? 1 : 0);
        else if (survol)
            etat = e.NombreEtats() > 1 ? 1 : 0;
        const QImage image = e.ImageEtat(etat);
        QRect contenu = rect().adjusted(2, 2, -2, -2);
        // The picture as it is while it covers the button; a button the layout or the charter made wider
        // or higher than the picture gets it stretched, so that the caption stays on it.
        if (UseSkinSize && image.width() >= width() && image.height() >= height())
            peintre.drawImage(0, 0, image);
        else
            DessinerEtire(peintre, image.scaled(image.width(), height()), rect(), 4, true);
        const TJeuxCouleurs& jeu = skin->SkinJeuxCouleurs();
        QColor couleur = CouleurQt(jeu[6]);
        if (!isEnabled())
            couleur = CouleurQt(jeu[3]);
        else if (enfonce || survol)
            police.setBold(true);
        peintre.setFont(police);
        peintre.setPen(couleur);
        DessinerContenu(peintre, contenu, enfonce, survol);
    } else {
        QColor cadre = CouleurOmbreBouton(), fond = CouleurFaceBouton();
        if (enfonce) {
            cadre = QColor(0x00, 0x00, 0x80);
            fond = QColor(0x85, 0x92, 0xB5);
        } else if (survol || hasFocus()) {
            cadre = QColor(0x00, 0x00, 0x80);
            fond = QColor(0xB6, 0xBD, 0xD2);
        }
        peintre.fillRect(rect(), fond);
        peintre.setPen(cadre);
        peintre.drawRect(rect().adjusted(0, 0, -1, -1));
        peintre.setPen(isEnabled() ? palette().color(QPalette::ButtonText) : CouleurOmbreBouton());
        DessinerContenu(peintre, rect(), enfonce, survol);
    }
    if (hasFocus()) {
        peintre.setPen(QPen(palette().color(QPalette::WindowText), 1, Qt::DotLine));
        peintre.setBrush(Qt::NoBrush);
        peintre.drawRect(rect().adjusted(3, 3, -4, -4));
    }
}
