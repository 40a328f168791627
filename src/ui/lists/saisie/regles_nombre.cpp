/*
 * Checks and steps the text of a numeric entry field against a picture mask, a data type and a
 * sign rule. LireMasque turns the mask into digit counts, LireNombre parses the text one character
 * at a time into sign, whole part and decimal digits, and BornesNombre joins the type's range with
 * the mask's digits. EtatTexteNombre and PasSpin both run these three in that order: the first to
 * classify the text, the second to add or remove one whole unit and rebuild the text. The
 * remaining two functions only map characters.
 */
#include "ui/lists/saisie/regles_nombre.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace {

// Digits of the whole part (-1: no bound from the mask) and of the decimals, read from the mask.
struct TFormeMasque {
    int ChiffresEntiers = -1;
    int Decimales = 0;
};

TFormeMasque LireMasque(const QString& Masque) {
    TFormeMasque forme;
    // An empty mask keeps ChiffresEntiers at -1, so there is no digit bound, and Decimales at 0,
    // so no separator is taken.
    if (Masque.isEmpty()) return forme;
    forme.ChiffresEntiers = 0;
    bool apres = false;
    for (QChar c : Masque) {
        // Every digit after the first '.' counts as a decimal, so "99.99" gives 2 whole digits and
        // 2 decimals, and a second '.' changes nothing.
        if (c == QLatin1Char('.')) {
            apres = true;
        } else if (c == QLatin1Char('9') || c == QLatin1Char('#')) {
            if (apres)
                ++forme.Decimales;
            else
                ++forme.ChiffresEntiers;
        }
    }
    return forme;
}

bool NegatifsPermis(const TReglesNombre& Regles) {
    return Regles.NegatifAutorise && Regles.TypeDonnee != tdsEntierNonSigne16;
}

// Bounds of the whole part: the type's range, narrowed by the mask's digits.
void BornesNombre(const TReglesNombre& Regles, const TFormeMasque& Forme, std::int64_t& Min,
                  std::int64_t& Max) {
    if (Regles.TypeDonnee == tdsEntierNonSigne16) {
        Min = 0;
        Max = 65535;
    } else {
        Min = std::numeric_limits<std::int32_t>::min();
        Max = std::numeric_limits<std::int32_t>::max();
    }
    if (!NegatifsPermis(Regles)) Min = 0;
    // Ten digits or more would give a bound of at least 9999999999, wider than any 32-bit range,
    // so no narrowing is done. Worked example: "9999" gives limite 10000, Max 9999 and Min -9999.
    if (Forme.ChiffresEntiers >= 0 && Forme.ChiffresEntiers < 10) {
        std::int64_t limite = 1;
        for (int i = 0; i < Forme.ChiffresEntiers; ++i)
            limite *= 10;
        Max = std::min(Max, limite - 1);
        // When negatives are refused, Min is already 0 and max(0, -(limite - 1)) keeps it at 0.
        Min = std::max(Min, -(limite - 1));
    }
}

// A number read from its text: sign, whole part, decimal digits.
struct TNombreLu {
    bool Negatif = false;
    std::int64_t Entier = 0;
    QString Decimales;
    bool AvecSeparateur = false;
    int ChiffresEntiers = 0;
};

// False when a character does not fit the rules (the whole part is capped at 11 digits, past any range).
bool LireNombre(const TReglesNombre& Regles, const TFormeMasque& Forme, QStringView Texte,
                TNombreLu& Nombre) {
    qsizetype i = 0;
    // A '-' is read only at position 0; anywhere else it falls to the final else and refuses the
    // text.
    if (i < Texte.size() && Texte[i] == QLatin1Char('-')) {
        if (!NegatifsPermis(Regles)) return false;
        Nombre.Negatif = true;
        ++i;
    }
    for (; i < Texte.size(); ++i) {
        const QChar c = Texte[i];
        // isDigit alone also accepts digits of other scripts such as U+0661, so the code point is
        // limited to ASCII.
        if (c.isDigit() && c.unicode() < 128) {
            if (Nombre.AvecSeparateur) {
                // Decimals past the mask's count are refused, so "12,345" fails under "99.99".
                if (Nombre.Decimales.size() >= Forme.Decimales) return false;
                Nombre.Decimales += c;
            } else {
                // The 11-digit cap keeps Entier far inside int64 while still going past any 32-bit
                // range, so a 10- or 11-digit text is refused later by the range check and a
                // 12-digit one right here.
                if (++Nombre.ChiffresEntiers > 11) return false;
                Nombre.Entier = Nombre.Entier * 10 + (c.unicode() - '0');
            }
        } else if (c == Regles.Separateur && Forme.Decimales > 0 && !Nombre.AvecSeparateur) {
            Nombre.AvecSeparateur = true;
        } else {
            return false;
        }
    }
    return true;
}

}  // namespace

