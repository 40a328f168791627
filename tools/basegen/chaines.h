// Reading one text of the French module's string file (resources/modules/fr/CHAINES.xml): the entries are
// <chaine cle="KEY">TEXT</chaine>, with &amp; &lt; &gt; &quot; &apos; in the text. TexteChaine answers the
// UTF-8 text of the key, or false when the file has no such entry (or a malformed one).
#pragma once

#include <string>
#include <string_view>

namespace basegen {

bool TexteChaine(std::string_view fichier, std::string_view cle, std::string& texte);

}  // namespace basegen
