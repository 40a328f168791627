#include "ui/application_fenetree.h"

#include <QApplication>

namespace {

class TApplicationFenetreeQt final : public QApplication {
  public:
    TApplicationFenetreeQt(int& argc, char** argv, plateforme::TApplicationPlateforme& Plateforme)
        : QApplication(argc, argv), plateforme_(Plateforme) {}

    bool notify(QObject* receveur, QEvent* evenement) override {
        try {
            return QApplication::notify(receveur, evenement);
        } catch (...) {
            plateforme_.TraiterException(std::current_exception());
            return false;
        }
    }

  private:
    plateforme::TApplicationPlateforme& plateforme_;
};

}  // namespace

QCoreApplication* CreerApplicationFenetree(int& argc, char** argv,
                                           plateforme::TApplicationPlateforme& Plateforme) {
    return new TApplicationFenetreeQt(argc, argv, Plateforme);
}
