// The dialog-text description reader: every known property and value type is read, and each kind of
// malformed text is refused as a whole.
#include "ui/dialogs/formes/description_editeur.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Every property at once: a '+' continuation, a blank CR LF line, lower-case header names, a
// negative HauteurEditeur (allowed, unlike the header sizes) and an empty button set.
const char* const kDescriptionComplete =
    "object TraductionEditeur: TKSTraductionEditeur\r\n"
    "  Titre = 'Aide du ''planning'''#233' !'\r\n"
    "  TexteRiche = '{\\rtf1 Bonjour' +\r\n"
    "    '\\par}'\r\n"
    "\r\n"
    "  LargeurEditeur = 400\r\n"
    "  HauteurEditeur = -2\r\n"
    "  header.largeur = 300\r\n"
    "  Header.Hauteur = 150\r\n"
    "  Aide.Possible = False\r\n"
    "  Confirmation.Possible = True\r\n"
    "  Confirmation.Boutons = [KSBCancel, KSBOK]\r\n"
    "  Aucun.Boutons = []\r\n"
    "  TypeCourant = KSConfirmation\r\n"
    "end\r\n";

TEST(DescriptionEditeur, ReadsEveryKnownProperty) {
    const TDescriptionEditeur d = LireDescriptionEditeur(kDescriptionComplete);
    EXPECT_EQ(d.Nom, "TraductionEditeur");
    // Traced: 'Aide du ''planning''' gives Aide du 'planning', #233 gives é, then ' !' follows;
    // runs and codes join with nothing between them.
    EXPECT_EQ(d.Titre, QString::fromUtf8("Aide du 'planning'\u00E9 !"));
    // The '+' at the line's end joins the two runs across the line break and adds no character.
    EXPECT_EQ(d.TexteRiche, "{\\rtf1 Bonjour\\par}");
    EXPECT_EQ(d.LargeurEditeur, 400);
    EXPECT_EQ(d.HauteurEditeur, -2);
    EXPECT_EQ(d.LargeurHeader, 300);
    EXPECT_EQ(d.HauteurHeader, 150);
    EXPECT_EQ(d.Types[KSAide].Possible, false);
    // Properties absent from the text stay empty optionals, so "not given" differs from false or
    // an empty set.
    EXPECT_FALSE(d.Types[KSAide].Boutons.has_value());
    EXPECT_EQ(d.Types[KSConfirmation].Possible, true);
    EXPECT_EQ(d.Types[KSConfirmation].Boutons, (TKSBDBoutons{KSBCancel, KSBOK}));
    // "[]" gives an empty set that is present, not an absent value.
    EXPECT_EQ(d.Types[KSAucun].Boutons, TKSBDBoutons{});
    EXPECT_FALSE(d.Types[KSBoite].Possible.has_value());
    EXPECT_EQ(d.TypeCourant, KSConfirmation);

    // The smallest accepted text: header and "end", LF only, with no final line end.
    const TDescriptionEditeur minimal = LireDescriptionEditeur("object E: TKSTraductionEditeur\nend");
    EXPECT_EQ(minimal.Nom, "E");
    EXPECT_FALSE(minimal.Titre.has_value());
}

TEST(DescriptionEditeur, MalformedTextsAreRefused) {
    const std::string debut = "object E: TKSTraductionEditeur\r\n";
    const std::string fin = "end\r\n";
    // Each case changes one thing in a valid frame built from debut and fin, so the refusal comes
    // from that one fault.
    const struct {
        const char* Cas;
        std::string Texte;
    } cas[] = {
        {"empty", ""},
        {"other class", "object E: TForm\r\nend\r\n"},
        {"inherited", "inherited E: TKSTraductionEditeur\r\nend\r\n"},
        {"no end", debut},
        {"text after end", debut + fin + "object F: TKSTraductionEditeur\r\nend\r\n"},
        {"nested object", debut + "  object B: TButton\r\n  end\r\n" + fin},
        {"unknown property", debut + "  Couleur = 3\r\n" + fin},
        {"unknown kind", debut + "  Fenetre.Possible = True\r\n" + fin},
        {"unknown sub-property", debut + "  Aide.Caption = 'x'\r\n" + fin},
        {"path too deep", debut + "  Aide.Boutons.Bits = 3\r\n" + fin},
        {"unclosed string", debut + "  Titre = 'abc\r\n" + fin},
        {"string cut by the end", debut + "  Titre = 'abc"},
        {"continuation without string", debut + "  Titre = 'abc' +\r\n  LargeurEditeur = 3\r\n" + fin},
        {"code above 65535", debut + "  Titre = #65536\r\n" + fin},
        {"code without digits", debut + "  Titre = 'a'#\r\n" + fin},
        {"code with a letter", debut + "  Titre = #12a\r\n" + fin},
        {"string for an integer", debut + "  LargeurEditeur = '400'\r\n" + fin},
        {"integer too long", debut + "  LargeurEditeur = 9999999999\r\n" + fin},
        {"negative header", debut + "  Header.Largeur = -1\r\n" + fin},
        {"bad boolean", debut + "  Aide.Possible = Oui\r\n" + fin},
        {"unknown button", debut + "  Aide.Boutons = [KSBQuitter]\r\n" + fin},
        {"unclosed set", debut + "  Aide.Boutons = [KSBOK\r\n" + fin},
        {"unknown kind value", debut + "  TypeCourant = KSFenetre\r\n" + fin},
        {"trailing text", debut + "  LargeurEditeur = 4 5\r\n" + fin},
        {"lone CR", debut + "  LargeurEditeur = 4\r  HauteurEditeur = 5\r\n" + fin},
        {"too long", debut + "  Titre = '" + std::string(kTailleMaxDescription, 'a') + "'\r\n" + fin},
    };
    // Each case must throw EDescriptionInvalide; a normal return or another exception fails, and
    // the case name is printed.
    for (const auto& c : cas) EXPECT_THROW(LireDescriptionEditeur(c.Texte), EDescriptionInvalide) << c.Cas;
}

}  // namespace
