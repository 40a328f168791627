#include "webserver/xml/xml_donnees.h"

#include <cstdint>
#include <cstring>
#include <new>

#include "platform/text/texte_cp1252.h"

namespace {

// Documents keep their declaration (for a later save) and show their DOCTYPE, which is then refused.
constexpr unsigned kOptionsLecture = pugi::parse_default | pugi::parse_declaration | pugi::parse_doctype;

bool EstAscii(std::string_view texte) {
    for (char c : texte)
        if (static_cast<unsigned char>(c) >= 0x80) return false;
    return true;
}

void VerifierLecture(const pugi::xml_document& document, const pugi::xml_parse_result& resultat,
                     const std::string& origine) {
    if (!resultat)
        throw EDOMParseError("Document XML incorrect" + origine + " : " + resultat.description() +
                             " (position " + std::to_string(resultat.offset) + ")");
    for (pugi::xml_node n = document.first_child(); n; n = n.next_sibling())
        if (n.type() == pugi::node_doctype)
            throw EDOMParseError("Document XML refus\xC3\xA9" + origine +
                                 " : il d\xC3\xA9"
                                 "clare un DOCTYPE");
}

// Walks the subtree in document order without recursion: a hostile request may nest deeply.
void Accumuler(pugi::xml_node racine, std::string& texte) {
    pugi::xml_node n = racine.first_child();
    while (n) {
        if (n.type() == pugi::node_pcdata || n.type() == pugi::node_cdata) texte += n.value();
        if (n.type() == pugi::node_element && n.first_child()) {
            n = n.first_child();
            continue;
        }
        while (n != racine && !n.next_sibling())
            n = n.parent();
        if (n == racine) break;
        n = n.next_sibling();
    }
}

// Appends the saved document to a text (the stream form would build a stream and copy its text out).
class TEcrivainChaine : public pugi::xml_writer {
  public:
    explicit TEcrivainChaine(std::string& Sortie) : Sortie_(Sortie) {}
    void write(const void* Donnees, std::size_t Taille) override {
        Sortie_.append(static_cast<const char*>(Donnees), Taille);
    }

  private:
    std::string& Sortie_;
};

// The length of the leading run of ASCII bytes, eight at a time while they last.
std::size_t LongueurAscii(std::string_view Texte) {
    std::size_t i = 0;
    for (; i + 8 <= Texte.size(); i += 8) {
        std::uint64_t bloc;
        std::memcpy(&bloc, Texte.data() + i, 8);
        if ((bloc & 0x8080808080808080ULL) != 0) break;
    }
    while (i < Texte.size() && static_cast<unsigned char>(Texte[i]) < 0x80)
        ++i;
    return i;
}

// Converts the UTF-8 bytes of Texte from position Debut on, in place: each character below U+0100 becomes
// its byte, any other one "?". Lead bytes 0xC2 and 0xC3 carry exactly the two-byte characters U+0080 to
// U+00FF; a byte that leads no sequence counts as a character of one byte. No character is written longer
// than it was read, so the text never grows.
void ConvertirIso88591(std::string& Texte, std::size_t Debut) {
    std::size_t ecrit = Debut;
    std::size_t i = Debut;
    const std::size_t taille = Texte.size();
    while (i < taille) {
        const std::size_t ascii = LongueurAscii(std::string_view(Texte).substr(i));
        if (ascii != 0) {
            std::memmove(Texte.data() + ecrit, Texte.data() + i, ascii);
            ecrit += ascii;
            i += ascii;
            if (i == taille) break;
        }
        const auto o = static_cast<unsigned char>(Texte[i]);
        const std::size_t longueur = o >= 0xF0 ? 4 : o >= 0xE0 ? 3 : o >= 0xC0 ? 2 : 1;
        if ((o == 0xC2 || o == 0xC3) && i + 1 < taille)
            Texte[ecrit++] =
                static_cast<char>(((o & 0x03) << 6) | (static_cast<unsigned char>(Texte[i + 1]) & 0x3F));
        else
            Texte[ecrit++] = '?';
        i += longueur;
    }
    Texte.resize(ecrit);
}

// One CP1252 byte at or above 0x80 as UTF-8 (two or three bytes) at Sortie; answers the length written.
std::size_t EcrireCaractereUtf8(unsigned char Octet, char* Sortie) {
    const char16_t point = plateforme::Cp1252VersUnicode(Octet);
    std::size_t n = 0;
    if (point < 0x800) {
        Sortie[n++] = static_cast<char>(0xC0 | (point >> 6));
    } else {
        Sortie[n++] = static_cast<char>(0xE0 | (point >> 12));
        Sortie[n++] = static_cast<char>(0x80 | ((point >> 6) & 0x3F));
    }
    Sortie[n++] = static_cast<char>(0x80 | (point & 0x3F));
    return n;
}

// Texts up to this length (element and attribute names, numbers, most values) are converted byte by byte:
// for them the calls that measure and copy a run cost more than the bytes.
constexpr std::size_t kTexteCourt = 32;

// Writes Texte (CP1252) as UTF-8 to Sortie, which holds at least three bytes per byte of Texte (the code
// page stays in the basic plane), and answers the length written. In a longer text, runs of ASCII bytes are
// copied whole.
std::size_t EcrireUtf8(std::string_view Texte, char* Sortie) {
    std::size_t n = 0;
    if (Texte.size() <= kTexteCourt) {
        for (const char c : Texte) {
            if (static_cast<unsigned char>(c) < 0x80)
                Sortie[n++] = c;
            else
                n += EcrireCaractereUtf8(static_cast<unsigned char>(c), Sortie + n);
        }
        return n;
    }
    for (std::size_t i = 0; i < Texte.size(); ++i) {
        const std::size_t ascii = LongueurAscii(Texte.substr(i));
        if (ascii != 0) {
            std::memcpy(Sortie + n, Texte.data() + i, ascii);
            n += ascii;
            i += ascii;
            if (i == Texte.size()) break;
        }
        n += EcrireCaractereUtf8(static_cast<unsigned char>(Texte[i]), Sortie + n);
    }
    return n;
}

}  // namespace

