// The probe's hands and eyes on a real X server (sonde_fenetre, pilote_verrou.h), on an X connection of its
// own: the mouse of the X server's test extension (XTEST), a window's name as the desktop reads it, what
// the window manager allows on a window, and where the X server shows a window (its frame on the screen,
// whether it is viewable, whether a window manager runs and has taken it in hand).
//
// Included by the probe's entry point only (a unit beside it would go into the application's library).
#pragma once

#include <QPoint>
#include <QRect>

#include <xcb/xcb.h>
#include <xcb/xcbext.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>

// The mouse of the X server's test extension (XTEST), on a connection of its own: the pointer moved to a
// point of the screen, then a press and a release of the left button, which the server delivers as a
// mouse's (the window manager's or the server's focus handling included). The extension's one request used,
// FakeInput, is written here (its library is not among the build's packages): type and detail bytes, the
// time, the root window, the point; 36 bytes.
class TSourisX {
  public:
    TSourisX() {
        int ecran = 0;
        Connexion_ = xcb_connect(nullptr, &ecran);
        if (xcb_connection_has_error(Connexion_) != 0) return;
        const xcb_query_extension_reply_t* extension = xcb_get_extension_data(Connexion_, &Extension_);
        if (extension == nullptr || extension->present == 0) return;
        xcb_screen_iterator_t i = xcb_setup_roots_iterator(xcb_get_setup(Connexion_));
        for (; i.rem > 0 && ecran > 0; --ecran)
            xcb_screen_next(&i);
        if (i.rem > 0) Racine_ = i.data->root;
    }
    ~TSourisX() { xcb_disconnect(Connexion_); }
    TSourisX(const TSourisX&) = delete;
    TSourisX& operator=(const TSourisX&) = delete;

    bool Prete() const { return Racine_ != 0; }

    // A left click at Point (screen coordinates); false when the extension is missing. Returns once the
    // server has handled the three requests.
    bool Cliquer(QPoint Point) {
        if (!Prete()) return false;
        constexpr std::uint8_t kMouvement = 6, kAppui = 4, kRelache = 5;
        Envoyer(kMouvement, 0, Point);
        Envoyer(kAppui, 1, Point);
        Envoyer(kRelache, 1, Point);
        std::free(xcb_get_input_focus_reply(Connexion_, xcb_get_input_focus(Connexion_), nullptr));
        return true;
    }

    // The name the desktop shows for a window (its task bar, its window list): the window's _NET_WM_NAME
    // (UTF-8), else its WM_NAME; empty when it has neither.
    std::string NomFenetre(std::uint32_t Fenetre) {
        if (xcb_connection_has_error(Connexion_) != 0) return {};
        for (const xcb_atom_t nom : {Atome("_NET_WM_NAME"), xcb_atom_t{XCB_ATOM_WM_NAME}}) {
            if (nom == XCB_ATOM_NONE) continue;
            xcb_get_property_reply_t* r = xcb_get_property_reply(
                Connexion_, xcb_get_property(Connexion_, 0, Fenetre, nom, XCB_GET_PROPERTY_TYPE_ANY, 0, 4096),
                nullptr);
            std::string texte;
            if (r != nullptr && r->format == 8)
                texte.assign(static_cast<const char*>(xcb_get_property_value(r)),
                             static_cast<std::size_t>(xcb_get_property_value_length(r)));
            std::free(r);
            if (!texte.empty()) return texte;
        }
        return {};
    }

    // Whether the window manager lets the user take Action (an atom's name, "_NET_WM_ACTION_MINIMIZE") on a
    // window: 1 when its _NET_WM_ALLOWED_ACTIONS lists it, 0 when not, -1 when the window has no such list
    // (no window manager that keeps one).
    int ActionPermise(std::uint32_t Fenetre, const char* Action) {
        if (xcb_connection_has_error(Connexion_) != 0) return -1;
        const xcb_atom_t actions = Atome("_NET_WM_ALLOWED_ACTIONS"), voulue = Atome(Action);
        xcb_get_property_reply_t* r = xcb_get_property_reply(
            Connexion_, xcb_get_property(Connexion_, 0, Fenetre, actions, XCB_ATOM_ATOM, 0, 1024), nullptr);
        int resultat = -1;
        if (r != nullptr && r->format == 32 && r->type == XCB_ATOM_ATOM) {
            const auto* atomes = static_cast<const xcb_atom_t*>(xcb_get_property_value(r));
            const int n = xcb_get_property_value_length(r) / 4;
            resultat = std::find(atomes, atomes + n, voulue) != atomes + n ? 1 : 0;
        }
        std::free(r);
        return resultat;
    }

