#include "app/application_zr_base.h"

TV_DEFINIR_CLASSE(TApplicationZRBase, TApplicationZR)

TApplicationZRBase::~TApplicationZRBase() = default;

TApplicationZRBase* ObtenirApplicationZRBase() {
    return ObtenirApplicationComme<TApplicationZRBase>();
}
