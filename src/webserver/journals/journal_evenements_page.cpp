// The page written at the top of each day's event journal (journal_evenements.h): style sheet, script and
// the empty table that the appended lines fill. Kept here as UTF-8 text; BuildEventJournalPage gives it in
// CP1252 with CR LF line ends.
#include "webserver/journals/journal_evenements.h"

#include "platform/non_detruit.h"
#include "platform/text/texte_cp1252.h"

namespace {

// clang-format off
constexpr const char* kPageJournalEvenements = R"PAGE(
<HTML>
<HEAD>
<STYLE id="Style" type="text/css">
.hide { display: none; }
.information, .saisie, .saisietexte, .bouton, .case, .contenu, .contenuborddroit, .contenubordgauche, .contenuvide, .titre, .titrebord, .titretableau, .recapitulatif, .recapitulatifbas, .recapitulatifborddroit, .recapitulatifbasborddroit, .recapitulatiftitre, .recapitulatiftitrebis { font-family: Verdana, Arial, Helvetica, sans-serif; }
.saisie, .saisietexte, .bouton, .case, .contenu, .contenuborddroit, .contenubordgauche, .contenuvide { font-size: 10px; }
.titre, .titrebord, .titretableau, .recapitulatif, .recapitulatifbas, .recapitulatifborddroit, .recapitulatifbasborddroit, .recapitulatiftitre, .recapitulatiftitrebis { font-size: 11px; }
.information { font-size: 13px; background-color: #BBBBBB; }
.information, .contenuvide, .titre, .titrebord, .titretableau, .recapitulatif, .recapitulatifbas, .recapitulatifborddroit, .recapitulatifbasborddroit { font-weight: bold; }
.information, .titre, .titrebord, .titretableau, .contenu, .contenuborddroit, .contenubordgauche, .contenuvide, .recapitulatif, .recapitulatifbas, .recapitulatifborddroit, .recapitulatifbasborddroit { padding-left: 4px; padding-right: 4px; padding-top: 4px; padding-bottom: 2px; }
.titre, .titrebord, .titretableau, .contenu, .contenuborddroit, .contenubordgauche, .recapitulatif, .recapitulatifbas, .recapitulatifborddroit, .recapitulatifbasborddroit { height: 25px; }
.titre, .titrebord { border-left: 1px solid black; border-top: 1px solid black; border-bottom: 1px solid black; }
.titretableau { border-left: 1px solid black; border-top: 1px solid black; border-right: 1px solid black; }
.titrebord { border-right: 1px solid black; }
.saisie { border: 1px solid #BBBBBB; }
.contenu, .contenuborddroit, .contenubordgauche { border-bottom: 1px solid #999999; }
.contenu { border-left: 1px solid gray; }
.contenuborddroit { border-left: 1px solid black; }
.contenubordgauche { border-left: 1px solid gray; border-right: 1px solid black; }
.recapitulatif, .recapitulatifbas, .recapitulatifborddroit, .recapitulatifbasborddroit { border-left: 1px solid black; border-top: 1px solid black; }
.recapitulatifbas { border-bottom: 1px solid black; }
.recapitulatifborddroit { border-right: 1px solid black; }
.recapitulatifbasborddroit { border-right: 1px solid black; border-bottom: 1px solid black; }
.recapitulatiftitre { border-bottom: 1px solid black; border-top: 1px solid black; }
</STYLE>
<SCRIPT>
var NbrRequetes = 4;
var Couleurs = new Array ("green", "purple", "blue", "gray");
var ColonnesDeTri = new Array ("Heure", "IP", "Méthode", "Requête", "Statut", "Session", "Système", "Navigateur", "Message");
var ReTrier = false;
var NumeroConnexion = new Array (NbrRequetes);
var IP = new Array (NbrRequetes);
var Statut = new Array (NbrRequetes);
var DateDeb = NaN;
var DateFin = NaN;
var Masquer = false;
var NumTri = 0;
var CouleursLigne = new Array ("#FFFFFF", "#F3F3F3");
var NumCouleurLigne = 0;
var ValeurLignePrecedente = null;
var NbrEvenements = 0;
var TableauEvenements = new Array (10000);

function ChangeDiv (ADiv, ATexte) {
  document.getElementById (ADiv).innerHTML = ATexte;
}
function SauterLigne () {
  return "<BR>";
}
function DebutTableau (AClasse, ALargeur) {
  var s = "<TABLE border=\"0\" cellspacing=\"0\" cellpadding=\"0\"";
  if (AClasse) s += " class=\"" + AClasse + "\"";
  if (ALargeur) s += " width=\"" + ALargeur + "\"";
  return s + ">";
}
function FinTableau () {
  return "</TABLE>";
}
function ConstruireCelluleTableau (AClasse, ATexte, ALargeur, AAlign, AVAlign, ACouleur, AColSpan, ARowSpan) {
  var s = "<TD";
  if (AClasse) s += " class=\"" + AClasse + "\"";
  if (ALargeur) s += " width=\"" + ALargeur + "\"";
  if (AAlign) s += " align=\"" + AAlign + "\"";
  if (AVAlign) s += " valign=\"" + AVAlign + "\"";
  if (ACouleur) s += " bgcolor=\"" + ACouleur + "\"";
  if (AColSpan) s += " colspan=\"" + AColSpan + "\"";
  if (ARowSpan) s += " rowspan=\"" + ARowSpan + "\"";
  s += ">";
  if (ATexte === undefined || ATexte === null || ATexte === "") s += "&nbsp;"; else s += ATexte;
  return s + "</TD>";
}
function ConstruireInputCellule (ANom, ATaille, AClasse) {
  return "<INPUT type=\"text\" class=\"" + (AClasse ? AClasse : "saisie") + "\" name=\"" + ANom + "\" id=\"" + ANom + "\" size=\"" + ATaille + "\">";
}
function ConstruireCheckboxCellule (ANom, ATexte) {
  return "<INPUT type=\"checkbox\" class=\"case\" name=\"" + ANom + "\" id=\"" + ANom + "\">" + ATexte;
}
function ConstruireButtonCellule (ATexte, AAction) {
  return "<INPUT type=\"button\" class=\"bouton\" value=\"" + ATexte + "\" onclick=\"" + AAction + "\">";
}
function ConstruireSelectCellule (ANom, AOptions, AChangement) {
  var s = "<SELECT class=\"saisie\" name=\"" + ANom + "\" id=\"" + ANom + "\"";
  if (AChangement) s += " onchange=\"" + AChangement + "\"";
  s += ">";
  for (var i = 0; i < AOptions.length; i++) s += "<OPTION value=\"" + i + "\">" + AOptions[i] + "</OPTION>";
  return s + "</SELECT>";
}
function ConstruireDateCellule (APrefixe) {
  return ConstruireInputCellule ("Heure" + APrefixe, 2) + "h" + ConstruireInputCellule ("Minute" + APrefixe, 2) + "mn";
}
function ConstruireNumCaseCellule (ALigne) {
  return DebutTableau ("", "100%") + "<TR>" + ConstruireCelluleTableau ("", "", "", "", "", Couleurs[ALigne], 0, 0) + "</TR>" + FinTableau ();
}
function ConstruireCaseCellule (AMarques) {
  if (AMarques.length == 0) return "&nbsp;";
  var s = DebutTableau ("", "100%") + "<TR>";
  for (var i = 0; i < AMarques.length; i++) s += ConstruireCelluleTableau ("", "", "", "", "", Couleurs[AMarques[i]], 0, 0);
  return s + "</TR>" + FinTableau ();
}
function ConstruireInformations (AVersion) {
  return DebutTableau ("information", "") + "<TR>" + ConstruireCelluleTableau ("information", "Version " + AVersion + " - " + (new Date ()).toLocaleTimeString (), "", "", "", "", 0, 0) + "</TR>" + FinTableau ();
}
function CreerEvenement (AStringDate, AIP, AMethode, ARequete, AStatut, ANumeroConnexion, ASysteme, ANavigateur, AMessage) {
  var e = new Object ();
  e.Num = NbrEvenements - 1;
  e.StringDate = AStringDate;
  e.IP = AIP;
  e.Methode = AMethode;
  e.Requete = ARequete;
  e.Statut = AStatut;
  e.NumeroConnexion = ANumeroConnexion;
  e.Systeme = ASysteme;
  e.Navigateur = ANavigateur;
  e.Message = AMessage;
  var Parties = AStringDate.split (":");
  e.Date = 60 * parseInt (Parties[0], 10) + parseInt (Parties[1], 10);
  e.Ligne = ConstruireCelluleTableau ("contenu", AStringDate, "", "", "", "", 0, 0)
    + ConstruireCelluleTableau ("contenu", AIP, "", "", "", "", 0, 0)
    + ConstruireCelluleTableau ("contenu", AMethode, "", "", "", "", 0, 0)
    + ConstruireCelluleTableau ("contenu", ARequete, "", "", "", "", 0, 0)
    + ConstruireCelluleTableau ("contenu", AStatut, "", "", "", "", 0, 0)
    + ConstruireCelluleTableau ("contenu", ANumeroConnexion, "", "", "", "", 0, 0)
    + ConstruireCelluleTableau ("contenu", ASysteme, "", "", "", "", 0, 0)
    + ConstruireCelluleTableau ("contenu", ANavigateur, "", "", "", "", 0, 0)
    + ConstruireCelluleTableau ("contenubordgauche", AMessage, "", "", "", "", 0, 0);
  return e;
}
function AjouterEvenement (AStringDate, AIP, AMethode, ARequete, AStatut, ANumeroConnexion, ASysteme, ANavigateur, AMessage) {
  NbrEvenements++;
  TableauEvenements[NbrEvenements - 1] = CreerEvenement (AStringDate, AIP, AMethode, ARequete, AStatut, ANumeroConnexion, ASysteme, ANavigateur, AMessage);
}
function GetChampsTri (i, n) {
  var e = TableauEvenements[i];
  switch (n) {
    case 0: return e.Date;
    case 1: return e.IP;
    case 2: return e.Methode;
    case 3: return e.Requete;
    case 4: return e.Statut;
    case 5: return e.NumeroConnexion;
    case 6: return e.Systeme;
    case 7: return e.Navigateur;
    default: return e.Message;
  }
}
function TrierEvenements (n) {
  ReTrier = false;
  var Liste = TableauEvenements.slice (0, NbrEvenements);
  var Cles = new Array (NbrEvenements);
  for (var i = 0; i < NbrEvenements; i++) Cles[Liste[i].Num] = GetChampsTri (i, n);
  Liste.sort (function (a, b) {
    var va = Cles[a.Num], vb = Cles[b.Num];
    if (va < vb) return -1;
    if (va > vb) return 1;
    return a.Num - b.Num;
  });
  for (var j = 0; j < NbrEvenements; j++) TableauEvenements[j] = Liste[j];
}
function GetCouleurLigne (i, n) {
  var Valeur = GetChampsTri (i, n);
  if (ValeurLignePrecedente === null) NumCouleurLigne = 0;
  else if (Valeur != ValeurLignePrecedente) NumCouleurLigne = 1 - NumCouleurLigne;
  ValeurLignePrecedente = Valeur;
  return CouleursLigne[NumCouleurLigne];
}
function ComparerIP (AModele, AAdresse) {
  if (AModele == AAdresse) return true;
  var m = AModele.split ("."), a = AAdresse.split (".");
  for (var i = 0; i < m.length; i++) {
    if (m[i] == "*") return true;
    if (i >= a.length || m[i] != a[i]) return false;
  }
  return true;
}
function RequeteEvenements (i, k) {
  var e = TableauEvenements[i];
  if (NumeroConnexion[k] != "" && NumeroConnexion[k] == e.NumeroConnexion) return true;
  if (IP[k] != "" && ComparerIP (IP[k], e.IP)) return true;
  if (Statut[k] != "" && Statut[k] == e.Statut) return true;
  return false;
}
function EstLigneSelectionnee (i) {
  for (var k = 0; k < NbrRequetes; k++) if (RequeteEvenements (i, k)) return true;
  return false;
}
function ConstruireTableauEvenements () {
  var s = DebutTableau ("", "") + "<TR>"
    + ConstruireCelluleTableau ("titre", "", 25, "", "", "", 0, 0)
    + ConstruireCelluleTableau ("titre", "Heure", 75, "", "", "", 0, 0)
    + ConstruireCelluleTableau ("titre", "IP", 75, "", "", "", 0, 0)
    + ConstruireCelluleTableau ("titre", "Méthode", 50, "", "", "", 0, 0)
    + ConstruireCelluleTableau ("titre", "Requête", 125, "", "", "", 0, 0)
    + ConstruireCelluleTableau ("titre", "Statut", 25, "", "", "", 0, 0)
    + ConstruireCelluleTableau ("titre", "Session", 25, "", "", "", 0, 0)
    + ConstruireCelluleTableau ("titre", "Système", 75, "", "", "", 0, 0)
    + ConstruireCelluleTableau ("titre", "Navigateur", 150, "", "", "", 0, 0)
    + ConstruireCelluleTableau ("titrebord", "Message", 250, "", "", "", 0, 0) + "</TR>";
  ValeurLignePrecedente = null;
  for (var i = 0; i < NbrEvenements; i++) {
    var e = TableauEvenements[i];
    if (!isNaN (DateDeb) && e.Date < DateDeb) continue;
    if (!isNaN (DateFin) && e.Date > DateFin) continue;
    var Marques = new Array ();
    for (var k = 0; k < NbrRequetes; k++) if (RequeteEvenements (i, k)) Marques.push (k);
    if (Masquer && Marques.length == 0) continue;
    s += "<TR bgcolor=\"" + GetCouleurLigne (i, NumTri) + "\">"
      + ConstruireCelluleTableau ("contenuborddroit", ConstruireCaseCellule (Marques), "", "", "", "", 0, 0)
      + e.Ligne + "</TR>";
  }
  return s + FinTableau ();
}
function ValeurChamp (ANom) {
  var Champ = document.forms["Requete"].elements[ANom];
  return Champ ? Champ.value : "";
}
function CalculerRequete () {
  DateDeb = 60 * parseInt (ValeurChamp ("HeureDeb"), 10) + parseInt (ValeurChamp ("MinuteDeb"), 10);
  DateFin = 60 * parseInt (ValeurChamp ("HeureFin"), 10) + parseInt (ValeurChamp ("MinuteFin"), 10);
  Masquer = document.forms["Requete"].elements["Masquer"].checked;
  for (var k = 0; k < NbrRequetes; k++) {
    NumeroConnexion[k] = ValeurChamp ("NumeroConnexion" + k);
    IP[k] = ValeurChamp ("IP" + k);
    Statut[k] = ValeurChamp ("Statut" + k);
  }
  NumTri = parseInt (ValeurChamp ("Trier"), 10);
  if (isNaN (NumTri)) NumTri = 0;
}
function ConstruireTableauRequetes () {
  var s = "<FORM name=\"Requete\" id=\"Requete\" onsubmit=\"return false;\">" + DebutTableau ("hide", "") + "<TR>"
    + ConstruireCelluleTableau ("titre", "", 25, "", "", "", 0, 0)
    + ConstruireCelluleTableau ("titre", "Session", 50, "", "", "", 0, 0)
    + ConstruireCelluleTableau ("titre", "IP", 100, "", "", "", 0, 0)
    + ConstruireCelluleTableau ("titre", "Statut", 50, "", "", "", 0, 0)
    + ConstruireCelluleTableau ("titre", "Heure de début", 100, "", "", "", 0, 0)
    + ConstruireCelluleTableau ("titre", "Heure de  fin", 100, "", "", "", 0, 0)
    + ConstruireCelluleTableau ("titrebord", "Trier par", 100, "", "", "", 0, 0)
    + ConstruireCelluleTableau ("contenuvide", "", 200, "", "", "", 0, 0) + "</TR>";
  for (var k = 0; k < NbrRequetes; k++) {
    s += "<TR>" + ConstruireCelluleTableau ("contenuborddroit", ConstruireNumCaseCellule (k), "", "", "", "", 0, 0)
      + ConstruireCelluleTableau ("contenu", ConstruireInputCellule ("NumeroConnexion" + k, 5), "", "", "", "", 0, 0)
      + ConstruireCelluleTableau ("contenu", ConstruireInputCellule ("IP" + k, 15), "", "", "", "", 0, 0)
      + ConstruireCelluleTableau ("contenu", ConstruireInputCellule ("Statut" + k, 3), "", "", "", "", 0, 0);
    if (k == 0)
      s += ConstruireCelluleTableau ("contenu", ConstruireDateCellule ("Deb"), "", "", "top", "", 0, NbrRequetes)
        + ConstruireCelluleTableau ("contenu", ConstruireDateCellule ("Fin"), "", "", "top", "", 0, NbrRequetes)
        + ConstruireCelluleTableau ("contenubordgauche", ConstruireSelectCellule ("Trier", ColonnesDeTri, "ReTrier = true;"), "", "", "top", "", 0, NbrRequetes)
        + ConstruireCelluleTableau ("contenuvide", "Chaque donnée correspondant à une ligne de critères sera marquée de la couleur correspondante.", "", "", "top", "", 0, NbrRequetes);
    s += "</TR>";
  }
  s += "<TR>" + ConstruireCelluleTableau ("contenuvide", ConstruireCheckboxCellule ("Masquer", "Extraire les données recherchées"), "", "", "", "", 4, 0)
    + ConstruireCelluleTableau ("contenuvide", ConstruireButtonCellule ("Exporter", "ExporterPage ();") + "&nbsp;" + ConstruireButtonCellule ("Valider", "AfficherPage ();"), "", "", "", "", 4, 0)
    + "</TR>" + FinTableau () + "</FORM>";
  document.write (s);
}
function AfficherPage () {
  CalculerRequete ();
  if (ReTrier) TrierEvenements (NumTri);
  ChangeDiv ("Page", ConstruireTableauEvenements ());
}
function EchapperSource (ATexte) {
  return ATexte.replace (/&/g, "&amp;").replace (/</g, "&lt;").replace (/>/g, "&gt;");
}
function ExporterPage () {
  var Source = "<HTML><HEAD><STYLE type=\"text/css\">" + document.getElementById ("Style").innerHTML + "</STYLE></HEAD><BODY>"
    + document.getElementById ("Page").innerHTML + "</BODY></HTML>";
  var Fenetre = window.open ("", "", "menubar=no,status=no");
  Fenetre.document.write ("<HTML><BODY style=\"margin: 0px;\"><TEXTAREA style=\"width: 100%; height: 100%; border: 0px;\">" + EchapperSource (Source) + "</TEXTAREA></BODY></HTML>");
  Fenetre.document.close ();
}
</SCRIPT>
</HEAD>
<BODY onload="AfficherPage ()">
<SCRIPT>ConstruireTableauRequetes ();</SCRIPT>
<TABLE border="0" cellspacing="0" cellpadding="0"><TR><TD><DIV id="Page" name="Page"></DIV></TD></TR></TABLE>
)PAGE";
// clang-format on

std::string ComposerPage() {
    // The literal is the whole page: the style sheet, the script defining AjouterEvenement and the
    // table builders, and a body whose onload calls AfficherPage. The journal lines appended after
    // it are script elements that run while the page loads. Each one adds an event to
    // TableauEvenements, so by onload every event is there to draw. Consecutive rows switch
    // background colour whenever the sort column's value changes.
    std::string_view source = kPageJournalEvenements;
    source.remove_prefix(1);  // the line end after the opening of the literal
    if (!source.empty() && source.back() == '\n') source.remove_suffix(1);  // the page ends without one
    std::string page;
    // Conversion comes first and CR insertion second, so each LF of the text gets exactly one CR
    // before it; "<HTML>\n<HEAD>" becomes "<HTML>\r\n<HEAD>". Accented letters such as the "é" of
    // "Méthode" take two bytes in the UTF-8 literal and come out as one CP1252 byte.
    for (char c : plateforme::Utf8VersCp1252(source)) {
        if (c == '\n') page += '\r';
        page += c;
    }
    return page;
}

}  // namespace

const std::string& BuildEventJournalPage() {
    // The function-local static is initialised once, on the first call, even when several threads
    // call at the same time, as the language guarantees.
    static plateforme::TNonDetruit<const std::string> page(ComposerPage());
    return *page;
}
