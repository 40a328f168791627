#include "i18n/noeud_texte_sgml.h"

#include "i18n/entites_sgml_echappement.h"

TV_DEFINIR_CLASSE(TNoeudTexteSgml, TFragmentSgml)

void TNoeudTexteSgml::AffecterTexte(std::int32_t PageDeCode, std::string_view Texte) {
    SetTexte(PageDeCode, EchapperSgml(Texte, EchapperGuillemets));
}

void TNoeudTexteSgml::AffecterUtf8(std::string_view Texte) {
    SetUTF8(EchapperSgml(Texte, EchapperGuillemets));
}
