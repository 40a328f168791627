// Draws every picture of the translation module from one list, and writes the resource file list that adds
// them to the module.
//
//   generateur_images <images.txt> <output folder>
//
// The list has one picture a line (blank lines and lines starting with "#" are skipped):
//   <name> <kind> <width>x<height> <step>; <step>; ...
// kind: BITMAP (written as BMP), PNG, ICON (ICO), JPEG, CURSOR (PNG whose text keys "HotSpotX" and "HotSpotY"
// give the hot spot). Steps, drawn in order, colours as #RRGGBB:
//   fond <colour>                        fill the picture
//   degrade <colour> <colour>            vertical gradient from top to bottom
//   vignettes <n>                        the following steps are drawn in each of n cells side by side
//   cellule <i>                          the following steps are drawn in cell i only (0 = first), until
//                                        the next "vignettes" or "cellule"
//   rect <x> <y> <w> <h> <colour>        filled rectangle (in the cell)
//   ellipse <x> <y> <w> <h> <colour>     filled ellipse
//   cadre <colour> [<width>]             frame along the cell's edge
//   lettres <text> <colour> [<size>]     the text centred, bold ("_" stands for a space)
//   point-chaud <x> <y>                  hot spot of a cursor
// A line starting with "@" is a line of a skin package's index, written without the "@" to
// <output>/SKIN/INDEX (ui/skin/paquet_skin.h gives its form).
// Each picture goes to <output>/<kind>/<name>; <output>/images.qrc lists them under the prefixes "/BITMAP",
// "/PNG", "/ICON", "/JPEG" and "/CURSOR" (and the index under "/SKIN"). Any error in the list stops the
// generator with the line's number.
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

QColor Couleur(const std::string& texte) {
    if (texte.size() != 7 || texte[0] != '#') throw std::runtime_error("couleur attendue : " + texte);
    const QColor c(QString::fromStdString(texte));
    if (!c.isValid()) throw std::runtime_error("couleur invalide : " + texte);
    return c;
}

int Entier(std::istringstream& s) {
    int v = 0;
    if (!(s >> v)) throw std::runtime_error("nombre attendu");
    return v;
}

std::string Mot(std::istringstream& s) {
    std::string m;
    if (!(s >> m)) throw std::runtime_error("mot attendu");
    return m;
}

struct Picture {
    std::string Nom, Genre;
    QImage Image;
    int HotX = 0, HotY = 0;
};

Picture Dessiner(const std::string& ligne) {
    std::istringstream entete(ligne);
    Picture p;
    std::string taille;
    entete >> p.Nom >> p.Genre >> taille;
    const auto x = taille.find('x');
    if (p.Nom.empty() || x == std::string::npos) throw std::runtime_error("nom, genre et taille attendus");
    const int largeur = std::stoi(taille.substr(0, x)), hauteur = std::stoi(taille.substr(x + 1));
    if (largeur <= 0 || hauteur <= 0 || largeur > 1024 || hauteur > 1024)
        throw std::runtime_error("taille invalide");
    static const std::vector<std::string> genres{"BITMAP", "PNG", "ICON", "JPEG", "CURSOR"};
    if (std::find(genres.begin(), genres.end(), p.Genre) == genres.end())
        throw std::runtime_error("genre inconnu : " + p.Genre);
    p.Image = QImage(largeur, hauteur, QImage::Format_ARGB32);
    p.Image.fill(Qt::transparent);
    std::string reste;
    std::getline(entete, reste);
    QPainter peintre(&p.Image);
    peintre.setRenderHint(QPainter::Antialiasing, false);
    int cellules = 1;
    int seule = -1;  // the only cell drawn in, -1: every cell
    std::vector<std::string> etapes;
    std::stringstream flot(reste);
    for (std::string etape; std::getline(flot, etape, ';');)
        if (etape.find_first_not_of(" \t") != std::string::npos) etapes.push_back(etape);
    // Steps after "vignettes" repeat in each cell.
    for (std::size_t i = 0; i < etapes.size(); ++i) {
        std::istringstream s(etapes[i]);
        const std::string verbe = Mot(s);
        if (verbe == "fond") {
            p.Image.fill(Couleur(Mot(s)));
        } else if (verbe == "degrade") {
            QLinearGradient d(0, 0, 0, hauteur);
            d.setColorAt(0, Couleur(Mot(s)));
            d.setColorAt(1, Couleur(Mot(s)));
            peintre.fillRect(0, 0, largeur, hauteur, d);
        } else if (verbe == "vignettes") {
            cellules = Entier(s);
            if (cellules < 1 || cellules > largeur) throw std::runtime_error("nombre de vignettes invalide");
            seule = -1;
        } else if (verbe == "cellule") {
            seule = Entier(s);
            if (seule < 0 || seule >= cellules) throw std::runtime_error("cellule invalide");
        } else if (verbe == "point-chaud") {
            p.HotX = Entier(s);
            p.HotY = Entier(s);
        } else {
            const int lc = largeur / cellules;
            for (int c = 0; c < cellules; ++c) {
                if (seule >= 0 && c != seule) continue;
                std::istringstream t(etapes[i]);
                Mot(t);
                peintre.save();
                peintre.translate(c * lc, 0);
                if (verbe == "rect" || verbe == "ellipse") {
                    const int rx = Entier(t), ry = Entier(t), rw = Entier(t), rh = Entier(t);
                    const QColor couleur = Couleur(Mot(t));
                    peintre.setPen(Qt::NoPen);
                    peintre.setBrush(couleur);
                    if (verbe == "rect")
                        peintre.drawRect(rx, ry, rw, rh);
                    else
                        peintre.drawEllipse(rx, ry, rw, rh);
                } else if (verbe == "cadre") {
                    const QColor couleur = Couleur(Mot(t));
                    int epaisseur = 1;
                    t >> epaisseur;
                    for (int e = 0; e < epaisseur; ++e) {
                        peintre.setPen(couleur);
                        peintre.setBrush(Qt::NoBrush);
                        peintre.drawRect(e, e, lc - 1 - 2 * e, hauteur - 1 - 2 * e);
                    }
                } else if (verbe == "lettres") {
                    std::string texte = Mot(t);
                    for (char& ch : texte)
                        if (ch == '_') ch = ' ';
                    const QColor couleur = Couleur(Mot(t));
                    int corps = hauteur / 2;
                    t >> corps;
                    QFont police(QStringLiteral("DejaVu Sans"));
                    police.setPixelSize(std::max(corps, 1));
                    police.setBold(true);
                    peintre.setFont(police);
                    peintre.setPen(couleur);
                    peintre.drawText(QRect(0, 0, lc, hauteur), Qt::AlignCenter,
                                     QString::fromStdString(texte));
                } else {
                    throw std::runtime_error("étape inconnue : " + verbe);
                }
                peintre.restore();
            }
        }
    }
    peintre.end();
    return p;
}

