// FermerBase: unloads the replica held by the program (the connection lost or closed, a new whole-base
// stream about to be read, a planning closed).
//
//   1. traces the entry ("FermerBase");
//   2. when the base is loaded (the base-loaded flag of the client data module, or the loaded mark of the
//      global data module's base file): the flag cleared; the base file marked not loaded (which clears its
//      modified flag) and the base parameters' modified flag cleared; when
//      SignalerServeur is set, the data client's TCP communication active and changes sent to the server as
//      requests, the server is told that the base is closed (SignalerFermetureBase); the module's FermerBase
//      hook (the replica's: every table freed, the control file marked closed, the colour values reset);
//   3. the per-kind colour-set choices reset (ReinitialiserJeuxCouleurs);
//   4. traces the exit.
// A second call in a row only traces and resets the colour-set choices. The HTTP publication is stopped by
// the caller. It runs under the tables' lock taken exclusively (TEcritureXi). Main thread only.
#pragma once

class TFicheNetClient;

void FermerBase(TFicheNetClient& Fiche, bool SignalerServeur);
