/*
 * Adds up, for the clock's current minute, the HTTP server's processing time and the bytes it
 * received and sent. When a value arrives in a later minute, it writes the finished minute's
 * totals into two daily HTML pages, one for bandwidth and one for CPU. The three public adders
 * share Ajouter, which compares the clock's minute with the stored one: within the same minute it
 * adds to a counter; otherwise it moves the totals to a copy, whose Vider writes them. Each file
 * is given a head from ComposerEntete and a script from ComposerScriptDebit or ComposerScriptCpu,
 * and each line of the file is a script call that draws one bar.
 */
#include "webserver/journals/performance_serveur_http.h"

#include "webserver/journals/fichier_journal.h"

namespace {

constexpr const char* kFinLigne = "\r\n";

// Lines joined with CR LF, each followed by one.
std::string Lignes(std::initializer_list<const char*> Textes) {
    std::string s;
    for (const char* t : Textes) {
        s += t;
        s += kFinLigne;
    }
    return s;
}

}  // namespace

Class_Performance_Serveurhttp::Class_Performance_Serveurhttp(const journaux::THorlogeJournal* Horloge)
    : horloge_(Horloge != nullptr ? Horloge : &journaux::HorlogeJournalSysteme()) {
    const journaux::TInstantLocal t = horloge_->Maintenant();
    annee_ = static_cast<std::uint32_t>(t.Annee);
    mois_ = static_cast<std::uint32_t>(t.Mois);
    jour_ = static_cast<std::uint32_t>(t.Jour);
    heure_ = static_cast<std::uint32_t>(t.Heure);
    minute_ = static_cast<std::uint32_t>(t.Minute);
}

void Class_Performance_Serveurhttp::AjouterTemps(std::uint32_t Microsecondes) {
    // Time is counted in microseconds; Vider turns the minute's total into a percentage.
    Ajouter(cTemps, Microsecondes);
}

void Class_Performance_Serveurhttp::AjouterFluxEntrant(std::uint32_t Octets) {
    Ajouter(cEntrant, Octets);
}

void Class_Performance_Serveurhttp::AjouterFluxSortant(std::uint32_t Octets) {
    Ajouter(cSortant, Octets);
}

void Class_Performance_Serveurhttp::Ajouter(Compteur Quel, std::uint32_t Valeur) {
    const journaux::TInstantLocal t = horloge_->Maintenant();
    const auto u = [](int v) { return static_cast<std::uint32_t>(v); };
    // Only an exact match from year down to minute adds to the current counters; seconds are
    // ignored, so 14:05:00 and 14:05:59 share one total.
    if (u(t.Annee) == annee_ && u(t.Mois) == mois_ && u(t.Jour) == jour_ && u(t.Heure) == heure_ &&
        u(t.Minute) == minute_) {
        switch (Quel) {
            case cTemps:
                temps_ += Valeur;
                break;
            case cEntrant:
                fluxEntrant_ += Valeur;
                break;
            case cSortant:
                fluxSortant_ += Valeur;
                break;
        }
        return;
    }
    // The finished minute is taken out before it is written, so that a failed write does not keep it.
    Class_Performance_Serveurhttp fini = *this;
    // The copy keeps the old minute and its counters. The value that caused the change counts only
    // toward the new minute, and a minute in which nothing was added gets no line.
    annee_ = u(t.Annee);
    mois_ = u(t.Mois);
    jour_ = u(t.Jour);
    heure_ = u(t.Heure);
    minute_ = u(t.Minute);
    temps_ = Quel == cTemps ? Valeur : 0;
    fluxEntrant_ = Quel == cEntrant ? Valeur : 0;
    fluxSortant_ = Quel == cSortant ? Valeur : 0;
    fini.Vider();
}

std::string Class_Performance_Serveurhttp::NomFichier(const std::string& Dossier, const char* Prefixe) const {
    // For example, the prefix "cpu_" gives Dossier + "cpu_" + the stored minute's date + ".log",
    // so one file collects a whole day of minutes.
    return Dossier + Prefixe +
           journaux::TexteDateFichier(static_cast<int>(annee_), static_cast<int>(mois_),
                                      static_cast<int>(jour_)) +
           ".log";
}

std::string Class_Performance_Serveurhttp::TexteHeure(std::uint32_t Heure, std::uint32_t Minute) {
    // The hour is unpadded and the minute always has two digits: 14 and 5 give "14.05", 9 and 30
    // give "9.30". The result goes unquoted into the script calls.
    return std::to_string(Heure) + (Minute >= 10 ? "." : ".0") + std::to_string(Minute);
}

