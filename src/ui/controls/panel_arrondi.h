// A panel with rounded corners: a plain widget filled with its background colour, clipped to the rounded
// region of its TKSCustomArrondi (its mask, rebuilt as soon as it is resized, and the clip of its own paint)
// and framed by its outline. Defaults: radius 8, every corner but the top-left rounded, both settings
// following the nearest rounded ancestor, no outline (width 1, #B3B3B3 both states), font Arial 8.
// TKSPanelArrondi is the same panel as used by the windows.
#pragma once

#include <QWidget>

#include <memory>

#include "ui/controls/arrondi.h"

class TKSCustomPanelArrondi : public QWidget, public IKSArrondi {
  public:
    explicit TKSCustomPanelArrondi(QWidget* Parent = nullptr);
    ~TKSCustomPanelArrondi() override;

    TKSCustomArrondi& Arrondi() override { return *Arrondi_; }

  protected:
    void paintEvent(QPaintEvent* Evenement) override;
    void resizeEvent(QResizeEvent* Evenement) override;
    // Paints the background (the panel's colour); the skinned panel first applies its skin.
    virtual void PeindreFond(QPainter& Peintre);

  private:
    std::unique_ptr<TKSCustomArrondi> Arrondi_;
};

class TKSPanelArrondi : public TKSCustomPanelArrondi {
  public:
    using TKSCustomPanelArrondi::TKSCustomPanelArrondi;
};
