/*
 * Draws an endless progress gauge whose frames are rendered on a worker thread. The widget copies
 * its size, colours and cell count into state shared with the worker under one mutex. About every
 * 10 ms the worker renders a frame image from that state: rounded cells, or a strip of the picture
 * repeated NbImage times. A repaint timer only calls update, and paintEvent draws the border and
 * the latest frame. Animation starts only once the widget is visible, through Demarrer or, with
 * StartAuto, on show; the destructor stops the timer, then joins the worker.
 */
#include "ui/dialogs/patience/gauge_infinie.h"

#include <QPainter>
#include <QShowEvent>

#include <chrono>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <thread>

#include "foundation/results/puits_erreurs.h"
#include "ui/controls/dessin.h"
#include "ui/controls/horloge_ui.h"
#include "ui/dialogs/patience/regles_patience.h"
#include "ui/skin/bitmap_change_color.h"
#include "ui/skin/jeux_couleurs.h"

// The frame is 4 narrower than the gauge, leaving the 2-pixel border on each side that paintEvent
// draws around it, and at least 1 by 1. A 100 by 17 gauge with 13-pixel cells gives a 96 by 13
// frame.
QImage DessinerFrameJauge(const TParametresFrame& p, int Position, const QImage& Bande) {
    const int largeur = std::max(1, p.LargeurJauge - 4), hauteur = std::max(1, p.HauteurCellule);
    QImage frame(largeur, hauteur, QImage::Format_RGB32);
    frame.fill(CouleurQt(p.CouleurFond));
    QPainter peintre(&frame);
    if (Bande.isNull()) {
        peintre.setPen(Qt::NoPen);
        peintre.setBrush(CouleurQt(p.Couleur));
        // Cells sit LargeurCellule + 2 apart and are drawn one pixel larger each way; with cells
        // of 13, the k-th starts at Position + 15k.
        for (int k = 0; k < p.NbImage; ++k)
            peintre.drawRoundedRect(
                QRectF(Position + k * (p.LargeurCellule + 2), 0, p.LargeurCellule + 1, p.HauteurCellule + 1),
                2.5, 2.5);
    } else {
        // The strip's transparent pixels let the background fill show through.
        peintre.drawImage(Position, 0, Bande);
    }
    return frame;
}

// The state shared by the gauge (main thread) and its drawing thread, all under Verrou.
class TKSGaugeInfinie::TAnimationThread {
  public:
    // Stops and joins the thread, so it never outlives the state it reads.
    ~TAnimationThread() { Arreter(); }

    void Demarrer() {
        std::lock_guard verrou(Verrou);
        // Once stopped, Termine stays set, so a later Demarrer never starts a second thread.
        if (Fil.joinable() || Termine) return;
        // Each start restarts the sweep from its initial position.
        Position = PositionInitialeAnimation(Parametres.NbImage, Parametres.LargeurCellule);
        Fil = std::thread([this] { Executer(); });
    }
    // Never waits on the main thread: the thread only ever takes Verrou for one frame.
    void Arreter() {
        {
            std::lock_guard verrou(Verrou);
            Termine = true;
        }
        Reveil.notify_all();
        // The lock is released before joining, so the thread can wake, see Termine and leave its
        // loop.
        if (Fil.joinable()) Fil.join();
    }
    bool Anime() {
        std::lock_guard verrou(Verrou);
        // True only between a start and the stop request.
        return Fil.joinable() && !Termine;
    }

    // Guards every field below as well as Termine and Signale; the main thread and the worker take
    // it in turn.
    mutable std::mutex Verrou;
    TParametresFrame Parametres;
    QImage Bande, Frame;
    int Position = 0;
    // Counts successfully drawn frames only; failed frames are not counted.
    long long Frames = 0;