    // Where the X server shows a window: the rectangle on the root window of its top-level ancestor (the
    // window manager's frame around it, or the window itself without one), borders included; nullopt when
    // the server does not know the window.
    std::optional<QRect> CadreSurEcran(std::uint32_t Fenetre) {
        if (xcb_connection_has_error(Connexion_) != 0) return std::nullopt;
        xcb_window_t haut = Fenetre;
        for (;;) {
            xcb_query_tree_reply_t* arbre =
                xcb_query_tree_reply(Connexion_, xcb_query_tree(Connexion_, haut), nullptr);
            if (arbre == nullptr) return std::nullopt;
            const xcb_window_t parent = arbre->parent, racine = arbre->root;
            std::free(arbre);
            if (parent == racine || parent == XCB_WINDOW_NONE) break;
            haut = parent;
        }
        xcb_get_geometry_reply_t* g =
            xcb_get_geometry_reply(Connexion_, xcb_get_geometry(Connexion_, haut), nullptr);
        if (g == nullptr) return std::nullopt;
        const QRect r(g->x, g->y, g->width + 2 * g->border_width, g->height + 2 * g->border_width);
        std::free(g);
        return r;
    }

    // Whether the window is viewable (it and its ancestors mapped).
    bool Visible(std::uint32_t Fenetre) {
        if (xcb_connection_has_error(Connexion_) != 0) return false;
        xcb_get_window_attributes_reply_t* a = xcb_get_window_attributes_reply(
            Connexion_, xcb_get_window_attributes(Connexion_, Fenetre), nullptr);
        const bool visible = a != nullptr && a->map_state == XCB_MAP_STATE_VIEWABLE;
        std::free(a);
        return visible;
    }

    // Whether a window manager runs on the screen: the owner of the selection WM_S0 (ICCCM).
    bool GestionnairePresent() {
        if (xcb_connection_has_error(Connexion_) != 0) return false;
        const xcb_atom_t s0 = Atome("WM_S0");
        xcb_get_selection_owner_reply_t* r =
            xcb_get_selection_owner_reply(Connexion_, xcb_get_selection_owner(Connexion_, s0), nullptr);
        const bool present = r != nullptr && r->owner != XCB_WINDOW_NONE;
        std::free(r);
        return present;
    }

    // Whether the window manager has taken the window in hand: the window has the WM_STATE it sets on each
    // window it manages (ICCCM).
    bool Geree(std::uint32_t Fenetre) {
        if (xcb_connection_has_error(Connexion_) != 0) return false;
        const xcb_atom_t etat = Atome("WM_STATE");
        xcb_get_property_reply_t* r = xcb_get_property_reply(
            Connexion_, xcb_get_property(Connexion_, 0, Fenetre, etat, XCB_GET_PROPERTY_TYPE_ANY, 0, 2),
            nullptr);
        const bool geree = r != nullptr && r->type != XCB_ATOM_NONE;
        std::free(r);
        return geree;
    }

  private:
    // The atom of Nom (made when the server has none yet); XCB_ATOM_NONE when the server does not answer.
    xcb_atom_t Atome(const char* Nom) {
        xcb_intern_atom_reply_t* r = xcb_intern_atom_reply(
            Connexion_, xcb_intern_atom(Connexion_, 0, static_cast<std::uint16_t>(std::strlen(Nom)), Nom),
            nullptr);
        const xcb_atom_t a = r != nullptr ? r->atom : XCB_ATOM_NONE;
        std::free(r);
        return a;
    }

    struct TFakeInput {
        std::uint8_t Majeur = 0, Mineur = 0;
        std::uint16_t Longueur = 0;
        std::uint8_t Type = 0, Detail = 0;
        std::uint8_t Bourrage0[2] = {};
        std::uint32_t Temps = 0;
        xcb_window_t Racine = 0;
        std::uint8_t Bourrage1[8] = {};
        std::int16_t X = 0, Y = 0;
        std::uint8_t Bourrage2[7] = {};
        std::uint8_t Peripherique = 0;
    };
    static_assert(sizeof(TFakeInput) == 36);

    void Envoyer(std::uint8_t Type, std::uint8_t Detail, QPoint Point) {
        static const xcb_protocol_request_t requete = {1, &Extension_, 2 /* FakeInput */, 1};
        TFakeInput r;
        r.Type = Type;
        r.Detail = Detail;
        r.Racine = Racine_;
        r.X = static_cast<std::int16_t>(Point.x());
        r.Y = static_cast<std::int16_t>(Point.y());
        // xcb uses the two entries before the request's own.
        iovec parties[3] = {{}, {}, {&r, sizeof r}};
        xcb_send_request(Connexion_, 0, parties + 2, &requete);
    }

    static inline xcb_extension_t Extension_ = {"XTEST", 0};
    xcb_connection_t* Connexion_ = nullptr;
    xcb_window_t Racine_ = 0;
};
