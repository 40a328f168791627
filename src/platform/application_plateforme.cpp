#include "platform/application_plateforme.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QEventLoop>
#include <QMetaObject>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <mutex>

namespace plateforme {

namespace {

// The application object whose notify() keeps every handler's exception inside the loop.
class TApplicationQt final : public QCoreApplication {
  public:
    TApplicationQt(int& argc, char** argv, TApplicationPlateforme& plateforme)
        : QCoreApplication(argc, argv), plateforme_(plateforme) {}

    bool notify(QObject* receveur, QEvent* evenement) override {
        try {
            return QCoreApplication::notify(receveur, evenement);
        } catch (...) {
            plateforme_.TraiterException(std::current_exception());
            return false;
        }
    }

  private:
    TApplicationPlateforme& plateforme_;
};

TApplicationPlateforme* instance_ = nullptr;

}  // namespace

struct TApplicationPlateforme::TEtat {
    QCoreApplication* application = nullptr;
    bool fenetree = false;
    QAbstractEventDispatcher* dispatcher = nullptr;
    std::atomic<bool> termine{false};
    std::atomic<unsigned> fin{0};  // the number of the ending, one more at each Reprendre
    std::mutex verrou;  // the hooks, which another thread may not change but tests replace
    TSurFileVide surFileVide;
    TSurRepos surRepos;
    std::function<void()> surTerminer;
    TGestionnaireException gestionnaire;
    std::vector<std::string> ligne;
};

TApplicationPlateforme::TApplicationPlateforme() : Etat_(new TEtat) {}

TApplicationPlateforme::~TApplicationPlateforme() {
    delete Etat_;
}

TApplicationPlateforme& TApplicationPlateforme::Creer(int& argc, char** argv,
                                                      TFabriqueApplicationQt Fabrique) {
    if (instance_ != nullptr) return *instance_;
    // Qt's own UNIX dispatcher: "about to block" only when nothing is pending.
    setenv("QT_NO_GLIB", "1", 1);
    // Never destroyed: the loop and its hooks stay usable until the process ends.
    auto* plateforme = new TApplicationPlateforme;
    for (int i = 0; i < argc; ++i)
        plateforme->Etat_->ligne.emplace_back(argv[i]);
    if (Fabrique != nullptr) {
        plateforme->Etat_->application = Fabrique(argc, argv, *plateforme);
        plateforme->Etat_->fenetree = true;
    } else {
        plateforme->Etat_->application = new TApplicationQt(argc, argv, *plateforme);
    }
    plateforme->Etat_->dispatcher = QAbstractEventDispatcher::instance();
    TEtat* etat = plateforme->Etat_;
    QObject::connect(etat->dispatcher, &QAbstractEventDispatcher::aboutToBlock, etat->application,
                     [plateforme] {
                         TEtat* e = plateforme->Etat_;
                         TSurFileVide fileVide;
                         TSurRepos repos;
                         {
                             std::lock_guard<std::mutex> garde(e->verrou);
                             fileVide = e->surFileVide;
                             repos = e->surRepos;
                         }
                         bool fini = true;
                         if (fileVide && !e->termine.load()) {
                             try {
                                 fileVide();
                             } catch (...) {
                                 plateforme->TraiterException(std::current_exception());
                             }
                         }
                         if (repos && !e->termine.load()) {
                             try {
                                 repos(fini);
                             } catch (...) {
                                 plateforme->TraiterException(std::current_exception());
                             }
                         }
                         // An idle step that wants to run again must not wait. A loop asked to end is woken
                         // by Terminer itself (and the main loop then no longer waits, TraiterUnMessage):
                         // once the program has been asked to end, a loop that runs then (the box or the wait
                         // of the end) waits for its events like any other, never spinning.
                         if (!fini) e->dispatcher->wakeUp();
                     });
    instance_ = plateforme;
    return *plateforme;
}

TApplicationPlateforme* TApplicationPlateforme::Instance() noexcept {
    return instance_;
}

bool TApplicationPlateforme::EstFenetree() const noexcept {
    return Etat_->fenetree;
}

void TApplicationPlateforme::TraiterUnMessage() {
    if (Etat_->termine.load()) {
        TraiterMessagesEnAttente();
        return;
    }
    QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
}

void TApplicationPlateforme::TraiterMessagesEnAttente() {
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

void TApplicationPlateforme::Terminer() noexcept {
    const bool deja = Etat_->termine.exchange(true);
    if (!deja) {
        // The end hook runs on the main thread, inside whichever loop is running there.
        TEtat* etat = Etat_;
        const unsigned fin = etat->fin.load();
        try {
            QMetaObject::invokeMethod(
                etat->application,
                [this, etat, fin] {
                    // An ending undone meanwhile (Reprendre) has nothing left to end.
                    if (etat->fin.load() != fin || !etat->termine.load()) return;
                    std::function<void()> hook;
                    {
                        std::lock_guard<std::mutex> garde(etat->verrou);
                        hook = etat->surTerminer;
                    }
                    if (!hook) return;
                    try {
                        hook();
                    } catch (...) {
                        TraiterException(std::current_exception());
                    }
                },
                Qt::QueuedConnection);
        } catch (...) {
            // Out of memory while posting: the loop still ends; only the hook is lost.
        }
    }
    Etat_->dispatcher->wakeUp();
}

bool TApplicationPlateforme::Termine() const noexcept {
    return Etat_->termine.load();
}

void TApplicationPlateforme::Reprendre() noexcept {
    ++Etat_->fin;
    Etat_->termine.store(false);
}

void TApplicationPlateforme::PosterAppel(std::function<void()> Appel) {
    QMetaObject::invokeMethod(
        Etat_->application, [appel = std::move(Appel)] { appel(); }, Qt::QueuedConnection);
}

void TApplicationPlateforme::SetSurFileVide(TSurFileVide Hook) {
    std::lock_guard<std::mutex> garde(Etat_->verrou);
    Etat_->surFileVide = std::move(Hook);
}

void TApplicationPlateforme::SetSurRepos(TSurRepos Hook) {
    std::lock_guard<std::mutex> garde(Etat_->verrou);
    Etat_->surRepos = std::move(Hook);
}

void TApplicationPlateforme::SetSurTerminer(std::function<void()> Hook) {
    std::lock_guard<std::mutex> garde(Etat_->verrou);
    Etat_->surTerminer = std::move(Hook);
}

TApplicationPlateforme::TSurRepos TApplicationPlateforme::SurRepos() const {
    std::lock_guard<std::mutex> garde(Etat_->verrou);
    return Etat_->surRepos;
}

void TApplicationPlateforme::SetGestionnaireException(TGestionnaireException Gestionnaire) {
    std::lock_guard<std::mutex> garde(Etat_->verrou);
    Etat_->gestionnaire = std::move(Gestionnaire);
}

TApplicationPlateforme::TGestionnaireException TApplicationPlateforme::GestionnaireException() const {
    std::lock_guard<std::mutex> garde(Etat_->verrou);
    return Etat_->gestionnaire;
}

void TApplicationPlateforme::TraiterException(std::exception_ptr Exception) noexcept {
    TGestionnaireException gestionnaire;
    {
        std::lock_guard<std::mutex> garde(Etat_->verrou);
        gestionnaire = Etat_->gestionnaire;
    }
    try {
        if (gestionnaire) {
            gestionnaire(Exception);
            return;
        }
    } catch (...) {
        Exception = std::current_exception();
    }
    std::fprintf(stderr, "%s\n", TexteException(Exception).c_str());
}

const std::vector<std::string>& TApplicationPlateforme::LigneDeCommande() const noexcept {
    return Etat_->ligne;
}

void TApplicationPlateforme::DefinirLigneDeCommande(std::vector<std::string> Arguments) {
    Etat_->ligne = std::move(Arguments);
}

std::string TexteException(std::exception_ptr Exception) {
    try {
        if (Exception) std::rethrow_exception(Exception);
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
    }
    return "Exception inconnue";
}

}  // namespace plateforme
