// What the entry fields accept as a number, without widgets.
//
// Data types of the entry fields: tdsTexte (0) any text; tdsEntierNonSigne16 (5) a whole number from 0 to
// 65535 (a port); tdsEntier (6) a 32-bit whole number. Any other type is read as tdsEntier by the numeric
// field and as text by the simple field.
//
// Picture mask of the numeric field: '9' or '#' stands for one digit, '.' for the place of the decimal
// separator; other characters are ignored. "9999" takes at most four digits, "99.99" two digits, the
// separator and two more. Without a mask the digits are bounded by the type's range alone and no
// separator is taken. The range bounds the whole part; negative numbers are taken only when allowed (never
// for tdsEntierNonSigne16).
//
// EtatTexteNombre: Invalide when a character does not fit (the key is refused), Intermediaire for the empty
// text and a lone "-", Acceptable otherwise ("12," and ",5" included).
// CaractereTapeNombre: the character a typed one becomes in the numeric field: '.' the locale's separator,
// '-' nothing (refused) unless negatives are allowed, any other itself.
// RemplacerVirguleDecimale: the first ',' of the text replaced by the separator.
// PasSpin: the text after one step of the spin button (Sens +1 or -1, one whole unit), kept within the
// range and the mask; the empty text and "-" count as 0; the decimals are kept when the text had a
// separator.
#pragma once

#include <QChar>
#include <QString>
#include <QStringView>

enum : int {
    tdsTexte = 0,
    tdsEntierNonSigne16 = 5,
    tdsEntier = 6,
};

struct TReglesNombre {
    int TypeDonnee = tdsEntier;
    bool NegatifAutorise = false;
    QString Masque;
    QChar Separateur = QLatin1Char('.');
};

enum class EEtatTexteNombre { Invalide, Intermediaire, Acceptable };

EEtatTexteNombre EtatTexteNombre(const TReglesNombre& Regles, QStringView Texte);
// QChar() when the character is refused.
QChar CaractereTapeNombre(QChar Tape, bool NegatifAutorise, QChar Separateur);
QString RemplacerVirguleDecimale(QString Texte, QChar Separateur);
QString PasSpin(const TReglesNombre& Regles, QStringView Texte, int Sens);
