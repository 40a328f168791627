// The HTTP data module's links to the session layer (sessions/): the function calls go to the session slots
// and their dispatcher, the write-back queue and its writer thread stand behind IFileEcritures.
//
// TAppelsFonctionSessions passes the client's address (THttpConnection::AdresseClient: the peer's, or the
// client a trusted reverse proxy names) as the caller's address and answers the slot that handled the call as
// SessionTraitee; like the analyser, it takes calls from several threads at once. TFileEcrituresSessions
// reaches the queue and, when given, the writer thread (neither owned; both must outlive it).
#pragma once

#include "webserver/publishing/dependances_serveur_http.h"

class Objet_AnalyseRequeteXML;
class TBufferRequetesTorvendalique;
class ThreadEcritureSurServeur;

class TAppelsFonctionSessions : public IAppelsFonction {
  public:
    explicit TAppelsFonctionSessions(Objet_AnalyseRequeteXML& Analyse) : analyse_(Analyse) {}
    std::string TraiterAppelFonction(const TAppelFonction& Appel, std::int64_t& SessionTraitee) override;
    std::string ComposerPageCommune(const std::string& Parametre) override;

  private:
    Objet_AnalyseRequeteXML& analyse_;
};

class TFileEcrituresSessions : public IFileEcritures {
  public:
    TFileEcrituresSessions(TBufferRequetesTorvendalique& Buffer, ThreadEcritureSurServeur* Thread)
        : buffer_(Buffer), thread_(Thread) {}
    void Ouvrir() override;
    void Fermer() override;
    bool ThreadExiste() override { return thread_ != nullptr; }
    std::int32_t NombreEnAttente() override;
    void ReveillerThreadEcriture() override;

  private:
    TBufferRequetesTorvendalique& buffer_;
    ThreadEcritureSurServeur* thread_;
};
