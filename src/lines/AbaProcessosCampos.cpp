/*
 * Binds the weighing text of a dataset field to an editable combo, with a flag that stops the
 * combo's own updates from being written back as user input.
 */
#include "AbaProcessosCampos.h"

CampoPesquisa::CampoPesquisa(const QString &nome, QWidget *parent)
    : EditPesquisa(nome, parent)
{
    setObjectName(nome);
    descricao->setObjectName(QStringLiteral("edtDescricao") + nome);
}

ComboPesagem::ComboPesagem(QWidget *parent)
    : QComboBox(parent)
{
    setEditable(true);
    addItems({QStringLiteral("AUTOMÁTICA"), QStringLiteral("MANUAL")});
    m_link.refresh = [this] {
        // setEditText emits editTextChanged, so without the flag merely showing a record would
        // write to its field.
        m_refreshing = true;
        const Field *f = m_link.field();
        setEditText(f ? f->asString().toUpper() : QString());
        m_refreshing = false;
    };
    connect(this, &QComboBox::editTextChanged, this, [this](const QString &text) {
        if (m_refreshing)
            return;
        // Typing "manual" stores "MANUAL"; the flag keeps the upper-case rewrite from entering
        // this handler again.
        const QString upper = text.toUpper();
        if (upper != text) {
            m_refreshing = true;
            setEditText(upper);
            m_refreshing = false;
        }
        // Emptied text is stored as null, not as an empty string.
        m_link.write(upper.isEmpty() ? QVariant() : QVariant(upper));
    });
}

void ComboPesagem::setDataField(Query *dataset, const QString &fieldName)
{
    m_link.bind(dataset, fieldName);
}

QVariant abrePesquisa(const QString &sql, int campoResultado, int campoPadrao,
                      int operadorPadrao)
{
    return pesquisaGlobal(sql, campoResultado, campoPadrao, operadorPadrao);
}
