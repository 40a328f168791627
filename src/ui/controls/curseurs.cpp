/*
 * Loads the toolkit's named cursors from the program's resource module into one process-wide table
 * that exists while at least one user holds it. Users pair AcquerirCurseurs with LibererCurseurs:
 * the first acquire builds the whole table in kNomsCurseurs order through ChargerCurseur, and the
 * last release drops it. CurseurNomme reads the table with numbers offset by one. Each entry is
 * decoded as an image whose text keys give the hot spot through PointChaudCurseurNomme.
 */
#include "ui/controls/curseurs.h"

#include <QPixmap>

#include <array>
#include <memory>
#include <optional>

#include "platform/files/modules.h"

namespace {

// The position in this array is the cursor's number: entry i is cursor i + 1, so inserting a name
// renumbers every cursor after it.
constexpr std::array<const char*, kNombreCurseursNommes> kNomsCurseurs{
    "CurseurDoubleClic",
    "CurseurClicDroit",
    "CurseurFlecheAvecPoigneeVersLeBas",
    "CurseurFlecheAvecPoigneeVersLeHaut",
    "CurseurFlecheAvecPoigneeDoubleVerticale",
    "CurseurFlecheAvecPoigneeVersLaDroite",
    "CurseurFlecheAvecPoigneeVersLaGauche",
    "CurseurFlecheAvecPoigneeDoubleHorizontale",
    "CurDeplacerFichier",
    "CurRangerFichier",
    "CurDetruireFichier",
    "CurseurAbsence",
    "CurseurRetard",
    "CurseurEclusion",
    "CurseurSensInterdit",
    "CurseurPinceau",
    "CurseurPinceauBleu",
    "CurseurPinceauMagenta",
    "CurseurPinceauViolet",
    "CurseurPinceauBleuClair",
    "CurseurPinceauOrange",
    "CurseurPinceauRouge",
    "CurseurPinceauVert",
    "CurseurCliclong",
    "CurseurMainOuverte",
    "CurseurCreationCours",
    "CurseurInfirmerie",
    "CurseurClic",
};

// Utilisations is the number of current holders, while Chargements only ever grows, counting each
// time the table is built.
struct EtatCurseurs {
    int Utilisations = 0;
    int Chargements = 0;
    // Released at a use count of 0; the table holds pixmaps, which must go before the application does.
    std::unique_ptr<std::array<QCursor, kNombreCurseursNommes>> Table;
};

// A function-local static is built on first use, so the state never depends on the order in which
// other statics are set up.
EtatCurseurs& Curseurs() {
    static EtatCurseurs etat;
    return etat;
}

// Every failure, whether the entry is absent or its bytes do not decode, yields the default arrow,
// so each slot of the table always holds a usable cursor.
QCursor ChargerCurseur(const char* Nom) {
    const plateforme::THandleModule module = plateforme::FindResourceHInstance(plateforme::HInstance());
    const std::optional<std::string> octets = plateforme::TrouverRessource(module, "CURSOR", Nom);
    if (!octets) return QCursor(Qt::ArrowCursor);
    QImage image;
    if (!image.loadFromData(reinterpret_cast<const uchar*>(octets->data()), static_cast<int>(octets->size())) ||
        image.isNull())
        return QCursor(Qt::ArrowCursor);
    const QPoint chaud = PointChaudCurseurNomme(image);
    return QCursor(QPixmap::fromImage(image), chaud.x(), chaud.y());
}

}  // namespace

const char* NomCurseurNomme(int Numero) {
    if (Numero < 1 || Numero > kNombreCurseursNommes) return nullptr;
    return kNomsCurseurs[static_cast<std::size_t>(Numero - 1)];
}

void AcquerirCurseurs() {
    EtatCurseurs& etat = Curseurs();
    if (etat.Utilisations == 0) {
        // The table is filled completely before it is installed, so CurseurNomme never sees a
        // partly loaded set.
        auto table = std::make_unique<std::array<QCursor, kNombreCurseursNommes>>();
        for (int i = 0; i < kNombreCurseursNommes; ++i)
            (*table)[static_cast<std::size_t>(i)] = ChargerCurseur(kNomsCurseurs[static_cast<std::size_t>(i)]);
        etat.Table = std::move(table);
        ++etat.Chargements;
    }
    ++etat.Utilisations;
}

void LibererCurseurs() {
    EtatCurseurs& etat = Curseurs();
    // An unmatched release leaves the count at 0 instead of letting it go negative.
    if (etat.Utilisations == 0) return;
    if (--etat.Utilisations == 0) etat.Table.reset();
}

int UtilisationsCurseurs() {
    return Curseurs().Utilisations;
}

int ChargementsCurseurs() {
    return Curseurs().Chargements;
}

QCursor CurseurNomme(int Numero) {
    const EtatCurseurs& etat = Curseurs();
    // The arrow is also returned while no user holds the set, because Table is null then.
    if (!etat.Table || Numero < 1 || Numero > kNombreCurseursNommes) return QCursor(Qt::ArrowCursor);
    return (*etat.Table)[static_cast<std::size_t>(Numero - 1)];
}

QPoint PointChaudCurseurNomme(const QImage& Image) {
    bool okX = false, okY = false;
    const int x = Image.text(QStringLiteral("HotSpotX")).toInt(&okX);
    const int y = Image.text(QStringLiteral("HotSpotY")).toInt(&okY);
    // For example, a 32 x 20 picture without keys gives (16, 10), and X 40 on a picture 32 wide is
    // outside it and also gives the centre.
    if (okX && okY && x >= 0 && y >= 0 && x < Image.width() && y < Image.height()) return {x, y};
    return {Image.width() / 2, Image.height() / 2};
}
