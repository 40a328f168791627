// What an in-place entry over a list cell needs of the list: the widget the field is placed on, the
// rectangle of a cell in that widget's coordinates (empty when the cell is not shown) and the font of the
// list's cells. The list grid implements it; the entry fields take it, so that neither includes the other.
#pragma once

class QFont;
class QRect;
class QWidget;

class IListeSaisie {
  public:
    virtual ~IListeSaisie() = default;
    virtual QWidget* WidgetListe() = 0;
    virtual QRect RectangleCellules(int Colonne, int Ligne) const = 0;
    virtual QFont PoliceCellules() const = 0;
};