  private:
    void Executer() {
        // The worker holds the lock except while waiting, so the main thread gets it between
        // frames.
        std::unique_lock verrou(Verrou);
        while (!Termine) {
            // Returns early when Arreter sets Termine, otherwise after 10 ms, which gives at most
            // about 100 frames a second.
            Reveil.wait_for(verrou, std::chrono::milliseconds(10), [this] { return Termine; });
            if (Termine) break;
            try {
                const int x = FrameAnimation(Position, Parametres.NbImage, Parametres.LargeurCellule,
                                             Parametres.LargeurJauge);
                Frame = DessinerFrameJauge(Parametres, x, Bande);
                ++Frames;
            } catch (const std::exception& e) {
                // A failed frame is dropped; the next one tries again. The first failure of the thread is
                // reported, not each of the next ones, 100 a second.
                if (!Signale) SignalerErreur("Jauge", e.what());
                Signale = true;
            } catch (...) {
                if (!Signale)
                    SignalerErreur("Jauge", "exception inconnue en dessinant une image de la jauge");
                Signale = true;
            }
        }
    }

    std::condition_variable Reveil;
    std::thread Fil;
    bool Termine = false;
    bool Signale = false;
};

// The gauge starts at 100 by 17, which gives 13-pixel square cells.
TKSGaugeInfinie::TKSGaugeInfinie(QWidget* Parent, IKSHorloge* Horloge)
    : QWidget(Parent),
      Arrondi_(std::make_unique<TKSCustomArrondi>(this)),
      Thread_(std::make_unique<TAnimationThread>()) {
    Arrondi_->SetRayonCourbure(2);
    Arrondi_->SetCoinsArrondis(TCoinsArrondis(0x0F));
    Arrondi_->SetBordure(false);
    resize(100, 17);
    // Without a clock given, the system UI clock makes the repaint timer.
    Repeint_ = (Horloge ? *Horloge : HorlogeUiSysteme()).CreerMinuterie();
    Repeint_->SurEcheance = [this] { update(); };
    MettreAJourParametres();
}

TKSGaugeInfinie::~TKSGaugeInfinie() {
    // The timer's callback captures this, so it is destroyed before the rest of the widget.
    Repeint_.reset();
    Thread_->Arreter();
}

void TKSGaugeInfinie::MettreAJourParametres() {
    // Anime takes the same non-recursive mutex, so it is asked before the lock below is taken.
    const bool anime = Anime();  // the cells keep their size while the animation runs
    std::lock_guard verrou(Thread_->Verrou);
    TParametresFrame& p = Thread_->Parametres;
    p.LargeurJauge = width();
    p.Couleur = Couleur_;
    p.CouleurFond = CouleurFond_;
    p.NbImage = NbImage_;
    // Cells are square, height minus the 4 border pixels: 17 gives 13.
    if (!anime) p.HauteurCellule = p.LargeurCellule = std::max(1, height() - 4);
}

bool TKSGaugeInfinie::Anime() const {
    return Thread_->Anime();
}

void TKSGaugeInfinie::SetStartAuto(bool Valeur) {
    StartAuto_ = Valeur;
    if (Valeur) Demarrer();
}

void TKSGaugeInfinie::SetCouleur(TCouleur Valeur) {
    // The same colour does nothing: no recolouring and no repaint.
    if (Valeur == Couleur_) return;
    Couleur_ = Valeur;
    Recolorer();
    MettreAJourParametres();
    update();
}

void TKSGaugeInfinie::Recolorer() {
    // The picture's dominant colour is replaced by Couleur_ in Picture_ itself, so the next call
    // maps from the colour set now.
    if (!ChangeCouleurPicture_ || Picture_.isNull()) return;
    TBitmapChangeColor recoloreur;
    recoloreur.AjouterCorrespondance(CouleurDominante(Picture_), Couleur_);
    recoloreur.ChangerCouleurs(Picture_);
    ConstruireBande();
}

void TKSGaugeInfinie::SetCouleurFond(TCouleur Valeur) {
    CouleurFond_ = Valeur;
    MettreAJourParametres();
    update();
}

void TKSGaugeInfinie::SetNbImage(int Valeur) {
    // Negative counts become 0; with 0 there is no strip and no cells.
    NbImage_ = std::max(0, Valeur);
    ConstruireBande();
    MettreAJourParametres();
}

void TKSGaugeInfinie::SetChangeCouleurPicture(bool Valeur) {
    ChangeCouleurPicture_ = Valeur;
    Recolorer();
}

