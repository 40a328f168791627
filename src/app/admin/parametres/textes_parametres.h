// The texts of the settings frames: a key of the French module as a Qt text, and a Qt text back to the
// program's CP1252.
#pragma once

#include <QString>

#include <string>
#include <string_view>

QString TexteParametres(std::string_view Cle);
std::string Cp1252Parametres(const QString& Texte);
