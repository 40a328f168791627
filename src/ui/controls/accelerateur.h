// The accelerator of a control's caption: the window shortcut of the letter after "&" (Alt+letter), which
// runs the control's action. A control keeps at most one: setting a caption replaces the previous shortcut
// (owned by the control) with the new caption's, or with none when the caption has no "&" letter.
#pragma once

#include <functional>

class QShortcut;
class QString;
class QWidget;

void DefinirAccelerateur(QWidget* Controle, QShortcut*& Raccourci, const QString& Caption,
                         std::function<void()> Action);
