// The date and time of the client/server layer as a TDateTime (days since 30/12/1899 00:00, the fraction the
// time of day), in local time; and its text "dd/mm/yyyy hh:nn:ss" used by the trace files.
//
// The clock can be replaced (tests give a fixed one); DefinirHorloge(nullptr) puts the system clock back.
#pragma once

#include <functional>
#include <string>

using THorlogeDateHeure = std::function<double()>;

double MaintenantDateHeure();
void DefinirHorlogeDateHeure(THorlogeDateHeure Horloge);

// "dd/mm/yyyy hh:nn:ss" (24-hour clock), the time rounded down to the second.
std::string TexteDateHeureSecondes(double DateHeure);
// "hh:nn:ss".
std::string TexteHeure(double DateHeure);
