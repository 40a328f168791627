// The course pass run once a whole base and the user information have been read, before the base is marked
// loaded: RevaliderPlacesCoursApresChargement walks the courses in record order and gives every course of
// Duree 0 the places of one day (Duree), state 0 and Marque2 1, writes it back and signals the modification
// (SignalerModification) once per course repaired; no table change is noted and nothing is sent to the
// server. Other courses are left untouched. The table is left positioned past its last row. Nothing
// without a courses table.
//
// Main thread only.
#pragma once

void RevaliderPlacesCoursApresChargement();
