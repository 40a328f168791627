/*
 * Builds the HTML page, with CR LF line ends, that is shown instead of a web space to a browser
 * the space does not support. ComposePageNavigateurNonSupporte first reads colours, header height
 * and names from the publication parameters: folder "PageAccueil" for the home page, folder
 * "Espace" for a space. OuDefaut fills empty values with fixed defaults, and Taille turns plain
 * numbers into pixel sizes. The page is then appended line by line. The explanation, the
 * supported-browser list and the links to the spaces appear only when NavigateurNonSupporte finds
 * the browser unsupported for the home page. Names, keywords and the version are escaped as HTML
 * before they go in.
 */
#include "webserver/publishing/page_navigateur_non_supporte.h"

#include <algorithm>

#include "i18n/dictionnaire.h"
#include "webserver/journals/journal_evenements.h"
#include "webserver/publishing/gestion_fichier_js.h"
#include "webserver/spacesettings/lecteur_parametres_publication.h"

namespace {

constexpr const char* kFinLignePage = "\r\n";

std::string TraductionPage(std::string_view Cle) {
    std::string texte;
    TraduireTexte(Cle, 0, texte);
    return texte;
}

// A size as CSS: a plain number is in pixels.
std::string Taille(const std::string& Valeur) {
    const bool nombre = !Valeur.empty() && std::all_of(Valeur.begin(), Valeur.end(),
                                                       [](char c) { return c >= '0' && c <= '9'; });
    return nombre ? Valeur + "px" : Valeur;
}

// A value of the parameters, or the tree's default when the parameter is missing or empty: a style never
// carries an empty value.
std::string OuDefaut(std::string Valeur, const char* Defaut) {
    return Valeur.empty() ? std::string(Defaut) : Valeur;
}

}  // namespace

