// The canvas destination: a component that gives drawing code one canvas, either the printer's or a preview
// image's, with the scale between the two (percent of printer pixels per preview pixel).
//
// Published: SurImprimante, SurEmail (kept only), AvecZoom, PleinePage, Zoom (default 90). Changing any of
// them recomputes the destination (Recalculer):
//   1. SurImprimante: the printer's canvas, scale 100.
//   2. Otherwise, without a preview image, nothing changes. With one, its graphic is the canvas; without a
//      preview container, the scale and Zoom become 100 and the graphic takes the image's size.
//   3. With a container: the page's preview size and the scale (regles_destination.h) from the printer's
//      resolution and page, the screen's resolution (the container's), the container's viewport and its
//      style's scroll bar extent; the image is set to that size, its graphic too, cleared to white.
// While the printer prints, a recomputation waits for the end of the job instead of blocking: it runs once
// the job has ended. At creation the canvas is the printer's, the scale 100; creating the component asks
// nothing of the printer.
//
// TImageApercu: the preview image, a widget that shows its graphic (a QImage) at its top-left corner.
// Main thread only.
#pragma once

#include <QImage>
#include <QObject>
#include <QPointer>
#include <QWidget>

class QAbstractScrollArea;
class TKrnPrinter;
class TKrnPrinterCanvas;

class TImageApercu : public QWidget {
  public:
    explicit TImageApercu(QWidget* Parent = nullptr) : QWidget(Parent) {}
    QImage& Graphique() { return Graphique_; }

  protected:
    void paintEvent(QPaintEvent* Evenement) override;

  private:
    QImage Graphique_;
};

class TKrnCanvasDestination : public QObject {
  public:
    // Imprimante: the printer whose canvas is used (nullptr: the toolkit's, asked for only when needed).
    explicit TKrnCanvasDestination(QObject* Owner = nullptr, TKrnPrinter* Imprimante = nullptr);
    ~TKrnCanvasDestination() override;

    bool SurImprimante() const noexcept { return SurImprimante_; }
    void SetSurImprimante(bool Valeur);
    bool SurEmail() const noexcept { return SurEmail_; }
    void SetSurEmail(bool Valeur);
    bool AvecZoom() const noexcept { return AvecZoom_; }
    void SetAvecZoom(bool Valeur);
    bool PleinePage() const noexcept { return PleinePage_; }
    void SetPleinePage(bool Valeur);
    unsigned Zoom() const noexcept { return Zoom_; }
    void SetZoom(unsigned Valeur);

    TImageApercu* ImageApercu() const { return Image_.data(); }
    void SetImageApercu(TImageApercu* Image) { Image_ = Image; }
    QAbstractScrollArea* ConteneurApercu() const;
    void SetConteneurApercu(QAbstractScrollArea* Conteneur);

    // The canvas in use: the printer's (CanvasImprimante) or the preview image's graphic (CanvasImage).
    bool CanvasSurImprimante() const noexcept { return CanvasImprimante_; }
    TKrnPrinterCanvas& CanvasImprimante();
    QImage* CanvasImage() const;
    int Echelle() const noexcept { return Echelle_; }
    bool RecalculEnAttente() const noexcept { return EnAttente_; }

    void Recalculer();

  private:
    TKrnPrinter& Imprimante();

    TKrnPrinter* Imprimante_;
    bool SurImprimante_ = false, SurEmail_ = false, AvecZoom_ = false, PleinePage_ = false;
    unsigned Zoom_ = 90;
    QPointer<TImageApercu> Image_;
    QPointer<QAbstractScrollArea> Conteneur_;
    bool CanvasImprimante_ = true;
    int Echelle_ = 100;
    bool EnAttente_ = false;
    TKrnPrinter* Abonnement_ = nullptr;
    int NumeroAbonnement_ = 0;
};
