// Where a box opened over the main window, for the probe's "placement" lines (sonde_fenetre,
// pilote_verrou.h). TMesurePlacement::Apres(Boite, Principale, Nom, Suite) waits until the box is placed,
// then writes
//   "placement [<nom> ]<dx> <dy> boite <x>,<y> <w>x<h> principale <x>,<y> <w>x<h> <placee|non placee>
//    [capture <file>]"
// (from the main window's frame's centre to the box's, then both frames on the screen), and runs Suite;
// "placement [<nom> ]absent" when either window went away first.
// On a real X server (the xcb platform) the frames are the X server's: each window's top-level ancestor, the
// window manager's frame around it or the window itself. Qt's own idea of a frame lags behind: just after
// openbox had taken the box into a frame still 1x1, Qt gave the box a frame of 1x1, half the box's size off
// its centre. The box is placed once both windows are viewable, taken in hand by the window manager when one
// runs (their WM_STATE, which the manager sets once it has framed and placed a window), and both frames are
// the same at two looks in a row (20 ms apart). Without that within the ceiling the line ends "non placee": a
// measure taken before the window manager placed the box, which the reader tells from a box placed wrong.
// Elsewhere (offscreen) Qt's frames, once the box is exposed. With TV_SONDE_PLACEMENTS naming a folder, the
// screen at the measure is saved there as placement_<nom>.png ("identification" for the login dialog's line,
// which has no name) and the line ends "capture <file>" ("capture impossible" when it could not be saved).
// The object frees itself. Main thread only.
//
// Included by the probe's entry point only (a unit beside it would go into the application's library).
#pragma once

#include <QDeadlineTimer>
#include <QGuiApplication>
#include <QObject>
#include <QPixmap>
#include <QPointer>
#include <QRect>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <utility>

#include "app/sonde_fenetre/souris_x.h"

class TMesurePlacement : public QObject {
  public:
    static void Apres(QWidget* Boite, QWidget* Principale, std::string Nom, std::function<void()> Suite) {
        new TMesurePlacement(Boite, Principale, std::move(Nom), std::move(Suite));
    }

  private:
    // The ceiling of the wait: each look ends the wait on its event; on two processors shared with a crowd
    // of browser pages the X server and the window manager got a small share of them.
    static constexpr int kPlafondMs = 120000;

    TMesurePlacement(QWidget* Boite, QWidget* Principale, std::string Nom, std::function<void()> Suite)
        : Boite_(Boite),
          Principale_(Principale),
          Nom_(std::move(Nom)),
          Suite_(std::move(Suite)),
          Limite_(kPlafondMs) {
        QObject::connect(&Sonde_, &QTimer::timeout, this, [this] { Regarder(); });
        Sonde_.start(20);
        Regarder();
    }

    // The probe's own connection to the X server of the xcb platform; nullptr elsewhere (offscreen, the
    // DISPLAY of the environment may name another program's server).
    static TSourisX* ServeurX() {
        if (QGuiApplication::platformName() != QLatin1String("xcb")) return nullptr;
        static TSourisX x;
        return &x;
    }

    static std::string Texte(const QRect& R) {
        return std::to_string(R.x()) + "," + std::to_string(R.y()) + " " + std::to_string(R.width()) + "x" +
               std::to_string(R.height());
    }

    void Regarder() {
        if (Boite_ == nullptr || Principale_ == nullptr) {
            Finir(std::nullopt, std::nullopt, false);
            return;
        }
        QWindow* fenetre = Boite_->windowHandle();
        const bool exposee = fenetre != nullptr && fenetre->isExposed();
        TSourisX* x = ServeurX();
        if (x == nullptr) {
            if (exposee || Limite_.hasExpired())
                Finir(Boite_->frameGeometry(), Principale_->frameGeometry(), exposee);
            return;
        }
        const auto boite = x->CadreSurEcran(static_cast<std::uint32_t>(Boite_->winId()));
        const auto principale = x->CadreSurEcran(static_cast<std::uint32_t>(Principale_->winId()));
        const bool visibles = exposee && x->Visible(static_cast<std::uint32_t>(Boite_->winId())) &&
                              x->Visible(static_cast<std::uint32_t>(Principale_->winId()));
        const bool gerees =
            !x->GestionnairePresent() || (x->Geree(static_cast<std::uint32_t>(Boite_->winId())) &&
                                          x->Geree(static_cast<std::uint32_t>(Principale_->winId())));
        const bool stables = boite && principale && Boite0_ == boite && Principale0_ == principale;
        Boite0_ = boite;
        Principale0_ = principale;
        if (visibles && gerees && stables)
            Finir(boite, principale, true);
        else if (Limite_.hasExpired())
            Finir(boite, principale, false);
    }

    void Finir(std::optional<QRect> Boite, std::optional<QRect> Principale, bool Placee) {
        if (Fini_) return;
        Fini_ = true;
        Sonde_.stop();
        std::string ligne = "placement " + (Nom_.empty() ? std::string() : Nom_ + " ");
        if (!Boite || !Principale) {
            ligne += "absent";
        } else {
            const QPoint ecart = Boite->center() - Principale->center();
            ligne += std::to_string(ecart.x()) + " " + std::to_string(ecart.y()) + " boite " + Texte(*Boite) +
                     " principale " + Texte(*Principale) + (Placee ? " placee" : " non placee");
            const char* dossier = std::getenv("TV_SONDE_PLACEMENTS");
            if (dossier != nullptr && *dossier != 0) {
                const QString fichier = QString::fromLocal8Bit(dossier) + QStringLiteral("/placement_") +
                                        QString::fromStdString(Nom_.empty() ? "identification" : Nom_) +
                                        QStringLiteral(".png");
                QScreen* ecran = QGuiApplication::primaryScreen();
                const QPixmap image = ecran != nullptr ? ecran->grabWindow(0) : QPixmap();
                ligne += !image.isNull() && image.save(fichier, "PNG") ? " capture " + fichier.toStdString()
                                                                       : " capture impossible";
            }
        }
        std::printf("%s\n", ligne.c_str());
        std::fflush(stdout);
        deleteLater();
        if (Suite_) Suite_();
    }

    QPointer<QWidget> Boite_, Principale_;
    std::string Nom_;
    std::function<void()> Suite_;
    QTimer Sonde_;
    QDeadlineTimer Limite_;
    // The frames of the previous look.
    std::optional<QRect> Boite0_, Principale0_;
    bool Fini_ = false;
};
