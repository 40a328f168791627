/*
 * Parses the text form of a dialog-text description into a TDescriptionEditeur, with one TLecteur
 * cursor that walks the text once. Lire checks the header line, then hands each line up to "end"
 * to Propriete. Propriete reads a name path of one or two parts and calls the value reader for
 * that property's type: Chaine, Entier, Booleen, Type or Ensemble. Every reader advances Pos_ and
 * Ligne_, and on any fault Erreur throws, so no partly filled description reaches the caller.
 * Names are matched through MemeNom against fixed tables, and a table's index is the enum value.
 */
#include "ui/dialogs/formes/description_editeur.h"

#include <cctype>
#include <string>
#include <vector>

namespace {

// Index t is TKSTypeEditeur t: kNomsTypes holds the property prefix (Aide.Possible), and
// kValeursTypes holds the value that TypeCourant accepts.
constexpr const char* kNomsTypes[kNombreTypesEditeur] = {"Aucun", "Boite", "Information", "Confirmation", "Aide"};
constexpr const char* kValeursTypes[kNombreTypesEditeur] = {"KSAucun", "KSBoite", "KSInformation",
                                                            "KSConfirmation", "KSAide"};
// Ensemble casts a name's position to TKSBDBouton, so this order is the enum's order.
constexpr const char* kNomsBoutons[kNombreBoutonsBD] = {"KSBAucun", "KSBYes",   "KSBYesToAll", "KSBNo",
                                                        "KSBNoToAll", "KSBCancel", "KSBOK",       "KSBRetry",
                                                        "KSBFermer",  "KSBCreer",  "KSBInterrompre"};

// Compares byte by byte after std::tolower; the cast to unsigned char keeps bytes above 127 out of
// tolower's negative range.
bool MemeNom(std::string_view A, std::string_view B) {
    if (A.size() != B.size()) return false;
    for (std::size_t i = 0; i < A.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(A[i])) != std::tolower(static_cast<unsigned char>(B[i])))
            return false;
    return true;
}

bool EstLettre(char c) {
    return std::isalpha(static_cast<unsigned char>(c)) || c == '_';
}

bool EstChiffre(char c) {
    return c >= '0' && c <= '9';
}

// Reads one description line by line; every fault raises with the line number.
class TLecteur {
  public:
    explicit TLecteur(std::string_view Texte) : Texte_(Texte) {}

    TDescriptionEditeur Lire() {
        // The size cap is checked before any reading, so an oversized text is refused whatever its
        // content.
        if (Texte_.size() > kTailleMaxDescription) Erreur("description trop longue");
        TDescriptionEditeur d;
        LigneSuivanteNonVide();
        if (!MotCle("object")) Erreur("\"object\" attendu");
        Blancs();
        const std::string nom = Identifiant();
        if (nom.empty()) Erreur("nom attendu");
        d.Nom = QString::fromStdString(nom);
        Blancs();
        Attendre(':');
        Blancs();
        // The class name is also matched without regard to case; any other class, such as TForm,
        // throws.
        if (!MemeNom(Identifiant(), "TKSTraductionEditeur")) Erreur("classe refusée");
        FinDeLigne();
        // A nested "object B: TButton" line comes here as a property: Propriete reads "object",
        // finds "B" where '=' is needed, and throws.
        for (;;) {
            if (!LigneSuivanteNonVide()) Erreur("\"end\" manquant");
            if (MotCle("end")) {
                FinDeLigne();
                break;
            }
            Propriete(d);
        }
        // Only blank lines may follow "end", so a second object is refused rather than ignored.
        if (LigneSuivanteNonVide()) Erreur("texte après \"end\"");
        return d;
    }

  private:
    [[noreturn]] void Erreur(const std::string& Message) const {
        throw EDescriptionInvalide("Description invalide, ligne " + std::to_string(Ligne_) + " : " + Message);
    }

    bool Fin() const { return Pos_ >= Texte_.size(); }
    // Returns '\0' past the end, which matches no token outside a quoted run, so most callers test
    // Car() without Fin().
    char Car() const { return Fin() ? '\0' : Texte_[Pos_]; }

    void Blancs() {
        while (!Fin() && (Car() == ' ' || Car() == '\t')) ++Pos_;
    }

    // Skips blank lines and the leading blanks of the next one; false at the end of the text.
    bool LigneSuivanteNonVide() {
        for (;;) {
            Blancs();
            if (Fin()) return false;
            if (Car() == '\r' || Car() == '\n') {
                SauterFinLigne();
                continue;
            }
            return true;
        }
    }

