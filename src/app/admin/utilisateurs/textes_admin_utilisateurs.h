// What the users and assignments frames say: texts by key from the translation module, the information
// boxes and the Yes / No question of the toolkit's message services (which tests replace), and the upper
// case of an entered text. Texts are CP1252. Main thread only.
#pragma once

#include <string>
#include <string_view>

// The translation of Cle (empty when the module lacks it).
std::string TraductionAdmin(const char* Cle);
// An information box (kind 0, the close button).
void InformerAdmin(const std::string& Texte, const std::string& Titre = {});
// The question before a deletion: a confirmation with Yes and No (kind 1) whose default button, the one
// Enter presses, is No, so that a stray Enter deletes nothing; True for Yes.
bool ConfirmerAdmin(const std::string& Texte);
// Every letter of a CP1252 text in upper case (accented letters included; a letter without an upper case
// in CP1252 is kept).
std::string MajusculesAdmin(std::string_view Texte);
