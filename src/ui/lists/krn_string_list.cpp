/*
 * Builds the named-column list widget. Its factory gives the grid the named-column core, then the
 * constructor hands that core the style's scroll-bar width and a handler that shows each
 * column-name warning in a modal box with only an OK button.
 */
#include "ui/lists/krn_string_list.h"

#include <QMessageBox>
#include <QStyle>

#include "foundation/services/ramasse_miettes.h"

TKrnStringList::TKrnStringList(QWidget* Parent)
    : TKrnCustomList(Parent, [](IVueListe& Vue) { return std::make_unique<TKrnStringListeNoyau>(Vue); }) {
    TKrnStringListeNoyau& noyau = Colonnes();
    noyau.LargeurBarreSysteme = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    noyau.Avertir = [this](const QString& Texte) {
        QMessageBox boite(QMessageBox::NoIcon, QString(), Texte, QMessageBox::Ok, this);
        // Plain-text format keeps any markup in the warning text from being read as rich text.
        boite.setTextFormat(Qt::PlainText);
        ExecuterAttenteImbriquee([&] { return boite.exec(); });
    };
}
