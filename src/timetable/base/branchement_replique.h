// The replica plugged into the client data module (TFicheNetClient), which cannot reach the timetable layer
// itself: BrancherReplique fills the module's hooks and creates the network object database of the
// connection.
//
//   FermerBase                 FermerReplique (vel_ouver.h): tables freed, loaded flag cleared, control
//                              file marked closed, colour values reset;
//   TraiterStreamBase          OuvrirReplique (the base named inside Dossier), then the pass after loading
//                              (PasseApresChargement, vel_ouver.h: the course pass); True when read. On a
//                              failure the replica stays closed (no table, not loaded) and SurEchec, when
//                              given, receives the error's message; the module then marks nothing loaded;
//   ConfirmerLectureBase       RepondreQuestionsArticlesRefuses (net_xi.h: the questions on refused records
//                              noted by the read, asked after it); on a No, SurEchec receives the message of
//                              a read stopped in its file, as when the read itself stops on them;
//   ExecuterRequeteParametres  ExecuterRequeteParametres (requete_parametres.h), its result as 1 or 0.
//
// The answer is the "Base ZR" object database (TBaseZR) over the module's data client with the database
// server's interlocutor type; the caller (the application) keeps it and frees it before the module.
// The replica itself, network base 0, is the application's base of index 0 (CreerBaseReplique).
//
// Main thread only.
#pragma once

#include <functional>
#include <memory>
#include <string>

class TFicheNetClient;
class TBaseZR;

std::unique_ptr<TBaseZR> BrancherReplique(TFicheNetClient& Fiche, const std::string& Dossier,
                                          std::function<void(const std::string&)> SurEchec = {});
