/*
 * Lets the user pick one server profile in a pick list. The frame walks the server-profile table,
 * keeps the profiles that pass its two filters, sorts them by locale name comparison and stores
 * their numbers in Profils_, so that data row r is Profils_[r]. Choisi carries the chosen number
 * both ways. ChoisirPlanning sets it to the current profile before showing the dialog, so that
 * Charger can preselect that row. Valider sets it from the selected row, and ChoisirPlanning then
 * reads it once the dialog has closed.
 */
#include "ui/navigation/choix_planning.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "clientserver/userbase/base_utilisateurs.h"
#include "clientserver/userbase/operations_utilisateurs.h"
#include "foundation/serialization/texte_court_fixe.h"
#include "i18n/dictionnaire.h"
#include "platform/text/texte_locale.h"
#include "ui/application_boite_outils.h"
#include "ui/navigation/fenetre_selec.h"
#include "ui/texte_qt.h"

namespace cs = champs_profil_serveur;

namespace {

// Translates the key and converts the CP1252 text to a QString for the widgets.
QString Traduction(const char* Cle) {
    std::string texte;
    Traduire(Cle, texte);
    return TexteQtCp1252(texte);
}

}  // namespace

TFrameDecoSelecPlanning::TFrameDecoSelecPlanning(TBaseUtilisateurs& Base, bool NonChargesSeulement,
                                                 bool EnServiceSeulement, QWidget* Parent)
    : TKSDecoSelec(Parent),
      Base_(Base),
      NonChargesSeulement_(NonChargesSeulement),
      EnServiceSeulement_(EnServiceSeulement) {
    // The frame only provides the rows: docked, it takes no room above the list.
    resize(0, 0);
}

// Only the first selected row counts. An empty selection or a row outside Profils_ gives nothing.
// For example, with Profils_ {2, 3, 1} and selection {2}, the result is profile 1.
std::optional<std::int32_t> TFrameDecoSelecPlanning::ProfilALaPosition(
    const std::vector<std::int32_t>& Selection) const {
    if (Selection.empty() || Selection.front() < 0 ||
        static_cast<std::size_t>(Selection.front()) >= Profils_.size())
        return std::nullopt;
    return Profils_[static_cast<std::size_t>(Selection.front())];
}

bool TFrameDecoSelecPlanning::Charger(TKSSelec& Dialogue, std::vector<std::int32_t>& Selection,
                                      bool Recharger, int& NombreLignes) {
    if (Recharger) {
        // On a reload, the profile under the selection is remembered before the rows are rebuilt,
        // so it is reselected even if its row moves. A selection that names no row keeps the
        // previous Choisi.
        if (auto p = ProfilALaPosition(Selection)) Choisi = p;
    }
    // The profiles that pass the filters, in name order; Parcourir gives the table's current row back.
    struct TProfil {
        std::string Nom;
        std::int32_t Numero;
    };
    std::vector<TProfil> profils;
    Base_.Parcourir(TTableUtilisateurs::ProfilsServeur, [&](const std::uint8_t* Ligne) {
        const bool chargee = Ligne[cs::Chargee] != 0;
        // A profile counts as in service only when it is both loaded and published. Setting both
        // filters therefore lists nothing, since one needs the loaded flag clear and the other
        // needs it set.
        const bool enService = chargee && Ligne[cs::Publiee] != 0;
        if ((!NonChargesSeulement_ || !chargee) && (!EnServiceSeulement_ || enService)) {
            std::int32_t numero;
            std::memcpy(&numero, Ligne + cs::Numero, sizeof numero);
            profils.push_back({LireTexteCourtFixe(Ligne + cs::Nom, 32), numero});
        }
        return false;
    });
    // The sort is stable, so profiles with equal names keep the table's walk order. With the names
    // "Zeta", "alpha" and "Beta" the order comes out as alpha, Beta, Zeta, since case is not
    // compared.
    std::stable_sort(profils.begin(), profils.end(), [](const TProfil& a, const TProfil& b) {
        return plateforme::ComparerTexteLocale(a.Nom, b.Nom) < 0;
    });
    Profils_.clear();
    Selection.clear();
    for (const TProfil& p : profils) {
        // The selection holds the row index of the chosen profile. For example, Choisi 1 over the
        // sorted numbers {2, 3, 1} gives selection {2}.
        if (Choisi && p.Numero == *Choisi) Selection.push_back(static_cast<std::int32_t>(Profils_.size()));
        Profils_.push_back(p.Numero);
    }
    // When the chosen profile is filtered out, it is forgotten, so Valider cannot hand back a
    // profile that the list does not show.
    if (Selection.empty()) Choisi.reset();
    NombreLignes = static_cast<int>(Profils_.size());
    // After this call the dialog reports no ordered search, as the test checks.
    Dialogue.DefinirRecherche(false, 0, 0);
    return false;
}

// Always accepts. An empty selection leaves Choisi empty.
bool TFrameDecoSelecPlanning::Valider(TKSSelec&, const std::vector<std::int32_t>& Selection) {
    Choisi = ProfilALaPosition(Selection);
    return true;
}

void TFrameDecoSelecPlanning::TexteCellule(int, int Ligne, QString& Texte) {
    // Negative rows are header rows.
    if (Ligne < 0) {
        Texte = Traduction("ListeProfilsServeurLabel");
        return;
    }
    if (static_cast<std::size_t>(Ligne) >= Profils_.size()) {
        Texte.clear();
        return;
    }
    // The name is read again from the base through the profile number, not kept from the load.
    Texte = TexteQtCp1252(LireNomProfilServeur(Base_, Profils_[static_cast<std::size_t>(Ligne)]));
}

std::optional<std::int32_t> ChoisirPlanning(TBaseUtilisateurs& Base, std::optional<std::int32_t> Courant,
                                            const QRect& Ancre, bool NonChargesSeulement,
                                            bool EnServiceSeulement) {
    TFrameDecoSelecPlanning cadre(Base, NonChargesSeulement, EnServiceSeulement);
    // Without an application, the dialog gets no skin data.
    IKSApplicationBoiteOutils* application = ApplicationBoiteOutils();
    TKSSelecAvecHandlers dialogue(
        {}, {},
        [&cadre](TKSSelec&, int Colonne, int Ligne, QString& Texte, int&, QRect&, QBrush*, QFont*, bool) {
            cadre.TexteCellule(Colonne, Ligne, Texte);
        },
        Ancre, application ? application->DonneesSkin(1) : nullptr,
        Traduction("VelSelectionPlanningSelectionPlannings"));
    TFenetreSelec fenetre(dialogue);
    // This must be set before Afficher, because Charger reads it to preselect the current
    // profile's row.
    cadre.Choisi = Courant;
    dialogue.DefinirLargeursColonnes({140});
    dialogue.DefinirNombreLignesVisibles(10);
    dialogue.DefinirHauteursEntete({0});
    const int resultat =
        cadre.Afficher(dialogue, selec::kSelecModal | selec::kSelecSansLignesVerticales, true);
    // Only a result of 1 counts as validated. Picking the current profile again also answers
    // nothing. For example, with Courant 1, choosing profile 3 answers 3, while choosing 1 again
    // answers nothing.
    if (resultat != 1 || !cadre.Choisi || cadre.Choisi == Courant) return std::nullopt;
    return cadre.Choisi;
}
