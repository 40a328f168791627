#include "platform/files/magasin_reglages.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QMap>
#include <QRegularExpression>
#include <QSettings>
#include <QString>
#include <QStringList>
#include <QTemporaryFile>
#include <QVariant>
#include <charconv>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <optional>
#include <vector>

#include "platform/files/remplacement_fichier.h"
#include "platform/streams/flux_erreurs.h"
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

// The value of a hand-edited line as the INI reader would misread it: a value that ends with a lone "\"
// or holds an unclosed double quote takes in the lines after it (the next keys with their values), and one
// with a comma outside quotes becomes a list. Such a value is written again between double quotes with its
// "\" and double quotes escaped, so that it reads as the text of its own line, the next key stays its own
// and nothing of the line is lost. A line without "=" that would take in the next one is made a comment.
// Values the store writes never need it. Answers the content with its lines mended, none when no line
// needed it.
std::optional<QByteArray> LignesReparees(const QByteArray& contenu) {
    QByteArray sortie;
    bool repare = false;
    qsizetype debut = 0;
    while (debut < contenu.size()) {
        // A line ends at LF, CR LF or a CR alone, as the reader takes them.
        qsizetype finTexte = debut;
        while (finTexte < contenu.size() && contenu[finTexte] != '\n' && contenu[finTexte] != '\r')
            ++finTexte;
        qsizetype fin = finTexte;
        if (fin < contenu.size())
            fin += contenu[fin] == '\r' && fin + 1 < contenu.size() && contenu[fin + 1] == '\n' ? 2 : 1;
        const QByteArray ligne = contenu.mid(debut, finTexte - debut);
        const QByteArray finLigne = contenu.mid(finTexte, fin - finTexte);
        debut = fin;
        const QByteArray texte = ligne.trimmed();
        if (texte.isEmpty() || texte.startsWith(';') || texte.startsWith('[')) {
            sortie += ligne + finLigne;
            continue;
        }
        // As the reader goes through the line: "\" takes the next character, a double quote opens or closes,
        // ";" outside quotes starts a comment.
        qsizetype egal = -1;
        qsizetype finValeur = ligne.size();
        bool guillemets = false;
        bool barreFinale = false;
        bool virgule = false;
        for (qsizetype i = 0; i < ligne.size(); ++i) {
            const char c = ligne[i];
            if (c == '\\') {
                if (i + 1 == ligne.size()) barreFinale = true;
                ++i;
            } else if (c == '"') {
                guillemets = !guillemets;
            } else if (c == '=' && !guillemets && egal < 0) {
                egal = i;
            } else if (c == ',' && !guillemets && egal >= 0) {
                virgule = true;
            } else if (c == ';' && !guillemets) {
                finValeur = i;
                break;
            }
        }
        const bool avale = guillemets || barreFinale;
        if (!avale && !virgule) {
            sortie += ligne + finLigne;
            continue;
        }
        repare = true;
        if (egal < 0) {
            sortie += ";" + ligne + finLigne;
            continue;
        }
        QByteArray valeur = ligne.mid(egal + 1, finValeur - egal - 1).trimmed();
        valeur.replace("\\", "\\\\").replace("\"", "\\\"");
        sortie += ligne.left(egal + 1) + "\"" + valeur + "\"" + ligne.mid(finValeur) + finLigne;
    }
    if (!repare) return std::nullopt;
    return sortie;
}

// A private copy of bytes in the temporary folder, written and checked; false when it cannot be made.
bool Copier(QTemporaryFile& copie, const QByteArray& octets) {
    copie.setFileTemplate(QDir::tempPath() + QStringLiteral("/tv-reglages-XXXXXX.ini"));
    if (!copie.open() || copie.write(octets) != octets.size() || !copie.flush()) return false;
    copie.close();
    return copie.error() == QFileDevice::NoError;
}

