// THoteGlobales: the global data module (TFicheGlobales, built without widgets) and, in a windowed run, the
// three toolkit components that stand beside it, made here so that the timetable layer stays free of the
// toolkit:
//   KrnCanvasDestination  the canvas destination, no zoom, zoom 90 (it asks nothing of the printers until
//                         something draws through it);
//   ColorDialog           the skinned colour dialog, colour black;
//   PopUpListe            the skinned popup list, empty; its close and before-popup handlers do nothing.
// A headless run (AvecFenetre false) makes none of them: the accessors answer nullptr. Made without argument,
// the run is windowed when the platform application is a widget application. The weekly update
// of the passed weeks is enabled from creation: its first run comes after the timer's first interval, then
// every Monday. The module's reading and writing progress goes to the program's global progress window
// (plateforme::ActualiserProgression; nothing headless). The components are freed before the module.
#pragma once

#include <memory>

class TFicheGlobales;
class TKrnCanvasDestination;
class TKSbsSkinColorDialog;
class TKSSkinPopupMenu;

class THoteGlobales {
  public:
    THoteGlobales();
    explicit THoteGlobales(bool AvecFenetre);
    ~THoteGlobales();
    THoteGlobales(const THoteGlobales&) = delete;
    THoteGlobales& operator=(const THoteGlobales&) = delete;

    TFicheGlobales& Fiche() { return *fiche_; }
    TKrnCanvasDestination* KrnCanvasDestination() { return canvas_.get(); }
    TKSbsSkinColorDialog* ColorDialog() { return couleur_.get(); }
    TKSSkinPopupMenu* PopUpListe() { return popup_.get(); }

  private:
    std::unique_ptr<TFicheGlobales> fiche_;
    std::unique_ptr<TKrnCanvasDestination> canvas_;
    std::unique_ptr<TKSbsSkinColorDialog> couleur_;
    std::unique_ptr<TKSSkinPopupMenu> popup_;
};
