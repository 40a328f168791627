/*
 * Loads images from the program's resources by graphic class and name. When colour-blind mode is
 * on and the name was declared as having a variant, it loads the variant instead. A 2 x 2 white
 * image replaces any resource that is missing or cannot be decoded. The file also reads a cursor's
 * hot spot, centres a caption over an image, and turns one colour of an image into full
 * transparency. The mode flag and the set of declared variants are process-wide state guarded by a
 * single mutex. TTraitementImageEcriture::Executer chains the loading and the caption writing.
 */
#include "ui/images/images_module.h"

#include <QFontMetrics>
#include <QPainter>

#include <mutex>
#include <set>

#include "platform/files/modules.h"
#include "ui/controls/dessin.h"

namespace {

// The mutex guards both the flag and the set; every accessor below locks it.
struct EtatDaltonien {
    std::mutex verrou;
    bool actif = false;
    std::set<std::string> variantes;  // "<class>-#<name>"
};

// A function-local static is created once, on first use, and that initialisation is thread-safe in
// C++11.
EtatDaltonien& Daltonien() {
    static EtatDaltonien etat;
    return etat;
}

// A key such as "TBitmap-#Nom" keeps the same name distinct across graphic classes.
std::string Entree(TClasseGraphique Classe, const std::string& Nom) {
    return std::string(NomClasseGraphique(Classe)) + "-#" + Nom;
}

}  // namespace

const char* NomClasseGraphique(TClasseGraphique Classe) {
    switch (Classe) {
        case TClasseGraphique::Bitmap:
            return "TBitmap";
        case TClasseGraphique::Icone:
            return "TIcon";
        case TClasseGraphique::Png:
            return "TKSPngObject";
        case TClasseGraphique::Jpeg:
            return "TJPEGImage";
        case TClasseGraphique::Curseur:
            return "TCursor";
    }
    // Reached only for a value outside the enumerators.
    return "";
}

const char* TypeRessourceGraphique(TClasseGraphique Classe) {
    switch (Classe) {
        case TClasseGraphique::Bitmap:
            return "BITMAP";
        case TClasseGraphique::Icone:
            return "ICON";
        case TClasseGraphique::Png:
            return "PNG";
        case TClasseGraphique::Jpeg:
            return "JPEG";
        case TClasseGraphique::Curseur:
            return "CURSOR";
    }
    return "";
}

void DefinirModeDaltonien(bool Actif) {
    std::lock_guard<std::mutex> garde(Daltonien().verrou);
    Daltonien().actif = Actif;
}

bool ModeDaltonien() {
    std::lock_guard<std::mutex> garde(Daltonien().verrou);
    return Daltonien().actif;
}

// The set ignores a duplicate declaration.
void DeclarerVarianteDaltonien(TClasseGraphique Classe, const std::string& Nom) {
    std::lock_guard<std::mutex> garde(Daltonien().verrou);
    Daltonien().variantes.insert(Entree(Classe, Nom));
}

bool EstVarianteDaltonien(TClasseGraphique Classe, const std::string& Nom) {
    std::lock_guard<std::mutex> garde(Daltonien().verrou);
    return Daltonien().variantes.count(Entree(Classe, Nom)) != 0;
}

std::string NomRessourceImage(TClasseGraphique Classe, const std::string& Nom) {
    // For example, with the mode on and the name "Ok" declared as a PNG variant, the lookup uses
    // "DaltonienOk".
    if (ModeDaltonien() && EstVarianteDaltonien(Classe, Nom)) return "Daltonien" + Nom;
    return Nom;
}

// Callers always receive a non-null image, even when loading fails.
QImage ImageDeRemplacement() {
    QImage image(2, 2, QImage::Format_ARGB32);
    image.fill(Qt::white);
    return image;
}

QImage ChargerImageRessource(TClasseGraphique Classe, const std::string& Nom) {
    const plateforme::THandleModule module = plateforme::FindResourceHInstance(plateforme::HInstance());
    const auto octets =
        plateforme::TrouverRessource(module, TypeRessourceGraphique(Classe), NomRessourceImage(Classe, Nom));
    // A missing resource, bytes that fail to decode, and a zero-sized result all fall back to the
    // placeholder.
    if (!octets) return ImageDeRemplacement();
    QImage image;
    if (!image.loadFromData(reinterpret_cast<const uchar*>(octets->data()),
                            static_cast<int>(octets->size())) ||
        image.isNull() || image.width() == 0 || image.height() == 0)
        return ImageDeRemplacement();
    return image;
}

QPoint PointChaudCurseur(const QImage& Curseur) {
    bool okX = false, okY = false;
    const int x = Curseur.text(QStringLiteral("HotSpotX")).toInt(&okX);
    const int y = Curseur.text(QStringLiteral("HotSpotY")).toInt(&okY);
    // The hot spot comes from the image's text keys. A missing or non-numeric key, or a point
    // outside the image, gives (0, 0); for example, HotSpotX 40 on a 32-wide cursor.
    if (!okX || !okY || x < 0 || y < 0 || x >= Curseur.width() || y >= Curseur.height()) return {0, 0};
    return {x, y};
}

TMesureurCaption MesureurCaptionPolice() {
    return [](const QFont& Police, const QString& Texte) {
        const QFontMetrics m(Police);
        return QSize(m.horizontalAdvance(Texte), m.height());
    };
}

QPoint PositionCaption(QSize Image, QSize Texte) {
    // Integer halves: a 33 x 20 image with 10 x 7 text gives (16 - 5, 10 - 3) = (11, 7). Text
    // larger than the image gives a negative offset.
    return {Image.width() / 2 - Texte.width() / 2, Image.height() / 2 - Texte.height() / 2};
}

void EcrireTexteSurImage(QImage& Image, const QString& Texte, const QFont& Police, TCouleur Couleur,
                         const TMesureurCaption& Mesureur) {
    // A null image is returned unpainted.
    if (Image.isNull()) return;
    const QSize taille = Mesureur(Police, Texte);
    const QPoint position = PositionCaption(Image.size(), taille);
    QPainter peintre(&Image);
    peintre.setFont(Police);
    peintre.setPen(CouleurQt(Couleur));
    peintre.setBackgroundMode(Qt::TransparentMode);
    // The text is drawn in a rectangle of exactly the measured size, at the centred position, with
    // no background fill.
    peintre.drawText(QRect(position, taille), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, Texte);
}

void PeindreSurBitmapTransparent(const QImage& Image, QImage& Bitmap, TCouleur Couleur) {
    // Bitmap is replaced with an image of the same size, filled with Couleur so that transparent
    // parts of Image end up in that colour.
    Bitmap = QImage(Image.size(), QImage::Format_ARGB32);
    Bitmap.fill(CouleurQt(Couleur));
    QPainter(&Bitmap).drawImage(0, 0, Image);
    // Couleur is the transparent colour: its pixels let the ground show through.
    const QRgb cle = CouleurQt(Couleur).rgb() & 0xFFFFFF;
    for (int y = 0; y < Bitmap.height(); ++y) {
        auto* ligne = reinterpret_cast<QRgb*>(Bitmap.scanLine(y));
        for (int x = 0; x < Bitmap.width(); ++x)
            if ((ligne[x] & 0xFFFFFF) == cle) ligne[x] = cle;
    }
}

QImage TTraitementImageEcriture::Executer() {
    // Leaves the measurer argument at its default.
    QImage image = ChargerImageRessource(Classe_, NomRessource_);
    EcrireTexteSurImage(image, Texte_, Police_, Couleur_);
    return image;
}
