// The program's start and end: the one place that runs every module's start-up step in dependency order,
// and the program's entry.
//
// InitialiserModules runs the start-up steps of the foundation (results, services and their events,
// verification, collectables, parameters, published properties, trees, index tables, the array families,
// weekly values, the debugging hook), of the object database (fields, parameters of interfaces and article
// references, tables, bases), of localisation (the translation module: it needs the platform application,
// made before), of the client/server layer (the login holders, the network object model), then the
// application unit's (ClasseApplication). FinaliserModules runs the shutdown steps in
// the reverse order; the class-level singletons (the application object among them) are finalised after it.
//
// ExecuterProgramme(argc, argv):
//   "--help" or "-h" anywhere: writes the usage (TexteAide) to the standard output and answers 0, nothing
//   started;
//   otherwise: first the watch of the stop signals for the whole run (plateforme::TVeilleArret): in every
//   mode (window, headless, service) and at every stage of the start, a stop signal (SIGTERM, SIGINT or
//   SIGHUP) sets the cause of the end, ends the main loop (Terminer; one that came before the platform
//   application existed, as soon as it does) and the end's box (fin_reglages.h): the start stops at its next
//   step (the application's Initialiser checks plateforme::SignalArretRecu between its steps, and one stopped
//   before it began is not started), then the end runs in its usual order; a program that has not ended a
//   minute and twenty seconds after the signal (the end's wait of the settings and a margin: stuck where
//   nothing sees the stop) is ended by the signal itself. Then the program's error sink installed for the
//   whole run (app/journal_erreurs.h), the soft limit of open descriptors raised to the hard one
//   (platform/limite_descripteurs.h), the platform application, InitialiserModules, ObtenirApplication and
//   its Executer, the end of the settings saves (TerminerReglagesProgramme, with the window's wait window and
//   box in a windowed run that is not a service), FinaliserModules, the class-level singletons; answers the
//   application's CodeSortie (non-zero when a fatal start-up condition ended the run: its text is on the
//   standard error stream). A run that ends with code 0 says why as its last journal line, once: "Arrêt du
//   programme : <cause>" (plateforme::JournaliserLigne, after the counts of the lines left out), the cause
//   the first DefinirCauseArretProgramme gave ("?" without one); a run that failed said its own cause when it
//   stopped.
//
// DefinirCauseArretProgramme: the cause of the end asked (a stop signal, the main window closed, the
// desktop session's end); the first one given stands. Thread-safe.
#pragma once

#include <string>

void InitialiserModules();
void FinaliserModules();

std::string TexteAide(const std::string& Programme);

int ExecuterProgramme(int argc, char** argv);

void DefinirCauseArretProgramme(const std::string& Cause);
// The cause of a stop signal (SIGTERM, SIGINT or SIGHUP).
std::string CauseSignalArret(int Signal);
