/*
 * Computes the widget-free rules of the plain message form: button results and widths, which
 * buttons a set places and where, each kind's look, the answer without display, text clean-up and
 * the layout heights. BoutonsPlaces feeds GauchesBoutonsMessage, which places buttons leftward
 * from the panel's right edge. GeometrieMessage measures label heights through caller-supplied
 * functions, a second time when the scroll bar takes width.
 */
#include "ui/dialogs/messages/regles_message_krn.h"

#include <algorithm>

#include "platform/text/texte_cp1252.h"
#include "ui/dialogs/messages/chaines_message_krn.h"

int ResultatBoutonMessageKrn(TBoutonMessageKrn Bouton) noexcept {
    switch (Bouton) {
        case TBoutonMessageKrn::Oui:
            return 6;
        case TBoutonMessageKrn::Non:
            return 7;
        case TBoutonMessageKrn::Annuler:
            return 2;
        case TBoutonMessageKrn::Ok:
            return 1;
        case TBoutonMessageKrn::OuiPourTous:
            return 10;
        case TBoutonMessageKrn::NonPourTous:
            return 9;
    }
    // Reached only for a value outside the enum.
    return 0;
}

int LargeurBoutonMessageKrn(TBoutonMessageKrn Bouton) noexcept {
    return Bouton == TBoutonMessageKrn::OuiPourTous || Bouton == TBoutonMessageKrn::NonPourTous ? 97 : 75;
}

TBoutonsMessageKrn BoutonsPlaces(std::uint8_t Boutons) {
    using B = TBoutonMessageKrn;
    TBoutonsMessageKrn r;
    auto regler = [&r](std::vector<B> places, B defaut, B annulation) {
        r.PlacesDeDroiteAGauche = std::move(places);
        r.AvecDefaut = r.AvecAnnulation = true;
        r.Defaut = defaut;
        r.Annulation = annulation;
    };
    // Sets must match exactly once bit 32 is removed, for example 3 = Yes|No and 195 = 128+64+2+1.
    // Any other set, such as 1 alone or 16, leaves r empty with AvecDefaut false.
    switch (JeuDeBoutons(Boutons)) {
        case 3:
            regler({B::Non, B::Oui}, B::Oui, B::Non);
            break;
        case 5:
            regler({B::Annuler, B::Oui}, B::Oui, B::Annuler);
            break;
        case 7:
            regler({B::Annuler, B::Non, B::Oui}, B::Oui, B::Annuler);
            break;
        case 8:
            // In the Ok-only set, the single button is both the default and the cancel button.
            regler({B::Ok}, B::Ok, B::Ok);
            break;
        case 12:
            regler({B::Ok, B::Annuler}, B::Ok, B::Annuler);
            break;
        case 195:
            regler({B::NonPourTous, B::Non, B::OuiPourTous, B::Oui}, B::Oui, B::Non);
            break;
        default:
            break;
    }
    // Boutons 39 (32+7) moves the default to Non and 37 (32+5) to Annuler; set 8 has neither, so
    // Ok stays the default.
    if ((Boutons & kBoutonNonParDefaut) != 0 && r.AvecDefaut) {
        const auto& p = r.PlacesDeDroiteAGauche;
        if (std::find(p.begin(), p.end(), B::Non) != p.end())
            r.Defaut = B::Non;
        else if (std::find(p.begin(), p.end(), B::Annuler) != p.end())
            r.Defaut = B::Annuler;
    }
    return r;
}

std::vector<int> GauchesBoutonsMessage(const TBoutonsMessageKrn& Boutons, int LargeurPanneau) {
    std::vector<int> gauches;
    int total = 0;
    for (TBoutonMessageKrn b : Boutons.PlacesDeDroiteAGauche) {
        const int largeur = LargeurBoutonMessageKrn(b);
        // In a 500 panel with set 7 (Annuler, Non, Oui) the lefts are 500-0-75-4 = 421,
        // 500-79-75-4 = 342 and 500-158-75-4 = 263.
        gauches.push_back(LargeurPanneau - total - largeur - 4);
        total += largeur + 4;
    }
    return gauches;
}