std::optional<std::string> Lire(EPorteeReglages portee, std::string_view cle, std::string_view nom) {
    std::lock_guard<std::mutex> v(Verrou());
    const QString fichier = QString::fromStdString(FichierReglages(portee));
    if (!QFileInfo::exists(fichier)) return std::nullopt;
    // The settings are read from a private copy of the bytes just read (with hand-edited lines that the
    // reader would misread mended), so that a read sees what the last write put in the file whatever its
    // size and date; the file itself stays as it is (it may not be the reader's to write). Where no copy
    // can be made (a full temporary folder), a file that needs no mending is read itself.
    QString lu = fichier;
    QTemporaryFile copie;
    QFile f(fichier);
    if (f.open(QIODevice::ReadOnly)) {
        const QByteArray contenu = f.readAll();
        const std::optional<QByteArray> repare = LignesReparees(contenu);
        if (Copier(copie, repare ? *repare : contenu))
            lu = copie.fileName();
        else if (repare)
            return std::nullopt;
    }
    QSettings s(lu, QSettings::IniFormat);
    if (!EntrerGroupes(s, Segments(cle), false)) return std::nullopt;
    const std::optional<QString> existante = CleExistante(s, NomValeur(nom));
    if (!existante) return std::nullopt;
    return DeQt(s.value(*existante).toString());
}

// The message of this thread's last write that answered False.
thread_local std::string messageEchec;

bool Echouer(const std::string& fichier, const std::string& raison) {
    messageEchec =
        "Impossible d'écrire le fichier \"" + fichier + "\" : " + raison + " ; l'ancien contenu est gardé";
    return false;
}

// Every key of the settings with its value, from their root.
QMap<QString, QVariant> Valeurs(QSettings& s) {
    while (!s.group().isEmpty())
        s.endGroup();
    QMap<QString, QVariant> valeurs;
    for (const QString& k : s.allKeys())
        valeurs.insert(k, s.value(k));
    return valeurs;
}

// The write: the file's bytes (its misread lines mended, LignesReparees) are changed by the INI writer in
// a private copy; the copy's bytes are read back and checked (they must give every key and value the writer
// meant), then they replace the file whole or not at all (RemplacerFichier), so that no write the INI
// writer leaves unchecked (its small files are written at their commit, whose failure it does not see) can
// reach the file. A lock file beside the file keeps two processes from merging their writes at once, as
// the INI writer's own lock did; where it cannot be made (a folder the user may not write), the write goes
// on without it.
bool Ecrire(EPorteeReglages portee, std::string_view cle, std::string_view nom,
            const std::optional<QString>& valeur) {
    std::lock_guard<std::mutex> v(Verrou());
    messageEchec.clear();
    const std::string chemin = FichierReglages(portee);
    const QString fichier = QString::fromStdString(chemin);
    const QFileInfo info(fichier);
    if (!valeur && !info.exists()) return false;
    if (!QDir().mkpath(info.absolutePath())) return Echouer(chemin, "son dossier ne peut pas être créé");
    QLockFile verrouFichier(fichier + QStringLiteral(".lock"));
    verrouFichier.lock();
    QByteArray contenu;
    if (QFile f(fichier); f.exists()) {
        if (!f.open(QIODevice::ReadOnly))
            return Echouer(chemin, "lecture impossible (" + f.errorString().toStdString() + ")");
        contenu = f.readAll();
        if (f.error() != QFileDevice::NoError)
            return Echouer(chemin, "lecture impossible (" + f.errorString().toStdString() + ")");
    }
    if (const std::optional<QByteArray> repare = LignesReparees(contenu)) contenu = *repare;
    QTemporaryFile copie;
    if (!Copier(copie, contenu))
        return Echouer(chemin, "copie de travail impossible dans " + QDir::tempPath().toStdString() + " (" +
                                   copie.errorString().toStdString() + ")");
    QMap<QString, QVariant> attendu;
    {
        QSettings s(copie.fileName(), QSettings::IniFormat);
        if (s.status() != QSettings::NoError) return Echouer(chemin, "fichier illisible");
        if (!EntrerGroupes(s, Segments(cle), valeur.has_value())) return false;
        const std::optional<QString> existante = CleExistante(s, NomValeur(nom));
        if (valeur) {
            s.setValue(existante ? *existante : NomValeur(nom), *valeur);
        } else {
            if (!existante) return false;
            s.remove(*existante);
        }
        s.sync();
        if (s.status() != QSettings::NoError)
            return Echouer(chemin,
                           "copie de travail impossible à écrire dans " + QDir::tempPath().toStdString());
        attendu = Valeurs(s);
    }
    // The copy as the writer left it on the disk, read back through another copy of its own (the INI reader
    // keeps what it read of a file by its name, size and date).
    QFile ecrit(copie.fileName());
    if (!ecrit.open(QIODevice::ReadOnly))
        return Echouer(chemin, "copie de travail illisible (" + ecrit.errorString().toStdString() + ")");
    const QByteArray octets = ecrit.readAll();
    QTemporaryFile controle;
    if (ecrit.error() != QFileDevice::NoError || !Copier(controle, octets))
        return Echouer(chemin, "copie de travail illisible dans " + QDir::tempPath().toStdString());
    {
        QSettings relu(controle.fileName(), QSettings::IniFormat);
        if (relu.status() != QSettings::NoError || Valeurs(relu) != attendu)
            return Echouer(chemin, "la copie de travail ne rend pas les valeurs écrites (dossier " +
                                       QDir::tempPath().toStdString() + " plein ?)");
    }
    try {
        RemplacerFichier(chemin,
                         std::string_view(octets.constData(), static_cast<std::size_t>(octets.size())));
    } catch (const EStreamError& e) {
        messageEchec = e.what();
        return false;
    }
    return true;
}