    // Takes CR LF, LF or a lone CR as one line end; FinDeLigne refuses a lone CR before it gets
    // here.
    void SauterFinLigne() {
        if (Car() == '\r') ++Pos_;
        if (Car() == '\n') ++Pos_;
        ++Ligne_;
    }

    // Only blanks up to the end of the line (or of the text).
    void FinDeLigne() {
        Blancs();
        if (Fin()) return;
        if (Car() != '\r' && Car() != '\n') Erreur("fin de ligne attendue");
        // A CR must be followed by LF, so "4\r  HauteurEditeur = 5" is refused instead of being
        // read as two lines.
        if (Car() == '\r' && (Pos_ + 1 >= Texte_.size() || Texte_[Pos_ + 1] != '\n')) Erreur("CR seul");
        SauterFinLigne();
    }

    void Attendre(char c) {
        if (Car() != c) Erreur(std::string("'") + c + "' attendu");
        ++Pos_;
    }

    std::string Identifiant() {
        std::string s;
        if (!EstLettre(Car())) return s;
        while (!Fin() && (EstLettre(Car()) || EstChiffre(Car())) && s.size() < 64) s += Texte_[Pos_++];
        if (!Fin() && (EstLettre(Car()) || EstChiffre(Car()))) Erreur("nom trop long");
        return s;
    }

    // Pos_ is restored on a mismatch so the caller can try another word; the whole identifier must
    // match, so "endx" is not "end".
    bool MotCle(std::string_view Mot) {
        const std::size_t debut = Pos_;
        if (MemeNom(Identifiant(), Mot)) return true;
        Pos_ = debut;
        return false;
    }

    void Propriete(TDescriptionEditeur& d) {
        std::vector<std::string> chemin{Identifiant()};
        if (chemin.back().empty()) Erreur("propriété attendue");
        // At most two parts are allowed, as in Header.Largeur or Aide.Boutons; a third "." throws
        // before its name is read.
        while (Car() == '.') {
            ++Pos_;
            if (chemin.size() >= 2) Erreur("chemin trop profond");
            chemin.push_back(Identifiant());
            if (chemin.back().empty()) Erreur("propriété attendue");
        }
        Blancs();
        Attendre('=');
        Blancs();
        const std::string& p = chemin[0];
        if (chemin.size() == 1) {
            if (MemeNom(p, "Titre"))
                d.Titre = Chaine();
            else if (MemeNom(p, "TexteRiche"))
                d.TexteRiche = Chaine();
            else if (MemeNom(p, "LargeurEditeur"))
                d.LargeurEditeur = Entier(false);
            else if (MemeNom(p, "HauteurEditeur"))
                d.HauteurEditeur = Entier(false);
            else if (MemeNom(p, "TypeCourant"))
                d.TypeCourant = Type();
            else
                Erreur("propriété inconnue " + p);
        } else if (MemeNom(p, "Header")) {
            if (MemeNom(chemin[1], "Largeur"))
                d.LargeurHeader = Entier(true);
            else if (MemeNom(chemin[1], "Hauteur"))
                d.HauteurHeader = Entier(true);
            else
                Erreur("propriété inconnue " + chemin[1]);
        } else {
            // Any other two-part path names a kind: the prefix's index in kNomsTypes selects
            // Types[type].
            int type = -1;
            for (int t = 0; t < kNombreTypesEditeur; ++t)
                if (MemeNom(p, kNomsTypes[t])) type = t;
            if (type < 0) Erreur("propriété inconnue " + p);
            if (MemeNom(chemin[1], "Possible"))
                d.Types[type].Possible = Booleen();
            else if (MemeNom(chemin[1], "Boutons"))
                d.Types[type].Boutons = Ensemble();
            else
                Erreur("propriété inconnue " + chemin[1]);
        }
        // After any value only blanks may remain, so "LargeurEditeur = 4 5" is refused.
        FinDeLigne();
    }

    // Takes an optional '-' and 1 to 9 digits into a long, so the value stays within ±999999999
    // and the int cast is exact. With Positif, -1 throws, while -0 reads as 0.
    int Entier(bool Positif) {
        bool negatif = false;
        if (Car() == '-') {
            negatif = true;
            ++Pos_;
        }
        int chiffres = 0;
        long valeur = 0;
        while (EstChiffre(Car())) {
            // The tenth digit throws before it is added, so "9999999999" never overflows.
            if (++chiffres > 9) Erreur("nombre trop grand");
            valeur = valeur * 10 + (Texte_[Pos_++] - '0');
        }
        if (chiffres == 0) Erreur("nombre attendu");
        if (negatif) valeur = -valeur;
        if (Positif && valeur < 0) Erreur("nombre négatif");
        return static_cast<int>(valeur);
    }

