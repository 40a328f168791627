// The four outputs of the sample-base writer.
//
// BlocPreferences: the preferences block of the base at version 6.0.7.2, which is the whole control file of a
// ".SMP" base (its parameters section, without a header). Layout, all numbers little-endian:
//   64-byte header of 16-bit fields (version 6, 0, 7 at 0, 2, 4; places per day 6; working days 8; hours per
//   day 10; working-day set 12; 0x80010300 14; 0x80010301 18; 0x80010302 20; build 2 at 22; annual-volume
//   flag 28; 0x80010203 32; status window 34 to 40; 0x80010304 44; kept byte 46; 0x80010500 48; 0x80010600
//   50); seven Int32 (0x80010201, 0x80010209, 0x8001020a, 0x8001020b, 0x8001020c, 0x80010208, 0x80010207);
//   the first date (8-byte date-time); the passed weeks (7); the test block (20 zeros); for each place of the
//   day its start and end hour labels (9 bytes each: a 6-character short string, two mark bytes); the 42
//   counters (168 bytes); 0x80030004 (1); the HTML file name (Int32 length + text); 0x80010401 (1); the
//   establishment name (256-byte short string); backup (1, 4, text, 8) and archive (1, 8, 4, text, 8)
//   settings; 0x80010700, 0x80010800 (1 each); 0x80010900 (4); the site parameters (36); the reserved fields
//   (1, text, 4, 8); 0x80010b00 (1); the export block (text, 1, 1, 8, 4, 1); 0x80010d00, 0x80010e00 (1 each);
//   "\x03FIN".
//
// Flux: the whole-base stream as the database server sends it, before compression: the 256-byte short string
// "<base>.SMP", then for the control file and the 42 table files in declaration order an Int32 size and the
// file's bytes.
//
// Manifest (UTF-8 text, one record per line, fields separated by one space):
//   base <name>.SMP version=6.0.7.2
//   counter <index> <value>                      the 42 per-table counters, by counter index
//   table <number> <tag> size=<record size> rows=<row count>
//   row <tag> <article number> <symbol or -> <field>="<value>" ...
// "row" lines follow their table's line, in rank order (absent for a base built without manifest rows). A
// reference is written "<tag>@<article number>" ("0" for none), a week set as ranges "1-13,20", a date as
// AAAA-MM-JJ; in a value, \" and \\ stand for " and \.
//
// Scenario: the JSON of the user base the test peer serves (see EcrireScenario).
//
// EcrireTout writes, in the given folder (created when missing): <base>.flux (the stream),
// fichiers/<base>.SMP and fichiers/<base>.<tag> (the file set), <base>.manifeste.txt and
// <base>.scenario.json. A file that cannot be written throws std::runtime_error naming it.
#pragma once

#include <string>

#include "base_exemple.h"
#include "octets.h"

namespace basegen {

Octets BlocPreferences(const TBaseExemple& base);
Octets Flux(const TBaseExemple& base);
std::string Manifeste(const TBaseExemple& base);

// JSON of the user scenario, for the database-server test peer:
// {
//   "base": "<base>.SMP",
//   "utilisateurs": [ { "numero": Int32, "code": "KXF" (1 to 3 upper-case letters), "nom": text (32),
//                       "identifiant": text (30, the login name), "motDePasse": text (clear: the peer stores
//                       it in its password holder), "motDePasseModifiable": bool, "texte": text (20),
//                       "peutAdministrer": bool,
//                       "reponseLogin": { "resultat": TypeResultatReponseLogin (0 LoginOk ...),
//                                         "statut": TypeStatutConnection (0 AutoriseModif ...) } } ],
//   "profilsUtilisateurs": [ { "numero": Int32, "nom": text (32), "genre": 0 administration | 1 modification
//   |
//                              2 consultation, "droits": 64 hex digits, the 32 bytes of the right set (bit n
//                              in byte n div 8), "deconnexionAutomatique": bool, "delai": seconds } ],
//   "profilsServeurs": [ { "numero": Int32, "nom": text (32), "port": text (30), "chemin": text (255),
//                          "poste": text (30), "adresse": dotted IPv4, "chargee": bool, "publiee": bool } ],
//   "affectations": [ { "numero": Int32, "profilServeur": number, "profilUtilisateur": number,
//                       "utilisateur": number } ]
// }
// Texts are UTF-8; numbers refer to the "numero" of the rows of the other arrays.
std::string Scenario(const TBaseExemple& base);

void EcrireTout(const TBaseExemple& base, const std::string& dossier);

}  // namespace basegen
