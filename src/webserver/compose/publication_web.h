// The web publication flag of the rows the answers name. A resource row carries it in Publie, a student row
// in IndicateurEleve3; a row whose flag is off is never named by an answer: it is left out of the names of
// a course (timetable contents, course card, sessions of a course), of the selection lists of a diploma or
// of a student, and its own timetable, presence domain, course cards and selection list answer nothing. The
// one exception: the teacher authenticated in the session sees every resource of the courses he teaches in
// their contents and cards (TContexteAppel::EnseignantConnecte).
//
//   RessourcePubliee(n)  the resource row n exists and is published.
//   ElevePublie(n)       the student row n exists and is published.
//   RangeeAfficheePubliee(Requete, Element, Connecte)
//                        the displayed row of a request may be shown: the kind GenreRessource (0 teacher,
//                        1 diploma, part or option, 2 student, 3 room) and the number read from the element
//                        Element ("NumeroRessource", or "RechercheNumeroRessource" for a course card). Kind 2
//                        names a student unless PositionRessource is not 0 or no student has that number
//                        (the entry is then a diploma, part or option row). A row that does not exist passes
//                        (the composers answer nothing for it), so does an unknown kind (refused there too).
//                        Connecte is the record number of the teacher authenticated in the session (0 when
//                        none): that teacher may see his own timetable although he is not published.
//
// They read through the row readers: the current rows of the resources and students do not move.
#pragma once

#include <cstdint>
#include <string_view>

#include <pugixml.hpp>

bool RessourcePubliee(std::uint32_t Numero);
bool ElevePublie(std::uint32_t Numero);
bool RangeeAfficheePubliee(pugi::xml_node Requete, std::string_view Element, std::int32_t Connecte);
