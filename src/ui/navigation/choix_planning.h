// The server-profile chooser: ChoisirPlanning lets the user pick one server profile (a planning) of the
// replicated server-profile table in a pick list (fenetre_selec.h) placed beside a rectangle of the calling
// window. Its provider, the decorator frame TFrameDecoSelecPlanning, lists the profiles that pass two
// optional filters, in the order of the table's name key (the record store's locale order, case ignored),
// shows their names under the header "ListeProfilsServeurLabel" (translated) and hands back the chosen one.
//
// Profiles are named by their number (the table's unique key 2) rather than by a record position: the number
// is what the user base positions on. Filters: NonChargesSeulement keeps the profiles whose loaded flag is
// clear; EnServiceSeulement those loaded and published.
//
// ChoisirPlanning (base, current profile, anchor, filters) answers the chosen profile, or nothing when the
// dialog was cancelled or the chosen profile is the current one. The dialog is titled with the translation of
// "VelSelectionPlanningSelectionPlannings", one 140-pixel column, 10 visible rows and one header row; modal
// with no vertical grid lines (0x81), the dialog takes the frame's font; skin data of index 1 of the
// application. The server-profile table's current row is the same after a load or a cell text as before.
// Rights are checked by the callers. Main thread only.
#pragma once

#include <QRect>

#include <cstdint>
#include <optional>
#include <vector>

#include "ui/navigation/deco_selec.h"

class TBaseUtilisateurs;

class TFrameDecoSelecPlanning : public TKSDecoSelec {
  public:
    TFrameDecoSelecPlanning(TBaseUtilisateurs& Base, bool NonChargesSeulement, bool EnServiceSeulement,
                            QWidget* Parent = nullptr);

    std::optional<std::int32_t> Choisi;
    // The listed profiles' numbers, in name order.
    const std::vector<std::int32_t>& Profils() const noexcept { return Profils_; }
    // Cell text: the header label for a header row, the profile's name for a data row.
    void TexteCellule(int Colonne, int Ligne, QString& Texte);

    bool Valider(TKSSelec& Dialogue, const std::vector<std::int32_t>& Selection) override;
    bool Charger(TKSSelec& Dialogue, std::vector<std::int32_t>& Selection, bool Recharger,
                 int& NombreLignes) override;

  private:
    std::optional<std::int32_t> ProfilALaPosition(const std::vector<std::int32_t>& Selection) const;

    TBaseUtilisateurs& Base_;
    bool NonChargesSeulement_;
    bool EnServiceSeulement_;
    std::vector<std::int32_t> Profils_;
};

std::optional<std::int32_t> ChoisirPlanning(TBaseUtilisateurs& Base, std::optional<std::int32_t> Courant,
                                            const QRect& Ancre, bool NonChargesSeulement,
                                            bool EnServiceSeulement);