EEtatTexteNombre EtatTexteNombre(const TReglesNombre& Regles, QStringView Texte) {
    const TFormeMasque forme = LireMasque(Regles.Masque);
    TNombreLu nombre;
    if (!LireNombre(Regles, forme, Texte, nombre)) return EEtatTexteNombre::Invalide;
    // The digit count is checked apart from the value, so "00123" under "9999" is refused for its
    // five digits although 123 is in range.
    if (forme.ChiffresEntiers >= 0 && nombre.ChiffresEntiers > forme.ChiffresEntiers)
        return EEtatTexteNombre::Invalide;
    std::int64_t min = 0;
    std::int64_t max = 0;
    BornesNombre(Regles, forme, min, max);
    const std::int64_t valeur = nombre.Negatif ? -nombre.Entier : nombre.Entier;
    if (valeur < min || valeur > max) return EEtatTexteNombre::Invalide;
    // Only the empty text and a lone "-" reach this: with no digit and no separator the text can
    // still become a number. ",5" and "12," have a separator and are Acceptable.
    if (nombre.ChiffresEntiers == 0 && !nombre.AvecSeparateur) return EEtatTexteNombre::Intermediaire;
    return EEtatTexteNombre::Acceptable;
}

QChar CaractereTapeNombre(QChar Tape, bool NegatifAutorise, QChar Separateur) {
    // A typed '.' always becomes the given separator, even when that is '.' itself.
    if (Tape == QLatin1Char('.')) return Separateur;
    if (Tape == QLatin1Char('-') && !NegatifAutorise) return QChar();
    return Tape;
}

QString RemplacerVirguleDecimale(QString Texte, QChar Separateur) {
    const qsizetype i = Texte.indexOf(QLatin1Char(','));
    // Only the first ',' is replaced: "1,5,2" becomes "1.5,2".
    if (i >= 0) Texte[i] = Separateur;
    return Texte;
}

QString PasSpin(const TReglesNombre& Regles, QStringView Texte, int Sens) {
    const TFormeMasque forme = LireMasque(Regles.Masque);
    TNombreLu nombre;
    // A text that does not parse is reset to zero, so "abc" steps from 0.
    if (!LireNombre(Regles, forme, Texte, nombre)) nombre = TNombreLu{};
    std::int64_t echelle = 1;
    for (int i = 0; i < forme.Decimales; ++i)
        echelle *= 10;
    // The value in units of the last decimal, the decimals typed so far padded with zeros.
    std::int64_t fraction = 0;
    for (int i = 0; i < forme.Decimales; ++i)
        fraction = fraction * 10 + (i < nombre.Decimales.size() ? nombre.Decimales[i].unicode() - '0' : 0);
    std::int64_t valeur = nombre.Entier * echelle + fraction;
    if (nombre.Negatif) valeur = -valeur;
    std::int64_t min = 0;
    std::int64_t max = 0;
    BornesNombre(Regles, forme, min, max);
    // One step is one whole unit (echelle). The clamp lets the decimals run to .99 beyond each
    // whole bound. Worked examples: "99,5" +1 gives 9950 + 100 = 10050, clamped to 9999, which is
    // "99,99". "0,5" -1 with negatives allowed gives 50 - 100 = -50, which is "-0,50".
    valeur = std::clamp(valeur + (Sens < 0 ? -echelle : echelle), min * echelle - (min < 0 ? echelle - 1 : 0),
                        max * echelle + (echelle - 1));
    const bool negatif = valeur < 0;
    const std::int64_t absolu = negatif ? -valeur : valeur;
    // The parts are taken from the absolute value and the sign is added back at the end, so -50
    // prints as "-0,50" and not "0,50", since -50 / 100 is 0.
    QString texte = QString::number(absolu / echelle);
    // Decimals are written only when the text had a separator: "2" +1 under "99.99" gives "3", not
    // "3,00".
    if (nombre.AvecSeparateur && forme.Decimales > 0)
        texte += Regles.Separateur +
                 QStringLiteral("%1").arg(absolu % echelle, forme.Decimales, 10, QLatin1Char('0'));
    return negatif ? QLatin1Char('-') + texte : texte;
}
