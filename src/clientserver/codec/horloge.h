// The system's one clock for dated operations: now as a TDateTime (days since 30/12/1899 00:00, the fraction
// the time of day), in local time to the millisecond; and its text "dd/mm/yyyy hh:nn:ss" used by the trace
// files. The client/server layer stamps with it, the timetable model's parameters take it to the second
// (MaintenantParametres).
//
// The clock can be replaced (tests give a fixed one); DefinirHorlogeDateHeure(nullptr) puts the system clock
// back. Any thread.
#pragma once

#include <functional>
#include <string>

using THorlogeDateHeure = std::function<double()>;

double MaintenantDateHeure();
void DefinirHorlogeDateHeure(THorlogeDateHeure Horloge);

// The date-time rounded down to the second (a value within a microsecond below a second counts as that
// second, as the texts below read it).
double DateHeureALaSeconde(double DateHeure);

// "dd/mm/yyyy hh:nn:ss" (24-hour clock), the time rounded down to the second.
std::string TexteDateHeureSecondes(double DateHeure);
// "hh:nn:ss".
std::string TexteHeure(double DateHeure);
