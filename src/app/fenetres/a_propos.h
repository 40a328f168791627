// TAboutBox: the skinned about box (its contents and rules in contenu_a_propos.h): the logo "APropos_ZRNet",
// the labels placed by DisposerAPropos, the web and mail labels opening their addresses when clicked (http,
// https or mailto only, through the desktop's address opener), a close button. The main window's command
// creates it with skin set 1, runs it modally and frees it. Made without contents, it reads them from the
// translation module (ContenuAPropos). Main thread only.
//
// The desktop's address opener is QDesktopServices::openUrl; DefinirOuvreurAdresse replaces it (a test's
// recorder; nullptr puts it back). Only an address the rules accept ever reaches it.
#pragma once

#include <functional>
#include <map>
#include <string>

#include "app/fenetres/contenu_a_propos.h"
#include "ui/dialogs/boite_dialogue.h"

class QLabel;

class TAboutBox : public TKSCustomSkinBoiteDeDialogue {
  public:
    explicit TAboutBox(QWidget* Proprietaire = nullptr);
    explicit TAboutBox(const TContenuAPropos& Contenu, QWidget* Proprietaire = nullptr);
    ~TAboutBox() override;

    QLabel* Label(const std::string& Nom) const;
    // Opens the address with the desktop's opener; false for an address refused or not opened.
    static bool OuvrirAdresse(const QUrl& Adresse);
    using TOuvreurAdresse = std::function<bool(const QUrl& Adresse)>;
    static void DefinirOuvreurAdresse(TOuvreurAdresse Ouvreur);

  protected:
    bool eventFilter(QObject* Objet, QEvent* Evenement) override;
    // The client size again: a skin given after construction arranges the box anew.
    void showEvent(QShowEvent* Evenement) override;

  private:
    std::map<std::string, QLabel*> Labels_;
};
