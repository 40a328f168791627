// Test support of the list grid's core: a view that records what the list asks of its window (repaints,
// focus, cursor, ghost and bubble) with a client area of fixed size.
#pragma once

#include <QPoint>

#include "ui/lists/noyau_liste.h"

class VueListeEssai : public IVueListe {
  public:
    // Outer width (the client width is 4 less, less the vertical bar) and client height.
    int Largeur = 300;
    int Hauteur = 200;
    int BarreVerticale = 0;
    bool FocusAccepte = true;
    int Invalidations = 0;
    int Focus = 0;
    TCurseurListe Curseur = TCurseurListe::Defaut;
    bool FantomeVisible = false;
    int AffichagesFantome = 0;
    TDemandeFantome Fantome;
    int HintsSuspendus = 0;

    int LargeurExterieure() const override { return Largeur; }
    int HauteurExterieure() const override { return Hauteur + 4; }
    int HauteurClient() const override { return Hauteur; }
    int LargeurClient() const override { return Largeur - 4 - BarreVerticale; }
    int LargeurBarreVerticale() const override { return BarreVerticale; }
    void Invalider() override { ++Invalidations; }
    void InvaliderRect(const TRectListe&) override { ++Invalidations; }
    void MettreAJourBarres() override {}
    bool PrendreFocus() override {
        ++Focus;
        return FocusAccepte;
    }
    QPoint VersEcran(QPoint Client) const override { return Client + QPoint(1000, 500); }
    void DefinirCurseur(TCurseurListe C) override { Curseur = C; }
    void AfficherFantome(const TDemandeFantome& Demande) override {
        Fantome = Demande;
        FantomeVisible = true;
        ++AffichagesFantome;
    }
    void DetruireFantome() override { FantomeVisible = false; }
    void SuspendreHints() override { ++HintsSuspendus; }
    void RestaurerHints() override { --HintsSuspendus; }
};
