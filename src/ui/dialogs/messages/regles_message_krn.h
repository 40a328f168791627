// The rules of the plain message form, without widgets: what a message request shows and how it is laid out.
//
// Kinds (Genre): 0 "Information" when the set is exactly {Ok}, else "Confirmation"; 1 "Confirmation";
// 2 "Conseil"; 3 "Information"; 4 "Aide"; 5 "Alerte"; any other kind keeps the caption as it is. Icons and
// colours of the form, the image panel and the button panel: information icon and #99CC99 for kinds 0, 2
// and 3; confirmation icon and #CC9999 for kind 1; help icon and #99CCCC for kind 4; no icon and #FF0000 for
// kind 5; no icon and #99CC99 otherwise.
//
// Buttons (bits of the 8-bit set): 1 Yes, 2 No, 4 Cancel, 8 Ok, 64 Yes to all, 128 No to all. Only six sets
// are recognised; the others show no button at all (the box then ends by its window's close, 2, or by its
// delay, 1). Buttons are placed from the right edge of the 500-pixel button panel, 4 pixels apart, in the
// order the table of BoutonsPlaces gives; the Ok button reads "Valider" in the set {Ok, Cancel} and
// "Fermer" in every other set. The default button, the one Enter presses, is "&Oui" in every set that has it;
// bit 32 (kBoutonNonParDefaut), which shows no button, makes it the button that keeps things as they are:
// "&Non", else "Annuler". A question whose "&Oui" deletes data asks with it. Every other rule reads the set
// without that bit.
//
// Geometry: both labels are 408 wide; H = title height + text height + 23. Over 418 the scroll bar shows,
// the labels narrow by its width and H is measured again. The client height is 155 (panel 118) up to
// H 117, H + 37 (panel H) up to 417, and 455 (panel 418) beyond, where the bar scrolls the rest.
#pragma once

#include <QColor>
#include <QString>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

inline constexpr std::uint8_t kBoutonNonParDefaut = 32;
// The button set without bit 32.
constexpr std::uint8_t JeuDeBoutons(std::uint8_t Boutons) noexcept {
    return static_cast<std::uint8_t>(Boutons & ~kBoutonNonParDefaut);
}

// The six buttons of the plain form, with their modal results.
enum class TBoutonMessageKrn { Oui, Non, Annuler, Ok, OuiPourTous, NonPourTous };
int ResultatBoutonMessageKrn(TBoutonMessageKrn Bouton) noexcept;
// 75 pixels for Yes, No, Cancel and Ok; 97 for the two "to all" buttons.
int LargeurBoutonMessageKrn(TBoutonMessageKrn Bouton) noexcept;

// The buttons of a set, rightmost first, with the default and cancel buttons (none for an unrecognised set).
struct TBoutonsMessageKrn {
    std::vector<TBoutonMessageKrn> PlacesDeDroiteAGauche;
    bool AvecDefaut = false, AvecAnnulation = false;
    TBoutonMessageKrn Defaut = TBoutonMessageKrn::Ok, Annulation = TBoutonMessageKrn::Ok;
};
TBoutonsMessageKrn BoutonsPlaces(std::uint8_t Boutons);

// The left of each placed button, in the order of PlacesDeDroiteAGauche, in a panel LargeurPanneau wide.
std::vector<int> GauchesBoutonsMessage(const TBoutonsMessageKrn& Boutons, int LargeurPanneau);

// The kind's look: icon (none, information, confirmation, help), colour, and the kind word's resource key
// (empty: the caption is left as it is).
enum class TIconeMessageKrn { Aucune, Information, Confirmation, Aide };
struct TAspectGenreMessage {
    TIconeMessageKrn Icone = TIconeMessageKrn::Aucune;
    QColor Couleur;
    std::string MotGenre;  // CP1252, translated; empty for other kinds
};
TAspectGenreMessage AspectGenreMessage(std::uint8_t Genre, std::uint8_t Boutons);


// The answer of a request made with its show flag off: 1 when bit 8 is set, else 6.
int ReponseSansAffichagePlain(std::uint8_t Boutons) noexcept;

// Every "\crlf\" of a text replaced by CR LF.
std::string RemplacerCrlf(std::string Texte);
// A title as the queue keeps it: its first 255 characters.
std::string TitreCourt(const std::string& Titre);

// The style of the system's message box used before the queue exists (0 OK, 1 OK/Cancel, 3 Yes/No/Cancel,
// 4 Yes/No, 5 Retry/Cancel).
int StyleBoiteSysteme(std::uint8_t Boutons) noexcept;

// Layout of the title and text for label heights measured at a given width.
struct TGeometrieMessageKrn {
    bool BarreVisible = false;
    int LargeurLabels = 0;
    int HauteurTexte = 0;    // H: title + text + 23
    int HauteurClient = 0;   // the form's client height (its width is always 500)
    int HauteurPanneau = 0;  // the title/text panel
};
inline constexpr int kLargeurLabelsMessage = 408;
inline constexpr int kLargeurBarreMessage = 15;
inline constexpr int kLargeurFicheMessage = 500;
using TMesureHauteur = std::function<int(int Largeur)>;
TGeometrieMessageKrn GeometrieMessage(const TMesureHauteur& HauteurTitre, const TMesureHauteur& HauteurTexte);
