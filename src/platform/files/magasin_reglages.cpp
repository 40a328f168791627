#include "platform/files/magasin_reglages.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSettings>
#include <QString>
#include <QStringList>
#include <charconv>
#include <cstdlib>
#include <mutex>
#include <optional>

#include "platform/text/texte_cp1252.h"
#include "platform/text/valeurs_reglages.h"

namespace plateforme {

namespace {

constexpr const char* kFabricant = "Torvendalique";
constexpr const char* kNomFichier = "Reglages.ini";

std::mutex& Verrou() {
    static std::mutex verrou;
    return verrou;
}

std::string Variable(const char* nom) {
    const char* v = std::getenv(nom);
    return v != nullptr ? std::string(v) : std::string();
}

std::string Dossier(EPorteeReglages portee) {
    if (portee == EPorteeReglages::Machine) {
        const std::string v = Variable(kVariableReglagesMachine);
        if (!v.empty()) return v;
        return std::string("/etc/") + kFabricant;
    }
    const std::string v = Variable(kVariableReglagesUtilisateur);
    if (!v.empty()) return v;
    std::string base = Variable("XDG_CONFIG_HOME");
    if (base.empty()) base = Variable("HOME") + "/.config";
    return base + "/" + kFabricant;
}

QString VersQt(std::string_view texte) {
    const std::u16string u = Cp1252VersUtf16(texte);
    return QString(reinterpret_cast<const QChar*>(u.data()), static_cast<qsizetype>(u.size()));
}

std::string DeQt(const QString& texte) {
    return Utf16VersCp1252(std::u16string_view(reinterpret_cast<const char16_t*>(texte.utf16()),
                                               static_cast<std::size_t>(texte.size())));
}

// QSettings takes "/" as its separator and keeps "\" inside a key for itself: a path's segments are split
// on both, and a value name keeps neither.
QStringList Segments(std::string_view cle) {
    QStringList segments;
    for (const QString& s :
         VersQt(cle).split(QRegularExpression(QStringLiteral("[\\\\/]")), Qt::SkipEmptyParts))
        segments << s;
    return segments;
}

QString NomValeur(std::string_view nom) {
    QString n = VersQt(nom);
    n.replace(QLatin1Char('/'), QLatin1Char('_')).replace(QLatin1Char('\\'), QLatin1Char('_'));
    return n;
}

std::optional<QString> Trouver(const QStringList& noms, const QString& nom) {
    for (const QString& n : noms)
        if (n.compare(nom, Qt::CaseInsensitive) == 0) return n;
    return std::nullopt;
}

// Enters the groups of the path in the file's own spelling. With creer, a missing segment is entered as
// given; without, a missing segment answers False (the caller then leaves the settings unchanged).
bool EntrerGroupes(QSettings& s, const QStringList& segments, bool creer) {
    for (const QString& segment : segments) {
        const std::optional<QString> trouve = Trouver(s.childGroups(), segment);
        if (!trouve && !creer) return false;
        s.beginGroup(trouve ? *trouve : segment);
    }
    return true;
}

std::optional<QString> CleExistante(QSettings& s, const QString& nom) {
    return Trouver(s.childKeys(), nom);
}

std::optional<std::string> Lire(EPorteeReglages portee, std::string_view cle, std::string_view nom) {
    std::lock_guard<std::mutex> v(Verrou());
    const std::string fichier = FichierReglages(portee);
    if (!QFileInfo::exists(QString::fromStdString(fichier))) return std::nullopt;
    QSettings s(QString::fromStdString(fichier), QSettings::IniFormat);
    if (!EntrerGroupes(s, Segments(cle), false)) return std::nullopt;
    const std::optional<QString> existante = CleExistante(s, NomValeur(nom));
    if (!existante) return std::nullopt;
    return DeQt(s.value(*existante).toString());
}

bool Ecrire(EPorteeReglages portee, std::string_view cle, std::string_view nom,
            const std::optional<QString>& valeur) {
    std::lock_guard<std::mutex> v(Verrou());
    const QString fichier = QString::fromStdString(FichierReglages(portee));
    const QFileInfo info(fichier);
    if (!valeur && !info.exists()) return false;
    if (!QDir().mkpath(info.absolutePath())) return false;
    QSettings s(fichier, QSettings::IniFormat);
    if (s.status() != QSettings::NoError) return false;
    if (!EntrerGroupes(s, Segments(cle), valeur.has_value())) return false;
    const std::optional<QString> existante = CleExistante(s, NomValeur(nom));
    if (valeur) {
        s.setValue(existante ? *existante : NomValeur(nom), *valeur);
    } else {
        if (!existante) return false;
        s.remove(*existante);
    }
    s.sync();
    return s.status() == QSettings::NoError;
}

}  // namespace

std::string FichierReglages(EPorteeReglages Portee) {
    return Dossier(Portee) + "/" + kNomFichier;
}

std::int64_t LireEntierReglage(EPorteeReglages Portee, std::string_view Cle, std::string_view Nom,
                               std::int64_t Defaut) {
    const std::optional<std::string> texte = Lire(Portee, Cle, Nom);
    if (!texte || texte->empty()) return Defaut;
    std::int64_t valeur = 0;
    const char* fin = texte->data() + texte->size();
    const auto [p, erreur] = std::from_chars(texte->data(), fin, valeur);
    return erreur == std::errc() && p == fin ? valeur : Defaut;
}

std::string LireTexteReglage(EPorteeReglages Portee, std::string_view Cle, std::string_view Nom,
                             std::string_view Defaut) {
    std::optional<std::string> texte = Lire(Portee, Cle, Nom);
    return texte ? std::move(*texte) : std::string(Defaut);
}

bool LireBooleenReglage(EPorteeReglages Portee, std::string_view Cle, std::string_view Nom, bool Defaut,
                        std::string& Refus) {
    Refus.clear();
    const std::optional<std::string> texte = Lire(Portee, Cle, Nom);
    if (!texte) return Defaut;
    bool valeur = Defaut;
    if (BooleenReglage(*texte, valeur)) return valeur;
    Refus = FichierReglages(Portee) + " : " + std::string(Cle) + "\\" + std::string(Nom) + " " +
            CitationReglage(*texte) +
            " n'est ni oui ni non (1, oui, true, vrai / 0, non, false, faux) ; valeur par d\xe9"
            "faut " +
            (Defaut ? "1" : "0") + " gard\xe9"
                                 "e";
    return Defaut;
}

std::int64_t LireEntierBorneReglage(EPorteeReglages Portee, std::string_view Cle, std::string_view Nom,
                                    std::int64_t Min, std::int64_t Max, std::int64_t Defaut,
                                    std::string& Refus) {
    Refus.clear();
    const std::optional<std::string> texte = Lire(Portee, Cle, Nom);
    if (!texte) return Defaut;
    std::int64_t valeur = Defaut;
    if (EntierReglage(*texte, Min, Max, valeur)) return valeur;
    Refus =
        AvisRefusReglage(FichierReglages(Portee) + " : " + std::string(Cle) + "\\" + std::string(Nom), *texte,
                         "pas un nombre de " + std::to_string(Min) + " \xe0 " + std::to_string(Max),
                         "valeur par d\xe9"
                         "faut " +
                             std::to_string(Defaut));
    return Defaut;
}

bool ReglageExiste(EPorteeReglages Portee, std::string_view Cle, std::string_view Nom) {
    return Lire(Portee, Cle, Nom).has_value();
}

bool EcrireEntierReglage(EPorteeReglages Portee, std::string_view Cle, std::string_view Nom,
                         std::int64_t Valeur) {
    return Ecrire(Portee, Cle, Nom, QString::number(Valeur));
}

bool EcrireTexteReglage(EPorteeReglages Portee, std::string_view Cle, std::string_view Nom,
                        std::string_view Valeur) {
    return Ecrire(Portee, Cle, Nom, VersQt(Valeur));
}

bool SupprimerReglage(EPorteeReglages Portee, std::string_view Cle, std::string_view Nom) {
    return Ecrire(Portee, Cle, Nom, std::nullopt);
}

}  // namespace plateforme
