// InitialiserFoundation: the foundation library's start-up, the one call that runs every start-up step of its
// units in dependency order: the services' events, the verification service, the parameter families and
// parameter sets, the published properties, the results, the collectables' rule, the trees, the index tables,
// the array families (each registers its classes by name for reading from a stream), the weekly values and
// the debugging hook.
//
// Idempotent: the first call runs the steps, later calls return at once, until the class-level singletons are
// finalised (FinaliserClassesFinalisables), which empties the registries that the steps fill; the next call
// then runs the steps again. Main thread only, as every registration. A program runs it before anything else;
// a test program runs it once from its test environment.
//
// DemarrerUneFois(Marque, Etapes): the shared rule of the libraries' start-ups. Runs Etapes unless Marque is
// set, setting it first; the finalisation of the class-level singletons clears every mark so given. Marque
// is the start-up's own flag (a static bool, false at first).
#pragma once

void InitialiserFoundation();
void DemarrerUneFois(bool& Marque, void (*Etapes)());