void TKSGaugeInfinie::SetPicture(const QImage& Valeur) {
    // ARGB32 lets ConstruireBande rewrite pixels as QRgb words; the gauge grows to the picture's
    // height plus the 4 border pixels.
    Picture_ = Valeur.convertToFormat(QImage::Format_ARGB32);
    if (!Picture_.isNull()) resize(width(), Picture_.height() + 4);
    Recolorer();
    ConstruireBande();
}

void TKSGaugeInfinie::ConstruireBande() {
    QImage bande;
    if (!Picture_.isNull() && NbImage_ > 0) {
        // The transparent colour of the picture becomes transparent pixels, left out when the strip is drawn.
        QImage image = Picture_;
        // Only RGB is compared, alpha ignored; a matching pixel becomes 0, fully transparent.
        const QRgb transparente = CouleurQt(CouleurTransparente_).rgb() & 0xFFFFFF;
        for (int y = 0; y < image.height(); ++y) {
            auto* ligne = reinterpret_cast<QRgb*>(image.scanLine(y));
            for (int x = 0; x < image.width(); ++x)
                if ((ligne[x] & 0xFFFFFF) == transparente) ligne[x] = 0;
        }
        // Images are 2 apart with no trailing gap: 3 images 10 wide give 3·12 − 2 = 34.
        bande = QImage(NbImage_ * (image.width() + 2) - 2, image.height(), QImage::Format_ARGB32);
        bande.fill(Qt::transparent);
        QPainter peintre(&bande);
        for (int k = 0; k < NbImage_; ++k)
            peintre.drawImage(k * (image.width() + 2), 0, image);
    }
    std::lock_guard verrou(Thread_->Verrou);
    // An empty strip makes the worker fall back to drawing cells.
    Thread_->Bande = bande;
}

QImage TKSGaugeInfinie::Bande() const {
    std::lock_guard verrou(Thread_->Verrou);
    return Thread_->Bande;
}

long long TKSGaugeInfinie::Frames() const {
    std::lock_guard verrou(Thread_->Verrou);
    return Thread_->Frames;
}

QImage TKSGaugeInfinie::FrameCourante() const {
    std::lock_guard verrou(Thread_->Verrou);
    return Thread_->Frame;
}

void TKSGaugeInfinie::Demarrer() {
    if (!isVisible()) return;  // started on show when StartAuto is set
    {
        std::lock_guard verrou(Thread_->Verrou);
        // The cell size is recomputed here because MettreAJourParametres leaves it untouched while
        // the animation runs.
        Thread_->Parametres.HauteurCellule = Thread_->Parametres.LargeurCellule = std::max(1, height() - 4);
        Thread_->Parametres.LargeurJauge = width();
    }
    Thread_->Demarrer();
    // Frames are drawn on the worker; each expiry of this timer only schedules a paint that shows
    // the newest one.
    Repeint_->Demarrer(20);
}

void TKSGaugeInfinie::showEvent(QShowEvent* Evenement) {
    QWidget::showEvent(Evenement);
    // Each show asks to start again; a thread already running makes that a no-op.
    if (StartAuto_) Demarrer();
}

void TKSGaugeInfinie::resizeEvent(QResizeEvent* Evenement) {
    QWidget::resizeEvent(Evenement);
    // The rounded outline depends on the size, so its region is marked stale.
    Arrondi_->SetRegionAJour(false);
    MettreAJourParametres();
}

void TKSGaugeInfinie::paintEvent(QPaintEvent*) {
    QPainter peintre(this);
    Arrondi_->PeindreContour(true, peintre, rect());
    const int w = width(), h = height();
    peintre.setPen(CouleurQt(JeuPredefini(0)[4]));
    peintre.setBrush(CouleurQt(CouleurFond_));
    peintre.drawRect(0, 0, w - 1, h - 1);
    peintre.drawLine(1, 1, 2, 2);
    peintre.drawLine(1, h - 2, 2, h - 1);
    peintre.drawLine(w - 2, 1, w - 1, 2);
    peintre.drawLine(w - 2, h - 2, w - 1, h - 1);
    // Held while drawing so the worker cannot replace the frame mid-paint; the frame goes inside
    // the 2-pixel border.
    std::lock_guard verrou(Thread_->Verrou);
    if (!Thread_->Frame.isNull()) peintre.drawImage(2, 2, Thread_->Frame);
}
