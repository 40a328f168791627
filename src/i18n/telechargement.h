// One HTTP(S) download, run to its end on the calling thread.
//
// TelechargerHttp(Adresse) sends one GET through QNetworkAccessManager with the agent "Module de traduction
// Ombrelys", no proxy and no cache (always from the network), and waits in a local event loop for the whole
// answer. REQUIRES: a QCoreApplication exists (the event loop needs one); without it the download fails.
// The wait is a nested wait (foundation/services/ramasse_miettes.h): a collector pass run inside it leaves
// the caller's temporaries alone.
//
// The answer gives the HTTP status, the length the server announced (Content-Length) and the body as it
// arrived, which may be shorter than announced when the server closed early: the caller decides what it
// accepts. The download fails (nullopt) when there is no application object, the address is not an HTTP or
// HTTPS one, no answer came (connection refused, timeout: Delai without any transfer), the answer announces
// no length, or it announces or sends more than TailleMaxTelechargement bytes.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

struct TReponseHttp {
    int Statut = 0;
    std::int64_t LongueurAnnoncee = 0;
    std::string Corps;
};

inline constexpr std::int64_t TailleMaxTelechargement = 64 * 1024 * 1024;

std::optional<TReponseHttp> TelechargerHttp(const std::string& Adresse,
                                            std::chrono::milliseconds Delai = std::chrono::seconds(30));