QByteArray Encoder(const Picture& p) {
    QByteArray octets;
    QBuffer tampon(&octets);
    tampon.open(QIODevice::WriteOnly);
    QImage image = p.Image;
    const char* format = "PNG";
    if (p.Genre == "BITMAP") {
        // Bitmaps have no alpha: transparent pixels take the key colour, magenta.
        QImage opaque(image.size(), QImage::Format_RGB32);
        opaque.fill(QColor(255, 0, 255));
        QPainter(&opaque).drawImage(0, 0, image);
        image = opaque;
        format = "BMP";
    } else if (p.Genre == "JPEG") {
        image = image.convertToFormat(QImage::Format_RGB32);
        format = "JPG";
    } else if (p.Genre == "ICON") {
        format = "ICO";
    } else if (p.Genre == "CURSOR") {
        image.setText(QStringLiteral("HotSpotX"), QString::number(p.HotX));
        image.setText(QStringLiteral("HotSpotY"), QString::number(p.HotY));
    }
    if (!image.save(&tampon, format))
        throw std::runtime_error("encodage impossible (" + std::string(format) + ")");
    return octets;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: generateur_images <images.txt> <dossier>\n");
        return 2;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    std::ifstream liste(argv[1]);
    if (!liste) {
        std::fprintf(stderr, "generateur_images: %s illisible\n", argv[1]);
        return 1;
    }
    const QString dossier = QString::fromLocal8Bit(argv[2]);
    std::map<std::string, std::vector<std::string>> parGenre;
    int numero = 0;
    std::map<std::string, int> vus;
    std::string index;
    for (std::string ligne; std::getline(liste, ligne);) {
        ++numero;
        if (ligne.empty() || ligne[0] == '#' || ligne.find_first_not_of(" \t\r") == std::string::npos)
            continue;
        if (ligne[0] == '@') {
            index += ligne.substr(1) + "\n";
            continue;
        }
        try {
            const Picture p = Dessiner(ligne);
            if (!vus.emplace(p.Genre + "/" + p.Nom, numero).second)
                throw std::runtime_error("image en double");
            const QByteArray octets = Encoder(p);
            QDir().mkpath(dossier + "/" + QString::fromStdString(p.Genre));
            QFile fichier(dossier + "/" + QString::fromStdString(p.Genre + "/" + p.Nom));
            if (!fichier.open(QIODevice::WriteOnly) || fichier.write(octets) != octets.size())
                throw std::runtime_error("écriture impossible");
            parGenre[p.Genre].push_back(p.Nom);
        } catch (const std::exception& e) {
            std::fprintf(stderr, "%s:%d: %s\n", argv[1], numero, e.what());
            return 1;
        }
    }
    if (!index.empty()) {
        QDir().mkpath(dossier + "/SKIN");
        QFile fichier(dossier + "/SKIN/INDEX");
        if (!fichier.open(QIODevice::WriteOnly) ||
            fichier.write(index.data(), static_cast<qint64>(index.size())) !=
                static_cast<qint64>(index.size()))
            return 1;
        parGenre["SKIN"].push_back("INDEX");
    }
    QFile qrc(dossier + "/images.qrc");
    if (!qrc.open(QIODevice::WriteOnly)) return 1;
    std::string texte = "<!DOCTYPE RCC>\n<RCC version=\"1.0\">\n";
    for (const auto& [genre, noms] : parGenre) {
        texte += "    <qresource prefix=\"/" + genre + "\">\n";
        for (const std::string& nom : noms)
            texte += "        <file alias=\"" + nom + "\">" + genre + "/" + nom + "</file>\n";
        texte += "    </qresource>\n";
    }
    texte += "</RCC>\n";
    if (qrc.write(texte.data(), static_cast<qint64>(texte.size())) != static_cast<qint64>(texte.size()))
        return 1;
    return 0;
}
