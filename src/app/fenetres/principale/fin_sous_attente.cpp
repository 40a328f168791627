/*
 * Turns three quit attempts into one deferred call of the quit callback: the quit key sequence
 * pressed in a wait window, a window-system close of a wait window, and, while a wait window holds
 * the main window, a left-button release on the main window's band close button. Installer puts
 * the object both on the application's event filter chain and on the event dispatcher's native
 * filter. eventFilter handles the key presses and closes, and nativeEventFilter reads raw xcb
 * button releases (core or XInput 2) before the toolkit drops them. Every accepted case ends in
 * Demander, which runs Quitter_ on a later turn of the event loop. The XInput opcode is asked of
 * the server once and kept in OpcodeXInput_.
 */
#include "app/fenetres/principale/fin_sous_attente.h"

#include <xcb/xcb.h>

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QKeyEvent>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <cstdlib>
#include <cstring>
#include <utility>

#include "ui/controls/bouton_image_plat.h"
#include "ui/controls/formes/forme_arrondie.h"
#include "ui/controls/panel_titre.h"
#include "ui/dialogs/formes/patienter.h"
#include "ui/dialogs/patience/patience.h"

namespace {

// The XInput 2 button release (XI_ButtonRelease) in an X generic event as the xcb library hands it (the
// full sequence number inserted after the first 32 bytes): event type at 8, button at 16, event window at
// 24, position in the window at 44 and 48 (16.16 fixed point).
constexpr std::uint16_t kXIButtonRelease = 5;

// Copies four bytes into an integer through memcpy, so an offset of the event buffer is read
// without an unaligned access; the bytes keep the host's order.
std::uint32_t Lire32(const std::uint8_t* Octets) {
    std::uint32_t v;
    std::memcpy(&v, Octets, sizeof v);
    return v;
}

}  // namespace

TFinSousAttente::TFinSousAttente(QKeySequence Sequence, TKSCustomFormArrondie& Fenetre,
                                 std::function<void()> Quitter)
    : QObject(&Fenetre), Sequence_(std::move(Sequence)), Fenetre_(&Fenetre), Quitter_(std::move(Quitter)) {}

TFinSousAttente::~TFinSousAttente() {
    // Only the native filter needs removing here; Qt drops a destroyed object from the
    // application's event filters by itself.
    if (QAbstractEventDispatcher* d = QAbstractEventDispatcher::instance()) d->removeNativeEventFilter(this);
}

void TFinSousAttente::Installer() {
    QCoreApplication::instance()->installEventFilter(this);
    if (QAbstractEventDispatcher* d = QAbstractEventDispatcher::instance()) d->installNativeEventFilter(this);
}

// A null Objet fails every dynamic_cast and gives false.
bool TFinSousAttente::EstFenetreAttente(const QObject* Objet) {
    return dynamic_cast<const TKSCustomPatience*>(Objet) != nullptr ||
           dynamic_cast<const TPatience2*>(Objet) != nullptr ||
           dynamic_cast<const TPatienter*>(Objet) != nullptr;
}

bool TFinSousAttente::eventFilter(QObject* Objet, QEvent* Evenement) {
    const QEvent::Type type = Evenement->type();
    // Only key presses and closes are examined; every other event goes on untouched (false).
    if (type != QEvent::KeyPress && type != QEvent::Close) return false;
    const auto* widget = qobject_cast<const QWidget*>(Objet);
    if (widget == nullptr) return false;
    if (type == QEvent::Close) {
        // spontaneous() is true only for a close that comes from the window system, so the
        // program's own close of a wait window passes through; ignore() keeps the window open and
        // true stops its delivery.
        if (!Evenement->spontaneous() || !EstFenetreAttente(widget)) return false;
        Evenement->ignore();
        Demander();
        return true;
    }
    // A key press is tested on the top-level window of the receiving widget, so a key typed into a
    // child of a wait window counts too.
    if (!EstFenetreAttente(widget->window())) return false;
    const auto* touche = static_cast<const QKeyEvent*>(Evenement);
    // The key combination is compared as a one-key sequence: it must equal Sequence_ exactly,
    // modifiers included.
    if (QKeySequence(touche->keyCombination()) != Sequence_) return false;
    Demander();
    return true;
}

