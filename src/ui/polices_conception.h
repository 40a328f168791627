// The fonts the windows were designed with, on Linux.
//
// The windows name fonts of another system: Arial above all (frames, menus, dialogs, lists), MS Sans Serif,
// Microsoft Sans Serif, Tahoma, Verdana and Segoe UI here and there, Times New Roman and Courier New for
// texts. None of them ships with Debian; the Liberation fonts (fonts-liberation2, installed with the
// program's dependencies) have the metrics of Arial, Times New Roman and Courier New, so that a caption
// measured at design time fits its control again.
//
// InstallerPolicesConception (once, when the widget application is made): every designed name of
// kPolicesConception becomes a substitution of its Liberation family (Qt's font substitutions: asked by its
// designed name, a font resolves to the Liberation family when the name itself is not installed), and the
// application's default font becomes Arial 11 pixels, the designed default of the forms, so that a widget
// without a font of its own measures as designed. Without the Liberation fonts Qt falls back as before.
// Main thread only.
#pragma once

#include <array>
#include <string_view>

struct TPoliceConception {
    std::string_view NomConception;
    std::string_view FamilleLinux;
};

inline constexpr std::array<TPoliceConception, 10> kPolicesConception{{
    {"Arial", "Liberation Sans"},
    {"Helvetica", "Liberation Sans"},
    {"MS Sans Serif", "Liberation Sans"},
    {"Microsoft Sans Serif", "Liberation Sans"},
    {"Tahoma", "Liberation Sans"},
    {"Verdana", "Liberation Sans"},
    {"Segoe UI", "Liberation Sans"},
    {"Times New Roman", "Liberation Serif"},
    {"Courier New", "Liberation Mono"},
    {"Courier", "Liberation Mono"},
}};

// The designed default font of the forms.
inline constexpr std::string_view kPoliceParDefaut = "Arial";
inline constexpr int kTaillePoliceParDefaut = 11;  // pixels

void InstallerPolicesConception();