TXmlDonnees::TUtf8::TUtf8(std::string_view Cp1252) {
    // A CP1252 byte takes at most three bytes in UTF-8 (the code page stays in the basic plane).
    char* sortie = Court_;
    if (Cp1252.size() * 3 + 1 > sizeof Court_) {
        Long_.resize(Cp1252.size() * 3 + 1);
        sortie = Long_.data();
    }
    const std::size_t n = EcrireUtf8(Cp1252, sortie);
    sortie[n] = '\0';
    Texte_ = sortie;
    Taille_ = n;
}

std::string TXmlDonnees::VersUtf8(std::string_view Texte) {
    const TUtf8 utf8(Texte);
    return std::string(utf8.Texte(), utf8.Taille());
}

std::string TXmlDonnees::VersAnsi(std::string_view Utf8) {
    return EstAscii(Utf8) ? std::string(Utf8) : plateforme::Utf8VersCp1252(Utf8);
}

TDocumentXml TXmlDonnees::CreerDocument(std::string_view TexteXml, const std::string& NomFichier,
                                        bool AvecDeclaration) {
    auto document = std::make_shared<pugi::xml_document>();
    if (!TexteXml.empty()) {
        // The text is converted straight into a buffer the document takes over and parses in place: one
        // copy (a plain copy for the ASCII runs) instead of a conversion and then pugixml's own copy.
        const std::size_t capacite = TexteXml.size() * 3;
        if (capacite / 3 != TexteXml.size()) throw std::bad_alloc();
        void* tampon = pugi::get_memory_allocation_function()(capacite);
        if (tampon == nullptr) throw std::bad_alloc();
        const std::size_t taille = EcrireUtf8(TexteXml, static_cast<char*>(tampon));
        VerifierLecture(
            *document,
            document->load_buffer_inplace_own(tampon, taille, kOptionsLecture, pugi::encoding_utf8), {});
    } else if (!NomFichier.empty()) {
        VerifierLecture(*document,
                        document->load_file(NomFichier.c_str(), kOptionsLecture, pugi::encoding_auto),
                        " (" + plateforme::Cp1252VersUtf8(NomFichier) + ")");
    } else if (AvecDeclaration) {
        pugi::xml_node declaration = document->append_child(pugi::node_declaration);
        declaration.append_attribute("version") = "1.0";
        declaration.append_attribute("encoding") = "iso-8859-1";
    }
    return document;
}