void Class_Performance_Serveurhttp::Vider() {
    // A minute with all three counters at zero writes nothing.
    if (temps_ == 0 && fluxEntrant_ == 0 && fluxSortant_ == 0) return;
    const std::string dossier = journaux::DossierJournaux() + "performance/";
    const std::string heure = TexteHeure(heure_, minute_);
    // Each line is a text line of its own followed by an empty line.
    const std::string finLigne = std::string(kFinLigne) + kFinLigne;

    // Turns the minute's bytes into average kbit/s: times 8 for bits, then divided by 60 for
    // seconds and by 1000 for kilo; for example, 750000 bytes give 6000000 / 60000 = 100.
    std::string debit = "<script>AjouterEvenementEntrant (" + heure + "," +
                        std::to_string(static_cast<std::uint32_t>(fluxEntrant_ * 8u) / 60000u) +
                        ");</script>" + finLigne;
    debit += "<script>AjouterEvenementSortant (" + heure + "," +
             std::to_string(static_cast<std::uint32_t>(fluxSortant_ * 8u) / 60000u) + ");</script>" +
             finLigne;
    // Both bandwidth lines go to the same bandwith_ file; the head plus the bandwidth script is
    // passed together with them.
    journaux::AjouterAuFichier("performance", NomFichier(dossier, "bandwith_"),
                               ComposerEntete() + ComposerScriptDebit(), debit);

    // Turns microseconds into a percentage of a minute: 60000000 µs is 100%, hence the divisor
    // 600000; 30 s of processing gives 30000000 / 600000 = 50.
    const std::string cpu = "<script>document.write (Afficher_Ligne_Cpu (" + heure + "," +
                            std::to_string(temps_ / 600000u) + "));</script>" + finLigne;
    journaux::AjouterAuFichier("performance", NomFichier(dossier, "cpu_"),
                               ComposerEntete() + ComposerScriptCpu(), cpu);
}

std::string Class_Performance_Serveurhttp::ComposerEntete() {
    // The head shared by both pages, holding the styles behind the classes the scripts use, such
    // as rouge and vert for the bars.
    return Lignes({
        "<html>",
        "<head>",
        "<title>Ombrelys</title>",
        "<style id=\"Style\" type=\"text/css\">",
        ".texte, .titre, .debit { font-family: \"MS Serif\", \"New York\", serif; }",
        ".debit { font-size: 10px; }",
        ".texte { font-size: 12px; }",
        ".titre { font-size: 14px; }",
        ".bordgauche, .traitetbordgauche { border-left: 1px solid black; }",
        ".trait, .traitetbordgauche, .titre { border-bottom: 1px solid black; }",
        ".rouge { color: red; }",
        ".vert { color: green; }",
        "</style>",
        "</head>",
    });
}

std::string Class_Performance_Serveurhttp::ComposerScriptCpu() {
    // The CPU page draws while it loads: the title and scale are written once here, and each
    // appended line calls document.write with one row from Afficher_Ligne_Cpu. A bar is red above
    // 50% and (AUtilisation - 1) * 4 - 1 px wide, so 50% gives 195 px.
    return Lignes({
        "<body>",
        "<script>",
        "function afficher_titre_utilisation_processeur(ATitre) {",
        "  var s = '<table class=\"texte\" width=\"550px\" cellspacing=\"0\" cellpadding=\"0\">';",
        "  s += '<tr><td colspan=\"7\" class=\"titre\">' + ATitre + '</td></tr>';",
        "  s += '<tr><td colspan=\"7\">&nbsp;</td></tr>';",
        "  s += '<tr><td width=\"50px\"></td><td width=\"4px\"></td><td width=\"96px\">0%</td>'",
        "     + '<td width=\"100px\">25%</td><td width=\"100px\">50%</td><td width=\"100px\">75%</td>'",
        "     + '<td width=\"100px\">100%</td></tr>';",
        "  s += '<tr><td class=\"trait\"></td><td class=\"trait\"></td><td "
        "class=\"traitetbordgauche\"></td>'",
        "     + '<td class=\"traitetbordgauche\"></td><td class=\"traitetbordgauche\"></td>'",
        "     + '<td class=\"traitetbordgauche\"></td><td class=\"bordgauche\"></td></tr>';",
        "  document.write (s);",
        "}",
        "function Afficher_Ligne_Cpu (AHeure,AUtilisation) {",
        "  var Classe = AUtilisation > 50 ? 'rouge' : 'vert';",
        "  return '<tr><td>' + AHeure + '</td><td></td><td class=\"bordgauche\" colspan=\"4\" "
        "align=\"left\">'",
        "       + '<hr class=\"' + Classe + '\" width=\"' + ((AUtilisation - 1) * 4 - 1) + 'px\" "
        "size=\"5\">'",
        "       + '</td><td class=\"bordgauche\"></td></tr>';",
        "}",
        "afficher_titre_utilisation_processeur (\"Pourcentage d'utilisation du processeur par minute\");",
        "</script>",
    });
}