// Names of the form "<name>.XXXXXX" that the INI writer of an older version left beside a settings file
// when it was killed during a save: six letters and digits drawn at random, hence (but for about one in a
// hundred) of at least two of the three kinds; a name of one kind only ("backup", "202601") is kept.
bool ResteEcritureInterrompue(const std::string& nom, const std::string& fichier) {
    if (nom.size() != fichier.size() + 7 || nom.compare(0, fichier.size() + 1, fichier + ".") != 0)
        return false;
    bool minuscule = false, majuscule = false, chiffre = false;
    for (std::size_t i = fichier.size() + 1; i < nom.size(); ++i) {
        const char c = nom[i];
        if (c >= 'a' && c <= 'z')
            minuscule = true;
        else if (c >= 'A' && c <= 'Z')
            majuscule = true;
        else if (c >= '0' && c <= '9')
            chiffre = true;
        else
            return false;
    }
    return int(minuscule) + int(majuscule) + int(chiffre) >= 2;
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
            CitationValeurReglage(*texte) +
            " n'est ni oui ni non (1, oui, true, vrai / 0, non, false, faux) ; valeur par d\xe9"
            "faut " +
            (Defaut ? "1" : "0") +
            " gard\xe9"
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

std::string MessageEchecReglages() {
    return messageEchec;
}

void SupprimerRestesReglages() {
    namespace fs = std::filesystem;
    std::lock_guard<std::mutex> v(Verrou());
    for (const EPorteeReglages portee : {EPorteeReglages::Machine, EPorteeReglages::Utilisateur}) {
        const std::string fichier = FichierReglages(portee);
        SupprimerRestesRemplacement(fichier);
        std::vector<fs::path> fichiers = {fs::path(fichier)};
        if (const std::string cible = CibleLiens(fichier); cible != fichier) fichiers.emplace_back(cible);
        for (const fs::path& f : fichiers) {
            std::error_code ec;
            const std::string nom = f.filename().string();
            for (fs::directory_iterator i(f.parent_path(), ec), fin; !ec && i != fin; i.increment(ec)) {
                std::error_code e;
                if (ResteEcritureInterrompue(i->path().filename().string(), nom) &&
                    fs::is_regular_file(fs::symlink_status(i->path(), e)))
                    fs::remove(i->path(), e);
            }
        }
    }
}

}  // namespace plateforme