bool TFinSousAttente::FenetreRetenue() const {
    // Fenetre_ is a QPointer, so a destroyed main window reads as null here and nothing is held.
    if (Fenetre_ == nullptr) return false;
    bool attente = false;
    for (QWidget* w : QApplication::topLevelWidgets())
        attente = attente || (w->isVisible() && EstFenetreAttente(w));
    if (!attente) return false;
    const QWindow* modale = QGuiApplication::modalWindow();
    // Held when the main window is disabled, or when some modal window other than the main one
    // exists.
    return !Fenetre_->isEnabled() || (modale != nullptr && modale != Fenetre_->windowHandle());
}

std::uint8_t TFinSousAttente::OpcodeXInput() {
    // -1 means not asked; the first call stores either 0 or the opcode, so the server is queried
    // at most once, even when the extension is absent.
    if (OpcodeXInput_ >= 0) return static_cast<std::uint8_t>(OpcodeXInput_);
    OpcodeXInput_ = 0;
    // Off the xcb platform the native interface is null, the opcode stays 0, and no XInput event
    // is ever matched.
    auto* x11 = qApp != nullptr ? qApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    xcb_connection_t* connexion = x11 != nullptr ? x11->connection() : nullptr;
    if (connexion == nullptr) return 0;
    static constexpr char kNom[] = "XInputExtension";
    xcb_query_extension_reply_t* r =
        xcb_query_extension_reply(connexion, xcb_query_extension(connexion, sizeof kNom - 1, kNom), nullptr);
    if (r != nullptr && r->present != 0) OpcodeXInput_ = r->major_opcode;
    // The xcb reply is heap memory the caller frees; std::free on a null reply does nothing.
    std::free(r);
    return static_cast<std::uint8_t>(OpcodeXInput_);
}

bool TFinSousAttente::nativeEventFilter(const QByteArray& Genre, void* Message, qintptr*) {
    if (Genre != "xcb_generic_event_t" || Message == nullptr) return false;
    const auto* evenement = static_cast<const xcb_generic_event_t*>(Message);
    // Masking 0x7F drops the high bit that marks an event sent by another client, so such events
    // are read like the server's own.
    const std::uint8_t type = evenement->response_type & 0x7F;
    std::uint32_t fenetre = 0, bouton = 0;
    QPointF point;
    if (type == XCB_BUTTON_RELEASE) {
        const auto* b = static_cast<const xcb_button_release_event_t*>(Message);
        bouton = b->detail;
        fenetre = b->event;
        point = QPointF(b->event_x, b->event_y);
    } else if (type == XCB_GE_GENERIC) {
        const auto* g = static_cast<const xcb_ge_generic_event_t*>(Message);
        // extension == 0 rejects the event while the opcode is unknown, since OpcodeXInput then
        // returns 0.
        if (g->event_type != kXIButtonRelease || g->extension == 0 || g->extension != OpcodeXInput())
            return false;
        const auto* octets = static_cast<const std::uint8_t*>(Message);
        bouton = Lire32(octets + 16);
        fenetre = Lire32(octets + 24);
        // The 16.16 fixed-point values are signed: 0x00281000 is 40 * 65536 + 4096, giving
        // 40.0625.
        point = QPointF(static_cast<std::int32_t>(Lire32(octets + 44)) / 65536.0,
                        static_cast<std::int32_t>(Lire32(octets + 48)) / 65536.0);
    } else {
        return false;
    }
    if (bouton != 1 || Fenetre_ == nullptr || fenetre != Fenetre_->winId() || !FenetreRetenue()) return false;
    const TKSCustomPanelTitre* bande = Fenetre_->Titre();
    const QWidget* fermer = bande != nullptr ? bande->BoutonFermerControle() : nullptr;
    if (fermer == nullptr || !fermer->isVisible()) return false;
    // X coordinates are device pixels and childAt wants logical ones: with a ratio of 2, the point
    // (200, 30) becomes (100, 15).
    const QPoint local = (point / Fenetre_->devicePixelRatioF()).toPoint();
    const QWidget* sous = Fenetre_->childAt(local);
    // The widget under the pointer must be the close button itself or one of its descendants.
    if (sous == nullptr || (sous != fermer && !fermer->isAncestorOf(sous))) return false;
    Demander();
    return true;
}

void TFinSousAttente::Demander() {
    // After the event: the close or the key press ends first, then the program.
    QTimer::singleShot(0, this, [this] {
        if (Quitter_) Quitter_();
    });
}