    bool Booleen() {
        if (MotCle("True")) return true;
        if (MotCle("False")) return false;
        Erreur("booléen attendu");
    }

    TKSTypeEditeur Type() {
        const std::string nom = Identifiant();
        for (int t = 0; t < kNombreTypesEditeur; ++t)
            if (MemeNom(nom, kValeursTypes[t])) return static_cast<TKSTypeEditeur>(t);
        Erreur("type inconnu");
    }

    // Blanks may surround the names but line breaks may not: "[KSBOK" at a line's end fails on the
    // missing ','. "[KSBOK,]" fails because the empty name matches no button.
    TKSBDBoutons Ensemble() {
        Attendre('[');
        TKSBDBoutons boutons;
        Blancs();
        if (Car() == ']') {
            ++Pos_;
            return boutons;
        }
        for (;;) {
            Blancs();
            const std::string nom = Identifiant();
            int trouve = -1;
            for (int b = 0; b < kNombreBoutonsBD; ++b)
                if (MemeNom(nom, kNomsBoutons[b])) trouve = b;
            if (trouve < 0) Erreur("bouton inconnu");
            boutons.Ajouter(static_cast<TKSBDBouton>(trouve));
            Blancs();
            if (Car() == ']') {
                ++Pos_;
                return boutons;
            }
            Attendre(',');
        }
    }

    // Quoted runs and character codes, continued on the next line after a "+".
    QString Chaine() {
        // Example: 'Aide du ''planning'''#233' !' gives the run Aide du 'planning', then the code
        // 233 (é), then the run " !".
        QString s;
        bool un = false;
        for (;;) {
            if (Car() == '\'') {
                ++Pos_;
                std::string run;
                for (;;) {
                    if (Fin() || Car() == '\r' || Car() == '\n') Erreur("chaîne non fermée");
                    if (Car() == '\'') {
                        if (Pos_ + 1 < Texte_.size() && Texte_[Pos_ + 1] == '\'') {
                            run += '\'';
                            Pos_ += 2;
                            continue;
                        }
                        ++Pos_;
                        break;
                    }
                    run += Texte_[Pos_++];
                }
                // Each quoted run is decoded from UTF-8 on its own before it is appended.
                s += QString::fromUtf8(run.data(), static_cast<qsizetype>(run.size()));
                un = true;
            } else if (Car() == '#') {
                ++Pos_;
                int chiffres = 0;
                unsigned code = 0;
                while (EstChiffre(Car())) {
                    code = code * 10 + static_cast<unsigned>(Texte_[Pos_++] - '0');
                    // Checked after each digit: #65536 has five digits but exceeds 0xFFFF, and
                    // #000001 fails on its sixth digit.
                    if (++chiffres > 5 || code > 0xFFFF) Erreur("code de caractère invalide");
                }
                if (chiffres == 0) Erreur("code de caractère invalide");
                s += QChar(static_cast<char16_t>(code));
                un = true;
            } else {
                break;
            }
            // Looks past blanks for a '+'. Without one, the position is put back so Propriete's
            // FinDeLigne starts right after the value.
            const std::size_t avant = Pos_;
            const int ligneAvant = Ligne_;
            Blancs();
            if (Car() == '+') {
                ++Pos_;
                FinDeLigne();
                // After a '+', the string must go on at the next non-blank line; a property line
                // there throws.
                if (!LigneSuivanteNonVide()) Erreur("chaîne non fermée");
                if (Car() != '\'' && Car() != '#') Erreur("chaîne attendue");
            } else {
                Pos_ = avant;
                Ligne_ = ligneAvant;
            }
        }
        // A value that starts with neither a quote nor '#', such as 400, throws here.
        if (!un) Erreur("chaîne attendue");
        return s;
    }

    std::string_view Texte_;
    std::size_t Pos_ = 0;
    int Ligne_ = 1;
};

}  // namespace

TDescriptionEditeur LireDescriptionEditeur(std::string_view Texte) {
    return TLecteur(Texte).Lire();
}

// A value outside the table gives an empty string instead of reading past the array.
const char* NomTypeEditeur(TKSTypeEditeur Type) {
    const int t = static_cast<int>(Type);
    return t >= 0 && t < kNombreTypesEditeur ? kNomsTypes[t] : "";
}
