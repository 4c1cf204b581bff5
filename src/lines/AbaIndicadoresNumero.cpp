/*
 * Edits a numeric field as text, writing at every keystroke, while refresh rewrites the text from
 * the field with three decimals.
 */
#include "AbaIndicadoresNumero.h"

#include <QDoubleValidator>
#include <QLocale>

AbaIndicadoresNumero::AbaIndicadoresNumero(QWidget *parent)
    : QLineEdit(parent)
{
    setAlignment(Qt::AlignRight);
    m_link.refresh = [this] {
        m_refreshing = true;
        const Field *f = m_link.field();
        setText(!f || f->isNull() ? QString() : QString::number(f->asFloat(), 'f', 3));
        m_refreshing = false;
    };
    connect(this, &QLineEdit::textEdited, this, [this](const QString &t) {
        if (m_refreshing)
            return;
        QString s = t.trimmed();
        s.replace(QLatin1Char(','), QLatin1Char('.'));
        bool ok = false;
        const double v = s.toDouble(&ok);
        m_link.write(s.isEmpty() || !ok ? QVariant() : QVariant(v));
    });
}

void AbaIndicadoresNumero::setDataField(Query *dataset, const QString &fieldName)
{
    m_link.bind(dataset, fieldName);
}

QString AbaIndicadoresNumero::formata(const QVariant &valor)
{
    // Null gives empty text, while 12.5 gives "12,500".
    if (!valor.isValid() || valor.isNull())
        return {};
    return QLocale(QLocale::Portuguese, QLocale::Brazil).toString(valor.toDouble(), 'f', 3);
}
