// What the composers of this folder share: the short name of the product's XML model (Xml), the reading of
// a request's whole-number parameter and the test of a placed course.
//
//   LireEntierRequete  the cardinal value of the request's element Nom, as a signed number (0 when it is
//                      missing or unreadable, as the XML model's readers answer).
//   EstPlace           a course state of a placed course (1, 2 or 5).
#pragma once

#include <cstdint>
#include <string_view>

#include <pugixml.hpp>

#include "timetable/courses/vel_cours.h"
#include "webserver/xml/xml_donnees_modele_produit.h"

using Xml = TXmlDonneesModeleProduit;

inline std::int32_t LireEntierRequete(pugi::xml_node Requete, std::string_view Nom) {
    bool echec = false;
    return static_cast<std::int32_t>(Xml::LireCardinal(Requete, Nom, echec));
}

inline bool EstPlace(TypeEtatCours Etat) {
    return Etat == 1 || Etat == 2 || Etat == 5;
}