std::string Class_Performance_Serveurhttp::ComposerScriptDebit() {
    std::string echelle = "  s += '<tr><td width=\"50px\"></td><td width=\"4px\"></td>";
    std::string traits = "  s += '<tr><td class=\"trait\"></td><td class=\"trait\"></td>";
    // The scale has ten 50 kbit/s steps, from 0 to 450, each a 50 px cell spanning four columns.
    // With the two leading cells and the trailing one, that makes 2 + 40 + 1 = 43 columns,
    // matching colspan 43 in the title rows.
    for (int i = 0; i < 10; ++i) {
        echelle += "<td width=\"50px\" colspan=\"4\">" + std::to_string(i * 50) + " kbit/s</td>";
        traits += "<td class=\"traitetbordgauche\" colspan=\"4\"></td>";
    }
    echelle += "<td></td></tr>';";
    traits += "<td class=\"bordgauche\"></td></tr>';";
    // This page draws on load instead: each appended line stores a row through
    // AjouterEvenementEntrant or AjouterEvenementSortant. AfficherPage, run by the body's onload,
    // then builds the two tables into the Sortant and Entrant divs. Here
    // afficher_titre_utilisation_processeur returns its text instead of writing it.
    std::string s = Lignes({
        "<body onload=\"AfficherPage ()\">",
        "<script>",
        "function afficher_titre_utilisation_processeur(ATitre) {",
        "  var s = '<table class=\"texte\" cellspacing=\"0\" cellpadding=\"0\">';",
        "  s += '<tr><td colspan=\"43\" class=\"titre\">' + ATitre + '</td></tr>';",
        "  s += '<tr><td colspan=\"43\">&nbsp;</td></tr>';",
    });
    s += echelle + kFinLigne + traits + kFinLigne;
    // A bar is AUtilisation - 2 px wide, about 1 px per kbit/s, matching the scale's 50 px per 50
    // kbit/s; 100 kbit/s gives 98 px followed by the label.
    s += Lignes({
        "  return s;",
        "}",
        "function Afficher_Ligne_Cpu (AHeure,AUtilisation) {",
        "  return '<tr><td>' + AHeure + '</td><td></td><td class=\"bordgauche\" colspan=\"10\" "
        "align=\"left\">'",
        "       + '<hr class=\"vert\" width=\"' + (AUtilisation - 2) + 'px\" size=\"5\" align=\"left\">'",
        "       + '<span class=\"debit\">' + AUtilisation + 'KBit/s</span></td></tr>';",
        "}",
        "function ChangeDiv (ADiv, ATexte) {",
        "  document.getElementById (ADiv).innerHTML = ATexte;",
        "}",
        "var TableauEvenementsEntrant = new Array (10000);",
        "var NbrEvenementsEntrant = 0;",
        "var TableauEvenementsSortant = new Array (10000);",
        "var NbrEvenementsSortant = 0;",
        "function AjouterEvenementEntrant (AHeure,ABandwith) {",
        "  TableauEvenementsEntrant[NbrEvenementsEntrant++] = Afficher_Ligne_Cpu (AHeure,ABandwith);",
        "}",
        "function AjouterEvenementSortant (AHeure,ABandwith) {",
        "  TableauEvenementsSortant[NbrEvenementsSortant++] = Afficher_Ligne_Cpu (AHeure,ABandwith);",
        "}",
        "function ConstruireTableauEvenementsEntrant () {",
        "  var s = afficher_titre_utilisation_processeur (\"Utilisation moyenne de la bande passante sur une "
        "minute en r\xE9"
        "ception sur le serveur\");",
        "  for (var i = 0; i < NbrEvenementsEntrant; i++) s += TableauEvenementsEntrant[i];",
        "  return s + '</table>';",
        "}",
        "function ConstruireTableauEvenementsSortant () {",
        "  var s = afficher_titre_utilisation_processeur (\"Utilisation moyenne de la bande passante sur une "
        "minute en \xE9mission du serveur\");",
        "  for (var i = 0; i < NbrEvenementsSortant; i++) s += TableauEvenementsSortant[i];",
        "  return s + '</table>';",
        "}",
        "function AfficherPage () {",
        "  ChangeDiv ('Sortant', ConstruireTableauEvenementsSortant ());",
        "  ChangeDiv ('Entrant', ConstruireTableauEvenementsEntrant ());",
        "}",
        "</script>",
        "<table border=\"0\"><tr><td><div id=\"Sortant\"></div></td><td>&nbsp;&nbsp;&nbsp;&nbsp;</td>"
        "<td><div id=\"Entrant\"></div></td></tr></table>",
    });
    return s;
}
