// The default tree of the publication settings (InitialiserParametresPublication), the table's reset step.
//
// When changes go to the database server, the request 0x802D0000 (parameter 0, no data) asks the server to
// rebuild the tree. Otherwise the "seen" marks are cleared, the rows that break the tree are deleted
// (controle_arbre_publication.h), every node of the default tree is defined (DefinirNoeud keeps
// user-modified values and marks each node seen) and every node not seen is deleted.
// Translated texts (kind 9) hold their translation key; texts said to be a translation hold the translated
// text of the program's language. The establishment name comes from SourcesPublication, or
// kNomEtablissementParDefaut when the base has none.
//
// Main thread only.
#pragma once

// CP1252.
inline constexpr const char* kNomEtablissementParDefaut = "Mon \xe9tablissement";
inline constexpr const char* kPrefixeAdresseWeb = "http://";

void InitialiserParametresPublication();

// The publication settings' start-up: their table joins the replica's (InstallerTablePublication) with the
// default tree as its reset step.
void InitialiserModulePublication();
