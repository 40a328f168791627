/*
 * For each designed family that is not installed, adds a Qt font substitution to its Linux family
 * from kPolicesConception, then sets the application default font; TexteQtPolice turns the table's
 * UTF-8 views into QStrings.
 */
#include "ui/polices_conception.h"

#include <QApplication>
#include <QFont>
#include <QFontDatabase>
#include <QString>

namespace {

QString TexteQtPolice(std::string_view Texte) {
    return QString::fromUtf8(Texte.data(), static_cast<qsizetype>(Texte.size()));
}

}  // namespace

void InstallerPolicesConception() {
    // The installed families are read once, before any substitution is added, and compared without
    // regard to case.
    const QStringList installees = QFontDatabase::families();
    for (const TPoliceConception& p : kPolicesConception) {
        const QString conception = TexteQtPolice(p.NomConception);
        // A machine that has the designed font itself keeps it.
        if (installees.contains(conception, Qt::CaseInsensitive)) continue;
        QFont::insertSubstitution(conception, TexteQtPolice(p.FamilleLinux));
    }
    QFont defaut(TexteQtPolice(kPoliceParDefaut));
    // A pixel size rather than a point size, so the default font keeps its designed height
    // whatever the screen's dpi.
    defaut.setPixelSize(kTaillePoliceParDefaut);
    QApplication::setFont(defaut);
}
