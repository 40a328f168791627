// The small answers through which the script client checks passwords, the error document of the direct
// exports and the range checks of request parameters.
//
// Password rule: the client sends the lower-case hexadecimal MD5 of what the user typed; the server compares
// it, as text and case-sensitively, with the MD5 of the stored web password. A teacher whose stored web
// password is empty is never identified, and an empty "Password" parameter is refused before any comparison.
//
// VerifierMotDePasseRessource(resource, digest): True when the row is a teacher with a non-empty web password
// whose lower-case MD5 equals the digest exactly.
// ComposerIdentification(view, request, parent): when "Password" (T=3) is not empty and the row
// "NumeroRessource" (T=1) exists, appends IDENTIFICATION holding ISIDENTIFIED (T=2) only when the password
// checks; otherwise appends nothing.
// ComposerMotDePasseOnglet(view, request, parent, expected): for "NumeroGenreOnglet" (T=1) at most 6, appends
// PARAMETRE holding VALIDE (T=2) only when some "Onglet" node of the teachers' space (index 0 up to
// "NombreOnglets" inclusive) has "Numero" equal to the kind and "Challenge" (T=3), deciphered as a mode-1
// session payload with that node's "MotDePasse" as key, equals Attendu (a challenge that does not decipher
// never does); a kind above 6 appends nothing. A tab without a password never validates.
// ComposerErreurXML(code): the error document "ERREUR" as text, four lines ending in CR LF.
// NomCompteMotDePasse(account): what the security journal calls an account of the password checks:
// "ressource:<n>" is the teacher's name and first name ("enseignant n" when the row is no teacher's);
// "onglet:<k>" is "onglet" and the label of the teachers' space tab of kind k, or its kind when it has none;
// any other text as it is.
//
// The rows are read from the replica's resources table through its row reader (no table: no row exists); no
// table's position moves.
#pragma once

#include <pugixml.hpp>

#include <cstdint>
#include <string>
#include <string_view>

#include "webserver/spacesettings/vue_replique.h"

bool VerifierMotDePasseRessource(std::int32_t Ressource, std::string_view Empreinte);
void ComposerIdentification(const TVueReplique& Vue, pugi::xml_node Requete, pugi::xml_node Parent);
void ComposerMotDePasseOnglet(const TVueReplique& Vue, pugi::xml_node Requete, pugi::xml_node Parent,
                              std::string_view Attendu);
std::string ComposerErreurXML(std::string_view Code);
std::string NomCompteMotDePasse(const std::string& Compte);

inline bool EstGenreRessourceValide(std::uint32_t Genre) {
    return Genre <= 3;
}
inline bool EstNumeroSemaineValide(std::int64_t Semaine) {
    return Semaine >= 1 && Semaine <= 52;
}
inline bool EstGenreRechercheValide(std::uint32_t Genre) {
    return Genre <= 1;
}
inline bool EstGenreOngletValide(std::uint32_t Genre) {
    return Genre <= 6;
}
inline bool EstGenreExportValide(std::uint32_t Genre) {
    return Genre <= 5;
}
inline bool EstTexteNonVide(std::string_view Texte) {
    return !Texte.empty();
}