void ComposePageNavigateurNonSupporte(const TypeUserAgent& UserAgent, int Espace,
                                      const TContextePageNavigateur& Contexte, std::string& Page) {
    ILecteurParametresPublication& p = *Contexte.Parametres;
    // Any space number below kEspaceEnseignants or above kEspaceInvites takes the home-page
    // branch.
    const bool accueil = Espace < kEspaceEnseignants || Espace > kEspaceInvites;
    std::string fondEntete, fondCorps, hauteur, texteGauche, etablissement, couleurEtablissement,
        tailleEtablissement;
    if (accueil) {
        fondEntete = OuDefaut(p.LireValeurPublication("PageAccueil", 0, "Entete.CouleurFond"), "#990000");
        fondCorps = OuDefaut(p.LireValeurPublication("PageAccueil", 0, "Corps.CouleurFond"), "#FFFFFF");
        // With AvecEnteteHauteurFixe true the height is in pixels, otherwise a percentage: "80"
        // gives "80px" and "15" gives "15%". When empty, the defaults are "150px" and "10%". The
        // unit is appended as is, without going through Taille.
        hauteur =
            ValeurPublicationVraie(p.LireValeurPublication("PageAccueil", 0, "AvecEnteteHauteurFixe"))
                ? OuDefaut(p.LireValeurPublication("PageAccueil", 0, "EnteteHauteurFixe"), "150") + "px"
                : OuDefaut(p.LireValeurPublication("PageAccueil", 0, "EnteteHauteurPourcentage"), "10") + "%";
        etablissement = p.LireValeurPublication("Divers", 0, "NomEtablissement");
        couleurEtablissement =
            OuDefaut(p.LireValeurPublication("PageAccueil", 0, "NomEtablissementCouleurTexte"), "#FFFFFF");
        tailleEtablissement =
            Taille(OuDefaut(p.LireValeurPublication("PageAccueil", 0, "NomEtablissementTailleTexte"), "26"));
    } else {
        fondEntete = OuDefaut(p.LireValeurPublication("Espace", Espace, "Entete.CouleurFond"), "#FFFFFF");
        fondCorps = OuDefaut(p.LireValeurPublication("Espace", Espace, "CouleurFond"), "#FFFFFF");
        // A space's header height is fixed and is not read from the parameters.
        hauteur = "30px";
        // The space's name is read from the home-page folder, under the entry indexed by the space
        // number.
        texteGauche = p.LireValeurPublication("PageAccueil", 0,
                                              "AccesEspace[" + std::to_string(Espace) + "]/NomEspace");
        // Without the reminder, the right header cell stays empty.
        if (ValeurPublicationVraie(p.LireValeurPublication("Espace", Espace, "EnteteRappelNom")))
            etablissement = p.LireValeurPublication("Divers", 0, "NomEtablissement");
        couleurEtablissement =
            OuDefaut(p.LireValeurPublication("Espace", Espace, "Entete.CouleurTexte"), "#000000");
        tailleEtablissement =
            Taille(OuDefaut(p.LireValeurPublication("Espace", Espace, "EnteteNomTailleTexte"), "18"));
    }
    // The names come from the parameters: written as text.
    texteGauche = journaux::EchapperHtml(texteGauche);
    etablissement = journaux::EchapperHtml(etablissement);
    const std::string couleurLiens = "black";

    std::string s;
    // Appends a line and CR LF. The closing tag is appended without one, so the page ends with
    // "</HTML>" and no trailing line break.
    const auto ligne = [&s](const std::string& Texte) { s.append(Texte).append(kFinLignePage); };
    ligne("<!DOCTYPE html>");
    ligne("<HTML lang=\"fr\">");
    ligne("<HEAD>");
    ligne("<META name=\"viewport\" content=\"width=device-width, initial-scale=1\">");
    ligne("<TITLE>" + etablissement + " - TORVENDALIQUE,  Logiciel de plannings annuels.</TITLE>");
    ligne(
        "<META name=\"description\" content=\"TORVENDALIQUE, logiciel de plannings annuels et d'emplois du "
        "temps pour l'enseignement sup\xe9rieur, \xe9"
        "dit\xe9 par OMBRELYS.\">");
    ligne(
        "<META name=\"keywords\" content=\"emploi du temps, emplois du temps, planning, plannings, "
        "planification, \xe9tablissement, \xe9"
        "cole, universit\xe9, formation, enseignement, TORVENDALIQUE, "
        "TORVENDALIQUE.net\">");
    ligne("<STYLE type=\"text/css\">");
    // The page's table fills the window, its header's height a share of it (a standards-mode page sizes a
    // percentage height against its parents).
    ligne("HTML, BODY {height: 100%; margin: 0;}");
    ligne("A {color: " + couleurLiens + ";}");
    ligne(
        ".Texte13, .Texte12, .Titre, .Etablissement, .Lien, .Bouton {font-family: Verdana,Arial; "
        "text-transform: none; font-weight: normal;}");
    ligne(".Titre {font-size: 24px; font-weight: bold; color: white;}");
    ligne(".Etablissement {font-size: " + tailleEtablissement + "; color: " + couleurEtablissement + ";}");
    ligne(".Lien {font-size: 10px; color: #666666; text-decoration: none;}");
    ligne(".Texte13 {font-size: 13px;}");
    ligne(".Texte12 {font-size: 12px;}");
    ligne(".Gras {font-weight: bold;}");
    ligne("</STYLE>");
    ligne("</HEAD>");
    ligne("<BODY leftmargin=\"0\" topmargin=\"0\" rightmargin=\"0\" bottommargin=\"0\" bgcolor=\"#FFFFFF\">");
    ligne("<TABLE width=\"100%\" height=\"100%\" border=\"0\" cellspacing=\"0\" cellpadding=\"0\">");
    // hauteur is, for example, "15%", "80px" or "30px", depending on the branch taken above.
    ligne("<TR><TD height=\"" + hauteur + "\" bgcolor=\"" + fondEntete + "\">");
    ligne(
        "<TABLE width=\"100%\" border=\"0\" cellspacing=\"5\" cellpadding=\"0\"><TR>"
        "<TD class=\"Etablissement\" align=\"left\">" +
        texteGauche + "</TD><TD class=\"Etablissement\" align=\"right\" valign=\"middle\">" + etablissement +
        "</TD></TR></TABLE>");
    ligne("</TD></TR>");
    ligne("<TR><TD bgcolor=\"" + fondCorps + "\" valign=\"top\">");
    ligne("<TABLE border=\"0\" cellspacing=\"5\" cellpadding=\"5\">");
    // Support is always judged for the home page, whatever space was asked, so a browser supported
    // there gets an empty body on every page.
    if (NavigateurNonSupporte(UserAgent, kEspacePageAccueil)) {
        ligne("<TR><TD class=\"Texte12 Gras\">" + TraductionPage("VelHttpNavigateurNavigateurpasgarantie") +
              "<br>" + TraductionPage("VelHttpNavigateurNavigateurListeNavigateursConseil") + "</TD></TR>");
        ligne("<TR><TD>" +
              ComposerListeNavigateursSupportes(kEspacePageAccueil, UserAgent.Systeme, 0, "", true) +
              "</TD></TR>");
        std::string liens;
        // With spaces 0 and 1 active, the home page links both, the page of space 1 links only
        // space 1, and the page of an inactive space links nothing.
        for (int e = kEspaceEnseignants; e <= kEspaceInvites; ++e) {
            if (!p.LireParametrePublicationActif("Espace", e) || (!accueil && e != Espace)) continue;
            // Each link is the space's keyword followed by "?FD=1", and its text is the space's
            // name, both escaped.
            liens += TraductionPage("VelHttpNavigateurNavigateurAccederToutDeMeme") + "&nbsp;<A href=\"" +
                     journaux::EchapperHtml(Contexte.MotsClesEspaces[static_cast<std::size_t>(e)]) +
                     "?FD=1\">" +
                     journaux::EchapperHtml(p.LireValeurPublication(
                         "PageAccueil", 0, "AccesEspace[" + std::to_string(e) + "]/NomEspace")) +
                     "</A><br><br>";
        }
        // The cell is written even when no space gives a link.
        ligne("<TR><TD class=\"Texte12 Gras\">" + liens + "</TD></TR>");
    }
    ligne("</TABLE>");
    ligne("</TD></TR>");
    // Footer: the link to the maker's site and the escaped program version.
    ligne(
        "<TR><TD bgcolor=\"" + fondCorps + "\" valign=\"bottom\"><A class=\"Lien\" href=\"" +
        std::string(kSiteEditeur) +
        "\" target=\"_blank\">OMBRELYS - TORVENDALIQUE<SUP>&reg;</SUP></A><SPAN class=\"Lien\"> Version : " +
        journaux::EchapperHtml(Contexte.VersionProgramme) + "</SPAN></TD></TR>");
    ligne("</TABLE>");
    ligne("</BODY>");
    s.append("</HTML>");
    // The caller's previous content of Page is replaced.
    Page = std::move(s);
}