TAspectGenreMessage AspectGenreMessage(std::uint8_t Genre, std::uint8_t Boutons) {
    const QColor vert(0x99, 0xCC, 0x99);
    // Kinds above 5 keep this default: no icon, green, and an empty word.
    TAspectGenreMessage a{TIconeMessageKrn::Aucune, vert, {}};
    switch (Genre) {
        case 0:
            a.Icone = TIconeMessageKrn::Information;
            // Bit 32 is ignored here, so Boutons 40 also reads "Information".
            a.MotGenre = JeuDeBoutons(Boutons) == 8 ? ChaineMessageKrn(MessagesKrn_RS_MsgDlgInformation)
                                                    : ChaineMessageKrn(MessagesKrn_RS_MsgDlgConfirmation);
            break;
        case 1:
            a.Icone = TIconeMessageKrn::Confirmation;
            a.Couleur = QColor(0xCC, 0x99, 0x99);
            a.MotGenre = ChaineMessageKrn(MessagesKrn_RS_MsgDlgConfirmation);
            break;
        case 2:
            a.Icone = TIconeMessageKrn::Information;
            a.MotGenre = ChaineMessageKrn(MessagesKrn_RS_MsgDlgConseil);
            break;
        case 3:
            a.Icone = TIconeMessageKrn::Information;
            a.MotGenre = ChaineMessageKrn(MessagesKrn_RS_MsgDlgInformation);
            break;
        case 4:
            a.Icone = TIconeMessageKrn::Aide;
            a.Couleur = QColor(0x99, 0xCC, 0xCC);
            a.MotGenre = ChaineMessageKrn(MessagesKrn_RS_MsgDlgAideFenetre);
            break;
        case 5:
            a.Couleur = QColor(0xFF, 0x00, 0x00);
            a.MotGenre = ChaineMessageKrn(MessagesKrn_RS_MsgDlgAlerte);
            break;
        default:
            break;
    }
    return a;
}

int ReponseSansAffichagePlain(std::uint8_t Boutons) noexcept {
    // Bit 8 is tested on the raw set: 12 gives 1 and 3 gives 6.
    return (Boutons & 8) != 0 ? 1 : 6;
}

std::string RemplacerCrlf(std::string Texte) {
    static constexpr std::string_view motif = "\\crlf\\";
    // The search resumes right after the inserted CR LF, so the replacement is never searched
    // again.
    for (std::size_t p = Texte.find(motif); p != std::string::npos; p = Texte.find(motif, p + 2))
        Texte.replace(p, motif.size(), "\r\n");
    return Texte;
}

std::string TitreCourt(const std::string& Titre) {
    // Counts bytes, which for CP1252 are characters; shorter titles are kept whole.
    return Titre.substr(0, std::min<std::size_t>(Titre.size(), 255));
}

int StyleBoiteSysteme(std::uint8_t Boutons) noexcept {
    auto tous = [Boutons](std::uint8_t bits) { return (Boutons & bits) == bits; };
    // The tests run widest first, so 7 gives 3 and not 4; 12 gives 1 and 20 gives 5, while 24
    // (8|16) matches none and gives 0.
    if (tous(1 | 2 | 4)) return 3;
    if (tous(1 | 2)) return 4;
    if (tous(4 | 16)) return 5;
    if (tous(4 | 8)) return 1;
    return 0;
}

TGeometrieMessageKrn GeometrieMessage(const TMesureHauteur& HauteurTitre,
                                      const TMesureHauteur& HauteurTexte) {
    TGeometrieMessageKrn g;
    g.LargeurLabels = kLargeurLabelsMessage;
    g.HauteurTexte = HauteurTitre(g.LargeurLabels) + HauteurTexte(g.LargeurLabels) + 23;
    // Narrower labels can wrap more, so both heights are measured again at the new width.
    if (g.HauteurTexte > 418) {
        g.BarreVisible = true;
        g.LargeurLabels = kLargeurLabelsMessage - kLargeurBarreMessage;
        g.HauteurTexte = HauteurTitre(g.LargeurLabels) + HauteurTexte(g.LargeurLabels) + 23;
    }
    // H 90 gives client 155 and panel 118, and H 200 gives 237 and 200. An H of exactly 418 shows
    // no bar but still takes 455 and 418, as does any height left above 417 after measuring again.
    if (g.HauteurTexte <= 117) {
        g.HauteurClient = 155;
        g.HauteurPanneau = 118;
    } else if (g.HauteurTexte <= 417) {
        g.HauteurClient = g.HauteurTexte + 37;
        g.HauteurPanneau = g.HauteurTexte;
    } else {
        g.HauteurClient = 455;
        g.HauteurPanneau = 418;
    }
    return g;
}
