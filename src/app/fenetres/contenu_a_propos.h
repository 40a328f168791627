// The contents of the about box (a_propos.h): the product name and version and the maker's contact details,
// all translated texts of the module (TContenuAPropos, made without a window).
//
// ContenuAPropos(Traduire): ProductName is the version label with the year and every version part
// ("TORVENDALIQUE 2008 - 0.7.2"); Version the texts of VelConstVersion1 and VelConstRéseau1 joined by a
// blank; Copyright the text of EcrPropoCopyright followed by a blank; the other labels the texts of their
// keys (EcrPropo..., the button VelConstFermer1, the window VelConstA_propos2).
// DisposerAPropos: the labels' places in the 345 x 410 client area; LabelWeb 5 pixels right of Label1,
// LabelEMail 5 pixels right of Label2; an empty post-box text hides its line and the company line takes its
// top.
// AdresseWeb / AdresseMessagerie: the address a click opens, built from the label's text: a web address is
// opened as http or https only (a text without a scheme gets "http://"); a mail address as "mailto:" and the
// text, which must be one address (no blank, no "?", no scheme of its own). Anything else gives an empty
// address and nothing is opened. The box opens addresses through the desktop's address opener, never a
// shell.
#pragma once

#include <QRect>
#include <QUrl>

#include <functional>
#include <map>
#include <string>

struct TContenuAPropos {
    std::string Fenetre, ProductName, Version, Special, Copyright, Commentaires, Societe, BoitePostale, Ville,
        Telephone, Fax, Fax2, Label1, LabelWeb, Label2, LabelEMail, OkButton;
};

using TTraducteurCle = std::function<std::string(const std::string& Cle)>;
TContenuAPropos ContenuAPropos(const TTraducteurCle& Traduire);
// The text of a label by its name ("ProductName", "LabelWeb"...); empty for an unknown name.
const std::string& TexteAPropos(const TContenuAPropos& Contenu, const std::string& Nom);
QRect PlaceLogoAPropos();

// Label name -> place; a hidden label is absent. Largeur: the measured width of a label's text.
std::map<std::string, QRect> DisposerAPropos(const TContenuAPropos& Contenu,
                                             const std::function<int(const std::string& Texte)>& Largeur);

QUrl AdresseWeb(const QString& Texte);
QUrl AdresseMessagerie(const QString& Texte);
