/*
 * Gives each top-level window on an X server its screen's default colormap as the window is shown,
 * through one application-wide event filter. InstallerPalettesFenetresX11 installs the filter only
 * on the xcb platform and only when Qt exposes an xcb connection; the filter is parented to the
 * application. On each Show of a created top-level widget, Regler asks the server for the window's
 * attributes and geometry, and changes the colormap only when the window is on its screen's root
 * visual but holds another colormap. A dynamic property on the widget records the native id
 * already handled, so later shows of that window make no round trips.
 */
#include "ui/palettes_x11.h"

#include <xcb/xcb.h>

#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QVariant>
#include <QWidget>

#include <cstdint>
#include <cstdlib>

namespace {

// The property that remembers the native window already given the default colormap.
constexpr char kProprietePalette[] = "tvPaletteParDefautX11";

class TPalettesFenetresX11 final : public QObject {
  public:
    TPalettesFenetresX11(QApplication& Application, xcb_connection_t* Connexion)
        : QObject(&Application), Connexion_(Connexion) {}

  protected:
    bool eventFilter(QObject* Objet, QEvent* Evenement) override {
        // The show event comes after the native window's creation and before it is mapped.
        if (Evenement->type() == QEvent::Show && Objet->isWidgetType()) {
            auto* widget = static_cast<QWidget*>(Objet);
            if (widget->isWindow() && widget->testAttribute(Qt::WA_WState_Created)) Regler(*widget);
        }
        return QObject::eventFilter(Objet, Evenement);
    }

  private:
    void Regler(QWidget& Fenetre) {
        const auto id = static_cast<xcb_window_t>(Fenetre.winId());
        // A zero id, or an id equal to the stored property, returns at once; a recreated native
        // window has a new id and is handled again. The property is written before the queries, so
        // a failed query is not retried for that id.
        if (id == 0 || Fenetre.property(kProprietePalette).toULongLong() == id) return;
        Fenetre.setProperty(kProprietePalette, QVariant::fromValue<qulonglong>(id));
        const xcb_screen_t* ecran = EcranDe(id);
        if (ecran == nullptr) return;
        xcb_get_window_attributes_reply_t* attributs =
            xcb_get_window_attributes_reply(Connexion_, xcb_get_window_attributes(Connexion_, id), nullptr);
        if (attributs == nullptr) return;
        // Only a window on the root visual can share the default colormap, and a window that
        // already has it needs no request.
        const bool aRegler =
            attributs->visual == ecran->root_visual && attributs->colormap != ecran->default_colormap;
        // xcb replies are allocated with malloc, and the caller frees them.
        std::free(attributs);
        if (!aRegler) return;
        const std::uint32_t palette = ecran->default_colormap;
        xcb_change_window_attributes(Connexion_, id, XCB_CW_COLORMAP, &palette);
        xcb_flush(Connexion_);
    }

    // The screen whose root is the window's root.
    const xcb_screen_t* EcranDe(xcb_window_t Fenetre) const {
        xcb_get_geometry_reply_t* geometrie =
            xcb_get_geometry_reply(Connexion_, xcb_get_geometry(Connexion_, Fenetre), nullptr);
        if (geometrie == nullptr) return nullptr;
        const xcb_window_t racine = geometrie->root;
        std::free(geometrie);
        // Each screen of the connection's setup is compared with the window's root; if none
        // matches, the result is nullptr and Regler changes nothing.
        for (xcb_screen_iterator_t i = xcb_setup_roots_iterator(xcb_get_setup(Connexion_)); i.rem > 0;
             xcb_screen_next(&i))
            if (i.data->root == racine) return i.data;
        return nullptr;
    }

    xcb_connection_t* Connexion_;
};

}  // namespace

void InstallerPalettesFenetresX11(QApplication& Application) {
    if (QGuiApplication::platformName() != QLatin1String("xcb")) return;
    auto* x11 = Application.nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* connexion = x11 != nullptr ? x11->connection() : nullptr;
    if (connexion == nullptr) return;
    // The filter is a child of the application, which owns and deletes it.
    Application.installEventFilter(new TPalettesFenetresX11(Application, connexion));
}