pugi::xml_node TXmlDonnees::AjouterRacine(const TDocumentXml& Document, std::string_view Nom) {
    if (!Document) return {};
    if (pugi::xml_node ancienne = Document->document_element()) Document->remove_child(ancienne);
    return Document->append_child(TUtf8(Nom).Texte());
}

pugi::xml_node TXmlDonnees::AjouterNoeud(pugi::xml_node Parent, std::string_view Nom) {
    return Parent.append_child(TUtf8(Nom).Texte());
}

bool TXmlDonnees::EcrireAttribut(pugi::xml_node Parent, std::string_view NomFils,
                                 const TValeurAttribut& Valeur, std::string_view NomAttribut) {
    bool absent = false;
    pugi::xml_node noeud = ChercherNoeud(Parent, NomFils, absent);
    if (absent) return true;
    const TUtf8 nom(NomAttribut);
    pugi::xml_attribute attribut = noeud.attribute(nom.Texte());
    if (!attribut) attribut = noeud.append_attribute(nom.Texte());
    if (const auto* entier = std::get_if<std::int64_t>(&Valeur))
        attribut.set_value(static_cast<long long>(*entier));
    else
        attribut.set_value(TUtf8(std::get<std::string>(Valeur)).Texte());
    return false;
}

pugi::xml_node TXmlDonnees::ElementDocument(const TDocumentXml& Document, bool& Absent) {
    pugi::xml_node racine = Document ? Document->document_element() : pugi::xml_node();
    Absent = !racine;
    return racine;
}

pugi::xml_node TXmlDonnees::ChercherNoeud(pugi::xml_node Parent, std::string_view Nom, bool& Absent) {
    pugi::xml_node noeud;
    char court[64];
    if (Nom.empty()) {
        noeud = Parent;
    } else if (Nom.size() < sizeof court && LongueurAscii(Nom) == Nom.size()) {
        // A short ASCII name is the same in UTF-8: only made NUL-terminated, without converting it.
        Nom.copy(court, Nom.size());
        court[Nom.size()] = '\0';
        noeud = Parent.child(court);
    } else {
        noeud = Parent.child(TUtf8(Nom).Texte());
    }
    Absent = !noeud;
    return noeud;
}

std::string TXmlDonnees::LireAttribut(pugi::xml_node Parent, std::string_view NomFils,
                                      std::string_view NomAttribut, bool& Echec) {
    bool absent = false;
    pugi::xml_node noeud = ChercherNoeud(Parent, NomFils, absent);
    Echec = absent;
    if (absent) return {};
    return VersAnsi(noeud.attribute(TUtf8(NomAttribut).Texte()).value());
}

std::string TXmlDonnees::TexteContenu(pugi::xml_node Noeud) {
    std::string texte;
    pugi::xml_node seul = Noeud.first_child();
    if (seul && !seul.next_sibling() &&
        (seul.type() == pugi::node_pcdata || seul.type() == pugi::node_cdata)) {
        // The usual value: one text or CDATA section, read without walking the subtree.
        texte = seul.value();
    } else {
        Accumuler(Noeud, texte);
    }
    return EstAscii(texte) ? texte : plateforme::Utf8VersCp1252(texte);
}

std::string TXmlDonnees::EnUtf8(const TDocumentXml& Document) {
    std::string texte;
    if (!Document) return texte;
    TEcrivainChaine ecrivain(texte);
    Document->save(ecrivain, "", pugi::format_raw | pugi::format_no_declaration, pugi::encoding_utf8);
    return texte;
}

std::string TXmlDonnees::Utf8VersIso88591(std::string_view Utf8) {
    std::string texte(Utf8);
    ConvertirIso88591(texte, LongueurAscii(texte));
    return texte;
}

std::string TXmlDonnees::EnregistrerDansChaine(const TDocumentXml& Document) {
    std::string texte = EnUtf8(Document);
    const std::size_t ascii = LongueurAscii(texte);
    if (ascii < texte.size()) ConvertirIso88591(texte, ascii);
    return texte;
}
