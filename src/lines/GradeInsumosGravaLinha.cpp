/*
 * Takes a line in edit or insert state through one of two save paths; in other states it returns
 * at once, without calling gravaDoEditor.
 */
#include "GradeInsumosGravaLinha.h"

#include "db/Database.h"
#include "db/Query.h"

void gravaLinhaAntesDoFilho(Query &linha, const std::function<void()> &gravaDoEditor)
{
    if (linha.state() != Query::State::Edit && linha.state() != Query::State::Insert)
        return;
    if (gravaDoEditor) {
        gravaDoEditor();
    } else {
        Database &db = *linha.database();
        // A transaction that is already open belongs to the caller, who commits it or rolls it
        // back.
        const bool propria = !db.inTransaction();
        if (propria)
            db.startTransaction();
        try {
            linha.post();
            linha.applyUpdates();
            if (propria)
                db.commit();
        } catch (...) {
            if (propria && db.inTransaction())
                db.rollback();
            throw;
        }
        linha.commitUpdates();
    }
    if (linha.state() == Query::State::Browse && !linha.isEmpty())
        linha.edit();
}
