/*
 * Runs one blocking HTTP(S) GET. It checks the address, builds a request with no proxy and no
 * cache, starts it, and turns a local event loop until the reply finishes. Two handlers abort the
 * transfer as soon as the announced or received size passes the limit, and they set a flag so the
 * result is dropped. The answer keeps the status, the announced length and whatever body arrived.
 */
#include "i18n/telechargement.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QUrl>

#include <memory>

#include "foundation/services/ramasse_miettes.h"

std::optional<TReponseHttp> TelechargerHttp(const std::string& Adresse, std::chrono::milliseconds Delai) {
    // The event loop below needs the application object, so the function fails before any network
    // object is made.
    if (QCoreApplication::instance() == nullptr) return std::nullopt;
    const QUrl url(QString::fromStdString(Adresse), QUrl::StrictMode);
    const QString schema = url.scheme().toLower();
    if (!url.isValid() || url.host().isEmpty() ||
        (schema != QLatin1String("http") && schema != QLatin1String("https")))
        return std::nullopt;

    QNetworkAccessManager reseau;
    reseau.setProxy(QNetworkProxy::NoProxy);
    QNetworkRequest requete(url);
    requete.setHeader(QNetworkRequest::UserAgentHeader, QStringLiteral("Module de traduction Ombrelys"));
    requete.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    requete.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    // The body is wanted as the server holds it: its length and digest are checked against what was
    // announced.
    requete.setRawHeader("Accept-Encoding", "identity");
    // The timer fires when no data has moved for Delai, so a silent server gives up after that
    // time rather than hanging.
    requete.setTransferTimeout(static_cast<int>(Delai.count()));

    // Declared after the manager, so the reply is deleted before the manager is destroyed.
    const std::unique_ptr<QNetworkReply> reponse(reseau.get(requete));
    // Checked after the loop, because abort also ends the reply through finished, and an aborted
    // reply must not be taken for a short body.
    bool tropLong = false;
    // A body larger than any module is cut off as soon as it is announced or seen.
    QObject::connect(reponse.get(), &QNetworkReply::metaDataChanged, reponse.get(), [&] {
        const QVariant longueur = reponse->header(QNetworkRequest::ContentLengthHeader);
        if (longueur.isValid() && longueur.toLongLong() > TailleMaxTelechargement) {
            tropLong = true;
            reponse->abort();
        }
    });
    QObject::connect(reponse.get(), &QNetworkReply::downloadProgress, reponse.get(),
                     [&](qint64 recus, qint64) {
                         if (recus > TailleMaxTelechargement) {
                             tropLong = true;
                             reponse->abort();
                         }
                     });
    QEventLoop boucle;
    QObject::connect(reponse.get(), &QNetworkReply::finished, &boucle, &QEventLoop::quit);
    // The services run inside the loop: the collector's mark keeps the caller's temporaries alive.
    if (!reponse->isFinished())
        ExecuterAttenteImbriquee([&] { return boucle.exec(QEventLoop::ExcludeUserInputEvents); });

    const QVariant statut = reponse->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    const QVariant longueur = reponse->header(QNetworkRequest::ContentLengthHeader);
    // Gives nullopt for an aborted reply and for one without an HTTP status (not HTTP, refused,
    // timed out). A reply that announces no Content-Length also gives nullopt. A body shorter than
    // announced is still returned.
    if (tropLong || !statut.isValid() || !longueur.isValid()) return std::nullopt;
    TReponseHttp resultat;
    resultat.Statut = statut.toInt();
    resultat.LongueurAnnoncee = longueur.toLongLong();
    const QByteArray corps = reponse->readAll();
    resultat.Corps.assign(corps.constData(), static_cast<std::size_t>(corps.size()));
    return resultat;
}
